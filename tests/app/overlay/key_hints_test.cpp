// The line under the results' keys says what D and G do next, in the words of the flight
// just flown: after a day's flight, G races that day's best, not the all-time board's.
#include "app/overlay/key_hints.h"

#include <gtest/gtest.h>

namespace {

TEST(MoreResultsKeysText, SaysWhatDAndGDoAfterThisFlight) {
    struct Case {
        const char* after;
        bool today, allTime, race;
        const char* text;
    };
    const Case cases[] = {
        {"a replay, no board", false, false, false, ""},
        {"a whole session's recording with a board set", false, false, true, "G (PAD: RB): RACE THE WORLD'S BEST"},
        {"an all-time flight, no board", true, false, false, "D (PAD: LB): TODAY'S FLIGHT"},
        {"an all-time flight with a board", true, false, true,
         "D (PAD: LB): TODAY'S FLIGHT   G (PAD: RB): RACE THE WORLD'S BEST"},
        {"a day's flight, no board", false, true, false, "D (PAD: LB): ALL-TIME FLIGHTS"},
        {"a day's flight with a board", false, true, true,
         "D (PAD: LB): ALL-TIME FLIGHTS   G (PAD: RB): RACE THE DAY'S BEST"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoreResultsKeysText(c.today, c.allTime, c.race), c.text) << c.after;
}

}  // namespace
