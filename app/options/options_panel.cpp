/*
 * Holds the panel's state and turns moves and clicks into edits of its own copy of the settings.
 * Each edit is reported as a PanelChange for the caller to apply. OpenOptionsPanel sets up the
 * lines, the settings and the sorted, de-duplicated modes. MoveOptionsPanel and ClickOptionsPanel
 * then share Step, StepSize, TurnGhost and Close. Both return no change while the panel is closed.
 */
#include "app/options/options_panel.h"

#include <algorithm>

const float kOptionsLineHeight = 0.16f;
const float kOptionsValueX = 0.08f;
const float kOptionsValueMid = 0.40f;
const float kOptionsLeft = -0.84f;
const float kOptionsRight = 0.84f;

namespace {

const float kFirstLineTop = 0.62f;

// Orders modes by pixel count, with ties broken by width: 1024 x 768 (786432) comes before 1280 x
// 720 (921600), and 600 x 800 before 800 x 600. The products are taken in long long.
bool Smaller(const WindowSize& a, const WindowSize& b) {
    const long long areaA = (long long)a.width * a.height, areaB = (long long)b.width * b.height;
    if (areaA != areaB) return areaA < areaB;
    return a.width < b.width;
}

// The next mode that way from the current size (which need not be one of them).
PanelChange StepSize(OptionsPanel* p, int direction) {
    PanelChange c;
    const WindowSize now{p->settings.Get(Setting::Width), p->settings.Get(Setting::Height)};
    const WindowSize* next = nullptr;
    if (direction > 0) {
        // Because sizes is sorted by Smaller, the first larger mode going up, or the last smaller
        // mode going down, is the nearest one. If there is none, no change is reported.
        for (const WindowSize& s : p->sizes)
            if (Smaller(now, s)) {
                next = &s;
                break;
            }
    } else {
        for (auto it = p->sizes.rbegin(); it != p->sizes.rend(); ++it)
            if (Smaller(*it, now)) {
                next = &*it;
                break;
            }
    }
    if (next == nullptr) return c;
    p->settings.Set(Setting::Width, next->width);
    p->settings.Set(Setting::Height, next->height);
    c.changed = true;
    // Width stands for the pair, and Keep in options.cpp saves Height along with it.
    c.which = Setting::Width;
    return c;
}

PanelChange Step(OptionsPanel* p, int direction) {
    PanelChange c;
    // "Back" has no setting, and in the page a display-only line can be chosen but not changed.
    if (p->OnBack()) return c;
    const Setting s = p->lines[(size_t)p->chosen];
    if (!p->desktop && InfoOf(s).desktopOnly) return c;
    if (InfoOf(s).shown == Shown::WindowSize) return StepSize(p, direction);
    const int before = p->settings.Get(s);
    const int after = StepSetting(s, before, direction);
    // An unchanged value reports no change, so the caller neither applies nor saves anything.
    if (after == before) return c;
    p->settings.Set(s, after);
    c.changed = true;
    c.which = s;
    return c;
}

PanelChange TurnGhost(OptionsPanel* p) {
    // Always reports a change, and leaves chosen where it was.
    p->settings.Set(Setting::Ghost, StepSetting(Setting::Ghost, p->settings.Get(Setting::Ghost), +1));
    PanelChange c;
    c.changed = true;
    c.which = Setting::Ghost;
    return c;
}

PanelChange Close(OptionsPanel* p) {
    p->open = false;
    PanelChange c;
    c.closed = true;
    return c;
}

}  // namespace

float OptionsLineTop(int line) { return kFirstLineTop - kOptionsLineHeight * (float)line; }

void OpenOptionsPanel(OptionsPanel* panel, const PlayerSettings& settings, bool desktop,
                      const std::vector<WindowSize>& sizes) {
    panel->open = true;
    panel->desktop = desktop;
    panel->chosen = 0;
    panel->settings = settings;
    panel->note.clear();
    panel->lines.clear();
    // The lines a player reaches for most come first.
    const Setting order[] = {Setting::Volume, Setting::Sensitivity, Setting::InvertY,
                             Setting::Window, Setting::Width};
    for (Setting s : order) panel->lines.push_back(s);
    panel->sizes.clear();
    for (const WindowSize& s : sizes)
        if (s.width > 0 && s.height > 0 && SettingInRange(Setting::Width, s.width) &&
            SettingInRange(Setting::Height, s.height))
            panel->sizes.push_back(s);
    // Sorting with Smaller puts equal sizes next to each other, which std::unique needs in order
    // to drop every repeat.
    std::sort(panel->sizes.begin(), panel->sizes.end(), Smaller);
    panel->sizes.erase(std::unique(panel->sizes.begin(), panel->sizes.end(),
                                   [](const WindowSize& a, const WindowSize& b) {
                                       return a.width == b.width && a.height == b.height;
                                   }),
                       panel->sizes.end());
}

PanelChange MoveOptionsPanel(OptionsPanel* panel, PanelMove move) {
    PanelChange none;
    if (!panel->open) return none;
    switch (move) {
        case PanelMove::Up:
            panel->chosen = (panel->chosen + panel->LineCount() - 1) % panel->LineCount();
            return none;
        case PanelMove::Down:
            panel->chosen = (panel->chosen + 1) % panel->LineCount();
            return none;
        case PanelMove::Left:
            return Step(panel, -1);
        case PanelMove::Right:
            return Step(panel, +1);
        case PanelMove::Toggle:
            if (panel->OnBack()) return Close(panel);
            // Enter and Space turn an on/off line over; a number moves only sideways.
            if (InfoOf(panel->lines[(size_t)panel->chosen]).shown == Shown::OnOff)
                return Step(panel, +1);
            return none;
        case PanelMove::Back:
            return Close(panel);
        case PanelMove::Ghost:
            return TurnGhost(panel);
    }
    return none;
}

PanelChange ClickOptionsPanel(OptionsPanel* panel, float x, float y) {
    PanelChange none;
    if (!panel->open || x < kOptionsLeft || x > kOptionsRight) return none;
    const float ghostTop = OptionsLineTop(panel->GhostRow());
    if (y <= ghostTop && y > ghostTop - kOptionsLineHeight) return TurnGhost(panel);
    for (int line = 0; line < panel->LineCount(); ++line) {
        const float top = OptionsLineTop(line);
        if (y > top || y <= top - kOptionsLineHeight) continue;
        panel->chosen = line;
        if (panel->OnBack()) return Close(panel);
        const Shown shown = InfoOf(panel->lines[(size_t)line]).shown;
        if (shown == Shown::OnOff) return Step(panel, +1);
        // A click left of the value column only chooses the line.
        if (x < kOptionsValueX) return none;
        return Step(panel, x < kOptionsValueMid ? -1 : +1);
    }
    return none;
}

std::string OptionsValueText(const OptionsPanel& panel, Setting s) {
    const int v = panel.settings.Get(s);
    if (!panel.desktop && InfoOf(s).desktopOnly) return "-";
    switch (InfoOf(s).shown) {
        case Shown::OnOff:
            if (s == Setting::Window) return v != 0 ? "WINDOW" : "FULL SCREEN";
            return v != 0 ? "ON" : "OFF";
        case Shown::WindowSize:
            // The size line's setting is Width, so the height is read separately.
            return std::to_string(v) + " X " + std::to_string(panel.settings.Get(Setting::Height));
        default:
            return std::to_string(v);
    }
}
