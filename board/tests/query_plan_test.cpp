// Each of the board's reads finds its rows through an index, on both engines and on both
// kinds of board (the all-time board and a day's): a lost or unusable index fails here,
// not on a board of a million flights. PostgreSQL is told to
// avoid sequential scans, so that its plan on a small table shows the index it would use
// on a large one.
#include <gtest/gtest.h>

#include <regex>

#include "board_sql.h"
#include "postgres_mirror.h"
#include "store_fixture.h"

namespace board {
namespace {

struct Read {
    const char* what;
    std::string BoardSql::*sql;
    const char* postgresArguments;     // for EXPLAIN EXECUTE, with DAY for the board's day
    std::vector<const char*> sqliteIndexes, postgresIndexes;  // each must be used
};

std::string Plan(RawDatabase& raw, bool postgres, const std::string& sql, const char* arguments) {
    std::string plan;
    if (postgres) {
        raw.Exec("SET enable_seqscan = off");
        raw.Exec(kPostgresSessionSettings);
        raw.Exec("DEALLOCATE ALL");
        raw.Exec("PREPARE q AS " + sql);
        for (const auto& row : raw.Rows(std::string("EXPLAIN EXECUTE q") + arguments)) plan += row[0] + "\n";
    } else {
        for (const auto& row : raw.Rows("EXPLAIN QUERY PLAN " + sql)) plan += row[3] + "\n";
    }
    return plan;
}

TEST_P(StoreTest, EachReadUsesItsIndexes) {
    Fly("Ada", 900);
    Fly("Ada", 950);
    Fly("Bob", 900);
    FlyOnDay(20261213, "Ada", 800);
    FlyOnDay(20261213, "Cy", 700);
    // The rank tree is read a node at a time by its whole key: by the day alone, a read
    // would run through all of the day's tree.
    const char* sqliteTree = "SEARCH t USING PRIMARY KEY (day=? AND node=?)";
    const char* postgresTree = "rank_tree_pkey on rank_tree t";
    const Read reads[] = {
        {"a flight's status", &BoardSql::status, "(ID)",
         {"flights USING INTEGER PRIMARY KEY", "USING INDEX sqlite_autoindex_bests_1", "INDEX bests_order", sqliteTree,
          "c USING INTEGER PRIMARY KEY"},
         {"flights_pkey", "bests_pkey", "bests_order", postgresTree, "board_counts_pkey"}},
        {"a name's flights", &BoardSql::nameEntries, "('Ada', 100, DAY)",
         {"USING INDEX flights_name_day_order (name=? AND day=? AND state=?)", "USING INDEX sqlite_autoindex_bests_1",
          "INDEX bests_order", sqliteTree},
         {"flights_name_day_order", "bests_pkey", "bests_order", postgresTree}},
        {"the rank tree's descent to a page's first row", &BoardSql::findRank, "(1, DAY)",
         {sqliteTree}, {postgresTree}},
        {"a page from its first row", &BoardSql::pageAt, "(1000, 100, 0, DAY)",
         {"USING COVERING INDEX bests_order (day=? AND centiseconds<?)"}, {"Index Only Scan using bests_order"}},
        {"a page", &BoardSql::page, "(1, 100, DAY)",
         {"USING COVERING INDEX bests_order (day=? AND centiseconds<?)", sqliteTree},
         {"Index Only Scan using bests_order", postgresTree}},
        {"a board's size", &BoardSql::counts, "(DAY)", {"USING INTEGER PRIMARY KEY"}, {"board_counts_pkey"}},
    };
    auto raw = OpenRawAt(at_);
    if (Postgres()) {
        // PostgreSQL plans by its figures: on a few rows every index costs the same, and
        // one led by the day serves any lookup within it. Bests of two boards, many
        // names each, show it the board's real shape (the reads' results do not matter).
        raw->Exec("INSERT INTO bests (day, name, flight_id, centiseconds, caught, atoms, flowers, fractals, "
                  "received_ms) SELECT (i % 2) * 20261213, 'pilot' || i, 1000 + i, i % 3000, i % 7, 0, 0, 0, 0 "
                  "FROM generate_series(1, 20000) AS i");
        raw->Exec("ANALYZE bests");
    }
    const BoardSql& queries = BoardQueries(Postgres() ? SqlDialect::Postgres : SqlDialect::Sqlite);
    // A whole table read, or rows sorted after reading, where an index should serve.
    const std::regex wholeTable(Postgres() ? "Seq Scan on (flights|bests|rank_tree|board_counts)"
                                           : "(^|\n)SCAN (flights|bests|rank_tree|board_counts|b|o|t|c)(\n|$)|TEMP B-TREE FOR ORDER BY");
    // PostgreSQL's rank tree reads must name the node in the index's condition.
    const std::regex treeByDayAlone(R"re(rank_tree t[^\n]*\n[^\n]*Index Cond: \(day = [^\n]*\)\n)re");
    struct Board {
        const char* what;
        const char* day;
        const char* flight;  // a flight of that board, for its status
    } boards[] = {{"the all-time board", "0", "1"}, {"a day's board", "20261213", "4"}};
    for (const Board& b : boards) {
        for (const Read& r : reads) {
            const std::string arguments = std::regex_replace(
                std::regex_replace(r.postgresArguments, std::regex("DAY"), b.day), std::regex("ID"), b.flight);
            const std::string plan = Plan(*raw, Postgres(), queries.*(r.sql), arguments.c_str());
            const std::string what = std::string(r.what) + " on " + b.what;
            for (const char* index : Postgres() ? r.postgresIndexes : r.sqliteIndexes)
                EXPECT_NE(plan.find(index), std::string::npos) << what << " does not use " << index << ":\n" << plan;
            EXPECT_FALSE(std::regex_search(plan, wholeTable)) << what << " reads a whole table or sorts:\n" << plan;
            EXPECT_FALSE(std::regex_search(plan, treeByDayAlone))
                << what << " reads the day's whole rank tree:\n" << plan;
        }
    }
    if (!Postgres()) return;
    // A board process's copy of the boards (postgres_mirror.h) reads the database too: a
    // name's flights after each change to them, and everything in batches when it loads.
    const struct {
        const char* what;
        const char* sql;
        const char* arguments;
        const char* index;
    } copyReads[] = {
        {"the copy's read of a name's flights", kNameFlightsSql, "('Ada', 0)", "flights_name_day_order"},
        {"the copy's load", kLoadBatchSql, "(0)", "flights_queue"},
    };
    for (const auto& r : copyReads) {
        const std::string plan = Plan(*raw, true, r.sql, r.arguments);
        EXPECT_NE(plan.find(r.index), std::string::npos) << r.what << " does not use " << r.index << ":\n" << plan;
        EXPECT_FALSE(std::regex_search(plan, wholeTable)) << r.what << " reads a whole table or sorts:\n" << plan;
    }
}

}  // namespace
}  // namespace board
