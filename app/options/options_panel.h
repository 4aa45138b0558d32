// The options panel's own state, apart from any drawing and any device: the lines it
// holds, which one is chosen, the values shown, and what a key or a click does to them.
// The keys, the pad and the mouse all come down to the moves below, so one table of
// presses tests every device's navigation.
#pragma once

#include <string>
#include <vector>

#include "app/settings/settings_table.h"

// Ghost turns the ghost on or off from wherever the choice is (G, a pad's right shoulder).
enum class PanelMove { Up, Down, Left, Right, Toggle, Back, Ghost };

struct WindowSize {
    int width, height;
};

struct OptionsPanel {
    bool open = false;
    bool desktop = true;  // false in the page: the display's lines stand, but change nothing
    int chosen = 0;
    // The settings on the panel's lines, in order; the last line is "back". Under it
    // stands the ghost's line (GhostRow), which the arrows never choose: they move along
    // the lines every recorded flight was steered with, so that the presses kept in a
    // recording made before it reach the same lines in its replay. G and a click turn it.
    std::vector<Setting> lines;
    PlayerSettings settings;
    // The display's modes, smallest first (the window size line moves along them).
    std::vector<WindowSize> sizes;
    // One line under the others: a file that could not be written.
    std::string note;

    int LineCount() const { return (int)lines.size() + 1; }
    int GhostRow() const { return LineCount(); }
    bool OnBack() const { return chosen == (int)lines.size(); }
};

// What a move did: which setting changed (the window size counts as Width), or that the
// panel closed.
struct PanelChange {
    bool changed = false;
    Setting which = Setting::Volume;
    bool closed = false;
};

// Opens the panel on `settings`, the first line chosen. desktop: the display's lines (full
// screen or a window, the window's size) change something; in the page (false) they stand
// as lines all the same, saying the page has no such thing, so that the same presses reach
// the same lines everywhere and a flight replays alike on the desktop and in the page.
// sizes: the display's modes, in any order, repeats allowed.
void OpenOptionsPanel(OptionsPanel* panel, const PlayerSettings& settings, bool desktop,
                      const std::vector<WindowSize>& sizes);

PanelChange MoveOptionsPanel(OptionsPanel* panel, PanelMove move);

// A click at (x, y) in normalised device coordinates (y up): the line under it is chosen,
// and a click on the value steps it (left of its middle down, right of it up), turns an
// on/off value over, and on "back" closes the panel; a click on the ghost's line turns it
// over and leaves the choice where it was.
PanelChange ClickOptionsPanel(OptionsPanel* panel, float x, float y);

// Where the panel's lines stand, for the drawing and the clicks: line i's top, its
// height, and the middle of the value column.
float OptionsLineTop(int line);
extern const float kOptionsLineHeight;
extern const float kOptionsValueX;    // the value column starts here
extern const float kOptionsValueMid;  // a click left of this steps down
extern const float kOptionsLeft, kOptionsRight;

// The text of a line's value ("7", "ON", "1280 X 720", ...; "-" for a display line in the
// page).
std::string OptionsValueText(const OptionsPanel& panel, Setting s);
