// The bests' ranks without counting the board: a Fenwick tree over times flown, kept in
// the store's rank_tree table (node -> players). A time's position puts the longer flight
// first, so the players above a time are the sum over the prefix before its position, at
// most 31 rows; a best moving changes at most 31 rows on each side. The schema's upgrade
// step builds the same tree in SQL, and the board's reads (board_sql.cpp) read it there.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace board {

constexpr int64_t kRankTreeSize = int64_t(1) << 31;  // positions 1..kRankTreeSize

// Longer times flown take smaller positions; times beyond the tree's range (248 days,
// far past the longest replay the board takes) share the first.
int64_t RankTreePosition(int64_t centiseconds);

// The nodes whose sum is the number of players at positions 1..position.
std::vector<int64_t> RankTreePrefixNodes(int64_t position);

// The nodes to change (node -> change in players) when a name's best moves from one time
// to another: no time on one side for a name new to the board or leaving it. Nodes the
// two paths share cancel out and are left out.
std::map<int64_t, int64_t> RankTreeMove(std::optional<int64_t> fromCentiseconds,
                                        std::optional<int64_t> toCentiseconds);

}  // namespace board
