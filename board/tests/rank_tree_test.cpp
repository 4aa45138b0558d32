// The rank tree's arithmetic against a plain count: after any moves of players' times, the
// prefix before a time's position holds exactly the players with a longer time.
#include "rank_tree.h"

#include <gtest/gtest.h>

#include <random>

namespace board {
namespace {

TEST(RankTree, PrefixesCountTheLongerTimesAsPlayersComeMoveAndGo) {
    std::mt19937 random(3);
    std::map<int64_t, int64_t> tree;             // node -> players, as the table holds it
    std::map<int, std::optional<int64_t>> times;  // player -> time flown
    auto move = [&](int player, std::optional<int64_t> to) {
        for (const auto& [node, change] : RankTreeMove(times[player], to)) tree[node] += change;
        times[player] = to;
    };
    // Times near 0, near the tree's end (and past it), and in between, with many ties.
    const int64_t samples[] = {0, 1, 2, 3, 700, 701, 4096, 65535, 65536, kRankTreeSize - 2, kRankTreeSize - 1,
                               kRankTreeSize, kRankTreeSize * 4};
    for (int step = 0; step < 3000; ++step) {
        const int player = int(random() % 40);
        const bool leaves = random() % 6 == 0;
        move(player, leaves ? std::nullopt : std::optional<int64_t>(samples[random() % std::size(samples)]));
        if (step % 50 != 0) continue;
        for (int64_t time : samples) {
            int64_t longer = 0;
            for (const auto& [p, t] : times)
                longer += t && std::min(*t, kRankTreeSize - 1) > std::min(time, kRankTreeSize - 1);
            int64_t sum = 0;
            for (int64_t node : RankTreePrefixNodes(RankTreePosition(time) - 1)) sum += tree[node];
            ASSERT_EQ(sum, longer) << "players above " << time << " after step " << step;
        }
    }
    EXPECT_TRUE(RankTreeMove(900, 900).empty()) << "a best moving within one time changes no node";
    EXPECT_EQ(RankTreePrefixNodes(0).size(), 0u);
    EXPECT_LE(RankTreePrefixNodes(kRankTreeSize - 1).size(), 31u);
    EXPECT_LE(RankTreeMove(0, std::nullopt).size(), 32u);
}

}  // namespace
}  // namespace board
