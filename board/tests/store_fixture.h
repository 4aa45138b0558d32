// The store tests' fixture: each test runs on both engines, SQLite in a scratch folder of
// its own and PostgreSQL in a schema of its own on a private server, and can read and
// write the database beside the store (to build an old board, or to read a plan).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store.h"

namespace board {

// Where a store keeps its data: a folder (SQLite) or a connection string (PostgreSQL).
struct StoreLocation {
    bool postgres = false;
    std::string place;
};

std::unique_ptr<Store> OpenStoreAt(const StoreLocation& at);

// The database under a store, for what the store does not offer.
class RawDatabase {
  public:
    virtual ~RawDatabase() = default;
    virtual void Exec(const std::string& sql) = 0;
    // Every row of a query, each field as text ("NULL" for none).
    virtual std::vector<std::vector<std::string>> Rows(const std::string& sql) = 0;
};
std::unique_ptr<RawDatabase> OpenRawAt(const StoreLocation& at);

class StoreTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override;
    void TearDown() override;
    bool Postgres() const { return GetParam() == "postgres"; }
    // A new empty location beside the test's own (for a second board).
    StoreLocation NewLocation();
    void Reopen() {
        store_.reset();
        store_ = OpenStoreAt(at_);
    }
    // A flight whose bytes are unique to `n`, posted under `name` with `token` for the
    // board of `day`.
    SubmitResult Post(const std::string& name, const std::string& token, int n, int64_t maxWaiting = 1000,
                      int64_t day = kAllTime);
    // Verifies the oldest waiting flight as exact with this result; returns its id.
    int64_t VerifyNext(int64_t centis, int atoms, int flowers, int fractals);
    // Posts (with the name's token after its first) and verifies as exact: the flight's id.
    int64_t Fly(const std::string& name, int64_t centis, int atoms = 0, int flowers = 0, int fractals = 0);
    // The same on the board of `day`.
    int64_t FlyOnDay(int64_t day, const std::string& name, int64_t centis, int atoms = 0, int flowers = 0,
                     int fractals = 0);

    StoreLocation at_;
    std::unique_ptr<Store> store_;
    int flights_ = 0;
    std::set<std::string> named_;
    std::vector<std::string> scratch_;
};

}  // namespace board
