// orvendale-board-store-bench: the store's own timings on a big board (not a test: it
// judges nothing, it measures). million_bench.py runs it.
//   fill LOCATION FLIGHTS NAMES  a board of FLIGHTS exact flights by NAMES names: the
//       flights are written as a first-version board holds them (one SQL statement; every
//       flight shares the same 200 replay bytes, each with its own hash), then the store
//       opens it and its start-up upgrade builds the bests, the rank tree and the counts;
//       then a day's board beside it, FLIGHTS/50 flights of the day by NAMES/20 names,
//       posted, claimed and given their verdicts through the store;
//   reads LOCATION N             N of each read, timed in the process (the server's time
//       without HTTP): p50, p99, max; on the all-time board, then on the day's;
//   writes LOCATION N            N flights posted, claimed and given their verdict through
//       the store, each name's best moving up for a third of them: p50, p99, max of each.
// LOCATION: a folder (SQLite) or a postgresql:// address.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <pqxx/pqxx>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "names.h"
#include "schema.h"
#include "store.h"

using namespace board;
using Clock = std::chrono::steady_clock;

namespace {

bool IsPostgres(const std::string& at) { return at.rfind("postgres", 0) == 0; }

std::unique_ptr<Store> Open(const std::string& at) {
    return IsPostgres(at) ? OpenPostgresStore(at) : OpenSqliteStore(at, true);
}

const char kToken[] = "bench-token";
// The day whose board the bench fills beside the all-time one.
const int64_t kBenchDay = 20261213;

// The flights' values, the same on both engines: times from 10 s to 10 min, catches spread.
std::string FlightsSelect(const std::string& i, const std::string& names, bool postgres) {
    const std::string cs = "(1000 + (" + i + " * 2654435761) % 59000)";
    const std::string atoms = "((" + i + " * 7919) % 20)", flowers = "((" + i + " * 104729) % 15)",
                      fractals = "((" + i + " * 1299709) % 10)";
    return "SELECT 'pilot' || (" + i + " % " + names + "), " + (postgres ? "$1" : "?1") + ", 'bench-' || " + i +
           ", 'exact', '', " + cs + ", " + atoms + ", " + flowers + ", " + fractals + ", " + atoms + " + " + flowers +
           " + " + fractals + ", " + cs + " * 60 / 100, 1765000000000 + " + i + " * 1000, 1765000000000 + " + i +
           " * 1000 + 5000, 1";
}

const char kInsert[] =
    "INSERT INTO flights (name, replay, replay_sha256, state, reason, centiseconds, atoms, flowers, fractals, caught, "
    "frames, received_ms, verified_ms, checks_run) ";

void FillSqlite(const std::string& dir, long flights, long names) {
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "/board.sqlite3").c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
    auto exec = [&](const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + (error ? error : "?"));
    };
    exec("PRAGMA journal_mode=WAL");
    exec("BEGIN");
    exec(SchemaSteps(kSqliteSchema).at(0).sql);
    exec("CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1)");
    const std::string insert = std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
                               std::to_string(flights) + ") " + kInsert + FlightsSelect("i", std::to_string(names), false) +
                               " FROM n";
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, insert.c_str(), -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    std::vector<uint8_t> replay(200, 0x5a);
    sqlite3_bind_blob(s, 1, replay.data(), int(replay.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(names - 1) +
         ") INSERT INTO names SELECT 'pilot' || i, '" + HashToken(kToken) + "', 0 FROM n");
    exec("COMMIT");
    sqlite3_close(db);
}

void FillPostgres(const std::string& at, long flights, long names) {
    pqxx::connection c(at);
    pqxx::work w(c);
    w.exec(SchemaSteps(kPostgresSchema).at(0).sql);
    w.exec("CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1)");
    c.prepare("fill", std::string(kInsert) + FlightsSelect("i", std::to_string(names), true) +
                          " FROM generate_series(CAST(1 AS BIGINT), " + std::to_string(flights) + ") AS i");
    std::vector<uint8_t> replay(200, 0x5a);
    w.exec_prepared("fill", pqxx::binarystring(replay.data(), replay.size()));
    w.exec("INSERT INTO names SELECT 'pilot' || i, '" + HashToken(kToken) + "', 0 FROM generate_series(0, " +
           std::to_string(names - 1) + ") AS i");
    w.commit();
    pqxx::nontransaction n(c);
    n.exec("VACUUM ANALYZE");
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// One call's time: on the clock, and on this thread's processor clock (which leaves out
// the time the thread waited for a core on a busy machine, and PostgreSQL's own work).
struct Timing {
    double wall = 0, cpu = 0;
};

double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// p50, p99 and max of timings in microseconds.
void Report(const char* what, const std::vector<Timing>& timings) {
    std::vector<double> wall, cpu;
    for (const Timing& t : timings) wall.push_back(t.wall), cpu.push_back(t.cpu);
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    auto at = [](const std::vector<double>& v, double p) { return v[std::min(v.size() - 1, size_t(p * double(v.size())))]; };
    std::printf("%-30s n=%-5zu p50 %7.1f us  p99 %7.1f us  max %8.1f us | this thread's cpu: p50 %6.1f p99 %6.1f us\n",
                what, wall.size(), at(wall, 0.50), at(wall, 0.99), wall.back(), at(cpu, 0.50), at(cpu, 0.99));
}

template <class F>
Timing Time(F f) {
    const auto t = Clock::now();
    const double c = ThreadCpuMicroseconds();
    f();
    return {std::chrono::duration<double, std::micro>(Clock::now() - t).count(), ThreadCpuMicroseconds() - c};
}

// The day's board: `flights` flights of the day by `names` names, through the store as
// the server writes them (post, claim, verdict), with times and catches spread as the
// all-time board's.
void FillDay(Store& store, long flights, long names) {
    std::mt19937_64 random(13);
    for (long i = 0; i < flights; ++i) {
        Submission s;
        s.name = "pilot" + std::to_string(i % names);
        s.token = kToken;
        s.newToken = kToken;
        const std::string bytes = "bench day flight " + std::to_string(i);
        s.replay.assign(bytes.begin(), bytes.end());
        s.replaySha256 = Sha256Hex(bytes.data(), bytes.size());
        s.day = kBenchDay;
        s.nowMs = 1797120000000 + i;
        s.maxWaiting = 1000;
        if (store.Submit(s).outcome != SubmitOutcome::Accepted) throw std::runtime_error("a day's post was refused");
        std::optional<Claim> c = store.ClaimOldestWaiting("bench", 0, 1);
        if (!c) throw std::runtime_error("no day's flight to claim");
        Verdict v;
        v.exact = true;
        v.centiseconds = 1000 + int64_t(random() % 59000);
        v.atoms = int(random() % 20);
        v.flowers = int(random() % 15);
        if (!store.WriteVerdict(c->id, "bench", v, 1)) throw std::runtime_error("a day's verdict was not written");
    }
}

// N of each read of the board of `day`, whose flights' ids run from `firstId` on.
void ReadsOf(Store& store, int64_t day, int64_t firstId, const char* board, int n) {
    const BoardCounts counts = store.Counts(day);
    std::printf("%s: %lld players, %lld exact flights\n", board, (long long)counts.players, (long long)counts.exact);
    if (counts.exact == 0) return;
    std::mt19937_64 random(12);
    std::vector<Timing> status, name, first, deep, size;
    for (int i = 0; i < n; ++i) {
        const int64_t id = firstId + int64_t(random() % uint64_t(counts.exact));
        status.push_back(Time([&] { store.Status(id); }));
        const std::string who = "pilot" + std::to_string(random() % uint64_t(counts.players));
        name.push_back(Time([&] { store.NameEntries(day, who, 100); }));
        first.push_back(Time([&] { store.Board(day, 0, 100); }));
        const int64_t page = int64_t(random() % uint64_t((counts.players + 99) / 100));
        deep.push_back(Time([&] { store.Board(day, page * 100, 100); }));
        size.push_back(Time([&] { store.Counts(day); }));
    }
    const std::string on = day == kAllTime ? "" : ", the day's";
    Report(("a flight's status" + on).c_str(), status);
    Report(("a name's view" + on).c_str(), name);
    Report(("the first page" + on).c_str(), first);
    Report(("any page" + on).c_str(), deep);
    Report(("the board's size" + on).c_str(), size);
}

// The resident memory of this process, as the kernel reports it ("123456 kB").
std::string Resident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return line.substr(line.find_first_not_of(" \t", 6));
    return "?";
}

void Reads(const std::string& at, int n) {
    const Clock::time_point opening = Clock::now();
    auto store = Open(at);
    // A serving PostgreSQL store loads its copy of every board as it opens.
    std::printf("opened the store in %.2f s; resident memory %s\n",
                std::chrono::duration<double>(Clock::now() - opening).count(), Resident().c_str());
    const int64_t allTime = store->Counts(kAllTime).exact;
    ReadsOf(*store, kAllTime, 1, "board", n);
    // The day's flights came in after all the all-time ones.
    ReadsOf(*store, kBenchDay, allTime + 1, "the day's board", n);
    // Each day's flight's status says its own day's rank.
    for (const Entry& e : store->Board(kBenchDay, 0, 50)) {
        auto st = store->Status(e.id);
        if (!st || st->day != kBenchDay || st->entry.rank != e.rank || !st->best)
            throw std::runtime_error("the day's row " + std::to_string(e.rank) + ": its status disagrees");
    }
}

void Writes(const std::string& at, int n) {
    auto store = Open(at);
    const BoardCounts counts = store->Counts(kAllTime);
    // Seeded anew each run: a run's flights and new names are its own, on a board that
    // earlier runs wrote to.
    std::mt19937_64 random(std::random_device{}());
    std::vector<Timing> submit, claim, verdict, moved;
    for (int i = 0; i < n; ++i) {
        // A third new names, a third existing names flying their best yet, a third below it.
        Submission s;
        const int kind = i % 3;
        s.name = kind == 0 ? "newcomer" + std::to_string(i) + "-" + std::to_string(random() % 1000000)
                           : "pilot" + std::to_string(random() % uint64_t(counts.players));
        s.token = kToken;  // ignored for a new name, which takes newToken
        s.newToken = kToken;
        const std::string bytes = "bench write " + std::to_string(i) + " " + std::to_string(random());
        s.replay.assign(bytes.begin(), bytes.end());
        s.replaySha256 = Sha256Hex(bytes.data(), bytes.size());
        s.nowMs = 1800000000000 + i;
        s.maxWaiting = 1000;
        SubmitResult r;
        submit.push_back(Time([&] { r = store->Submit(s); }));
        if (r.outcome != SubmitOutcome::Accepted) throw std::runtime_error("a post was refused: " + s.name);
        std::optional<Claim> c;
        claim.push_back(Time([&] { c = store->ClaimOldestWaiting("bench", 0, 1); }));
        if (!c || c->id != r.id) throw std::runtime_error("the claim took another flight");
        Verdict v;
        v.exact = true;
        v.centiseconds = kind == 1 ? 60000 + int64_t(random() % 1000) : 1000 + int64_t(random() % 59000);
        v.atoms = int(random() % 20);
        bool ok = false;
        const Timing us = Time([&] { ok = store->WriteVerdict(c->id, "bench", v, 1); });
        if (!ok) throw std::runtime_error("a verdict was not written");
        verdict.push_back(us);
        if (kind == 1) moved.push_back(us);
    }
    Report("a post (Submit)", submit);
    Report("a claim", claim);
    Report("a verdict, any", verdict);
    Report("a verdict moving a best up", moved);
    // The board after the writes still agrees with itself: each row's status has its rank.
    for (int64_t offset : {int64_t(0), counts.players / 2, counts.players - 50}) {
        for (const Entry& e : store->Board(kAllTime, offset, 50)) {
            auto st = store->Status(e.id);
            if (!st || st->entry.rank != e.rank || !st->best)
                throw std::runtime_error("row " + std::to_string(e.rank) + ": the status says " +
                                         std::to_string(st ? st->entry.rank : -1));
        }
    }
    std::printf("checked: 150 rows' statuses agree with their places\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s fill LOCATION FLIGHTS NAMES | reads LOCATION N | writes LOCATION N\n", argv[0]);
        return 2;
    }
    try {
        const std::string mode = argv[1], at = argv[2];
        if (mode == "fill" && argc == 5) {
            auto t = Clock::now();
            if (IsPostgres(at)) FillPostgres(at, std::stol(argv[3]), std::stol(argv[4]));
            else FillSqlite(at, std::stol(argv[3]), std::stol(argv[4]));
            std::printf("first-version board written in %.1f s\n", Seconds(t));
            t = Clock::now();
            auto store = Open(at);
            const BoardCounts counts = store->Counts(kAllTime);
            std::printf("upgraded at open in %.1f s: %lld players, %lld exact flights\n", Seconds(t),
                        (long long)counts.players, (long long)counts.exact);
            t = Clock::now();
            FillDay(*store, std::max(1L, std::stol(argv[3]) / 50), std::max(1L, std::stol(argv[4]) / 20));
            const BoardCounts day = store->Counts(kBenchDay);
            std::printf("the day's board through the store in %.1f s: %lld players, %lld exact flights\n",
                        Seconds(t), (long long)day.players, (long long)day.exact);
        } else if (mode == "reads") {
            Reads(at, std::stoi(argv[3]));
        } else if (mode == "writes") {
            Writes(at, std::stoi(argv[3]));
        } else {
            std::fprintf(stderr, "unknown mode or arguments\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvendale-board-store-bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
