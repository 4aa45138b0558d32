// The store on SQLite: one file (DIR/board.sqlite3) in WAL mode, one connection behind
// a mutex (the board's reads are cached above it, and SQLite writes one at a time
// anyway), every statement prepared once. A lock file keeps a second server off the
// same folder, so that claims left "verifying" at start-up are known to be orphans.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "board_sql.h"
#include "names.h"
#include "rank_tree.h"
#include "schema.h"
#include "sqlite_checkpointer.h"
#include "store.h"

namespace board {
namespace {

// Owns one SQLite connection and a cache of its prepared statements; the statements are finalized
// before the connection closes, so no statement outlives its handle.
class Db {
  public:
    explicit Db(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking on this connection, so every use must already be
        // serialized, as SqliteStore's mutex_ does.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
        // A statement that meets a lock held by another connection, such as the checkpointer's,
        // retries for up to 5000 ms before failing with SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Db() {
        for (auto& s : statements_) sqlite3_finalize(s.second);
        sqlite3_close(db_);
    }
    // The raw handle, for the calls Run does not wrap: last_insert_rowid, wal_autocheckpoint and
    // the schema steps.
    sqlite3* get() { return db_; }
    // The prepared statement for `sql`, reset and with its bindings cleared.
    sqlite3_stmt* Prepared(const char* sql) {
        // The cache is keyed by the pointer, not the text, so callers must pass a pointer that
        // stays valid and is the same each time: a literal, or a c_str() of a string that lives as
        // long as the store.
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db_) + " in " + sql);
            it = statements_.emplace(sql, s).first;
        }
        // A statement left mid-step or still bound by an earlier run starts again from its first
        // row with every parameter NULL.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    // Always throws, with the connection's latest error text appended.
    void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_)); }

  private:
    sqlite3* db_ = nullptr;
    // Statements are prepared on first use and finalized only in ~Db.
    std::map<const char*, sqlite3_stmt*> statements_;
};

// One statement's run: binds by position, steps, reads columns.
class Run {
  public:
    // Takes the cached statement, so two Runs of the same SQL cannot be open at once; the second
    // would reset the first.
    Run(Db& db, const char* sql) : db_(db), s_(db.Prepared(sql)) {}
    ~Run() { sqlite3_reset(s_); }
    // Parameters are bound left to right from position 1, so the Bind calls must follow the order
    // of the `?` marks in the SQL.
    Run& Bind(int64_t v) { Check(sqlite3_bind_int64(s_, ++n_, v)); return *this; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be passed.
    Run& Bind(const std::string& v) { Check(sqlite3_bind_text(s_, ++n_, v.data(), int(v.size()), SQLITE_TRANSIENT)); return *this; }
    Run& BindBlob(const std::vector<uint8_t>& v) {
        // SQLITE_STATIC does not copy: the vector must stay alive and unchanged until the
        // statement has been stepped.
        Check(sqlite3_bind_blob64(s_, ++n_, v.data(), v.size(), SQLITE_STATIC));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Fail throws, so any error other than ROW or DONE leaves by exception.
        db_.Fail("SQLite step");
        return false;
    }
    int64_t Int(int col) { return sqlite3_column_int64(s_, col); }
    std::string Text(int col) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        // A NULL column reads as an empty string.
        return p ? std::string(p, size_t(sqlite3_column_bytes(s_, col))) : std::string();
    }
    std::vector<uint8_t> Blob(int col) {
        auto p = static_cast<const uint8_t*>(sqlite3_column_blob(s_, col));
        return std::vector<uint8_t>(p, p + sqlite3_column_bytes(s_, col));
    }

  private:
    void Check(int rc) { if (rc != SQLITE_OK) db_.Fail("SQLite bind"); }
    Db& db_;
    sqlite3_stmt* s_;
    int n_ = 0;
};

void Exec(Db& db, const char* sql) { Run(db, sql).Step(); }

// BEGIN IMMEDIATE ... COMMIT, rolled back when left by an exception or without Commit().
class Transaction {
  public:
    // IMMEDIATE takes the write lock at BEGIN. Reads made early in the transaction therefore
    // cannot be overtaken by another writer before its writes.
    explicit Transaction(Db& db) : db_(db) { Exec(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        // The destructor may run while an exception unwinds, so a failing ROLLBACK is swallowed
        // rather than thrown.
        if (!done_) try { Exec(db_, "ROLLBACK"); } catch (...) {}
    }
    // If COMMIT throws, done_ stays false and the destructor rolls back.
    void Commit() { Exec(db_, "COMMIT"); done_ = true; }

  private:
    Db& db_;
    bool done_ = false;
};

// Expects the columns in this order: id, name, centiseconds, atoms, flowers, fractals,
// received_ms. Every query passed here must select those seven first.
Entry ReadEntry(Run& r) {
    Entry e;
    e.id = r.Int(0);
    e.name = r.Text(1);
    e.centiseconds = r.Int(2);
    e.atoms = int(r.Int(3));
    e.flowers = int(r.Int(4));
    e.fractals = int(r.Int(5));
    e.receivedMs = r.Int(6);
    return e;
}

class SqliteStore : public Store {
  public:
    // path_ is declared before db_, so it is set before db_ opens it. The database file is opened
    // before the folder lock is tried.
    SqliteStore(const std::string& dir, bool serving) : path_(dir + "/board.sqlite3"), db_(path_) {
        if (serving) {
            lockFd_ = open((dir + "/board.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // LOCK_NB makes a second server fail at once instead of waiting. The lock lasts until
            // lockFd_ is closed in the destructor or the process ends.
            if (lockFd_ < 0 || flock(lockFd_, LOCK_EX | LOCK_NB) != 0)
                throw std::runtime_error("another board is using " + dir);
        }
        Run(db_, "PRAGMA journal_mode=WAL").Step();
        // In WAL mode, NORMAL does not sync on each commit, only at checkpoints.
        Exec(db_, "PRAGMA synchronous=NORMAL");
        // A big board's pages and ranks read from memory: the bests, their index and the
        // rank tree of a million flights by 200,000 names fit in 64 MiB.
        Exec(db_, "PRAGMA cache_size=-65536");
        // Runs before the orphan reset below, which needs the flights table to exist.
        Upgrade();
        // A non-serving store takes no lock, resets no claims and starts no checkpointer.
        if (!serving) return;
        // Only this process uses the file: a claim still open is one a killed server left.
        Exec(db_, "UPDATE flights SET state = 'waiting', lease_owner = NULL, lease_until_ms = NULL "
                  "WHERE state = 'verifying'");
        // The serving board's log is copied back by a thread of its own, not by its commits.
        sqlite3_wal_autocheckpoint(db_.get(), 0);
        checkpointer_ = std::make_unique<SqliteCheckpointer>(path_, std::chrono::milliseconds(200));
    }
    ~SqliteStore() override {
        if (lockFd_ >= 0) close(lockFd_);
    }

    SubmitResult Submit(const Submission& s) override {
        // Checks run in order: token, then duplicate replay, then queue size. A wrong token wins
        // even for a known replay, and a duplicate reports its id even when the queue is full.
        // Each early return leaves t uncommitted, so it is rolled back.
        std::lock_guard<std::mutex> lock(mutex_);
        Transaction t(db_);
        SubmitResult result;
        bool known = false;
        {
            Run r(db_, "SELECT token_sha256 FROM names WHERE name = ?");
            r.Bind(s.name);
            if (r.Step()) {
                known = true;
                // A known name needs a non-empty token whose hash matches the stored one. An
                // unknown name is claimed below with newToken.
                if (s.token.empty() || !SameHash(r.Text(0), HashToken(s.token))) {
                    result.outcome = SubmitOutcome::WrongToken;
                    return result;
                }
            }
        }
        {
            // Not filtered by name: a replay already sent under any name is a duplicate, and its
            // id is returned.
            Run r(db_, "SELECT id FROM flights WHERE replay_sha256 = ?");
            r.Bind(s.replaySha256);
            if (r.Step()) {
                result.outcome = SubmitOutcome::Duplicate;
                result.id = r.Int(0);
                return result;
            }
        }
        {
            Run r(db_, "SELECT COUNT(*) FROM flights WHERE state IN ('waiting', 'verifying')");
            r.Step();
            // With maxWaiting 100 and 100 flights waiting or verifying, the submission is refused.
            if (r.Int(0) >= s.maxWaiting) {
                result.outcome = SubmitOutcome::QueueFull;
                return result;
            }
        }
        if (!known) {
            Run(db_, "INSERT INTO names (name, token_sha256, claimed_ms) VALUES (?, ?, ?)")
                .Bind(s.name).Bind(HashToken(s.newToken)).Bind(s.nowMs).Step();
            result.claimedName = true;
        }
        Run(db_, "INSERT INTO flights (name, replay, replay_sha256, state, received_ms, day) "
                 "VALUES (?, ?, ?, 'waiting', ?, ?)")
            .Bind(s.name).BindBlob(s.replay).Bind(s.replaySha256).Bind(s.nowMs).Bind(s.day).Step();
        // The flight insert is the last insert on this connection, so this is the new flight's id.
        result.id = sqlite3_last_insert_rowid(db_.get());
        t.Commit();
        return result;
    }

    std::optional<FlightStatus> Status(int64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Run r(db_, sql_.status.c_str());
        r.Bind(id);
        if (!r.Step()) return std::nullopt;
        FlightStatus st;
        st.id = id;
        st.entry = ReadEntry(r);
        // Columns 7 to 12 follow the entry: state, reason, rank input, the name's best flight id,
        // players and day.
        std::string state = r.Text(7);
        st.reason = r.Text(8);
        st.players = r.Int(11);
        st.day = r.Int(12);
        // A flight still waiting or verifying keeps FlightStatus's default state, and gets no best
        // flag or rank.
        if (state == "exact") {
            st.state = FlightState::Exact;
            st.best = r.Int(10) == id;
            st.entry.rank = RankAmongPlayers(r.Int(9), st.best);
        } else if (state == "refused") {
            st.state = FlightState::Refused;
        }
        return st;
    }

    std::optional<std::vector<uint8_t>> ExactReplay(int64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // A flight that is waiting, refused or absent gives no replay.
        Run r(db_, "SELECT replay FROM flights WHERE id = ? AND state = 'exact'");
        r.Bind(id);
        if (!r.Step()) return std::nullopt;
        return r.Blob(0);
    }

    std::vector<Entry> Board(int64_t day, int64_t offset, int64_t count) override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Entry> entries;
        // A negative offset or a count of zero or less gives an empty page without a query.
        if (offset < 0 || count <= 0) return entries;
        int64_t bound = 0, skip = 0;
        {
            Run r(db_, sql_.findRank.c_str());
            // Ranks are 1-based, so offset 20 asks for the row at rank 21. No row means the board
            // has nothing there.
            r.Bind(offset + 1).Bind(day);
            if (!r.Step()) return entries;
            bound = r.Int(0);
            skip = r.Int(1);
        }
        Run r(db_, sql_.pageAt.c_str());
        r.Bind(bound).Bind(count).Bind(skip).Bind(day);
        while (r.Step()) {
            entries.push_back(ReadEntry(r));
            // Ranks are numbered from the offset: offset 20 gives 21, 22 and so on.
            entries.back().rank = offset + int64_t(entries.size());
        }
        return entries;
    }

    std::vector<Entry> NameEntries(int64_t day, const std::string& name, int64_t limit) override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Entry> entries;
        Run r(db_, sql_.nameEntries.c_str());
        r.Bind(name).Bind(limit).Bind(day);
        while (r.Step()) {
            entries.push_back(ReadEntry(r));
            entries.back().rank = RankAmongPlayers(r.Int(7), r.Int(8) == entries.back().id);
        }
        // Rows come back in query order and are sorted into board order here.
        std::sort(entries.begin(), entries.end(), RanksAbove);
        return entries;
    }

    BoardCounts Counts(int64_t day) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Run r(db_, sql_.counts.c_str());
        r.Bind(day);
        BoardCounts c;
        // A day with no counts row gives a default BoardCounts.
        if (r.Step()) c = BoardCounts{r.Int(0), r.Int(1)};
        return c;
    }

    std::optional<Claim> ClaimOldestWaiting(const std::string& owner, int64_t nowMs,
                                            int64_t leaseUntilMs) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // The select and the update share one transaction, so a flight cannot be claimed twice.
        Transaction t(db_);
        Claim c;
        {
            Run r(db_, "SELECT id, replay, received_ms FROM flights WHERE state = 'waiting' "
                       "OR (state = 'verifying' AND lease_until_ms < ?) ORDER BY id LIMIT 1");
            r.Bind(nowMs);
            if (!r.Step()) return std::nullopt;
            c.id = r.Int(0);
            c.replay = r.Blob(1);
            c.receivedMs = r.Int(2);
        }
        // checks_run grows on every claim, including re-claims after an expired lease.
        Run(db_, "UPDATE flights SET state = 'verifying', lease_owner = ?, lease_until_ms = ?, "
                 "checks_run = checks_run + 1 WHERE id = ?")
            .Bind(owner).Bind(leaseUntilMs).Bind(c.id).Step();
        t.Commit();
        return c;
    }

    bool WriteVerdict(int64_t id, const std::string& owner, const Verdict& v, int64_t nowMs) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Transaction t(db_);
        // Widened before adding, so the sum of three ints is done in 64 bits.
        const int64_t caught = int64_t(v.atoms) + v.flowers + v.fractals;
        std::string name;
        int64_t receivedMs = 0, day = kAllTime;
        {
            Run r(db_, "UPDATE flights SET state = ?, reason = ?, centiseconds = ?, atoms = ?, flowers = ?, "
                       "fractals = ?, caught = ?, frames = ?, verified_ms = ?, lease_owner = NULL, "
                       "lease_until_ms = NULL WHERE id = ? AND state = 'verifying' AND lease_owner = ? "
                       "RETURNING name, received_ms, day");
            r.Bind(std::string(v.exact ? "exact" : "refused")).Bind(v.reason).Bind(v.centiseconds)
                .Bind(v.atoms).Bind(v.flowers).Bind(v.fractals).Bind(caught)
                .Bind(v.frames).Bind(nowMs).Bind(id).Bind(owner);
            // No row means the flight is no longer verifying under this owner, for example after
            // its lease was taken over. Nothing is written and the caller gets false.
            if (!r.Step()) return false;
            name = r.Text(0);
            receivedMs = r.Int(1);
            day = r.Int(2);
            // Steps the statement to its end before the transaction goes on; the id matches at
            // most one row.
            while (r.Step()) {}
        }
        // A refused verdict changes only the flight row. An exact one adds to the day's exact
        // count and may become the name's best.
        if (v.exact) {
            CountsChange(day, 0, +1);
            BestRow flight{id, v.centiseconds, caught, v.atoms, v.flowers, v.fractals, receivedMs};
            std::optional<BestRow> best = BestOf(day, name);
            if (!best || RowRanksAbove(flight, *best)) SetBest(day, name, best, flight);
        }
        t.Commit();
        return true;
    }

    void Release(int64_t id, const std::string& owner) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Puts the flight back in the queue only if this owner still holds it. checks_run stays as
        // the claim left it.
        Run(db_, "UPDATE flights SET state = 'waiting', lease_owner = NULL, lease_until_ms = NULL "
                 "WHERE id = ? AND state = 'verifying' AND lease_owner = ?")
            .Bind(id).Bind(owner).Step();
    }

    bool Remove(int64_t id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Transaction t(db_);
        std::string name, state;
        int64_t day = kAllTime;
        {
            // Any flight can be removed, whatever its state. Only an exact one changes counts,
            // bests and the rank tree.
            Run r(db_, "DELETE FROM flights WHERE id = ? RETURNING name, state, day");
            r.Bind(id);
            if (!r.Step()) return false;
            name = r.Text(0);
            state = r.Text(1);
            day = r.Int(2);
            while (r.Step()) {}
        }
        if (state == "exact") {
            CountsChange(day, 0, -1);
            std::optional<BestRow> best = BestOf(day, name);
            // Removing a flight that is not the name's best leaves bests and the rank tree as they
            // were.
            if (best && best->flightId == id) {
                std::optional<BestRow> next;
                {
                    // Picks the name's remaining exact flight on that day with the most
                    // centiseconds, then the most caught, then the lowest id. With none left, next
                    // stays empty and SetBest deletes the best.
                    Run r(db_, "SELECT id, centiseconds, caught, atoms, flowers, fractals, received_ms FROM flights "
                               "WHERE name = ? AND day = ? AND state = 'exact' "
                               "ORDER BY centiseconds DESC, caught DESC, id LIMIT 1");
                    r.Bind(name).Bind(day);
                    if (r.Step())
                        next = BestRow{r.Int(0), r.Int(1), r.Int(2), int(r.Int(3)), int(r.Int(4)), int(r.Int(5)), r.Int(6)};
                }
                SetBest(day, name, best, next);
            }
        }
        t.Commit();
        return true;
    }

  private:
    // The board's counts move by these; its row is made with its first flight.
    void CountsChange(int64_t day, int64_t players, int64_t exact) {
        // An upsert: with no row for the day, the deltas become the starting values, so (day, 0,
        // +1) creates players 0, exact 1.
        Run(db_, "INSERT INTO board_counts (day, players, exact) VALUES (?, ?, ?) ON CONFLICT (day) DO UPDATE "
                 "SET players = players + excluded.players, exact = exact + excluded.exact")
            .Bind(day).Bind(players).Bind(exact).Step();
    }

    std::optional<BestRow> BestOf(int64_t day, const std::string& name) {
        // Only flight_id, centiseconds and caught are read; the other BestRow fields keep their
        // defaults.
        Run r(db_, "SELECT flight_id, centiseconds, caught FROM bests WHERE day = ? AND name = ?");
        r.Bind(day).Bind(name);
        if (!r.Step()) return std::nullopt;
        return BestRow{r.Int(0), r.Int(1), r.Int(2)};
    }

    // Moves the name's best on the board of `day` from `from` to `to` (either may be
    // none), with that board's rank tree and count of players; inside the caller's
    // transaction.
    void SetBest(int64_t day, const std::string& name, const std::optional<BestRow>& from,
                 const std::optional<BestRow>& to) {
        // Both present: the row is replaced in place and the player count is unchanged. Only `to`
        // adds a player; only `from` removes one.
        if (to && from) {
            Run(db_, "UPDATE bests SET flight_id = ?, centiseconds = ?, caught = ?, atoms = ?, flowers = ?, "
                     "fractals = ?, received_ms = ? WHERE day = ? AND name = ?")
                .Bind(to->flightId).Bind(to->centiseconds).Bind(to->caught).Bind(to->atoms).Bind(to->flowers)
                .Bind(to->fractals).Bind(to->receivedMs).Bind(day).Bind(name).Step();
        } else if (to) {
            Run(db_, "INSERT INTO bests (flight_id, centiseconds, caught, atoms, flowers, fractals, received_ms, day, "
                     "name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .Bind(to->flightId).Bind(to->centiseconds).Bind(to->caught).Bind(to->atoms).Bind(to->flowers)
                .Bind(to->fractals).Bind(to->receivedMs).Bind(day).Bind(name).Step();
            CountsChange(day, +1, 0);
        } else if (from) {
            Run(db_, "DELETE FROM bests WHERE day = ? AND name = ?").Bind(day).Bind(name).Step();
            CountsChange(day, -1, 0);
        }
        // The rank tree is keyed by centiseconds alone. Each node/delta pair from RankTreeMove is
        // added to that node's row, and a missing row starts at the delta.
        auto time = [](const std::optional<BestRow>& b) { return b ? std::optional<int64_t>(b->centiseconds) : std::nullopt; };
        for (const auto& [node, players] : RankTreeMove(time(from), time(to)))
            Run(db_, "INSERT INTO rank_tree (day, node, players) VALUES (?, ?, ?) "
                     "ON CONFLICT (day, node) DO UPDATE SET players = players + excluded.players")
                .Bind(day).Bind(node).Bind(players).Step();
    }

    void Upgrade() {
        // On a new file the table is empty and MAX gives NULL, which reads as 0, so every step
        // runs.
        Exec(db_, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        int64_t current = 0;
        {
            Run r(db_, "SELECT MAX(version) FROM schema_version");
            if (r.Step()) current = r.Int(0);
        }
        // Each step runs in its own transaction, together with its version row. A failing step
        // rolls back whole, and the next start retries it.
        for (const SchemaStep& step : SchemaSteps(kSqliteSchema)) {
            if (step.version <= current) continue;
            Transaction t(db_);
            // The step's statements one by one, each prepared from our own file.
            const char* sql = step.sql.c_str();
            while (*sql) {
                sqlite3_stmt* s = nullptr;
                const char* tail = nullptr;
                // tail points just past the statement that was prepared. s stays null when the
                // rest is only whitespace or comments, and then there is nothing to step.
                if (sqlite3_prepare_v2(db_.get(), sql, -1, &s, &tail) != SQLITE_OK) db_.Fail("schema");
                if (s) {
                    int rc = sqlite3_step(s);
                    // Finalized before the error check, so a failing step does not leave a
                    // statement open. These statements run once and are not cached.
                    sqlite3_finalize(s);
                    if (rc != SQLITE_DONE && rc != SQLITE_ROW) db_.Fail("schema");
                }
                sql = tail;
            }
            Run(db_, "INSERT INTO schema_version (version) VALUES (?)").Bind(step.version).Step();
            t.Commit();
        }
    }

    // Serializes all use of db_, whose connection was opened with NOMUTEX.
    std::mutex mutex_;
    std::string path_;
    Db db_;
    std::unique_ptr<SqliteCheckpointer> checkpointer_;  // stopped before db_ closes
    // The c_str() pointers of these query strings serve as cache keys in Db::Prepared, so the
    // object must outlive the store.
    const BoardSql& sql_ = BoardQueries(SqlDialect::Sqlite);
    // -1 when the store is not serving and holds no lock.
    int lockFd_ = -1;
};

}  // namespace

// serving selects between the server's store, with its folder lock, claim reset and checkpointer,
// and a plain store without them.
std::unique_ptr<Store> OpenSqliteStore(const std::string& dataDir, bool serving) {
    return std::make_unique<SqliteStore>(dataDir, serving);
}

}  // namespace board
