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

TEST_P(StoreTest, ANameIsClaimedByItsFirstFlight) {
    SubmitResult first = Post("Ada", "", 1);
    EXPECT_EQ(first.outcome, SubmitOutcome::Accepted);
    EXPECT_TRUE(first.claimedName);
    EXPECT_EQ(Post("Ada", "", 2).outcome, SubmitOutcome::WrongToken) << "no token";
    EXPECT_EQ(Post("Ada", "token-of-Bob", 3).outcome, SubmitOutcome::WrongToken) << "another token";
    SubmitResult second = Post("Ada", "token-of-Ada", 4);
    EXPECT_EQ(second.outcome, SubmitOutcome::Accepted);
    EXPECT_FALSE(second.claimedName);
    EXPECT_EQ(Post("ada", "", 5).outcome, SubmitOutcome::Accepted) << "names are as written";
}

TEST_P(StoreTest, TheSameFileCountsOnce) {
    SubmitResult first = Post("Ada", "", 1);
    SubmitResult again = Post("Ada", "token-of-Ada", 1);
    EXPECT_EQ(again.outcome, SubmitOutcome::Duplicate);
    EXPECT_EQ(again.id, first.id);
    SubmitResult other = Post("Bob", "", 1);
    EXPECT_EQ(other.outcome, SubmitOutcome::Duplicate) << "under another name too";
    EXPECT_FALSE(other.claimedName);
    ASSERT_TRUE(store_->ClaimOldestWaiting("me", 0, 10).has_value());
    EXPECT_FALSE(store_->ClaimOldestWaiting("me", 0, 10).has_value()) << "one flight to verify, not two";
}

TEST_P(StoreTest, TheQueueIsBoundedAndNothingAcceptedIsDropped) {
    EXPECT_EQ(Post("a", "", 1, 2).outcome, SubmitOutcome::Accepted);
    EXPECT_EQ(Post("b", "", 2, 2).outcome, SubmitOutcome::Accepted);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::QueueFull);
    auto c = store_->ClaimOldestWaiting("me", 0, 10);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::QueueFull) << "a flight being checked still counts";
    store_->WriteVerdict(c->id, "me", Verdict{}, 1);
    EXPECT_EQ(Post("c", "", 3, 2).outcome, SubmitOutcome::Accepted) << "a verdict makes room";
    EXPECT_EQ(Post("d", "", 4, 2).outcome, SubmitOutcome::QueueFull);
    EXPECT_EQ(Post("c", "token-of-c", 3, 2).outcome, SubmitOutcome::Duplicate) << "a file already in is not refused";
}

TEST_P(StoreTest, ClaimsTakeTheOldestAndOnlyTheHolderWritesTheVerdict) {
    int64_t a = Post("a", "", 1).id, b = Post("b", "", 2).id;
    auto first = store_->ClaimOldestWaiting("one", 100, 200);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, a);
    EXPECT_EQ(std::string(first->replay.begin(), first->replay.end()), "flight 1");
    auto second = store_->ClaimOldestWaiting("two", 150, 250);
    EXPECT_EQ(second->id, b) << "a claimed flight is not claimed again while its lease runs";
    EXPECT_FALSE(store_->ClaimOldestWaiting("two", 150, 250).has_value());
    auto expired = store_->ClaimOldestWaiting("two", 201, 300);
    ASSERT_TRUE(expired.has_value()) << "an expired lease frees the flight";
    EXPECT_EQ(expired->id, a);
    EXPECT_FALSE(store_->WriteVerdict(a, "one", Verdict{}, 1)) << "the old holder's verdict comes too late";
    Verdict refused;
    refused.reason = "unusable: truncated";
    EXPECT_TRUE(store_->WriteVerdict(a, "two", refused, 1));
    auto st = store_->Status(a);
    EXPECT_EQ(st->state, FlightState::Refused);
    EXPECT_EQ(st->reason, "unusable: truncated");
    EXPECT_FALSE(store_->ExactReplay(a).has_value()) << "a refused flight's replay is not served";
    store_->Release(b, "two");
    EXPECT_EQ(store_->Status(b)->state, FlightState::Waiting);
    EXPECT_EQ(store_->ClaimOldestWaiting("three", 0, 1)->id, b) << "a released flight waits again";
}

class SqliteOnly : public StoreTest {};

TEST_P(SqliteOnly, AKilledServersClaimWaitsAgainAfterARestart) {
    int64_t a = Post("a", "", 1).id;
    ASSERT_TRUE(store_->ClaimOldestWaiting("killed", 0, INT64_MAX / 2).has_value());
    EXPECT_THROW(OpenSqliteStore(at_.place), std::exception) << "a second server on the same folder";
    Reopen();
    auto c = store_->ClaimOldestWaiting("restarted", 0, 10);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->id, a);
}

TEST_P(StoreTest, RemoveTakesTheFlightOffTheBoard) {
    Post("a", "", 1);
    int64_t id = VerifyNext(800, 0, 0, 0);
    EXPECT_TRUE(store_->ExactReplay(id).has_value());
    EXPECT_EQ(store_->Board(kAllTime, 0, 10).size(), 1u);
    EXPECT_TRUE(store_->Remove(id));
    EXPECT_FALSE(store_->Remove(id));
    EXPECT_TRUE(store_->Board(kAllTime, 0, 10).empty());
    EXPECT_FALSE(store_->Status(id).has_value());
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgres"));
// The lock file and the freeing of claims at start-up are SQLite's: PostgreSQL's claims
// expire with their lease (the end-to-end tests kill a board there).
INSTANTIATE_TEST_SUITE_P(Engines, SqliteOnly, ::testing::Values("sqlite"));

}  // namespace
}  // namespace board
