// The store on PostgreSQL, for several board processes sharing one database. Claims
// take the oldest waiting flight with FOR UPDATE SKIP LOCKED, so two verifiers never take
// the same one, and hold it until a lease runs out: a server that dies mid-check leaves a
// claim that expires, and the flight is waiting again. Each connection prepares every
// statement once; a small pool shares the connections among the server's threads.
#include <condition_variable>
#include <mutex>
#include <pqxx/pqxx>
#include <stdexcept>

#include "names.h"
#include "schema.h"
#include "store.h"

namespace board {
namespace {

const char* const kStatements[][2] = {
    {"name_token", "SELECT token_sha256 FROM names WHERE name = $1"},
    {"claim_name", "INSERT INTO names (name, token_sha256, claimed_ms) VALUES ($1, $2, $3) "
                   "ON CONFLICT (name) DO NOTHING RETURNING name"},
    {"flight_by_sha", "SELECT id FROM flights WHERE replay_sha256 = $1"},
    {"queue_length", "SELECT COUNT(*) FROM flights WHERE state IN ('waiting', 'verifying')"},
    {"insert_flight", "INSERT INTO flights (name, replay, replay_sha256, state, received_ms) "
                      "VALUES ($1, $2, $3, 'waiting', $4) ON CONFLICT (replay_sha256) DO NOTHING RETURNING id"},
    {"status", "SELECT id, name, centiseconds, atoms, flowers, fractals, received_ms, state, reason "
               "FROM flights WHERE id = $1"},
    {"exact_replay", "SELECT replay FROM flights WHERE id = $1 AND state = 'exact'"},
    {"board", "SELECT id, name, centiseconds, atoms, flowers, fractals, received_ms FROM flights "
              "WHERE state = 'exact' ORDER BY centiseconds DESC, caught DESC, id LIMIT $1 OFFSET $2"},
    {"name_entries", "SELECT id, name, centiseconds, atoms, flowers, fractals, received_ms FROM flights "
                     "WHERE state = 'exact' AND name = $1 ORDER BY centiseconds DESC, caught DESC, id LIMIT $2"},
    {"rank", "SELECT COUNT(*) FROM flights WHERE state = 'exact' AND (centiseconds > $1 OR "
             "(centiseconds = $1 AND (caught > $2 OR (caught = $2 AND id < $3))))"},
    {"exact_count", "SELECT COUNT(*) FROM flights WHERE state = 'exact'"},
    {"claim", "UPDATE flights SET state = 'verifying', lease_owner = $1, lease_until_ms = $2, "
              "checks_run = checks_run + 1 WHERE id = (SELECT id FROM flights WHERE state = 'waiting' "
              "OR (state = 'verifying' AND lease_until_ms < $3) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) "
              "RETURNING id, replay"},
    {"verdict", "UPDATE flights SET state = $1, reason = $2, centiseconds = $3, atoms = $4, flowers = $5, "
                "fractals = $6, caught = $7, frames = $8, verified_ms = $9, lease_owner = NULL, "
                "lease_until_ms = NULL WHERE id = $10 AND state = 'verifying' AND lease_owner = $11"},
    {"release", "UPDATE flights SET state = 'waiting', lease_owner = NULL, lease_until_ms = NULL "
                "WHERE id = $1 AND state = 'verifying' AND lease_owner = $2"},
    {"remove", "DELETE FROM flights WHERE id = $1"},
};

Entry ReadEntry(const pqxx::row& r) {
    Entry e;
    e.id = r[0].as<int64_t>();
    e.name = r[1].as<std::string>();
    e.centiseconds = r[2].as<int64_t>();
    e.atoms = r[3].as<int>();
    e.flowers = r[4].as<int>();
    e.fractals = r[5].as<int>();
    e.receivedMs = r[6].as<int64_t>();
    return e;
}

std::vector<uint8_t> Bytes(const pqxx::field& f) {
    pqxx::binarystring b(f);
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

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
        try {
            auto c = std::make_unique<pqxx::connection>(conninfo_);
            for (auto& s : kStatements) c->prepare(s[0], s[1]);
            return c;
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            --open_;
            freed_.notify_one();
            throw;
        }
    }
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

class PostgresStore : public Store {
  public:
    explicit PostgresStore(const std::string& conninfo) : pool_(conninfo) { Upgrade(conninfo); }

    SubmitResult Submit(const Submission& s) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        SubmitResult result;
        auto known = w.exec_prepared("name_token", s.name);
        if (!known.empty() && (s.token.empty() || !SameHash(known[0][0].as<std::string>(), HashToken(s.token)))) {
            result.outcome = SubmitOutcome::WrongToken;
            return result;
        }
        auto dup = w.exec_prepared("flight_by_sha", s.replaySha256);
        if (!dup.empty()) {
            result.outcome = SubmitOutcome::Duplicate;
            result.id = dup[0][0].as<int64_t>();
            return result;
        }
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
        auto inserted = w.exec_prepared("insert_flight", s.name, replay, s.replaySha256, s.nowMs);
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

    std::optional<FlightStatus> Status(int64_t id) override {
        Pool::Lease c(pool_);
        pqxx::read_transaction w(*c);
        auto r = w.exec_prepared("status", id);
        if (r.empty()) return std::nullopt;
        FlightStatus st;
        st.id = id;
        st.entry = ReadEntry(r[0]);
        std::string state = r[0][7].as<std::string>();
        st.reason = r[0][8].as<std::string>();
        if (state == "exact") {
            st.state = FlightState::Exact;
            st.entry.rank = RankOf(w, st.entry);
        } else if (state == "refused") {
            st.state = FlightState::Refused;
        }
        return st;
    }

    std::optional<std::vector<uint8_t>> ExactReplay(int64_t id) override {
        Pool::Lease c(pool_);
        pqxx::read_transaction w(*c);
        auto r = w.exec_prepared("exact_replay", id);
        if (r.empty()) return std::nullopt;
        return Bytes(r[0][0]);
    }

    std::vector<Entry> Board(int64_t offset, int64_t count) override {
        Pool::Lease c(pool_);
        pqxx::read_transaction w(*c);
        std::vector<Entry> entries;
        for (const auto& row : w.exec_prepared("board", count, offset)) {
            entries.push_back(ReadEntry(row));
            entries.back().rank = offset + int64_t(entries.size());
        }
        return entries;
    }

    std::vector<Entry> NameEntries(const std::string& name, int64_t limit) override {
        Pool::Lease c(pool_);
        pqxx::read_transaction w(*c);
        std::vector<Entry> entries;
        for (const auto& row : w.exec_prepared("name_entries", name, limit)) entries.push_back(ReadEntry(row));
        for (auto& e : entries) e.rank = RankOf(w, e);
        return entries;
    }

    int64_t ExactCount() override {
        Pool::Lease c(pool_);
        pqxx::read_transaction w(*c);
        return w.exec_prepared("exact_count")[0][0].as<int64_t>();
    }

    std::optional<Claim> ClaimOldestWaiting(const std::string& owner, int64_t nowMs,
                                            int64_t leaseUntilMs) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        auto r = w.exec_prepared("claim", owner, leaseUntilMs, nowMs);
        if (r.empty()) return std::nullopt;
        Claim claim{r[0][0].as<int64_t>(), Bytes(r[0][1])};
        w.commit();
        return claim;
    }

    bool WriteVerdict(int64_t id, const std::string& owner, const Verdict& v, int64_t nowMs) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        auto r = w.exec_prepared("verdict", std::string(v.exact ? "exact" : "refused"), v.reason, v.centiseconds,
                                 v.atoms, v.flowers, v.fractals, v.atoms + v.flowers + v.fractals, v.frames, nowMs,
                                 id, owner);
        w.commit();
        return r.affected_rows() == 1;
    }

    void Release(int64_t id, const std::string& owner) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        w.exec_prepared("release", id, owner);
        w.commit();
    }

    bool Remove(int64_t id) override {
        Pool::Lease c(pool_);
        pqxx::work w(*c);
        auto r = w.exec_prepared("remove", id);
        w.commit();
        return r.affected_rows() == 1;
    }

  private:
    static int64_t RankOf(pqxx::transaction_base& w, const Entry& e) {
        return w.exec_prepared("rank", e.centiseconds, e.Caught(), e.id)[0][0].as<int64_t>() + 1;
    }

    // Several servers may start at once: an advisory lock lets one upgrade at a time.
    static const int64_t kUpgradeLock = 0x4f52564252440001;  // "ORVBRD", 1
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
            if (step.version <= current) continue;
            w.exec(step.sql);
            w.exec_prepared("record_version", step.version);
        }
        w.commit();
    }

    Pool pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& conninfo) {
    return std::make_unique<PostgresStore>(conninfo);
}

}  // namespace board
