/*
 * Works out the Fenwick tree's positions and nodes for times flown; the store applies what
 * RankTreeMove returns.
 */
#include "rank_tree.h"

#include <algorithm>

namespace board {

int64_t RankTreePosition(int64_t centiseconds) {
    // Example: 817 goes to position 2^31 - 817, and 0 to position 2^31, the last.
    return kRankTreeSize - std::clamp<int64_t>(centiseconds, 0, kRankTreeSize - 1);
}

std::vector<int64_t> RankTreePrefixNodes(int64_t position) {
    std::vector<int64_t> nodes;
    // Removing the lowest set bit walks down the prefix: position 12 gives nodes 12 and 8.
    for (int64_t i = std::min(position, kRankTreeSize); i > 0; i -= i & -i) nodes.push_back(i);
    return nodes;
}

std::map<int64_t, int64_t> RankTreeMove(std::optional<int64_t> fromCentiseconds,
                                        std::optional<int64_t> toCentiseconds) {
    std::map<int64_t, int64_t> change;
    auto add = [&change](int64_t centiseconds, int64_t players) {
        // Adding the lowest set bit climbs to every node covering the position: 12, 16, 32 and so
        // on up to kRankTreeSize.
        for (int64_t i = RankTreePosition(centiseconds); i <= kRankTreeSize; i += i & -i) change[i] += players;
    };
    if (fromCentiseconds) add(*fromCentiseconds, -1);
    if (toCentiseconds) add(*toCentiseconds, +1);
    // Nodes where the -1 and +1 meet are dropped.
    for (auto it = change.begin(); it != change.end();) it = it->second == 0 ? change.erase(it) : std::next(it);
    return change;
}

}  // namespace board
