// A ghost's place between its recorded frames, and which recordings can fly as ghosts:
// a flight's own recording, whole, of this game's data; a whole session's, a damaged
// file and another game's data are refused with their reasons.
#include "app/ghost/ghost_track.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "platform/replay_file.h"

namespace {

GhostTrack Track(std::initializer_list<GhostSample> samples, bool gameOver) {
    GhostTrack t;
    t.samples = samples;
    t.reachedGameOver = gameOver;
    t.hundredths = 1234;
    return t;
}

TEST(GhostPlace, BetweenItsFramesOnTheLineBetweenThemAndFadingAfterItsEnd) {
    // Frames at 0, 1, 1 (a paused frame: no time), 2 and 4 seconds.
    const GhostTrack t = Track({{0.0f, 0.0f, 0.0f},
                                {1.0f, 10.0f, -20.0f},
                                {1.0f, 10.0f, -20.0f},
                                {2.0f, 30.0f, -20.0f},
                                {4.0f, 30.0f, 100.0f}},
                               true);
    struct Case {
        float time;
        bool shown;
        float x, y, alpha;
        bool ended;
    };
    const Case cases[] = {
        {-0.5f, false, 0, 0, 0, false},           // before its first frame
        {0.0f, true, 0.0f, 0.0f, 1.0f, false},    // on its first
        {0.5f, true, 5.0f, -10.0f, 1.0f, false},  // half way to the second
        {1.0f, true, 10.0f, -20.0f, 1.0f, false}, // held through the pause
        {1.25f, true, 15.0f, -20.0f, 1.0f, false},
        {3.0f, true, 30.0f, 40.0f, 1.0f, false},
        {4.0f, true, 30.0f, 100.0f, 1.0f, true},  // its game over
        {4.0f + kGhostFadeSeconds / 2, true, 30.0f, 100.0f, 0.5f, true},
        {4.0f + kGhostFadeSeconds, false, 0, 0, 0, false},  // gone
    };
    for (const Case& c : cases) {
        const GhostPlace p = GhostPlaceAt(t, c.time);
        EXPECT_EQ(p.shown, c.shown) << "at " << c.time << " s";
        if (!c.shown) continue;
        EXPECT_FLOAT_EQ(p.worldX, c.x) << "at " << c.time << " s";
        EXPECT_FLOAT_EQ(p.worldY, c.y) << "at " << c.time << " s";
        EXPECT_FLOAT_EQ(p.alpha, c.alpha) << "at " << c.time << " s";
        EXPECT_EQ(p.ended, c.ended) << "at " << c.time << " s";
    }
    // A recording that stopped before its game over is in flight on its last frame.
    EXPECT_FALSE(GhostPlaceAt(Track({{0.0f, 0, 0}, {1.0f, 0, 0}}, false), 1.0f).ended);
    EXPECT_FALSE(GhostPlaceAt(GhostTrack(), 1.0f).shown) << "an empty track shows nothing";
}

std::string Kept(const char* name) { return std::string(ORV_TESTS_DIR) + "/replays/" + name; }

uint64_t HashIn(const std::string& path) {
    orvreplay::ReplayStream s;
    std::string error;
    return s.Open(path.c_str(), &error) == orvreplay::ReadResult::Ok ? s.header().dataHash : 0;
}

TEST(GhostTrackFile, AFlightsOwnRecordingFliesToItsGameOverWithItsScore) {
    const std::string path = Kept("game_over_flight.orvr");
    orvreplay::ReplayStream s;
    std::string error;
    ASSERT_EQ(s.Open(path.c_str(), &error), orvreplay::ReadResult::Ok) << error;
    GhostTrack t;
    std::string why;
    ASSERT_TRUE(ReadGhostTrack(path.c_str(), s.header().dataHash, &t, &why)) << why;
    EXPECT_EQ(t.samples.size(), (size_t)s.frames()) << "a sample for every recorded frame";
    EXPECT_TRUE(t.reachedGameOver);
    // The time it flew, as the check re-flies and scores it ("score 7.59").
    EXPECT_EQ(t.hundredths, 759);
    for (size_t i = 1; i < t.samples.size(); ++i)
        ASSERT_GE(t.samples[i].time, t.samples[i - 1].time) << "frame " << i;
}

TEST(GhostTrackFile, WhatCannotFlyAsAGhostIsRefusedWithItsReason) {
    char folder[] = "/tmp/orv-ghost-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string flight = Kept("game_over_flight.orvr");
    std::ifstream in(flight, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = std::string(folder) + "/cut.orvr";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 7);
    const std::string noise = std::string(folder) + "/noise.orvr";
    std::ofstream(noise, std::ios::binary) << "not a replay at all";
    const uint64_t hash = HashIn(flight);

    struct Case {
        std::string path;
        uint64_t hash;
        const char* reason;
    };
    const Case cases[] = {
        {Kept("game_over.orvr"), HashIn(Kept("game_over.orvr")), "not a flight's own recording"},
        {flight, hash ^ 1, "other data files"},
        {cut, hash, "cut off"},
        {noise, hash, "not a replay"},
        {std::string(folder) + "/missing.orvr", hash, ""},
    };
    for (const Case& c : cases) {
        GhostTrack t;
        std::string why;
        EXPECT_FALSE(ReadGhostTrack(c.path.c_str(), c.hash, &t, &why)) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.path << ": " << why;
        EXPECT_FALSE(why.empty()) << c.path;
    }
    std::remove(cut.c_str());
    std::remove(noise.c_str());
    rmdir(folder);
}

}  // namespace
