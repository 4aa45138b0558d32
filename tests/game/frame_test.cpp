// Whole frames of the game on a real GL context with scripted frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_random.h"
#include "game/frame_driver.h"
#include "game/world.h"
#include "platform/sdl/seam.h"
#include "tests/support/game/game_harness.h"

namespace {

GameHarness& Harness() {
    static GameHarness* h = new GameHarness();
    return *h;
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Harness().Ok()) GTEST_SKIP() << "no display or data files";
        Harness().NewGame();
    }
};

TEST(Timing, FirstFrameZeroLongFramesWholeAndTheLandscapeClock) {
    GameState g;
    AdvanceTime(g, 123456789LL, 1000000000LL);
    EXPECT_EQ(g.frameTime, 0.0f);
    EXPECT_EQ(g.totalTime, 0.0f);
    EXPECT_EQ(g.lastCounter, 123456789LL);
    // Five seconds on a 1 GHz counter: more than 32 bits of ticks.
    AdvanceTime(g, 123456789LL + 5000000000LL, 1000000000LL);
    EXPECT_FLOAT_EQ(g.frameTime, 5.0f);
    AdvanceTime(g, 123456789LL + 5250000000LL, 1000000000LL);
    EXPECT_FLOAT_EQ(g.frameTime, 0.25f);
    EXPECT_FLOAT_EQ(g.totalTime, 5.25f);
    EXPECT_EQ(g.landscapeTime, g.totalTime * 0.33333334f);
}

TEST(Timing, FrameRateUpdatesOncePerSecondOfClockTime) {
    orvseam::Reset();
    GameState g;
    orvseam::SetMilliseconds(10000);
    CountFrameRate(g);
    EXPECT_EQ(g.fpsStartClock, 10000);
    for (int ms = 10010; ms < 11000; ms += 10) {
        orvseam::SetMilliseconds(ms);
        CountFrameRate(g);
        ASSERT_EQ(g.fps, 0.0f) << "0.00 before a second has passed, at " << ms;
    }
    orvseam::SetMilliseconds(11000);  // exactly 1000 ms already passes
    CountFrameRate(g);
    EXPECT_FLOAT_EQ(g.fps, 101.0f);
    EXPECT_EQ(g.fpsFrames, 0);
    EXPECT_EQ(g.fpsStartClock, 11000);
    for (int ms = 11020; ms <= 12000; ms += 20) {
        orvseam::SetMilliseconds(ms);
        CountFrameRate(g);
    }
    EXPECT_FLOAT_EQ(g.fps, 50.0f) << "the average of that second";
    orvseam::Reset();
}

TEST_F(FrameTest, TheLandscapeLightsTheScreenAndTheHudSitsWhereItBelongs) {
    GameHarness& gl = Harness();
    for (int i = 0; i < 120; ++i) Harness().Frame(0.03);
    ASSERT_GT(game.totalTime, 3.0f);
    // The landscape around the centre of the screen.
    EXPECT_GT(gl.RegionBrightness(160, 120, 480, 360), 30000);
    // The energy bar at x = -0.9 (pixel 32) from 0.9 - energy up to 0.9 (pixel 456).
    const int barBottom = (int)((0.9f - game.energy + 1.0f) * 240.0f);
    EXPECT_GT(gl.RegionBrightness(29, barBottom + 5, 36, 450), 100 * (450 - barBottom));
    EXPECT_LT(gl.RegionBrightness(29, 0, 36, barBottom - 8),
              gl.RegionBrightness(29, barBottom + 5, 36, 450));
    // "SLIDE !" near the top centre, and the frame-rate text at the top right.
    EXPECT_GT(gl.RegionBrightness(200, 420, 400, 475), 20000);
    EXPECT_GT(gl.RegionBrightness(540, 440, 640, 475), 2000);
    // Counters and icons at the lower right.
    EXPECT_GT(gl.RegionBrightness(400, 20, 640, 150), 20000);
}

TEST_F(FrameTest, SpawnAfterWarmUpWithTheSharedGenerator) {
    uint32_t stateBefore = 0;
    while (game.collectibleActive == 0 && game.totalTime < 5.0f) {
        stateBefore = GameRandState();
        Harness().Frame(0.1);
    }
    ASSERT_EQ(game.collectibleActive, 1);
    EXPECT_GT(game.totalTime, 2.3f);
    EXPECT_LE(game.totalTime, 2.41f);
    // The spawn draws before the landscape does in the same frame: its kind is the frame's
    // first draw (asked of the generator itself, put back where it was) modulo 3.
    const uint32_t stateAfter = GameRandState();
    SetGameRandState(stateBefore);
    const int first = GameRand();
    SetGameRandState(stateAfter);
    EXPECT_EQ(game.collectibleKind, first % 3);
}

TEST_F(FrameTest, ExactlyOneGameOverBoxThenNoFurtherFrame) {
    game.energy = 0.05f;
    game.collected[0] = 2;
    game.collected[2] = 1;
    orvseam::QueueMessageBoxAnswer(IDOK);
    const int ran = Harness().FramesWhileAlive(1000, 0.1);
    EXPECT_LT(ran, 1000);
    EXPECT_LE(game.energy, 0.0f);
    ASSERT_EQ(orvseam::MessageBoxes().size(), 1u);
    EXPECT_EQ(orvseam::MessageBoxes()[0].caption, "Game Over");
    EXPECT_NE(orvseam::MessageBoxes()[0].text.find("2 atom"), std::string::npos);
    EXPECT_NE(orvseam::MessageBoxes()[0].text.find("1 frakt"), std::string::npos);
    const float total = game.totalTime;
    EXPECT_EQ(Harness().FramesWhileAlive(100, 0.1), 0);
    EXPECT_EQ(game.totalTime, total);
    EXPECT_EQ(orvseam::MessageBoxes().size(), 1u);
    ShowCursor(FALSE);
}

TEST_F(FrameTest, TheFrameLeavesBothMatricesIdentity) {
    Harness().Frame(0.02);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

// What the rules leave after a frame, compared bit for bit.
struct RulesState {
    GameState g;
    int head;
    float span;
    uint32_t random;
};

bool SameBits(const RulesState& a, const RulesState& b, std::string* field) {
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const struct {
        const char* name;
        bool equal;
    } fields[] = {
        {"energy", same(a.g.energy, b.g.energy)},
        {"total time", same(a.g.totalTime, b.g.totalTime)},
        {"zone meters", std::memcmp(a.g.zoneMeters, b.g.zoneMeters, sizeof a.g.zoneMeters) == 0},
        {"world offset", same(a.g.worldOffset.x, b.g.worldOffset.x) &&
                             same(a.g.worldOffset.y, b.g.worldOffset.y)},
        {"collectible", std::memcmp(a.g.collectibleMatrix.m, b.g.collectibleMatrix.m,
                                    sizeof a.g.collectibleMatrix.m) == 0 &&
                            a.g.collectibleActive == b.g.collectibleActive &&
                            a.g.collectibleKind == b.g.collectibleKind},
        {"counts", std::memcmp(a.g.collected, b.g.collected, sizeof a.g.collected) == 0},
        {"ship matrix", std::memcmp(a.g.shipMatrix.m, b.g.shipMatrix.m, sizeof a.g.shipMatrix.m) == 0},
        {"frame rate", same(a.g.fps, b.g.fps) && a.g.fpsFrames == b.g.fpsFrames},
        {"ring head", a.head == b.head},
        {"ring span", same(a.span, b.span)},
        {"random generator", a.random == b.random},
    };
    for (const auto& f : fields)
        if (!f.equal) {
            *field = f.name;
            return false;
        }
    return true;
}

// A frame that is not drawn (a replay checked by its rules alone) leaves the game exactly
// where a drawn frame leaves it, frame after frame through spawns, catches and meters,
// and draws nothing at all.
TEST_F(FrameTest, AFrameNotDrawnRunsTheSameRulesAndDrawsNothing) {
    const uint32_t seed = GameRandState();
    const double lengths[] = {0.016, 0.031, 0.007, 0.05, 0.0, 0.024};
    auto fly = [&](bool draw) {
        std::vector<RulesState> states;
        Harness().NewGame();
        landscape.Restart();
        SetGameRandState(seed);
        drawFrames = draw;
        for (int i = 0; i < 700 && game.energy > 0.0f; ++i) {
            // The world drifts as a steering hand would move it, through the zones.
            game.worldOffset.x = 300.0f * std::sin((float)i * 0.01f);
            game.worldOffset.y = 200.0f * std::cos((float)i * 0.013f);
            Harness().Frame(lengths[i % 6]);
            states.push_back(RulesState{game, landscape.head, landscape.RingSpan(), GameRandState()});
        }
        drawFrames = true;
        return states;
    };
    const std::vector<RulesState> drawn = fly(true);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<unsigned char> before = Harness().ReadPixels();
    const std::vector<RulesState> ruled = fly(false);
    EXPECT_TRUE(before == Harness().ReadPixels()) << "a frame that is not drawn drew";

    ASSERT_EQ(drawn.size(), ruled.size());
    ASSERT_GT(drawn.back().g.totalTime, 10.0f);
    ASSERT_EQ(drawn.back().g.collectibleActive, 1) << "the flight saw no collectible";
    for (size_t i = 0; i < drawn.size(); ++i) {
        std::string field;
        ASSERT_TRUE(SameBits(drawn[i], ruled[i], &field))
            << "frame " << i + 1 << " not drawn differs in " << field;
    }
}

}  // namespace
