// The store on PostgreSQL, for several board processes sharing one database. Claims
// take the oldest waiting flight with FOR UPDATE SKIP LOCKED, so two verifiers never take
// the same one, and hold it until a lease runs out: a server that dies mid-check leaves a
// claim that expires, and the flight is waiting again. Each connection prepares every
// statement once; a small pool shares the connections among the server's threads.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

#include "board_sql.h"
#include "names.h"
#include "postgres_mirror.h"
#include "postgres_rows.h"
#include "rank_tree.h"
#include "schema.h"
#include "store.h"

namespace board {
namespace {

// Each pair is a statement's name and its SQL, prepared on every new connection in Pool::Take,
// with $-parameters bound in order by exec_prepared. "claim" takes the lowest id that is waiting,
// or verifying with a lease ended before $3, and SKIP LOCKED lets concurrent claimers pass over a
// row already taken. "verdict" changes a row only while it is verifying under owner $11, so a
// server whose claim was taken over writes nothing. "insert_flight" and "claim_name" return no row
// on a conflict, and the callers read that as a duplicate or a lost claim.
const char* const kStatements[][2] = {
    {"name_token", "SELECT token_sha256 FROM names WHERE name = $1"},
    {"claim_name", "INSERT INTO names (name, token_sha256, claimed_ms) VALUES ($1, $2, $3) "
                   "ON CONFLICT (name) DO NOTHING RETURNING name"},
    {"flight_by_sha", "SELECT id FROM flights WHERE replay_sha256 = $1"},
    {"queue_length", "SELECT COUNT(*) FROM flights WHERE state IN ('waiting', 'verifying')"},
    {"insert_flight", "INSERT INTO flights (name, replay, replay_sha256, state, received_ms, day) "
                      "VALUES ($1, $2, $3, 'waiting', $4, $5) ON CONFLICT (replay_sha256) DO NOTHING RETURNING id"},
    {"exact_replay", "SELECT replay FROM flights WHERE id = $1 AND state = 'exact'"},
    {"claim", "UPDATE flights SET state = 'verifying', lease_owner = $1, lease_until_ms = $2, "
              "checks_run = checks_run + 1 WHERE id = (SELECT id FROM flights WHERE state = 'waiting' "
              "OR (state = 'verifying' AND lease_until_ms < $3) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
              "RETURNING id, replay, received_ms"},
    {"verdict", "UPDATE flights SET state = $1, reason = $2, centiseconds = $3, atoms = $4, flowers = $5, "
                "fractals = $6, caught = $7, frames = $8, verified_ms = $9, lease_owner = NULL, "
                "lease_until_ms = NULL WHERE id = $10 AND state = 'verifying' AND lease_owner = $11 "
                "RETURNING name, received_ms, day"},
    // Verdicts and removals move bests one at a time across all servers: they are rare
    // (each follows a check of seconds), and the rank tree's top nodes are shared by all.
    {"bests_lock", "SELECT pg_advisory_xact_lock(5715724135385399298)"},
    {"best_of", "SELECT flight_id, centiseconds, caught FROM bests WHERE day = $1 AND name = $2"},
    {"next_best", "SELECT id, centiseconds, caught, atoms, flowers, fractals, received_ms FROM flights "
                  "WHERE name = $2 AND day = $1 AND state = 'exact' ORDER BY centiseconds DESC, caught DESC, id LIMIT 1"},
    {"best_update", "UPDATE bests SET flight_id = $3, centiseconds = $4, caught = $5, atoms = $6, flowers = $7, "
                    "fractals = $8, received_ms = $9 WHERE day = $1 AND name = $2"},
    {"best_insert", "INSERT INTO bests (day, name, flight_id, centiseconds, caught, atoms, flowers, fractals, "
                    "received_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"},
    {"best_delete", "DELETE FROM bests WHERE day = $1 AND name = $2"},
    // A board's row of counts is made with its first flight.
    {"counts_change", "INSERT INTO board_counts (day, players, exact) VALUES ($1, $2, $3) ON CONFLICT (day) DO UPDATE "
                      "SET players = board_counts.players + excluded.players, exact = board_counts.exact + excluded.exact"},
    {"tree_change", "INSERT INTO rank_tree (day, node, players) SELECT $1::integer, * FROM unnest($2::bigint[], $3::bigint[]) "
                    "ON CONFLICT (day, node) DO UPDATE SET players = rank_tree.players + excluded.players"},
    // Tells every board process which name's flights on which board changed (postgres_mirror.h).
    {"board_changed", "SELECT pg_notify($1, $2)"},
    {"release", "UPDATE flights SET state = 'waiting', lease_owner = NULL, lease_until_ms = NULL "
                "WHERE id = $1 AND state = 'verifying' AND lease_owner = $2"},
    {"remove", "DELETE FROM flights WHERE id = $1 RETURNING name, state, day"},
};

// Copies a bytea field into a vector the caller owns; replays leave ExactReplay and
// ClaimOldestWaiting this way.
std::vector<uint8_t> Bytes(const pqxx::field& f) {
    pqxx::binarystring b(f);
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

// Holds at most kMaxConnections connections. open_ counts both idle and lent ones, and idle_ holds
// those given back. A Lease takes a connection in its constructor and returns it in its
// destructor, so the connection goes back even when a query throws.
class Pool {
  public:
    explicit Pool(std::string conninfo) : conninfo_(std::move(conninfo)) {}
    // Lends a connection for one operation; a connection that broke is made anew.
    class Lease {
      public:
        Lease(Pool& p) : pool_(p), conn_(p.Take()) {}
        ~Lease() { pool_.Give(std::move(conn_)); }
        pqxx::connection& operator*() { return *conn_; }

      private:
        Pool& pool_;
        std::unique_ptr<pqxx::connection> conn_;
    };

  private:
    // Waits while none is idle and the limit is reached. Otherwise it reuses the most recently
    // returned idle connection that is still open, dropping closed ones from the count. When none
    // remains, it reserves a slot by raising open_ before connecting outside the lock, so a slow
    // connect does not hold up other threads.
    std::unique_ptr<pqxx::connection> Take() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            while (idle_.empty() && open_ >= kMaxConnections) freed_.wait(lock);
            while (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                if (c->is_open()) return c;
                --open_;
            }
            ++open_;
        }
        // A new connection gets the session settings and every statement prepared before first
        // use. If any of this throws, the reserved slot is given back and one waiter is woken to
        // try connecting itself.
        try {
            auto c = std::make_unique<pqxx::connection>(conninfo_);
            {
                pqxx::nontransaction settings(*c);
                settings.exec(kPostgresSessionSettings);
            }
            for (auto& s : kStatements) c->prepare(s[0], s[1]);
            const BoardSql& q = BoardQueries(SqlDialect::Postgres);
            c->prepare("status", q.status);
            c->prepare("name_entries", q.nameEntries);
            c->prepare("page", q.page);
            c->prepare("counts", q.counts);
            return c;
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            --open_;
            freed_.notify_one();
            throw;
        }
    }
    // A broken or null connection only frees its slot; either way one waiting Take is woken.
    void Give(std::unique_ptr<pqxx::connection> c) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (c && c->is_open()) idle_.push_back(std::move(c));
        else --open_;
        freed_.notify_one();
    }

    static const int kMaxConnections = 6;
    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;
};

// A serving store reads the boards from its mirror of them (postgres_mirror.h) while it
// is live; otherwise each read is one statement, run outside a transaction: the statement
// sees one snapshot of the board, and no BEGIN and COMMIT cost it two more round trips.
class PostgresStore : public Store {
  public:
    // The schema is upgraded before the pool serves anything. Only a serving store starts the
    // mirror, so the host's own commands read the database directly.
    PostgresStore(const std::string& conninfo, bool serving) : pool_(conninfo) {
        Upgrade(conninfo);
        if (serving) mirror_ = std::make_unique<PostgresMirror>(conninfo);
    }

    // Every check runs in one transaction, in order: the name's token, a duplicate replay, the
    // queue bound, claiming a new name, then the insert. Returning early without commit lets the
    // pqxx::work destructor roll back, so a refused post leaves no row behind.
    SubmitResult Submit(const Submission& s) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        SubmitResult result;
        auto known = w.exec_prepared("name_token", s.name);
        // A known name is refused when no token was sent, or when the sent token's hash differs
        // from the stored one.
        if (!known.empty() && (s.token.empty() || !SameHash(known[0][0].as<std::string>(), HashToken(s.token)))) {
            result.outcome = SubmitOutcome::WrongToken;
            return result;
        }
        // A replay already posted, under any name, answers with the earlier flight's id. This
        // check comes before the queue bound, so a duplicate is answered even while the queue is
        // full.
        auto dup = w.exec_prepared("flight_by_sha", s.replaySha256);
        if (!dup.empty()) {
            result.outcome = SubmitOutcome::Duplicate;
            result.id = dup[0][0].as<int64_t>();
            return result;
        }
        // The bound counts both waiting and verifying flights. With maxWaiting 0, 0 >= 0 holds, so
        // every new flight is QueueFull.
        if (w.exec_prepared("queue_length")[0][0].as<int64_t>() >= s.maxWaiting) {
            result.outcome = SubmitOutcome::QueueFull;
            return result;
        }
        if (known.empty()) {
            // Another server may claim the name between our look and this insert: then
            // its token is the one that counts, and this flight did not carry it.
            if (w.exec_prepared("claim_name", s.name, HashToken(s.newToken), s.nowMs).empty()) {
                result.outcome = SubmitOutcome::WrongToken;
                return result;
            }
            result.claimedName = true;
        }
        pqxx::binarystring replay(s.replay.data(), s.replay.size());
        auto inserted = w.exec_prepared("insert_flight", s.name, replay, s.replaySha256, s.nowMs, s.day);
        // An empty RETURNING means a concurrent post stored the same replay hash first. The
        // earlier id is reported as a duplicate with claimedName false, and the abort undoes any
        // name claimed above.
        if (inserted.empty()) {
            auto again = w.exec_prepared("flight_by_sha", s.replaySha256);
            result = SubmitResult{SubmitOutcome::Duplicate, again.empty() ? 0 : again[0][0].as<int64_t>(), false};
            w.abort();
            return result;
        }
        result.id = inserted[0][0].as<int64_t>();
        w.commit();
        return result;
    }

    // The mirror answers when it returns the flight. Any miss, or no mirror, becomes one statement
    // run on the database outside a transaction.
    std::optional<FlightStatus> Status(int64_t id) override {
        if (const BoardMirror* m = Mirror())
            if (auto st = m->Status(id)) return st;
        Pool::Lease c(pool_);
        pqxx::nontransaction w(*c);
        auto r = w.exec_prepared("status", id);
        if (r.empty()) return std::nullopt;
        FlightStatus st;
        st.id = id;
        st.entry = ReadEntry(r[0]);
        // ReadEntry reads the entry's columns, and the positions read here (state, reason,
        // players, day, the rank figure and the best's id) must match the order of the shared
        // status query.
        std::string state = r[0][7].as<std::string>();
        st.reason = r[0][8].as<std::string>();
        st.players = r[0][11].as<int64_t>();
        st.day = r[0][12].as<int64_t>();
        if (state == "exact") {
            st.state = FlightState::Exact;
            // Only an exact flight is ranked. Whether its id equals the name's best on that board
            // decides how RankAmongPlayers places it; waiting and refused flights keep the default
            // entry rank.
            st.best = r[0][10].as<int64_t>() == id;
            st.entry.rank = RankAmongPlayers(r[0][9].as<int64_t>(), st.best);
        } else if (state == "refused") {
            st.state = FlightState::Refused;
        }
        return st;
    }

    std::optional<std::vector<uint8_t>> ExactReplay(int64_t id) override {
        Pool::Lease c(pool_);
        pqxx::nontransaction w(*c);
        auto r = w.exec_prepared("exact_replay", id);
        if (r.empty()) return std::nullopt;
        return Bytes(r[0][0]);
    }

    // A negative offset or a zero count returns no rows. The statement takes a 1-based start, so
    // offset 100 and count 100 asks for positions 101 to 200, numbered 101 onward by their place
    // in the result.
    std::vector<Entry> Board(int64_t day, int64_t offset, int64_t count) override {
        if (const BoardMirror* m = Mirror()) return m->Board(day, offset, count);
        Pool::Lease c(pool_);
        pqxx::nontransaction w(*c);
        std::vector<Entry> entries;
        if (offset < 0 || count <= 0) return entries;
        for (const auto& row : w.exec_prepared("page", offset + 1, count, day)) {
            entries.push_back(ReadEntry(row));
            entries.back().rank = offset + int64_t(entries.size());
        }
        return entries;
    }

    std::vector<Entry> NameEntries(int64_t day, const std::string& name, int64_t limit) override {
        if (const BoardMirror* m = Mirror()) return m->NameEntries(day, name, limit);
        Pool::Lease c(pool_);
        pqxx::nontransaction w(*c);
        std::vector<Entry> entries;
        // Each row is ranked from its rank figure and whether it is the name's best. The rows are
        // then sorted with RanksAbove, whatever order the query gave them in.
        for (const auto& row : w.exec_prepared("name_entries", name, limit, day)) {
            entries.push_back(ReadEntry(row));
            entries.back().rank = RankAmongPlayers(row[7].as<int64_t>(), row[8].as<int64_t>() == entries.back().id);
        }
        std::sort(entries.begin(), entries.end(), RanksAbove);
        return entries;
    }

    BoardCounts Counts(int64_t day) override {
        if (const BoardMirror* m = Mirror()) return m->Counts(day);
        Pool::Lease c(pool_);
        pqxx::nontransaction w(*c);
        auto r = w.exec_prepared("counts", day);
        // A board that has never had a flight has no counts row, so it reads as zero players and
        // zero exact flights.
        if (r.empty()) return {};
        return BoardCounts{r[0][0].as<int64_t>(), r[0][1].as<int64_t>()};
    }

    std::optional<Claim> ClaimOldestWaiting(const std::string& owner, int64_t nowMs,
                                            int64_t leaseUntilMs) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        // The parameters are owner, lease end, then now. A flight whose lease ended before nowMs
        // is taken again, with a new owner and lease, in the same statement that claims it.
        auto r = w.exec_prepared("claim", owner, leaseUntilMs, nowMs);
        if (r.empty()) return std::nullopt;
        Claim claim{r[0][0].as<int64_t>(), Bytes(r[0][1]), r[0][2].as<int64_t>()};
        w.commit();
        return claim;
    }

    // An exact verdict takes the bests lock for the whole transaction, so bests, counts and the
    // rank tree move one verdict at a time across all servers. A refused verdict touches none of
    // them and skips the lock.
    bool WriteVerdict(int64_t id, const std::string& owner, const Verdict& v, int64_t nowMs) override {
        std::optional<std::pair<int64_t, std::string>> changed;
        {
            Pool::Lease c(pool_);
            pqxx::work w(*c);
        // caught is the sum of the three collectible counts. It is stored with them and is
        // next_best's second ordering after centiseconds.
        const int64_t caught = int64_t(v.atoms) + v.flowers + v.fractals;
            if (v.exact) w.exec_prepared("bests_lock");
            auto r = w.exec_prepared("verdict", std::string(v.exact ? "exact" : "refused"), v.reason, v.centiseconds,
                                     v.atoms, v.flowers, v.fractals, caught, v.frames, nowMs, id, owner);
            // No row means the flight is no longer verifying under this owner, for example because
            // its lease passed to another server or it was removed. The early return rolls back,
            // and nothing is written.
            if (r.size() != 1) return false;
            if (v.exact) {
                const std::string name = r[0][0].as<std::string>();
                const int64_t day = r[0][2].as<int64_t>();
                // Every exact flight adds one to the board's exact count. A player is added only
                // in SetBest, when the name gets its first best on that board.
                w.exec_prepared("counts_change", day, 0, 1);
                BestRow flight{id, v.centiseconds, caught, v.atoms, v.flowers, v.fractals, r[0][1].as<int64_t>()};
                std::optional<BestRow> best = BestOf(w, day, name);
                // The flight becomes the name's best when the name has none on this board, or when
                // it ranks above the current best. Otherwise the current best stays.
                if (!best || RowRanksAbove(flight, *best)) SetBest(w, day, name, best, flight);
                // The notification is sent even when the best did not move, since the name's list
                // of exact flights on the board changed either way.
                changed = Changed(w, day, name);
            }
            w.commit();
        }
        // The local mirror is refreshed only after commit, so it reads committed rows. pg_notify
        // reaches the other processes at that same commit.
        if (changed && mirror_) mirror_->Refresh(changed->first, changed->second);
        return true;
    }

    // Only a flight still verifying under this owner goes back to waiting. Otherwise the update
    // matches no row and raises no error.
    void Release(int64_t id, const std::string& owner) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        w.exec_prepared("release", id, owner);
        w.commit();
    }

    // The bests lock is taken before the delete, since only the deleted row's state tells whether
    // the flight was exact. A waiting or refused flight is simply deleted. An exact one lowers the
    // exact count, and if it was the name's best, next_best runs after the delete, so it cannot
    // pick the removed flight. SetBest then moves the best to that flight, or removes the name
    // from the board when none remains.
    bool Remove(int64_t id) override {
        std::optional<std::pair<int64_t, std::string>> changed;
        {
            Pool::Lease c(pool_);
            pqxx::work w(*c);
            w.exec_prepared("bests_lock");
            auto r = w.exec_prepared("remove", id);
            if (r.size() != 1) return false;
            const std::string name = r[0][0].as<std::string>();
            const int64_t day = r[0][2].as<int64_t>();
            if (r[0][1].as<std::string>() == "exact") {
                w.exec_prepared("counts_change", day, 0, -1);
                std::optional<BestRow> best = BestOf(w, day, name);
                if (best && best->flightId == id) {
                    std::optional<BestRow> next;
                    auto n = w.exec_prepared("next_best", day, name);
                    if (!n.empty())
                        next = BestRow{n[0][0].as<int64_t>(), n[0][1].as<int64_t>(), n[0][2].as<int64_t>(),
                                       n[0][3].as<int>(), n[0][4].as<int>(), n[0][5].as<int>(), n[0][6].as<int64_t>()};
                    SetBest(w, day, name, best, next);
                }
                changed = Changed(w, day, name);
            }
            w.commit();
        }
        if (changed && mirror_) mirror_->Refresh(changed->first, changed->second);
        return true;
    }

  private:
    // Null when there is no mirror or Current() returns none; each read then goes to the database.
    const BoardMirror* Mirror() const { return mirror_ ? mirror_->Current() : nullptr; }

    // Says, at the transaction's commit, that the name's flights on the board changed.
    static std::pair<int64_t, std::string> Changed(pqxx::transaction_base& w, int64_t day, const std::string& name) {
        // The returned pair lets the caller refresh its own mirror once the transaction has
        // committed.
        w.exec_prepared("board_changed", std::string(kBoardChangesChannel), ChangeMessage(day, name));
        return {day, name};
    }

    // Only the flight id, centiseconds and caught are read; the rest of the BestRow keeps its
    // defaults. SetBest reads only whether `from` exists and its centiseconds.
    static std::optional<BestRow> BestOf(pqxx::transaction_base& w, int64_t day, const std::string& name) {
        auto r = w.exec_prepared("best_of", day, name);
        if (r.empty()) return std::nullopt;
        return BestRow{r[0][0].as<int64_t>(), r[0][1].as<int64_t>(), r[0][2].as<int64_t>()};
    }

    // Moves the name's best on the board of `day` from `from` to `to` (either may be
    // none), with that board's rank tree and count of players; inside the caller's
    // transaction.
    static void SetBest(pqxx::transaction_base& w, int64_t day, const std::string& name,
                        const std::optional<BestRow>& from, const std::optional<BestRow>& to) {
        // Both present: the row is replaced in place and the player count is unchanged. Only `to`:
        // the name joins the board, so players +1. Only `from`: the name leaves, so players −1. A
        // name's first exact flight on a board arrives with from empty, so it takes the
        // best_insert path.
        if (to && from) {
            w.exec_prepared("best_update", day, name, to->flightId, to->centiseconds, to->caught, to->atoms,
                            to->flowers, to->fractals, to->receivedMs);
        } else if (to) {
            w.exec_prepared("best_insert", day, name, to->flightId, to->centiseconds, to->caught, to->atoms,
                            to->flowers, to->fractals, to->receivedMs);
            w.exec_prepared("counts_change", day, 1, 0);
        } else if (from) {
            w.exec_prepared("best_delete", day, name);
            w.exec_prepared("counts_change", day, -1, 0);
        }
        auto time = [](const std::optional<BestRow>& b) { return b ? std::optional<int64_t>(b->centiseconds) : std::nullopt; };
        // RankTreeMove's changes are sent as two array literals applied by unnest in one
        // statement: changes (3, −1) and (7, 1) become "{3,7}" and "{-1,1}". When there are no
        // changes, the literals stay "{" and nothing is sent.
        std::string nodes = "{", players = "{";
        for (const auto& [node, change] : RankTreeMove(time(from), time(to))) {
            nodes += (nodes.size() > 1 ? "," : "") + std::to_string(node);
            players += (players.size() > 1 ? "," : "") + std::to_string(change);
        }
        if (nodes.size() > 1) w.exec_prepared("tree_change", day, nodes + "}", players + "}");
    }

    // Several servers may start at once: an advisory lock lets one upgrade at a time.
    static constexpr int64_t kUpgradeLock = 0x4f52564252440001;  // "ORVBRD", 1
    // A transaction-level advisory lock makes servers starting together upgrade one at a time. A
    // later server waits, then reads the version the first one recorded and skips those steps.
    // Every pending step and its version row commit together, so a failing step leaves the schema
    // at the last committed version.
    void Upgrade(const std::string& conninfo) {
        pqxx::connection c(conninfo);
        c.prepare("upgrade_lock", "SELECT pg_advisory_xact_lock($1)");
        c.prepare("version_table", "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        c.prepare("record_version", "INSERT INTO schema_version (version) VALUES ($1)");
        pqxx::work w(c);
        w.exec_prepared("upgrade_lock", kUpgradeLock);
        w.exec_prepared("version_table");
        c.prepare("current_version", "SELECT COALESCE(MAX(version), 0) FROM schema_version");
        int64_t current = w.exec_prepared("current_version")[0][0].as<int64_t>();
        // The steps are our own file's DDL, several statements each: run as they are.
        for (const SchemaStep& step : SchemaSteps(kPostgresSchema)) {
            // A step runs only when its version is above the highest recorded. With none recorded,
            // COALESCE gives 0 and every step runs.
            if (step.version <= current) continue;
            w.exec(step.sql);
            w.exec_prepared("record_version", step.version);
        }
        w.commit();
    }

    Pool pool_;
    std::unique_ptr<PostgresMirror> mirror_;
};

}  // namespace

// Construction upgrades the schema and, when serving, starts the mirror. A failure there throws
// from this call rather than on a later request.
std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo, bool serving) {
    return std::make_unique<PostgresStore>(conninfo, serving);
}

}  // namespace board
