// The day's rules against values worked out apart from the board's code (FNV-1a and the
// dates' times computed in Python), and the window a day's board is open, at its edges.
#include "day.h"

#include <gtest/gtest.h>

namespace board {
namespace {

// The dates cover a leap day, the epoch's first day and a far-off one, and both state words are
// compared for each.
TEST(Day, StatesAreTheGamesForKnownDates) {
    struct Case {
        uint32_t day;
        uint32_t main, kinds;
    } cases[] = {
        {20261201, 0x71f78beeu, 0x07164e88u},
        {20261213, 0xa8c7c58du, 0x9f203d5fu},
        {20240229, 0x0300a74du, 0xe3eded1fu},
        {19700101, 0x90832829u, 0x1568e123u},
        {20991231, 0x6884027fu, 0x1361ec81u},
    };
    for (const Case& c : cases) {
        const DayStates s = DayStatesOf(c.day);
        EXPECT_EQ(s.main, c.main) << c.day << "'s stars";
        EXPECT_EQ(s.kinds, c.kinds) << c.day << "'s kinds";
    }
}

TEST(Day, DatesStartAtMidnightUtc) {
    struct Case {
        uint32_t day;
        int64_t startMs;
    } cases[] = {
        {19700101, 0}, {20240229, 1709164800000}, {20261201, 1796083200000}, {20991231, 4102358400000},
    };
    for (const Case& c : cases) {
        // 86399999 ms is one day less a millisecond, so each case checks the first and last
        // instant of the date and the instant after it.
        EXPECT_EQ(DayStartMs(c.day), c.startMs) << c.day;
        EXPECT_EQ(DayOf(c.startMs), c.day) << c.day << " at its first ms";
        EXPECT_EQ(DayOf(c.startMs + 86399999), c.day) << c.day << " at its last ms";
        EXPECT_NE(DayOf(c.startMs + 86400000), c.day) << c.day << " the next day";
    }
    // Either side of the leap day: one millisecond earlier is 28 February, and one day later is 1
    // March.
    EXPECT_EQ(DayOf(1709164800000 - 1), 20240228u);
    EXPECT_EQ(DayOf(1709164800000 + 86400000), 20240301u);
}

TEST(Day, ADaysBoardIsOpenFromItsMidnightForTwentySixHours) {
    // The window runs from the date's midnight UTC up to, but not including, 26 hours later, so it
    // overlaps the next date by two hours.
    const int64_t start = 1796083200000;  // 2026-12-01 00:00 UTC
    const int64_t hour = 3600 * 1000;
    struct Case {
        const char* what;
        uint32_t day;
        int64_t receivedMs;
        bool open;
    } cases[] = {
        {"a moment before its midnight", 20261201, start - 1, false},
        {"at its midnight", 20261201, start, true},
        {"at noon", 20261201, start + 12 * hour, true},
        {"at 25:59", 20261201, start + 25 * hour + 59 * 60 * 1000, true},
        {"a moment before 26:00", 20261201, start + 26 * hour - 1, true},
        {"at 26:00", 20261201, start + 26 * hour, false},
        {"a week on", 20261201, start + 7 * 24 * hour, false},
        {"the next date, at the first's noon", 20261202, start + 12 * hour, false},
        {"the date before, at this one's noon", 20261130, start + 12 * hour, false},
        {"the date before, at this one's 01:59", 20261130, start + 2 * hour - 1, true},
    };
    // The last case shows that overlap: 20261130 is still open at 01:59 on 20261201.
    for (const Case& c : cases) EXPECT_EQ(DayOpenAt(c.day, c.receivedMs), c.open) << c.what;
}

// Only yyyy-mm-dd with two-digit month and day is accepted, for real calendar dates from 1970 on;
// 2000 is a leap year and 1900 is not.
TEST(Day, OnlyDatesOfTheCalendarAreRead) {
    struct Case {
        const char* text;
        uint32_t day;  // 0: not a date
    } cases[] = {
        {"2026-12-01", 20261201}, {"2024-02-29", 20240229}, {"2000-02-29", 20000229}, {"1970-01-01", 19700101},
        {"2023-02-29", 0}, {"1900-02-29", 0}, {"2026-13-01", 0}, {"2026-00-10", 0}, {"2026-04-31", 0},
        {"2026-12-00", 0}, {"1969-12-31", 0}, {"2026-12-1", 0}, {"2026/12/01", 0}, {"20261201", 0},
        {"2026-12-01 ", 0}, {"+026-12-01", 0}, {"2026-1a-01", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        const auto day = ParseDay(c.text);
        EXPECT_EQ(day.value_or(0), c.day) << "\"" << c.text << "\"";
        if (day) {
            // Every date that parses must print back to exactly the same text.
            EXPECT_EQ(DayText(*day), c.text);
        }
    }
    // Day 0 is what an all-time flight carries, so IsDay must reject it.
    EXPECT_FALSE(IsDay(0)) << "an all-time flight's day is no date";
}

}  // namespace
}  // namespace board
