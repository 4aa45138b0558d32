// Where flights, names and verdicts are kept: one interface, two engines (SQLite in one
// file, PostgreSQL for several board processes), one schema. Each engine creates and
// upgrades the schema itself from its own SQL file, recording the version it reached.
// Flights rank on boards: a flight of the day on its date's board, every other flight on
// the all-time board. Each board is one row a name at its best, ranked and counted alone.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check_verdict.h"
#include "ranking.h"

namespace board {

// The all-time board's day; a day's board is its date, YYYYMMDD.
constexpr int64_t kAllTime = 0;

struct Submission {
    std::string name;
    std::string token;          // as the client sent it; empty when none
    std::string newToken;       // the token to give the name if it is not claimed yet
    std::vector<uint8_t> replay;
    std::string replaySha256;
    int64_t day = kAllTime;     // the board the flight is for, as its header says
    int64_t nowMs = 0;
    int64_t maxWaiting = 0;     // the queue's bound
};

enum class SubmitOutcome { Accepted, Duplicate, WrongToken, QueueFull };

struct SubmitResult {
    SubmitOutcome outcome = SubmitOutcome::Accepted;
    int64_t id = 0;
    bool claimedName = false;   // the name was new: the client gets `newToken`
};

enum class FlightState { Waiting, Exact, Refused };

struct FlightStatus {
    int64_t id = 0;
    FlightState state = FlightState::Waiting;
    std::string reason;
    int64_t day = kAllTime;     // the flight's board
    Entry entry;                // exact flights: the entry with its rank among its board's players
    bool best = false;          // exact flights: the name's best, its row on its board
    int64_t players = 0;        // names on the flight's board
};

// A board's sizes, kept as entries change.
struct BoardCounts {
    int64_t players = 0;        // names with an exact flight: the board's rows
    int64_t exact = 0;          // exact flights
};

struct Claim {
    int64_t id = 0;
    std::vector<uint8_t> replay;
    int64_t receivedMs = 0;     // when it came in: a day's flight is judged on it
};

class Store {
  public:
    virtual ~Store() = default;
    // Stores the flight as waiting in one transaction, after the name's rules hold.
    virtual SubmitResult Submit(const Submission& s) = 0;
    virtual std::optional<FlightStatus> Status(int64_t id) = 0;
    virtual std::optional<std::vector<uint8_t>> ExactReplay(int64_t id) = 0;
    // The board of `day`, best first, one row a name at its best exact flight: `count`
    // rows from position `offset`, each with its rank.
    virtual std::vector<Entry> Board(int64_t day, int64_t offset, int64_t count) = 0;
    // A name's exact flights on the board of `day`, best first, each with the rank it
    // would have as the name's best (the first is the name's row on that board).
    virtual std::vector<Entry> NameEntries(int64_t day, const std::string& name, int64_t limit) = 0;
    virtual BoardCounts Counts(int64_t day) = 0;
    // Takes the oldest waiting flight (or one whose claim expired) for `owner` until
    // `leaseUntilMs`; nothing when none waits.
    virtual std::optional<Claim> ClaimOldestWaiting(const std::string& owner, int64_t nowMs,
                                                    int64_t leaseUntilMs) = 0;
    // Writes the verdict if `owner` still holds the claim; false when it does not. An
    // exact flight better than its name's best on its board becomes the best there in
    // the same transaction.
    virtual bool WriteVerdict(int64_t id, const std::string& owner, const Verdict& v,
                              int64_t nowMs) = 0;
    // Puts a claimed flight back to waiting (the server is stopping).
    virtual void Release(int64_t id, const std::string& owner) = 0;
    // Removes a flight and its replay (the host's `--remove`); false when there is none.
    // A removed best gives way to the name's next exact flight on the same board.
    virtual bool Remove(int64_t id) = 0;
};

// `dataDir` holds the SQLite file board.sqlite3. The serving server takes the folder's
// lock (one server a file) and frees claims a killed server left; the host's own
// commands (--remove) work beside it.
std::unique_ptr<Store> OpenSqliteStore(const std::string& dataDir, bool serving = true);
// `conninfo`: a postgresql:// address. A serving store keeps every board in memory and
// reads them there (postgres_mirror.h); the host's own commands read the database.
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, bool serving = true);

}  // namespace board
