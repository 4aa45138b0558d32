// Each of the board's reads finds its rows through an index, on both engines: a lost or
// unusable index fails here, not on a board of a million flights. PostgreSQL is told to
// avoid sequential scans, so that its plan on a small table shows the index it would use
// on a large one.
#include <gtest/gtest.h>

#include <regex>

#include "board_sql.h"
#include "store_fixture.h"

namespace board {
namespace {

struct Read {
    const char* what;
    std::string BoardSql::*sql;
    const char* postgresArguments;     // for EXPLAIN EXECUTE
    std::vector<const char*> sqliteIndexes, postgresIndexes;  // each must be used
};

std::string Plan(RawDatabase& raw, bool postgres, const std::string& sql, const char* arguments) {
    std::string plan;
    if (postgres) {
        raw.Exec("SET enable_seqscan = off");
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
    const Read reads[] = {
        {"a flight's status", &BoardSql::status, "(1)",
         {"flights USING INTEGER PRIMARY KEY", "USING INDEX sqlite_autoindex_bests_1", "INDEX bests_order",
          "t USING INTEGER PRIMARY KEY"},
         {"flights_pkey", "bests_pkey", "bests_order", "rank_tree_pkey"}},
        {"a name's flights", &BoardSql::nameEntries, "('Ada', 100)",
         {"USING INDEX flights_name_order", "USING INDEX sqlite_autoindex_bests_1", "INDEX bests_order",
          "t USING INTEGER PRIMARY KEY"},
         {"flights_name_order", "bests_pkey", "bests_order", "rank_tree_pkey"}},
        {"the rank tree's descent to a page's first row", &BoardSql::findRank, "(1)",
         {"t USING INTEGER PRIMARY KEY"}, {"rank_tree_pkey"}},
        {"a page from its first row", &BoardSql::pageAt, "(1000, 100, 0)",
         {"USING COVERING INDEX bests_order"}, {"Index Only Scan using bests_order"}},
        {"a page", &BoardSql::page, "(1, 100)",
         {"USING COVERING INDEX bests_order", "t USING INTEGER PRIMARY KEY"},
         {"Index Only Scan using bests_order", "rank_tree_pkey"}},
    };
    auto raw = OpenRawAt(at_);
    const BoardSql& queries = BoardQueries(Postgres() ? SqlDialect::Postgres : SqlDialect::Sqlite);
    // A whole table read, or rows sorted after reading, where an index should serve.
    const std::regex wholeTable(Postgres() ? "Seq Scan on (flights|bests|rank_tree)"
                                           : "(^|\n)SCAN (flights|bests|rank_tree|b|o|t)(\n|$)|TEMP B-TREE FOR ORDER BY");
    for (const Read& r : reads) {
        const std::string plan = Plan(*raw, Postgres(), queries.*(r.sql), r.postgresArguments);
        for (const char* index : Postgres() ? r.postgresIndexes : r.sqliteIndexes)
            EXPECT_NE(plan.find(index), std::string::npos) << r.what << " does not use " << index << ":\n" << plan;
        EXPECT_FALSE(std::regex_search(plan, wholeTable)) << r.what << " reads a whole table or sorts:\n" << plan;
    }
}

}  // namespace
}  // namespace board
