#include "game/frame_driver.h"

#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "game/hud.h"
#include "game/rules.h"
#include "game/world.h"
#include "platform/msclock.h"

HWND mainWindow = nullptr;
GlDisplay* display = nullptr;
int64_t perfFrequency = 0;
void (*beforeGameOverBox)() = nullptr;
void (*beforeLastPresent)() = nullptr;
void (*beforePausedPresent)() = nullptr;
void (*besideShip)() = nullptr;
bool drawFrames = true;

void AdvanceTime(GameState& g, long long now, long long frequency) {
    if (g.lastCounter == -1 || g.paused) {
        g.frameTime = 0.0f;
    } else {
        // The whole 64-bit difference: a 1 GHz counter wraps 32 bits in 2.1 s.
        g.frameTime = (float)((double)(now - g.lastCounter) / (double)frequency);
    }
    g.totalTime += g.frameTime;
    // Paused, the clock forgets its last reading, so the first frame after the pause
    // takes no time: the time spent paused never reaches the game.
    g.lastCounter = g.paused ? -1 : now;
    g.landscapeTime = g.totalTime * 0.33333334f;
}

void CountFrameRate(GameState& g) {
    if (g.fpsStartClock == -1) g.fpsStartClock = (int)MillisecondClock();
    ++g.fpsFrames;
    // 0.001f is a little above a thousandth, so exactly 1000 ms passes.
    if ((double)((int)MillisecondClock() - g.fpsStartClock) * (double)0.001f > 1.0) {
        int elapsed = (int)MillisecondClock() - g.fpsStartClock;
        g.fps = 1000.0f / (float)elapsed * (float)g.fpsFrames;
        g.fpsFrames = 0;
        g.fpsStartClock = (int)MillisecondClock();
    }
}

namespace {

void DrawIcons(float t) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(20.0, (double)1.33f, (double)0.3f, 6000.0);
    gluLookAt(0.0, 0.0, -150.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-190.0f, -130.0f, 800.0f);
    atom.Draw(t);
    glTranslatef(50.0f, 0.0f, 0.0f);
    flower.Draw(t);
    glTranslatef(50.0f, 0.0f, 0.0f);
    fractal.Draw(t);
}

// The world's view: its field of view in degrees and its aspect.
const double kViewDegrees = 80.0;
const double kViewAspect = (double)1.33f;

// The camera goes into the projection matrix; the modelview carries the world.
void SetUpWorldView(const GameState& g) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kViewDegrees, kViewAspect, (double)0.3f, 6000.0);
    const float* cam = g.cameraMatrix.m;
    gluLookAt(cam[12], cam[13], cam[14], cam[12] + cam[8], cam[13] + cam[9], cam[14] + cam[10],
              0.0, 1.0, 0.0);

    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const GLfloat lightPosition[4] = {0.0f, 0.0f, 100.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glDisable(GL_DEPTH_TEST);

    glMatrixMode(GL_MODELVIEW);
    glTranslatef(g.worldOffset.x, g.worldOffset.y, -50.0f);
}

// Ship and collectible are always drawn over the landscape.
void DrawShipAndCollectible(const GameState& g) {
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);

    glLoadMatrixf(g.shipMatrix.m);
    ship.SetModelMatrix(g.shipMatrix);
    ship.Draw(g.totalTime);

    glLoadMatrixf(g.collectibleMatrix.m);
    SceneObject& collectible = CollectibleOfKind(g.collectibleKind);
    collectible.SetModelMatrix(g.collectibleMatrix);
    collectible.Draw(g.landscapeTime);

    if (besideShip != nullptr) besideShip();
}

// The icons, then the plain 2D state the texts are drawn in.
void DrawIconsAndPrepareTexts(const GameState& g) {
    DrawIcons(g.totalTime);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);

    // The icons left blending on; the display relies on it.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    DrawStartTexts(g, fontA, fontB);
    DrawPauseText(g, fontA);
}

}  // namespace

bool ScreenPointOf(const GameState& g, float x, float y, float z, float* ndcX, float* ndcY) {
    // gluLookAt's frame (forward, side, up) and gluPerspective's scale, in doubles as GLU
    // computes them.
    const float* cam = g.cameraMatrix.m;
    double f[3] = {cam[8], cam[9], cam[10]};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    if (!(fl > 0.0)) return false;
    for (double& c : f) c /= fl;
    // side = forward x (0, 1, 0); up = side x forward
    double s[3] = {-f[2], 0.0, f[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
    if (!(sl > 0.0)) return false;
    s[0] /= sl;
    s[2] /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2],
                         s[0] * f[1] - s[1] * f[0]};
    const double d[3] = {x - cam[12], y - cam[13], z - cam[14]};
    const double ex = s[0] * d[0] + s[1] * d[1] + s[2] * d[2];
    const double ey = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
    const double depth = f[0] * d[0] + f[1] * d[1] + f[2] * d[2];
    if (!(depth > 0.0)) return false;
    const double focal = 1.0 / std::tan(kViewDegrees * 3.14159265358979323846 / 360.0);
    *ndcX = (float)(focal / kViewAspect * ex / depth);
    *ndcY = (float)(focal * ey / depth);
    return true;
}

// The rules and the clocks run in the same order whether or not the frame is drawn, so
// that a frame reads the same values from the platform either way; the drawing steps
// stand between them where they always stood.
void RunFrame() {
    GameState& g = game;
    const bool draw = drawFrames;

    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    AdvanceTime(g, now.QuadPart, perfFrequency);

    if (draw) SetUpWorldView(g);
    ApplySpawnRule(g, landscape);
    landscape.Advance(g.landscapeTime);
    if (draw) landscape.Draw(g.landscapeTime);

    g.shipMatrix.Identity();
    g.shipMatrix.ScaleBasis(0.15f);
    if (draw) DrawShipAndCollectible(g);

    ApplyCollectionRule(g);
    ApplyApproachRule(g, landscape);

    // Drawn or not, the frame-rate count reads the millisecond clock here.
    if (draw) DrawIconsAndPrepareTexts(g);
    CountFrameRate(g);

    ApplyMeterRule(g, landscape);
    ApplyDrainRule(g, landscape);
    if (g.energy <= 0.0f && beforeGameOverBox != nullptr) beforeGameOverBox();
    ApplyGameOverRule(g, mainWindow);

    if (!draw) return;
    DrawBarsCountersAndRate(g, fontB, strokeFont);

    glDisable(GL_BLEND);
    if (g.energy <= 0.0f && beforeLastPresent != nullptr) beforeLastPresent();
    if (g.paused && beforePausedPresent != nullptr) beforePausedPresent();
    if (display != nullptr) display->Present();
}
