// The board's reads, one text for both engines (parameters written ?N; PostgreSQL's text
// is made from it). Each reads what it needs through an index: the rank of an exact
// flight is the rank tree's prefix before its time plus the bests of the same time
// ranking above it, never a count of the board. Every board (the all-time one, day 0, and
// each day's) is read the same way, through its own part of the tables, which are all
// led by the day. The store tests run each query's plan.
#pragma once

#include <string>

namespace board {

enum class SqlDialect { Sqlite, Postgres };

struct BoardSql {
    // ?1 flight id -> id, name, centiseconds, atoms, flowers, fractals, received_ms,
    // state, reason, players above (exact flights), the name's best flight id (0 when
    // none), the number of players, the flight's day: all on the flight's own board.
    std::string status;
    // ?1 name, ?2 limit, ?3 day -> its best exact flights on that day's board (in no set order: the store sorts the
    // few rows it took): id ... received_ms, players above, the name's best flight id.
    std::string nameEntries;
    // ?1 the rank of the page's first row (1 for the best), ?2 count, ?3 day -> the
    // day's bests from there, best first: id ... received_ms. One statement: one round trip to PostgreSQL.
    std::string page;
    // The same in two statements, which SQLite runs faster than the one (it has no round
    // trip to save): ?1 the rank, ?2 day -> the longest time of the page's first row and
    // the rows of that time to skip; then ?1 that time, ?2 count, ?3 the rows to skip,
    // ?4 day -> the page.
    std::string findRank;
    std::string pageAt;
    // ?1 day -> players, exact flights (no row for a board without a flight).
    std::string counts;
};

const BoardSql& BoardQueries(SqlDialect dialect);

// What each PostgreSQL connection is set to before it reads. Every read is a key lookup
// whose plan does not depend on the values it is given, yet PostgreSQL plans a prepared
// statement anew for its values each time unless told otherwise: a third of a status's
// time went on planning it. The plan tests read the plans made under the same setting.
extern const char kPostgresSessionSettings[];

}  // namespace board
