// The SQLite store against the rules the board promises: ranking as RanksAbove says,
// names claimed with a token, a file counted once, a bounded queue, claims oldest first
// and verdicts written only by the claim's holder, claims of a killed server freed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "names.h"
#include "store.h"

namespace board {
namespace {
namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/board-store-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        store_ = OpenSqliteStore(dir_);
    }
    void TearDown() override {
        store_.reset();
        fs::remove_all(dir_);
    }
    // A flight whose bytes are unique to `n`, posted under `name` with `token`.
    SubmitResult Post(const std::string& name, const std::string& token, int n, int64_t maxWaiting = 1000) {
        Submission s;
        s.name = name;
        s.token = token;
        s.newToken = "token-of-" + name;
        std::string text = "flight " + std::to_string(n);
        s.replay.assign(text.begin(), text.end());
        s.replaySha256 = Sha256Hex(text.data(), text.size());
        s.nowMs = 1000 + n;
        s.maxWaiting = maxWaiting;
        return store_->Submit(s);
    }
    // Verifies the oldest waiting flight with this result.
    int64_t VerifyNext(int64_t centis, int atoms, int flowers, int fractals) {
        auto c = store_->ClaimOldestWaiting("me", 0, 1000);
        EXPECT_TRUE(c.has_value());
        Verdict v;
        v.exact = true;
        v.centiseconds = centis;
        v.atoms = atoms;
        v.flowers = flowers;
        v.fractals = fractals;
        EXPECT_TRUE(store_->WriteVerdict(c->id, "me", v, 5));
        return c->id;
    }
    std::string dir_;
    std::unique_ptr<Store> store_;
};

TEST_F(SqliteStoreTest, BoardOrderIsTheRankingsOrder) {
    std::mt19937 random(7);
    std::vector<Entry> expected;
    for (int i = 0; i < 60; ++i) {
        Entry e;
        // Few distinct values, so that ties in time and in catches are common.
        e.centiseconds = 700 + int64_t(random() % 4);
        e.atoms = int(random() % 2);
        e.flowers = int(random() % 2);
        e.fractals = int(random() % 2);
        ASSERT_EQ(Post("p", i == 0 ? "" : "token-of-p", i).outcome, SubmitOutcome::Accepted);
        e.id = VerifyNext(e.centiseconds, e.atoms, e.flowers, e.fractals);
        expected.push_back(e);
    }
    std::sort(expected.begin(), expected.end(), RanksAbove);
    std::vector<Entry> got = store_->Board(0, 40);
    std::vector<Entry> rest = store_->Board(40, 40);
    got.insert(got.end(), rest.begin(), rest.end());
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, expected[i].id) << "position " << i;
        EXPECT_EQ(got[i].rank, int64_t(i) + 1);
        auto st = store_->Status(got[i].id);
        ASSERT_TRUE(st.has_value());
        EXPECT_EQ(st->entry.rank, int64_t(i) + 1) << "a flight's own rank agrees with the board";
    }
    EXPECT_EQ(store_->ExactCount(), 60);
    auto mine = store_->NameEntries("p", 100);
    ASSERT_EQ(mine.size(), 60u);
    EXPECT_EQ(mine[5].rank, 6);
}

TEST_F(SqliteStoreTest, ANameIsClaimedByItsFirstFlight) {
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

TEST_F(SqliteStoreTest, TheSameFileCountsOnce) {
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

TEST_F(SqliteStoreTest, TheQueueIsBoundedAndNothingAcceptedIsDropped) {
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

TEST_F(SqliteStoreTest, ClaimsTakeTheOldestAndOnlyTheHolderWritesTheVerdict) {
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

TEST_F(SqliteStoreTest, AKilledServersClaimWaitsAgainAfterARestart) {
    int64_t a = Post("a", "", 1).id;
    ASSERT_TRUE(store_->ClaimOldestWaiting("killed", 0, INT64_MAX / 2).has_value());
    EXPECT_THROW(OpenSqliteStore(dir_), std::exception) << "a second server on the same folder";
    store_.reset();
    store_ = OpenSqliteStore(dir_);
    auto c = store_->ClaimOldestWaiting("restarted", 0, 10);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->id, a);
}

TEST_F(SqliteStoreTest, RemoveTakesTheFlightOffTheBoard) {
    Post("a", "", 1);
    int64_t id = VerifyNext(800, 0, 0, 0);
    EXPECT_TRUE(store_->ExactReplay(id).has_value());
    EXPECT_EQ(store_->Board(0, 10).size(), 1u);
    EXPECT_TRUE(store_->Remove(id));
    EXPECT_FALSE(store_->Remove(id));
    EXPECT_TRUE(store_->Board(0, 10).empty());
    EXPECT_FALSE(store_->Status(id).has_value());
}

}  // namespace
}  // namespace board
