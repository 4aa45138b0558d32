#include "board_sql.h"

#include <regex>

namespace board {
namespace {

// The shifts that take a position's prefix apart into the rank tree's nodes: the
// position with its lowest bits cleared, for each bit set.
const char kShifts[] =
    "shifts(s) AS (VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9),(10),(11),(12),(13),(14),(15),"
    "(16),(17),(18),(19),(20),(21),(22),(23),(24),(25),(26),(27),(28),(29),(30))";

// Players ranking above the flight `f` on its own board (its position's prefix, then the
// same time's bests above it). `f.before` is its rank tree position less one; each node
// of its prefix is looked up by its whole key (day, node). PostgreSQL is given one
// lookup a node (given the list, it may read the day's whole tree: as a subquery it
// joins it, and as an array a tree still small is filtered rather than looked up, and
// that plan is kept); SQLite turns the list into lookups by key itself, and runs it
// faster (the store's bench measured both).
std::string Above(SqlDialect dialect) {
    const std::string prefix =
        dialect == SqlDialect::Postgres
            ? "(SELECT COALESCE(SUM((SELECT t.players FROM rank_tree t WHERE t.day = f.day AND "
              "t.node = (f.before >> s) << s)), 0) FROM shifts WHERE ((f.before >> s) & 1) = 1)"
            : "(SELECT COALESCE(SUM(t.players), 0) FROM rank_tree t WHERE t.day = f.day AND t.node IN "
              "(SELECT (f.before >> s) << s FROM shifts WHERE ((f.before >> s) & 1) = 1))";
    return prefix +
           " + (SELECT COUNT(*) FROM bests o WHERE o.day = f.day AND o.centiseconds = f.centiseconds AND "
           "(o.caught > f.caught OR (o.caught = f.caught AND o.flight_id < f.id)))";
}

const char kFlightColumns[] =
    "id, name, centiseconds, atoms, flowers, fractals, received_ms, state, reason, caught, day, "
    "2147483647 - LEAST(centiseconds, 2147483647) AS before";

BoardSql Make(SqlDialect dialect) {
    BoardSql q;
    const std::string above = Above(dialect);
    const std::string entry = "f.id, f.name, f.centiseconds, f.atoms, f.flowers, f.fractals, f.received_ms";
    q.status = std::string("WITH ") + kShifts + ", f AS (SELECT " + kFlightColumns +
               " FROM flights WHERE id = ?1) SELECT " + entry + ", f.state, f.reason, CASE WHEN f.state = 'exact' THEN " +
               above + " ELSE 0 END, COALESCE((SELECT b.flight_id FROM bests b WHERE b.day = f.day AND b.name = f.name), 0), "
               "COALESCE((SELECT c.players FROM board_counts c WHERE c.day = f.day), 0), f.day FROM f";
    q.nameEntries = std::string("WITH ") + kShifts + ", f AS (SELECT " + kFlightColumns +
                    " FROM flights WHERE name = ?1 AND day = ?3 AND state = 'exact' "
                    "ORDER BY centiseconds DESC, caught DESC, id LIMIT ?2) SELECT " + entry + ", " + above +
                    ", COALESCE((SELECT b.flight_id FROM bests b WHERE b.day = ?3 AND b.name = ?1), 0) FROM f";
    // The Fenwick tree's descent finds the page's first row: from the top node down, step
    // past each node holding fewer players than are still to go. Its position bounds the
    // time flown, and the rows of that same time before it are skipped (a few, not the
    // board). A page past the end has no position inside the tree, and no rows. Each step
    // reads one node by its whole key (day, node): SQLite joins it; PostgreSQL, which
    // would read the day's whole tree for the join, is given the node to look up, each
    // step carrying the players of the node it looks at next (`n`).
    auto descent = [dialect](const std::string& day) {
        if (dialect == SqlDialect::Sqlite)
            return "WITH RECURSIVE d(pos, k, step) AS (SELECT CAST(0 AS BIGINT), CAST(?1 AS BIGINT), "
                   "CAST(1073741824 AS BIGINT) UNION ALL SELECT CASE WHEN COALESCE(t.players, 0) < d.k "
                   "THEN d.pos + d.step ELSE d.pos END, CASE WHEN COALESCE(t.players, 0) < d.k THEN "
                   "d.k - COALESCE(t.players, 0) ELSE d.k END, d.step / 2 FROM d LEFT JOIN rank_tree t "
                   "ON t.day = " + day + " AND t.node = d.pos + d.step WHERE d.step > 0)";
        auto players = [&day](const std::string& node) {
            return "COALESCE((SELECT t.players FROM rank_tree t WHERE t.day = " + day + " AND t.node = " + node +
                   "), 0)";
        };
        return "WITH RECURSIVE d(pos, k, step, n) AS (SELECT CAST(0 AS BIGINT), CAST(?1 AS BIGINT), "
               "CAST(1073741824 AS BIGINT), " + players("1073741824") +
               " UNION ALL SELECT CASE WHEN d.n < d.k THEN d.pos + d.step ELSE d.pos END, "
               "CASE WHEN d.n < d.k THEN d.k - d.n ELSE d.k END, d.step / 2, " +
               players("CASE WHEN d.n < d.k THEN d.pos + d.step ELSE d.pos END + d.step / 2") +
               " FROM d WHERE d.step > 0)";
    };
    const std::string bound = "CASE WHEN p <= 1 THEN 9223372036854775807 ELSE 2147483648 - p END";
    auto rows = [](const std::string& day) {
        return "SELECT flight_id, name, centiseconds, atoms, flowers, fractals, received_ms FROM bests "
               "WHERE day = " + day + " AND centiseconds <= ";
    };
    const std::string order = " ORDER BY centiseconds DESC, caught DESC, flight_id LIMIT ?2 OFFSET ";
    q.page = descent("?3") + ", s(p, k) AS (SELECT pos + 1, k FROM d WHERE step = 0) " + rows("?3") + "(SELECT " +
             bound + " FROM s)" + order + "(SELECT k - 1 FROM s)";
    q.findRank = descent("?2") + " SELECT " + bound + ", k - 1 FROM (SELECT pos + 1 AS p, k FROM d WHERE step = 0) AS s";
    q.pageAt = rows("?4") + "?1" + order + "?3";
    q.counts = "SELECT players, exact FROM board_counts WHERE day = ?1";
    return q;
}

BoardSql ForPostgres(const BoardSql& q) {
    auto convert = [](const std::string& sql) { return std::regex_replace(sql, std::regex(R"(\?([0-9]))"), "$$$1"); };
    return {convert(q.status), convert(q.nameEntries), convert(q.page), convert(q.findRank), convert(q.pageAt),
            convert(q.counts)};
}

BoardSql ForSqlite(BoardSql q) {
    // SQLite's two-argument MIN is PostgreSQL's LEAST.
    for (std::string* s : {&q.status, &q.nameEntries}) *s = std::regex_replace(*s, std::regex("LEAST\\("), "MIN(");
    return q;
}

}  // namespace

const char kPostgresSessionSettings[] = "SET plan_cache_mode = force_generic_plan";

const BoardSql& BoardQueries(SqlDialect dialect) {
    static const BoardSql sqlite = ForSqlite(Make(SqlDialect::Sqlite));
    static const BoardSql postgres = ForPostgres(Make(SqlDialect::Postgres));
    return dialect == SqlDialect::Sqlite ? sqlite : postgres;
}

}  // namespace board
