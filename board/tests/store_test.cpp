// The store against the rules the board promises, on both engines: names claimed with a
// token, a file counted once, a bounded queue, claims oldest first and verdicts written
// only by the claim's holder, a flight's removal. The board's own order is in
// board_order_test.cpp.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "names.h"
#include "store.h"
#include "store_fixture.h"

namespace board {
namespace {
namespace fs = std::filesystem;

// A name's first accepted flight claims it. Later flights under that name need the name's token,
// so none or another name's token gives WrongToken. Lowercase "ada" is a different name and is
// accepted without one.
TEST_P(StoreTest, ANameIsClaimedByItsFirstFlight) {
    SubmitResult first = Post("Ada", "", 1);
    EXPECT_EQ(first.outcome, SubmitOutcome::Accepted);
    EXPECT_TRUE(first.claimedName);
    EXPECT_EQ(Post("Ada", "", 2).outcome, SubmitOutcome::WrongToken) << "no token";
    EXPECT_EQ(Post("Ada", "token-of-Bob", 3).outcome, SubmitOutcome::WrongToken) << "another token";
    // With the right token the flight is accepted but claims nothing, because the name is already
    // held.
    SubmitResult second = Post("Ada", "token-of-Ada", 4);
    EXPECT_EQ(second.outcome, SubmitOutcome::Accepted);
    EXPECT_FALSE(second.claimedName);
    EXPECT_EQ(Post("ada", "", 5).outcome, SubmitOutcome::Accepted) << "names are as written";
}

// The same third argument to Post sends the same file. A second post of it reports Duplicate with
// the first flight's id, even under another name, and there it claims nothing.
TEST_P(StoreTest, TheSameFileCountsOnce) {
    SubmitResult first = Post("Ada", "", 1);
    SubmitResult again = Post("Ada", "token-of-Ada", 1);
    EXPECT_EQ(again.outcome, SubmitOutcome::Duplicate);
    EXPECT_EQ(again.id, first.id);
    SubmitResult other = Post("Bob", "", 1);
    EXPECT_EQ(other.outcome, SubmitOutcome::Duplicate) << "under another name too";
    EXPECT_FALSE(other.claimedName);
    // The lease runs from 0 to 10, so the second claim at the same instant finds nothing left
    // waiting.
    ASSERT_TRUE(store_->ClaimOldestWaiting("me", 0, 10).has_value());
    EXPECT_FALSE(store_->ClaimOldestWaiting("me", 0, 10).has_value()) << "one flight to verify, not two";
}

// Post's fourth argument bounds the queue, so two flights fill it. A claimed flight still holds
// its place and only a written verdict frees one. A file already in the queue reports Duplicate
// rather than QueueFull.
TEST_P(StoreTest, TheQueueIsBoundedAndNothingAcceptedIsDropped) {
    EXPECT_EQ(Post("a", "", 1, 2).outcome, SubmitOutcome::Accepted);
    EXPECT_EQ(Post("b", "", 2, 2).outcome, SubmitOutcome::Accepted);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::QueueFull);
    // The claim takes the oldest flight, the one posted as "a", whatever the variable's name.
    auto c = store_->ClaimOldestWaiting("me", 0, 10);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::QueueFull) << "a flight being checked still counts";
    store_->WriteVerdict(c->id, "me", Verdict{}, 1);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::Accepted) << "a verdict makes room";
    // With "c" accepted the queue holds two again, so "d" is refused.
    EXPECT_EQ(Post("d", "", 4, 2).outcome, SubmitOutcome::QueueFull);
    EXPECT_EQ(Post("c", "token-of-c", 3, 2).outcome, SubmitOutcome::Duplicate) << "a file already in is not refused";
}

// Each claim carries a lease from the time given to its end. While the lease runs the flight goes
// to no one else. Once a later claim's time passes the end (201 after 200), the flight goes to the
// new holder, and only that holder's verdict is written.
TEST_P(StoreTest, ClaimsTakeTheOldestAndOnlyTheHolderWritesTheVerdict) {
    int64_t a = Post("a", "", 1).id, b = Post("b", "", 2).id;
    // Holder "one" claims at 100 with a lease until 200.
    auto first = store_->ClaimOldestWaiting("one", 100, 200);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, a);
    EXPECT_EQ(std::string(first->replay.begin(), first->replay.end()), "flight 1");
    EXPECT_EQ(first->receivedMs, 1001) << "a claim carries when its flight came in";
    // At 150 a's lease still runs, so "two" gets the next oldest, b.
    auto second = store_->ClaimOldestWaiting("two", 150, 250);
    EXPECT_EQ(second->id, b) << "a claimed flight is not claimed again while its lease runs";
    EXPECT_FALSE(store_->ClaimOldestWaiting("two", 150, 250).has_value());
    // At 201 the lease that ended at 200 is over, so "two" also takes a.
    auto expired = store_->ClaimOldestWaiting("two", 201, 300);
    ASSERT_TRUE(expired.has_value()) << "an expired lease frees the flight";
    EXPECT_EQ(expired->id, a);
    // "one" lost a when "two" claimed it, so its verdict is not written and the flight stays with
    // "two".
    EXPECT_FALSE(store_->WriteVerdict(a, "one", Verdict{}, 1)) << "the old holder's verdict comes too late";
    Verdict refused;
    refused.reason = "unusable: truncated";
    // The current holder's verdict is written. It has a reason and no exact result, and the status
    // then shows Refused with that reason.
    EXPECT_TRUE(store_->WriteVerdict(a, "two", refused, 1));
    auto st = store_->Status(a);
    EXPECT_EQ(st->state, FlightState::Refused);
    EXPECT_EQ(st->reason, "unusable: truncated");
    EXPECT_FALSE(store_->ExactReplay(a).has_value()) << "a refused flight's replay is not served";
    // Release gives up b without a verdict. b goes back to Waiting, and the next claim takes it
    // even with a lease only from 0 to 1.
    store_->Release(b, "two");
    EXPECT_EQ(store_->Status(b)->state, FlightState::Waiting);
    EXPECT_EQ(store_->ClaimOldestWaiting("three", 0, 1)->id, b) << "a released flight waits again";
}

// A suite run only on the SQLite engine, for what happens when a store opens a folder.
class SqliteOnly : public StoreTest {};

// A store open on a folder keeps its claim, and a second SQLite store on the same folder throws.
// After Reopen the old claim is freed, so a new holder gets the flight.
TEST_P(SqliteOnly, AKilledServersClaimWaitsAgainAfterARestart) {
    int64_t a = Post("a", "", 1).id;
    // The lease ends far beyond any time used here, so only the restart can free the flight.
    ASSERT_TRUE(store_->ClaimOldestWaiting("killed", 0, INT64_MAX / 2).has_value());
    EXPECT_THROW(OpenSqliteStore(at_.place), std::exception) << "a second server on the same folder";
    Reopen();
    auto c = store_->ClaimOldestWaiting("restarted", 0, 10);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->id, a);
}

TEST_P(StoreTest, RemoveTakesTheFlightOffTheBoard) {
    Post("a", "", 1);
    // After VerifyNext the flight's replay is served and it is listed on the all-time board.
    int64_t id = VerifyNext(800, 0, 0, 0);
    EXPECT_TRUE(store_->ExactReplay(id).has_value());
    EXPECT_EQ(store_->Board(kAllTime, 0, 10).size(), 1u);
    // Remove returns true once and false for an id already gone. Afterwards the board is empty and
    // the flight has no status.
    EXPECT_TRUE(store_->Remove(id));
    EXPECT_FALSE(store_->Remove(id));
    EXPECT_TRUE(store_->Board(kAllTime, 0, 10).empty());
    EXPECT_FALSE(store_->Status(id).has_value());
}

// Flights of two days and all-time flights in one store: each board lists its own flights
// only, one row a name at its best, with its own ranks and counts, and a removal moves
// only its own board.
TEST_P(StoreTest, EachDayHasABoardOfItsOwn) {
    // Fly puts a flight on the all-time board and FlyOnDay on a day's board. The number orders
    // each board, higher first.
    const int64_t dayA = 20261201, dayB = 20261202;
    const int64_t ada900 = Fly("Ada", 900), bob800 = Fly("Bob", 800), ada950 = Fly("Ada", 950);
    const int64_t ada500 = FlyOnDay(dayA, "Ada", 500), cy700 = FlyOnDay(dayA, "Cy", 700);
    const int64_t ada600 = FlyOnDay(dayA, "Ada", 600), bob400 = FlyOnDay(dayA, "Bob", 400);
    const int64_t bob300 = FlyOnDay(dayB, "Bob", 300), bob350 = FlyOnDay(dayB, "Bob", 350);
    auto ids = [](const std::vector<Entry>& rows) {
        std::vector<int64_t> out;
        for (const Entry& e : rows) out.push_back(e.id);
        return out;
    };
    auto ranks = [](const std::vector<Entry>& rows) {
        std::vector<int64_t> out;
        for (const Entry& e : rows) out.push_back(e.rank);
        return out;
    };
    struct Board {
        const char* what;
        int64_t day;
        std::vector<int64_t> rows;
        int64_t players, exact;
    };
    // For each expected board, reads up to 100 rows from offset 0 and compares their ids and the
    // players and exact counts. It also checks the ranks run 1 to n with no ties, since each name
    // has one row.
    auto expectBoards = [&](const std::vector<Board>& boards, const char* when) {
        for (const Board& b : boards) {
            const std::vector<Entry> rows = store_->Board(b.day, 0, 100);
            EXPECT_EQ(ids(rows), b.rows) << b.what << ", " << when;
            std::vector<int64_t> oneToN;
            for (size_t i = 1; i <= b.rows.size(); ++i) oneToN.push_back(int64_t(i));
            EXPECT_EQ(ranks(rows), oneToN) << b.what << "'s ranks, " << when;
            EXPECT_EQ(store_->Counts(b.day).players, b.players) << b.what << "'s players, " << when;
            EXPECT_EQ(store_->Counts(b.day).exact, b.exact) << b.what << "'s flights, " << when;
        }
    };
    // On the all-time board Ada's 950 hides her 900, giving 2 rows from 3 flights. On day A her
    // 600 hides her 500, giving Cy, Ada, Bob from 4 flights. Day B has Bob once from 2 flights. A
    // day with no flights has no rows and zero counts.
    expectBoards({{"the all-time board", kAllTime, {ada950, bob800}, 2, 3},
                  {"day A", dayA, {cy700, ada600, bob400}, 3, 4},
                  {"day B", dayB, {bob350}, 1, 2},
                  {"a day without flights", 20261203, {}, 0, 0}},
                 "after the flights");
    // An offset of 1 skips Cy's row. The ranks keep their place on the whole board (2 and 3)
    // instead of restarting at 1.
    EXPECT_EQ(ids(store_->Board(dayA, 1, 10)), (std::vector<int64_t>{ada600, bob400})) << "a day's page from its second row";
    EXPECT_EQ(ranks(store_->Board(dayA, 1, 10)), (std::vector<int64_t>{2, 3}));

    // A flight's status gives its day, its name's rank on that day's board, that board's players,
    // and whether it is the name's best. A flight that is not the best still carries its name's
    // rank: ada900 has rank 1 from ada950.
    struct Status {
        int64_t id, day, rank, players;
        bool best;
    } statuses[] = {
        {ada950, kAllTime, 1, 2, true}, {ada900, kAllTime, 1, 2, false}, {bob800, kAllTime, 2, 2, true},
        {ada600, dayA, 2, 3, true},     {ada500, dayA, 2, 3, false},     {cy700, dayA, 1, 3, true},
        {bob400, dayA, 3, 3, true},     {bob350, dayB, 1, 1, true},      {bob300, dayB, 1, 1, false},
    };
    for (const Status& want : statuses) {
        auto st = store_->Status(want.id);
        ASSERT_TRUE(st.has_value());
        EXPECT_EQ(st->day, want.day) << "flight " << want.id;
        EXPECT_EQ(st->entry.rank, want.rank) << "flight " << want.id << "'s rank on its own board";
        EXPECT_EQ(st->players, want.players) << "flight " << want.id << "'s board's players";
        EXPECT_EQ(st->best, want.best) << "flight " << want.id;
    }
    // NameEntries lists one name's flights on one board, best first. Each carries the name's rank
    // there, so both of Ada's day A flights rank 2.
    EXPECT_EQ(ids(store_->NameEntries(kAllTime, "Ada", 10)), (std::vector<int64_t>{ada950, ada900}));
    EXPECT_EQ(ids(store_->NameEntries(dayA, "Ada", 10)), (std::vector<int64_t>{ada600, ada500}));
    EXPECT_EQ(ranks(store_->NameEntries(dayA, "Ada", 10)), (std::vector<int64_t>{2, 2}));
    EXPECT_TRUE(store_->NameEntries(dayB, "Ada", 10).empty()) << "Ada flew nothing on day B";

    // A removed best gives way to the name's next flight of the same day, and no other.
    EXPECT_TRUE(store_->Remove(ada600));
    EXPECT_TRUE(store_->Remove(bob350));
    EXPECT_TRUE(store_->Remove(bob300));
    expectBoards({{"the all-time board", kAllTime, {ada950, bob800}, 2, 3},
                  {"day A", dayA, {cy700, ada500, bob400}, 3, 3},
                  {"day B", dayB, {}, 0, 0}},
                 "after the removals");
}

// Each StoreTest runs once per engine, "sqlite" and "postgres", through the fixture's parameter.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgres"));
// The lock file and the freeing of claims at start-up are SQLite's: PostgreSQL's claims
// expire with their lease (the end-to-end tests kill a board there).
INSTANTIATE_TEST_SUITE_P(Engines, SqliteOnly, ::testing::Values("sqlite"));

}  // namespace
}  // namespace board
