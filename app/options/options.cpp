#include "app/options/options.h"

#include <windows.h>
#include <xinput.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/options/options_draw.h"
#include "app/ghost/ghost.h"
#include "app/overlay/key_hints.h"
#include "app/replay/replay_session.h"
#include "app/results/results_panel.h"
#include "app/results/results_screen.h"
#include "app/settings/settings.h"
#include "app/settings/settings_store.h"
#include "app/shell/pause.h"
#include "app/shell/shell.h"
#include "app/steering/flight_steering.h"
#include "audio/sound.h"
#include "game/frame_driver.h"
#include "game/world.h"
#include "platform/replay.h"
#include "platform/where_it_runs.h"

namespace {

OptionsPanel g_panel;
bool g_due = false;        // the panel, or the picture under it, waits to be drawn
bool g_stickHeld = false;  // the stick moved the panel and has not come back yet

std::vector<WindowSize> DisplaySizes() {
    std::vector<WindowSize> sizes;
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    // A display lists a few dozen modes; the bound only guards against one that never ends.
    for (DWORD i = 0; i < 512 && EnumDisplaySettingsA(nullptr, i, &mode); ++i)
        sizes.push_back(WindowSize{(int)mode.dmPelsWidth, (int)mode.dmPelsHeight});
    return sizes;
}

// The change takes effect as the start-up's settings do; the steering's goes into the
// replay first, which in a replay answers with what the flight was steered with.
void TakeEffect(Setting which) {
    PlayerSettings& s = g_panel.settings;
    switch (which) {
        case Setting::Volume:
            SetSoundVolume(s.Get(Setting::Volume));
            break;
        case Setting::Sensitivity:
            s.Set(which, (int)orvreplay::NoteSettingChange(orvreplay::SettingCode::Sensitivity,
                                                           s.Get(which)));
            steeringSettings.sensitivity = s.Get(which);
            ApplySteeringSettings();
            break;
        case Setting::InvertY:
            s.Set(which, (int)orvreplay::NoteSettingChange(orvreplay::SettingCode::InvertY,
                                                           s.Get(which)));
            steeringSettings.invertY = s.Get(which) != 0;
            ApplySteeringSettings();
            break;
        case Setting::Ghost:
            // Drawing only: nothing of it goes into the replay.
            SetGhostShown(s.Get(which) != 0);
            break;
        default:
            // The display is made once, at the start: its settings wait for the next one.
            break;
    }
}

void Keep(Setting which) {
    // A replay keeps nothing on disk.
    if (ReplayingSession()) return;
    Setting keys[2] = {which, which};
    int count = 1;
    if (which == Setting::Width) {
        keys[1] = Setting::Height;
        count = 2;
    }
    std::string why;
    if (SaveSettings(kSettingsFile, playerSettings, keys, count, &why)) {
        g_panel.note.clear();
    } else {
        g_panel.note = std::string(kSettingsFile) + " cannot be written (" + why +
                       "): the change holds for this run only.";
    }
}

void Act(const PanelChange& c) {
    if (c.changed) {
        TakeEffect(c.which);
        playerSettings = g_panel.settings;
        Keep(c.which);
    }
    g_due = true;
}

}  // namespace

bool OptionsOpen() { return g_panel.open; }

const OptionsPanel& CurrentOptionsPanel() { return g_panel; }

bool OpenOptions() {
    if (g_panel.open || !ReplayKnowsOptions()) return false;
    const bool paused = game.energy > 0.0f && game.paused;
    if (!paused && !ResultsShowing()) return false;
    // The steering as the flight steers: in a replay that is the recording's, not this
    // machine's file, so that the same presses make the same changes.
    PlayerSettings now = playerSettings;
    now.Set(Setting::Sensitivity, steeringSettings.sensitivity);
    now.Set(Setting::InvertY, steeringSettings.invertY ? 1 : 0);
    OpenOptionsPanel(&g_panel, now, !kRunsInPage,
                     drawFrames ? DisplaySizes() : std::vector<WindowSize>());
    g_stickHeld = true;
    g_due = true;
    return true;
}

void OptionsKey(WPARAM key, bool repeat) {
    if (!g_panel.open) return;
    switch (key) {
        case VK_UP: case 'W': Act(MoveOptionsPanel(&g_panel, PanelMove::Up)); return;
        case VK_DOWN: case 'S': Act(MoveOptionsPanel(&g_panel, PanelMove::Down)); return;
        case VK_LEFT: case 'A': Act(MoveOptionsPanel(&g_panel, PanelMove::Left)); return;
        case VK_RIGHT: case 'D': Act(MoveOptionsPanel(&g_panel, PanelMove::Right)); return;
        default: break;
    }
    // The rest act on the press itself, not on a held key's repeats.
    if (repeat) return;
    switch (key) {
        case VK_RETURN: case VK_SPACE:
            Act(MoveOptionsPanel(&g_panel, PanelMove::Toggle));
            return;
        case VK_ESCAPE: case VK_BACK: case 'O':
            Act(MoveOptionsPanel(&g_panel, PanelMove::Back));
            return;
        case 'G':
            Act(MoveOptionsPanel(&g_panel, PanelMove::Ghost));
            return;
        case 'P':
            // P goes on flying from wherever the pause was.
            Act(MoveOptionsPanel(&g_panel, PanelMove::Back));
            TogglePause();
            return;
        default:
            return;
    }
}

void OptionsClick(LPARAM at) {
    if (!g_panel.open || screenWidth <= 0 || screenHeight <= 0) return;
    const int px = (int)(short)(at & 0xFFFF);
    const int py = (int)(short)((at >> 16) & 0xFFFF);
    const float x = 2.0f * ((float)px + 0.5f) / (float)screenWidth - 1.0f;
    const float y = 1.0f - 2.0f * ((float)py + 0.5f) / (float)screenHeight;
    Act(ClickOptionsPanel(&g_panel, x, y));
}

void OptionsPadButtons(WORD pressed) {
    if (!g_panel.open) return;
    if (pressed & XINPUT_GAMEPAD_A) Act(MoveOptionsPanel(&g_panel, PanelMove::Toggle));
    // The right shoulder, as G is RB on the results; Y mutes everywhere.
    if (pressed & XINPUT_GAMEPAD_RIGHT_SHOULDER) Act(MoveOptionsPanel(&g_panel, PanelMove::Ghost));
    if (pressed & (XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_X)) {
        Act(MoveOptionsPanel(&g_panel, PanelMove::Back));
    } else if (pressed & XINPUT_GAMEPAD_START) {
        Act(MoveOptionsPanel(&g_panel, PanelMove::Back));
        TogglePause();
    }
}

void OptionsStick(StickDeflection d) {
    if (!g_panel.open) return;
    const float ax = d.x < 0 ? -d.x : d.x, ay = d.y < 0 ? -d.y : d.y;
    if (g_stickHeld) {
        if (ax < 0.25f && ay < 0.25f) g_stickHeld = false;
        return;
    }
    if (ax < 0.5f && ay < 0.5f) return;
    g_stickHeld = true;
    if (ay >= ax) Act(MoveOptionsPanel(&g_panel, d.y > 0 ? PanelMove::Up : PanelMove::Down));
    else Act(MoveOptionsPanel(&g_panel, d.x > 0 ? PanelMove::Right : PanelMove::Left));
}

void DrawDueOptions() {
    if (!g_due) return;
    g_due = false;
    // A check by the rules alone draws nothing.
    if (!drawFrames) return;
    if (!g_panel.open) {
        // Closed: what it stood on comes back, as it was.
        if (ResultsShowing()) {
            RedrawResults();
        } else if (game.paused) {
            BeginOverPicture();
            EndOverPicture();
        }
        return;
    }
    BeginOverPicture();
    DrawOptionsPanel(g_panel, fontA, fontB);
    EndOverPicture();
}

void FinishPausedPicture() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor3f(1.0f, 1.0f, 1.0f);
    const float old = fontA.scale;
    fontA.SetScale(0.36f);
    fontA.DrawString(-0.74f, -0.72f, PauseKeysText());
    fontA.SetScale(old);
    glPopAttrib();
    KeepLastPicture(screenWidth, screenHeight);
}
