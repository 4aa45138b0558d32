// The ghost in the picture: in a paused frame (the same picture every time, so that only
// the ghost can change it) the ghost's pixels stand where its recording puts its ship at
// that moment of the flight, seen through the game's own camera, and nowhere else; with
// no ghost, or with ghosts turned off, the picture is the same as without one.
#include "app/ghost/ghost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/frame_driver.h"
#include "game/world.h"
#include "tests/support/game/game_harness.h"

namespace {

struct Diff {
    int count = 0;
    double sumX = 0.0, sumY = 0.0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Diff Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
    Diff d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = ((size_t)y * w + x) * 4;
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) < 24)
                continue;
            ++d.count;
            d.sumX += x;
            d.sumY += y;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    return d;
}

// Where a point of the ship's space falls in the window, by GLU itself with the camera the
// frame sets up (80 degrees, the aspect 1.33, the eye and view direction of the game's
// camera): the ghost's place worked out apart from the game's own arithmetic.
void WindowPointOf(float x, float y, int w, int h, double* wx, double* wy) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(80.0, (double)1.33f, (double)0.3f, 6000.0);
    const float* cam = game.cameraMatrix.m;
    gluLookAt(cam[12], cam[13], cam[14], cam[12] + cam[8], cam[13] + cam[9], cam[14] + cam[10],
              0.0, 1.0, 0.0);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    const GLdouble model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GLint viewport[4] = {0, 0, w, h};
    double wz;
    gluProject(x, y, 0.0, model, projection, viewport, wx, wy, &wz);
    glMatrixMode(GL_MODELVIEW);
}

TEST(GhostPicture, TheGhostStandsWhereItsRecordingPutsItAtThatMomentAndNowhereElse) {
    GameHarness& h = SharedGameHarness();
    ASSERT_TRUE(h.Ok()) << "no GL window for the game";
    h.NewGame();
    h.FramesWhileAlive(60, 1.0 / 30.0);  // two seconds into the flight
    game.paused = 1;
    besideShip = DrawGhost;
    h.Frame(0.0);
    const std::vector<unsigned char> none = h.ReadPixels();
    h.Frame(0.0);
    ASSERT_EQ(Compare(none, h.ReadPixels(), h.Width(), h.Height()).count, 0)
        << "a paused frame without a ghost is not drawn the same twice";

    // The ghost's recording: at 0 s its world stood 28 units left and 2 up of ours now,
    // at twice this moment 4 left and 8 down; so now it is half way between, and its ship
    // 16 right of ours and 3 up.
    const float t = game.totalTime;
    const float ox = game.worldOffset.x, oy = game.worldOffset.y;
    GhostTrack track;
    track.samples = {{0.0f, ox - 28.0f, oy + 2.0f}, {2.0f * t, ox - 4.0f, oy - 8.0f}};
    track.hundredths = 4321;
    FlyGhost(track, "Ada");
    SetGhostShown(true);
    h.Frame(0.0);
    const Diff d = Compare(none, h.ReadPixels(), h.Width(), h.Height());
    double wx, wy;
    WindowPointOf(16.0f, 3.0f, h.Width(), h.Height(), &wx, &wy);
    ASSERT_GT(d.count, 100) << "no ghost in the picture";
    // Its ship and its label below it, around that point, and nothing of it elsewhere.
    std::printf("ghost pixels: %d around (%.0f, %.0f), x %d..%d, y %d..%d; its point (%.0f, %.0f)\n",
                d.count, d.sumX / d.count, d.sumY / d.count, d.minX, d.maxX, d.minY, d.maxY, wx, wy);
    EXPECT_NEAR(d.sumX / d.count, wx, 40.0) << "the ghost is not where its recording puts it (x)";
    EXPECT_NEAR(d.sumY / d.count, wy, 50.0) << "the ghost is not where its recording puts it (y)";
    EXPECT_GT(d.minX, wx - 150.0) << "ghost pixels far left of the ghost";
    EXPECT_LT(d.maxX, wx + 150.0) << "ghost pixels far right of the ghost";
    EXPECT_GT(d.minY, wy - 120.0) << "ghost pixels far below the ghost";
    EXPECT_LT(d.maxY, wy + 90.0) << "ghost pixels far above the ghost";

    SetGhostShown(false);
    h.Frame(0.0);
    EXPECT_EQ(Compare(none, h.ReadPixels(), h.Width(), h.Height()).count, 0)
        << "the ghost is drawn with ghosts turned off";
    SetGhostShown(true);
    besideShip = nullptr;
    game.paused = 0;
}

}  // namespace
