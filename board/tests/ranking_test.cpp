/*
 * Checks the board's order between two entries (longer time, then more catches, then earlier
 * entry) and the seconds text made from centiseconds.
 */
#include "ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace board {
namespace {

// Sets only the fields the ordering reads; the rest keep Entry's defaults.
Entry E(int64_t id, int64_t centis, int atoms, int flowers = 0, int fractals = 0) {
    Entry e;
    e.id = id;
    e.centiseconds = centis;
    e.atoms = atoms;
    e.flowers = flowers;
    e.fractals = fractals;
    return e;
}

// Each pair: the first ranks above the second, and never the other way round.
TEST(Ranking, LongerTimeThenMoreCatchesThenEarlierEntry) {
    // Each pair differs in one rule: 818 beats 817 despite 15 catches; 2 fractals beat 1 atom, so
    // kinds are summed; with 2 catches each, id 3 beats 4.
    const struct { const char* why; Entry above, below; } cases[] = {
        {"longer time flown, fewer catches", E(9, 818, 0), E(1, 817, 5, 5, 5)},
        {"equal time, more catches (of any kind)", E(9, 817, 0, 0, 2), E(1, 817, 1)},
        {"equal time and catches: the earlier entry", E(3, 817, 1, 1, 0), E(4, 817, 2)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(RanksAbove(c.above, c.below)) << c.why;
        EXPECT_FALSE(RanksAbove(c.below, c.above)) << c.why;
    }
    // The order is strict, so an entry never ranks above itself.
    EXPECT_FALSE(RanksAbove(E(5, 817, 1), E(5, 817, 1))) << "a flight does not rank above itself";
}

TEST(Ranking, SecondsTextHasTwoDecimals) {
    EXPECT_EQ(SecondsText(817), "8.17");
    EXPECT_EQ(SecondsText(805), "8.05");
    EXPECT_EQ(SecondsText(7), "0.07");
    EXPECT_EQ(SecondsText(123400), "1234.00");
}

}  // namespace
}  // namespace board
