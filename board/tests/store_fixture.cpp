/*
 * Implements the store fixture: it opens a store or a raw connection for either engine, gives each
 * test its own scratch location, and posts and verifies flights through the store. Fly and
 * FlyOnDay chain Post and then VerifyNext, which claims the oldest waiting flight. The returned id
 * is therefore the just-posted flight's only when no older flight waits. Both raw databases turn
 * every field into text, with "NULL" for none, so rows from either engine compare as plain
 * strings.
 */
#include "store_fixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <pqxx/pqxx>

#include "names.h"
#include "private_postgres.h"

namespace board {
namespace {

class RawSqlite : public RawDatabase {
  public:
    explicit RawSqlite(const std::string& dir) {
        if (sqlite3_open((dir + "/board.sqlite3").c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
        // Waits up to 5 s for a lock held by the serving store, rather than failing at once with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawSqlite() override { sqlite3_close(db_); }
    void Exec(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message may be null, hence the fallback; sqlite3_exec allocates it, so it is
            // freed before the throw.
            std::string what = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error("SQLite: " + what + " in " + sql);
        }
    }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) override {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_) + " in " + sql);
        std::vector<std::vector<std::string>> rows;
        // The loop stops at SQLITE_DONE or at an error alike, so a step that fails part way
        // through ends the rows without throwing.
        while (sqlite3_step(s) == SQLITE_ROW) {
            rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
                // The length comes from column_bytes so that fields holding NUL bytes stay whole;
                // a SQL NULL gives a null pointer and becomes "NULL".
                rows.back().push_back(text ? std::string(text, size_t(sqlite3_column_bytes(s, i))) : "NULL");
            }
        }
        sqlite3_finalize(s);
        return rows;
    }

  private:
    sqlite3* db_ = nullptr;
};

class RawPostgres : public RawDatabase {
  public:
    explicit RawPostgres(const std::string& conninfo) : c_(conninfo) {}
    void Exec(const std::string& sql) override {
        // A nontransaction runs the SQL autocommitted, so schema steps and inserts take effect
        // without a commit.
        pqxx::nontransaction w(c_);
        w.exec(sql);
    }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) override {
        pqxx::nontransaction w(c_);
        std::vector<std::vector<std::string>> rows;
        for (const auto& r : w.exec(sql)) {
            rows.emplace_back();
            for (const auto& f : r) rows.back().push_back(f.is_null() ? "NULL" : f.c_str());
        }
        return rows;
    }

  private:
    pqxx::connection c_;
};

}  // namespace

std::unique_ptr<Store> OpenStoreAt(const StoreLocation& at) {
    return at.postgres ? OpenPostgresStore(at.place) : OpenSqliteStore(at.place);
}

std::unique_ptr<RawDatabase> OpenRawAt(const StoreLocation& at) {
    if (at.postgres) return std::make_unique<RawPostgres>(at.place);
    return std::make_unique<RawSqlite>(at.place);
}

StoreLocation StoreTest::NewLocation() {
    // PostgreSQL gets a fresh schema on the private server; SQLite gets a new folder, recorded in
    // scratch_ so that TearDown removes it.
    if (Postgres()) return {true, FreshPostgresSchema()};
    char pattern[] = "/tmp/board-store-test.XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    scratch_.push_back(pattern);
    return {false, pattern};
}

void StoreTest::SetUp() {
    at_ = NewLocation();
    store_ = OpenStoreAt(at_);
}

void StoreTest::TearDown() {
    // The store is closed before its folders are removed.
    store_.reset();
    for (const auto& dir : scratch_) std::filesystem::remove_all(dir);
}

SubmitResult StoreTest::Post(const std::string& name, const std::string& token, int n, int64_t maxWaiting,
                             int64_t day) {
    Submission s;
    s.name = name;
    s.token = token;
    // The new token follows from the name, so FlyOnDay can present it on the name's later posts.
    s.newToken = "token-of-" + name;
    std::string text = "flight " + std::to_string(n);
    s.replay.assign(text.begin(), text.end());
    // The bytes differ with n, so each post has its own hash.
    s.replaySha256 = Sha256Hex(text.data(), text.size());
    s.day = day;
    s.nowMs = 1000 + n;
    s.maxWaiting = maxWaiting;
    return store_->Submit(s);
}

int64_t StoreTest::VerifyNext(int64_t centis, int atoms, int flowers, int fractals) {
    auto c = store_->ClaimOldestWaiting("me", 0, 1000);
    EXPECT_TRUE(c.has_value());
    // Returns 0 after a failed expectation when nothing waits to be claimed.
    if (!c) return 0;
    Verdict v;
    v.exact = true;
    v.centiseconds = centis;
    v.atoms = atoms;
    v.flowers = flowers;
    v.fractals = fractals;
    EXPECT_TRUE(store_->WriteVerdict(c->id, "me", v, 5));
    return c->id;
}

int64_t StoreTest::Fly(const std::string& name, int64_t centis, int atoms, int flowers, int fractals) {
    return FlyOnDay(kAllTime, name, centis, atoms, flowers, fractals);
}

int64_t StoreTest::FlyOnDay(int64_t day, const std::string& name, int64_t centis, int atoms, int flowers,
                            int fractals) {
    // The insert reports true only on the name's first flight, which is posted without a token;
    // later flights bring the token set by the first.
    const bool first = named_.insert(name).second;
    // n counts up from 100001 within each test, so every flight's bytes and hash differ.
    SubmitResult r = Post(name, first ? "" : "token-of-" + name, 100000 + ++flights_, 1000, day);
    EXPECT_EQ(r.outcome, SubmitOutcome::Accepted) << name;
    return VerifyNext(centis, atoms, flowers, fractals);
}

}  // namespace board
