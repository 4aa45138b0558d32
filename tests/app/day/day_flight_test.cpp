// The flight of the day: its random states are a fixed function of the date (the same on
// every machine: test vectors worked out apart from the game), its dates are real ones,
// and everyone flying a day meets the same kinds of collectibles in the same order at any
// frame rate, where normal flights, on one sequence, do not; two days differ.
#include "app/day/day_flight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/flight/flight.h"
#include "core/game_random.h"
#include "game/frame_driver.h"
#include "game/world.h"
#include "tests/support/game/game_harness.h"

namespace {

TEST(DayStates, AreFnv1aOfTheDateAsTheCommentSays) {
    // FNV-1a 32 of "2026-12-13 stars" and the rest, worked out by a few lines of Python.
    const DayStates a = DayRandomStates(2026, 12, 13);
    EXPECT_EQ(a.main, 0xa8c7c58du);
    EXPECT_EQ(a.kinds, 0x9f203d5fu);
    const DayStates b = DayRandomStates(2000, 2, 29);
    EXPECT_EQ(b.main, 0xa589d877u);
    EXPECT_EQ(b.kinds, 0x4cea6409u);
}

TEST(FlightDayText, OnlyRealDatesAreDays) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t number;
    };
    const Case cases[] = {
        {"2026-12-13", true, 20261213}, {"2000-02-29", true, 20000229},
        {"2024-02-29", true, 20240229}, {"2100-02-29", false, 0},
        {"2026-02-30", false, 0},       {"2026-13-01", false, 0},
        {"2026-00-10", false, 0},       {"1999-12-31", false, 0},
        {"2026-1-13", false, 0},        {"2026/12/13", false, 0},
        {"2026-12-13x", false, 0},      {"+026-12-13", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        FlightDay d;
        EXPECT_EQ(ParseFlightDay(c.text, &d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(DayNumber(d), c.number) << c.text;
            EXPECT_EQ(DayText(d), c.text);
        }
    }
}

// The kinds of the collectibles a flight meets in its first `seconds`, flown without
// steering at `fps` frames a second from a fresh start of the flight's kind.
// A normal flight starts from `normalState`.
std::vector<int> KindsMet(GameHarness& h, double fps, double seconds, uint32_t normalState = 1) {
    h.NewGame();
    ResetFlightState(game, landscape, steering);
    game.cameraMatrix = LookAtFrame(Vec3{0.0f, 10.0f, -30.0f}, Vec3{0.0f, 0.0f, 0.0f});
    StartFlightRandom();
    if (!FlyingDay()) SetGameRandState(normalState);
    // By the rules alone, as the check flies: what is met does not depend on the picture.
    drawFrames = false;
    std::vector<int> kinds;
    float lastZ = -1.0f;
    int active = 0;
    const int frames = (int)(seconds * fps);
    for (int i = 0; i < frames; ++i) {
        // Kept alive, so that the whole stretch is flown: energy takes nothing random.
        game.energy = 1.0f;
        h.Frame(1.0 / fps);
        const float z = game.collectibleMatrix.m[14];
        // A new collectible: one appears, or the last one passed and another took its place.
        if (game.collectibleActive == 1 && (active == 0 || z > lastZ + 1.0f))
            kinds.push_back(game.collectibleKind);
        active = game.collectibleActive;
        lastZ = z;
    }
    drawFrames = true;
    return kinds;
}

std::string Text(const std::vector<int>& kinds) {
    std::string s;
    for (int k : kinds) s += (char)('0' + k);
    return s;
}

TEST(DaysFlight, TheSameKindsInTheSameOrderAtAnyFrameRateAndTwoDaysDiffer) {
    GameHarness& h = SharedGameHarness();
    ASSERT_TRUE(h.Ok()) << "no GL window for the game";
    FlightDay day;
    ASSERT_TRUE(ParseFlightDay("2026-12-13", &day));
    FlyDay(day);
    const std::vector<int> at30 = KindsMet(h, 30.0, 40.0);
    const std::vector<int> at144 = KindsMet(h, 144.0, 40.0);
    std::printf("the day's kinds: 30 fps %s, 144 fps %s\n", Text(at30).c_str(), Text(at144).c_str());
    const size_t n = std::min(at30.size(), at144.size());
    ASSERT_GE(n, 6u) << "too few collectibles met to compare";
    EXPECT_EQ(Text(at30).substr(0, n), Text(at144).substr(0, n))
        << "the day's flight meets other kinds at 30 and at 144 frames a second";

    ASSERT_TRUE(ParseFlightDay("2026-12-14", &day));
    FlyDay(day);
    const std::vector<int> nextDay = KindsMet(h, 30.0, 40.0);
    FlyNormalFlights();  // the tests after this one fly normal flights
    EXPECT_NE(Text(nextDay).substr(0, 6), Text(at30).substr(0, 6)) << "two days fly the same kinds";
}

// A normal flight keeps its one stream for the stars and the kinds, as every kept replay
// was flown: from the same state it meets other kinds at another frame rate, and not the
// day's.
TEST(DaysFlight, ANormalFlightKeepsOneStreamAndIsNotTheDays) {
    GameHarness& h = SharedGameHarness();
    ASSERT_TRUE(h.Ok()) << "no GL window for the game";
    FlightDay day;
    ASSERT_TRUE(ParseFlightDay("2026-12-13", &day));
    FlyDay(day);
    const std::vector<int> days = KindsMet(h, 30.0, 40.0);
    FlyNormalFlights();
    // From the day's own first state, but on one stream.
    const uint32_t first = DayRandomStates(2026, 12, 13).main;
    auto normal = [&](double fps) { return KindsMet(h, fps, 40.0, first); };
    const std::vector<int> at30 = normal(30.0);
    const std::vector<int> at144 = normal(144.0);
    ASSERT_GE(std::min(at30.size(), at144.size()), 6u) << "too few collectibles met to compare";
    EXPECT_NE(Text(at30).substr(0, 6), Text(at144).substr(0, 6))
        << "a normal flight's kinds no longer follow its frames' draws";
    EXPECT_NE(Text(at30).substr(0, 6), Text(days).substr(0, 6)) << "a normal flight flew the day's kinds";
}

}  // namespace
