// A board kept under an older schema (the first, before the bests were kept; the second,
// before the boards by day) comes to the current one at start-up losing nothing: every
// flight in every state as it was and on the all-time board, names with their tokens, and
// the board one row a name at its best with ranks as the model says. On both engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "schema.h"
#include "store_fixture.h"

namespace board {
namespace {

TEST_P(StoreTest, AnOlderBoardUpgradesLosingNothing) {
    for (const int from : {1, 2}) {
        SCOPED_TRACE("a board of version " + std::to_string(from));
        const std::vector<SchemaStep> steps = SchemaSteps(Postgres() ? kPostgresSchema : kSqliteSchema);
        const StoreLocation old = NewLocation();
        {
            auto raw = OpenRawAt(old);
            raw->Exec(steps.at(0).sql);
            raw->Exec("CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1)");
            // Flights of five names in every state; exact ones with ties in time and catches.
            const char* states[] = {"exact", "waiting", "exact", "verifying", "refused", "exact", "exact"};
            for (int n = 1; n <= 70; ++n) {
                const std::string state = states[n % 7], name = "name" + std::to_string(n % 5);
                const bool exact = state == "exact";
                const std::string bytes = Postgres() ? "'\\x0" + std::to_string(n % 10) + "ff'" : "X'0" + std::to_string(n % 10) + "FF'";
                raw->Exec("INSERT INTO flights (name, replay, replay_sha256, state, reason, centiseconds, atoms, flowers, "
                          "fractals, caught, frames, received_ms, verified_ms, lease_owner, lease_until_ms, checks_run) "
                          "VALUES ('" + name + "', " + bytes + ", 'sha" + std::to_string(n) + "', '" + state + "', '" +
                          (state == "refused" ? "unusable: truncated" : "") + "', " +
                          std::to_string(exact ? 700 + n % 4 : 0) + ", " + std::to_string(exact ? n % 2 : 0) + ", " +
                          std::to_string(exact ? n % 3 : 0) + ", 0, " + std::to_string(exact ? n % 2 + n % 3 : 0) + ", " +
                          std::to_string(n * 10) + ", " + std::to_string(1000 + n) + ", " +
                          (state == "exact" || state == "refused" ? std::to_string(2000 + n) : "NULL") + ", " +
                          (state == "verifying" ? "'killed:1'" : "NULL") + ", " +
                          (state == "verifying" ? "999999999" : "NULL") + ", " + std::to_string(n % 3) + ")");
            }
            for (int i = 0; i < 5; ++i)
                raw->Exec("INSERT INTO names VALUES ('name" + std::to_string(i) + "', 'hash" + std::to_string(i) + "', " +
                          std::to_string(500 + i) + ")");
            // The second version's step builds its bests, rank tree and counts from the flights.
            if (from == 2) raw->Exec(steps.at(1).sql + "; INSERT INTO schema_version VALUES (2)");
        }
        // A second version board's all-time tables, as the third keeps them on day 0.
        const char* const kept[] = {
            "SELECT name, flight_id, centiseconds, caught, atoms, flowers, fractals, received_ms FROM bests ORDER BY name",
            "SELECT node, players FROM rank_tree ORDER BY node",
            "SELECT players, exact FROM board_counts"};
        std::vector<std::vector<std::vector<std::string>>> keptBefore;
        if (from == 2)
            for (const char* sql : kept) keptBefore.push_back(OpenRawAt(old)->Rows(sql));
        const std::string flightsInOrder =
            "SELECT id, name, replay, replay_sha256, state, reason, centiseconds, atoms, flowers, fractals, caught, "
            "frames, received_ms, verified_ms, lease_owner, lease_until_ms, checks_run FROM flights ORDER BY id";
        auto before = OpenRawAt(old)->Rows(flightsInOrder);
        auto namesBefore = OpenRawAt(old)->Rows("SELECT * FROM names ORDER BY name");
        ASSERT_EQ(before.size(), 70u);

        at_ = old;
        Reopen();
        // SQLite's serving store frees the claims a killed server left: the one change it makes.
        if (!Postgres())
            for (auto& row : before)
                if (row[4] == "verifying") row[4] = "waiting", row[14] = row[15] = "NULL";
        auto raw = OpenRawAt(old);
        EXPECT_EQ(raw->Rows(flightsInOrder), before) << "every flight as it was";
        EXPECT_EQ(raw->Rows("SELECT * FROM names ORDER BY name"), namesBefore);
        EXPECT_EQ(raw->Rows("SELECT MAX(version) FROM schema_version")[0][0], "3");
        EXPECT_EQ(raw->Rows("SELECT COUNT(*) FROM flights WHERE day <> 0")[0][0], "0") << "every flight is all-time";
        if (from == 2) {
            EXPECT_EQ(raw->Rows("SELECT COUNT(*) FROM bests WHERE day <> 0")[0][0], "0");
            EXPECT_EQ(raw->Rows("SELECT COUNT(*) FROM rank_tree WHERE day <> 0")[0][0], "0");
            EXPECT_EQ(raw->Rows("SELECT COUNT(*) FROM board_counts WHERE day <> 0")[0][0], "0");
            for (size_t i = 0; i < keptBefore.size(); ++i)
                EXPECT_EQ(raw->Rows(kept[i]), keptBefore[i]) << "the all-time board's table as it was: " << kept[i];
        }

        // The board from the exact flights alone.
        std::vector<Entry> exact;
        for (const auto& row : before) {
            if (row[4] != "exact") continue;
            Entry e;
            e.id = std::stoll(row[0]);
            e.name = row[1];
            e.centiseconds = std::stoll(row[6]);
            e.atoms = std::stoi(row[7]);
            e.flowers = std::stoi(row[8]);
            e.fractals = std::stoi(row[9]);
            exact.push_back(e);
        }
        std::sort(exact.begin(), exact.end(), RanksAbove);
        std::vector<Entry> bests;
        for (const Entry& e : exact)
            if (std::none_of(bests.begin(), bests.end(), [&](const Entry& b) { return b.name == e.name; })) bests.push_back(e);
        std::vector<Entry> board = store_->Board(kAllTime, 0, 100);
        ASSERT_EQ(board.size(), bests.size());
        for (size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(board[i].id, bests[i].id) << "row " << i + 1;
            auto st = store_->Status(board[i].id);
            EXPECT_EQ(st->entry.rank, int64_t(i) + 1) << "the status of row " << i + 1;
            EXPECT_TRUE(st->best);
        }
        EXPECT_EQ(store_->Counts(kAllTime).players, 5);
        EXPECT_EQ(store_->Counts(kAllTime).exact, int64_t(exact.size()));
        EXPECT_TRUE(store_->Board(20261213, 0, 100).empty()) << "no day's board before its first flight";
        EXPECT_EQ(store_->Counts(20261213).players, 0);

        // And it goes on: a waiting flight checked better than all takes its name to the top.
        auto c = store_->ClaimOldestWaiting("me", 0, 1000);
        ASSERT_TRUE(c.has_value());
        Verdict v;
        v.exact = true;
        v.centiseconds = 5000;
        ASSERT_TRUE(store_->WriteVerdict(c->id, "me", v, 1));
        std::vector<Entry> after = store_->Board(kAllTime, 0, 100);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after[0].id, c->id);
        EXPECT_EQ(store_->Status(c->id)->entry.rank, 1);
    }
}

}  // namespace
}  // namespace board
