#include "app/ghost/ghost.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

#include "app/replay/replay_session.h"
#include "core/vec3.h"
#include "game/flight_score.h"
#include "game/frame_driver.h"
#include "game/world.h"

namespace {

GhostTrack g_track;
bool g_have = false;
bool g_shown = true;
std::string g_label;  // "NAME 12.34", or the time alone

// A pale blue, added over the picture at half strength so the tubes show through it: the
// ship's own violet would vanish in their glow. The label in the same blue, lighter.
const float kGhostColour[3] = {0.22f, 0.33f, 0.5f};
const float kLabelColour[3] = {0.55f, 0.75f, 1.0f};
// The label sits this far below the ghost's ship, in the view's height of 2: under its hull,
// where the ship's own lines do not cross it.
const float kLabelDrop = 0.17f;
const float kLabelScale = 0.32f;

}  // namespace

bool TakeGhost(const std::string& file, const std::string& name) {
    GhostTrack track;
    std::string why;
    if (!ReadGhostTrack(file.c_str(), HashDataFiles(), &track, &why)) {
        std::fprintf(stderr, "orvendale: %s cannot fly as a ghost: %s; the flight goes on without it.\n",
                     file.c_str(), why.c_str());
        std::fflush(stderr);
        return false;
    }
    FlyGhost(std::move(track), name);
    // Said where the player can see that the race is on (the page shows it too).
    std::printf("orvendale: %s flies beside you as a ghost (%s)\n", file.c_str(), g_label.c_str());
    std::fflush(stdout);
    return true;
}

void FlyGhost(GhostTrack track, const std::string& name) {
    char seconds[32];
    FormatScore(track.hundredths, seconds, (int)sizeof(seconds));
    g_label = name.empty() ? std::string(seconds) : name + " " + seconds;
    g_track = std::move(track);
    g_have = true;
}

bool GhostFlying() { return g_have && g_shown; }

void SetGhostShown(bool shown) { g_shown = shown; }

void DrawGhost() {
    if (!GhostFlying()) return;
    const GhostPlace p = GhostPlaceAt(g_track, game.totalTime);
    if (!p.shown || !(p.alpha > 0.0f)) return;
    // The ship flies at the origin and the world is shifted by its offset under it, so
    // the other ship stands off ours by the difference of the two offsets.
    Mat4 m;
    m.Identity();
    m.ScaleBasis(0.15f);
    m.m[12] = game.worldOffset.x - p.worldX;
    m.m[13] = game.worldOffset.y - p.worldY;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(m.m);
    glEnable(GL_BLEND);
    const float colour[3] = {kGhostColour[0] * p.alpha, kGhostColour[1] * p.alpha,
                             kGhostColour[2] * p.alpha};
    ship.SetModelMatrix(m);
    ship.DrawOutline(colour);
    // The player's ship sorts its faces for its own place again in the next frame.
    ship.SetModelMatrix(game.shipMatrix);

    float x, y;
    if (ScreenPointOf(game, m.m[12], m.m[13], 0.0f, &x, &y)) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(kLabelColour[0], kLabelColour[1], kLabelColour[2], p.alpha);
        const float old = fontB.scale;
        fontB.SetScale(kLabelScale);
        fontB.DrawString(x - 0.04f, y - kLabelDrop, g_label.c_str());
        fontB.SetScale(old);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    glPopMatrix();
    glPopAttrib();
}
