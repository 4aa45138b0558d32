// The options panel's navigation: a table of presses from a fresh panel and the state
// they lead to (the line chosen, the values, whether it is still open).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options/options_panel.h"

namespace {

using M = PanelMove;

// Six display modes are given out of order, with 1280 x 720 twice and an impossible 0 x 0. The
// panel keeps 640, 800, 1280 and 1920 wide in that order, so a size step walks through those four.
const std::vector<WindowSize> kModes = {{1920, 1080}, {640, 480}, {1280, 720}, {800, 600},
                                        {1280, 720}, {0, 0}};

// Opens a panel on default settings. With desktop false the other layout opens, where the window
// and size lines keep their places but take no changes.
OptionsPanel Fresh(bool desktop) {
    OptionsPanel p;
    PlayerSettings s;  // every setting at its fallback: volume 10, sensitivity 100, 640 x 480
    OpenOptionsPanel(&p, s, desktop, kModes);
    return p;
}

// The lines from the top are 0 volume, 1 sensitivity, 2 invert, 3 window, 4 size and 5 back. Up
// from 0 wraps to 5 and Down from 5 wraps to 0. Volume steps by 1 and tops out at 10, and
// sensitivity steps by 25, so two Lefts from 100 give 50. Toggle turns on/off lines over and
// closes on back, but leaves numbers alone.
TEST(OptionsPanel, PressesAndTheStateTheyLeadTo) {
    struct Case {
        const char* what;
        bool desktop;
        std::vector<M> presses;
        int chosen;
        int volume, sensitivity, invert, window, width, height;
        bool open;
    };
    // The default 640 x 480 is the smallest mode, so Left on the size line stays put. Right climbs
    // 800 x 600, 1280 x 720, 1920 x 1080 and then stops, so five Rights end at the largest.
    const Case cases[] = {
        {"opens on the volume", true, {}, 0, 10, 100, 0, 0, 640, 480, true},
        {"volume down twice", true, {M::Left, M::Left}, 0, 8, 100, 0, 0, 640, 480, true},
        {"volume stops at 10", true, {M::Right}, 0, 10, 100, 0, 0, 640, 480, true},
        {"Enter does not move a number", true, {M::Left, M::Toggle, M::Down, M::Toggle}, 1, 9,
         100, 0, 0, 640, 480, true},
        {"sensitivity up a step", true, {M::Down, M::Right}, 1, 10, 125, 0, 0, 640, 480, true},
        {"sensitivity down two steps", true, {M::Down, M::Left, M::Left}, 1, 10, 50, 0, 0, 640,
         480, true},
        {"invert with Enter", true, {M::Down, M::Down, M::Toggle}, 2, 10, 100, 1, 0, 640, 480,
         true},
        {"invert with Right, back with Left", true, {M::Down, M::Down, M::Right, M::Left}, 2, 10,
         100, 0, 0, 640, 480, true},
        {"a window", true, {M::Down, M::Down, M::Down, M::Toggle}, 3, 10, 100, 0, 1, 640, 480,
         true},
        {"the next mode up", true, {M::Up, M::Up, M::Right}, 4, 10, 100, 0, 0, 800, 600, true},
        {"modes up to the largest, and no further", true,
         {M::Up, M::Up, M::Right, M::Right, M::Right, M::Right, M::Right}, 4, 10, 100, 0, 0, 1920,
         1080, true},
        {"no mode below the smallest", true, {M::Up, M::Up, M::Left}, 4, 10, 100, 0, 0, 640, 480,
         true},
        {"up from the top is back", true, {M::Up}, 5, 10, 100, 0, 0, 640, 480, true},
        {"down from back is the top", true, {M::Up, M::Down}, 0, 10, 100, 0, 0, 640, 480, true},
        {"Enter on back closes", true, {M::Up, M::Toggle}, 5, 10, 100, 0, 0, 640, 480, false},
        {"Back closes anywhere, keeping the changes", true, {M::Left, M::Back}, 0, 9, 100, 0, 0,
         640, 480, false},
        {"a closed panel takes no presses", true, {M::Back, M::Left, M::Down}, 0, 10, 100, 0, 0,
         640, 480, false},
        {"the page: the display's lines stand, where the desktop has them", false,
         {M::Down, M::Down, M::Down}, 3, 10, 100, 0, 0, 640, 480, true},
        {"the page: the display's line changes nothing", false,
         {M::Down, M::Down, M::Down, M::Toggle, M::Right}, 3, 10, 100, 0, 0, 640, 480, true},
        {"the page: nor the window size's", false, {M::Up, M::Up, M::Right}, 4, 10, 100, 0, 0,
         640, 480, true},
        {"the page: back is where the desktop has it", false, {M::Up, M::Toggle}, 5, 10, 100, 0,
         0, 640, 480, false},
        {"the page: the steering as on the desktop", false, {M::Down, M::Right, M::Down, M::Toggle},
         2, 10, 125, 1, 0, 640, 480, true},
    };
    // Each case starts from its own fresh panel, so one case's presses never reach the next.
    for (const Case& c : cases) {
        OptionsPanel p = Fresh(c.desktop);
        for (M m : c.presses) MoveOptionsPanel(&p, m);
        EXPECT_EQ(p.chosen, c.chosen) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Volume), c.volume) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Sensitivity), c.sensitivity) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::InvertY), c.invert) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Window), c.window) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Width), c.width) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Height), c.height) << c.what;
        EXPECT_EQ(p.open, c.open) << c.what;
    }
}

// The returned change tells whether a value moved and which one. Right at volume 10 moves nothing,
// and the size line reports Width even though the height moves with it. Back reports closed
// without a change.
TEST(OptionsPanel, AMoveSaysWhatChanged) {
    OptionsPanel p = Fresh(true);
    PanelChange c = MoveOptionsPanel(&p, M::Right);
    EXPECT_FALSE(c.changed) << "the volume is at its top already";
    c = MoveOptionsPanel(&p, M::Left);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.which, Setting::Volume);
    MoveOptionsPanel(&p, M::Up);
    MoveOptionsPanel(&p, M::Up);
    c = MoveOptionsPanel(&p, M::Right);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(c.which, Setting::Width) << "the size is the width's line";
    c = MoveOptionsPanel(&p, M::Back);
    EXPECT_TRUE(c.closed);
    EXPECT_FALSE(c.changed);
}

// A click chooses the line it falls on. On a number line it also steps the value, down or up, by
// which side of kOptionsValueMid it lands. On an on/off line it turns the value over wherever it
// lands, and on back it closes the panel.
TEST(OptionsPanel, AClickChoosesTheLineAndStepsTheValueTheSideItFalls) {
    struct Case {
        const char* what;
        int line;
        float x;
        int chosen;
        int volume, sensitivity, invert;
        bool open;
    };
    // Lines hang down from OptionsLineTop, so half a line height below a line's top is its middle.
    const float inLine = -0.5f * kOptionsLineHeight;
    const Case cases[] = {
        {"left of the volume's middle: down", 0, kOptionsValueMid - 0.1f, 0, 9, 100, 0, true},
        {"right of it: up (at the top already)", 0, kOptionsValueMid + 0.1f, 0, 10, 100, 0, true},
        {"on the label: chosen only", 1, -0.5f, 1, 10, 100, 0, true},
        {"the sensitivity's right side", 1, kOptionsValueMid + 0.2f, 1, 10, 125, 0, true},
        {"an on/off line turns over anywhere", 2, -0.5f, 2, 10, 100, 1, true},
        {"back closes", 5, 0.0f, 5, 10, 100, 0, false},
        {"beside the panel: nothing", 0, 0.95f, 0, 10, 100, 0, true},
    };
    for (const Case& c : cases) {
        OptionsPanel p = Fresh(true);
        ClickOptionsPanel(&p, c.x, OptionsLineTop(c.line) + inLine);
        EXPECT_EQ(p.chosen, c.chosen) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Volume), c.volume) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Sensitivity), c.sensitivity) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::InvertY), c.invert) << c.what;
        EXPECT_EQ(p.open, c.open) << c.what;
    }
    // One row under the ghost's line, which is the last, hits nothing: the choice, the open panel
    // and the ghost setting all stay as opened.
    OptionsPanel p = Fresh(true);
    ClickOptionsPanel(&p, 0.0f, OptionsLineTop(p.GhostRow() + 1) + inLine);
    EXPECT_TRUE(p.open) << "below the last line is no line";
    EXPECT_EQ(p.chosen, 0) << "below the last line is no line";
    EXPECT_EQ(p.settings.Get(Setting::Ghost), 1) << "below the last line is no line";
}

// The ghost's line stands under "back", out of the arrows' way: a recording made before it
// replays its presses onto the same lines. G (a pad's right shoulder) and a click turn it over.
TEST(OptionsPanel, TheGhostTurnsOverFromAnywhereAndTheArrowsNeverChooseIt) {
    // The ghost setting is on when the panel opens. G flips it wherever the choice stands and
    // leaves the choice where it was.
    struct Case {
        const char* what;
        std::vector<M> presses;
        bool clickGhostLine;
        int chosen, ghost;
        bool open;
    };
    const Case cases[] = {
        {"on by default", {}, false, 0, 1, true},
        {"G turns it off, the choice stays", {M::Ghost}, false, 0, 0, true},
        {"and on again", {M::Ghost, M::Ghost}, false, 0, 1, true},
        {"from the window size's line", {M::Up, M::Up, M::Ghost}, false, 4, 0, true},
        {"down from back wraps to the top, past the ghost", {M::Up, M::Down}, false, 0, 1, true},
        {"a click on its line", {M::Down}, true, 1, 0, true},
        {"a closed panel takes no G", {M::Back, M::Ghost}, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        OptionsPanel p = Fresh(true);
        for (M m : c.presses) MoveOptionsPanel(&p, m);
        // The click lands half way down the ghost's line and must report a change to Ghost.
        if (c.clickGhostLine) {
            const PanelChange change =
                ClickOptionsPanel(&p, 0.0f, OptionsLineTop(p.GhostRow()) - 0.5f * kOptionsLineHeight);
            EXPECT_TRUE(change.changed && change.which == Setting::Ghost) << c.what;
        }
        EXPECT_EQ(p.chosen, c.chosen) << c.what;
        EXPECT_EQ(p.settings.Get(Setting::Ghost), c.ghost) << c.what;
        EXPECT_EQ(p.open, c.open) << c.what;
        // In every case the volume stays at its default of 10, so G and the ghost's line touch
        // nothing else.
        EXPECT_EQ(p.settings.Get(Setting::Volume), 10) << c.what << ": nothing else changes";
    }
}

// Six modes go in and four are kept: 0 x 0 is dropped, the second 1280 x 720 is merged, and the
// rest are sorted by width.
TEST(OptionsPanel, TheModesAreSortedWithoutRepeatsOrImpossibleSizes) {
    const OptionsPanel p = Fresh(true);
    ASSERT_EQ(p.sizes.size(), 4u);
    EXPECT_EQ(p.sizes[0].width, 640);
    EXPECT_EQ(p.sizes[1].width, 800);
    EXPECT_EQ(p.sizes[2].width, 1280);
    EXPECT_EQ(p.sizes[3].width, 1920);
}

}  // namespace
