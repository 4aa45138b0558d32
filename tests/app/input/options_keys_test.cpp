// The options panel in the game, through the window procedure as the keys and the mouse
// reach it: O opens it only in the pause; with it open, Escape, Space and a click are the
// panel's (no quit, no flight again); a change takes effect at once (the steering's
// settings, the flight's steering) and is written to Settings.ini, or costs the panel one
// line when it cannot be; P closes it and flies on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <xinput.h>

#include "app/flight/flight.h"
#include "app/input/pad_buttons.h"
#include "app/input/window_proc.h"
#include "app/options/options.h"
#include "app/shell/shell.h"
#include "game/frame_driver.h"
#include "game/world.h"
#include "platform/sdl/seam.h"

namespace {

class OptionsKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvendale-options-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_NE(getcwd(old_, sizeof(old_)), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        std::ofstream("Settings.ini") << "// mine\nn_Width = 640; n_Height = 480;\n";
        orvseam::Reset();
        game = GameState();
        screenWidth = 640;
        screenHeight = 480;
        playerSettings = PlayerSettings();
        steeringSettings = SteeringSettings();
        ApplySteeringSettings();
        // The panel's own drawing is the loop's business; these presses need no display.
        drawFrames = false;
    }
    void TearDown() override {
        if (OptionsOpen()) Key(VK_ESCAPE);
        drawFrames = true;
        game = GameState();
        orvseam::Reset();
        ASSERT_EQ(chdir(old_), 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
    }
    static void Key(WPARAM k) { WindowProc(nullptr, WM_KEYDOWN, k, 0); }
    static std::string Settings() {
        std::ifstream f("Settings.ini", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string dir_;
    char old_[4096];
};

TEST_F(OptionsKeysTest, OOpensThePanelOnlyInThePause) {
    Key('O');
    EXPECT_FALSE(OptionsOpen()) << "in flight O does nothing";
    Key('P');
    Key('O');
    EXPECT_TRUE(OptionsOpen());
    Key(VK_ESCAPE);
    EXPECT_FALSE(OptionsOpen()) << "Escape closes the panel";
    EXPECT_EQ(game.paused, 1) << "and the pause goes on";
    Key(VK_BACK);
    EXPECT_FALSE(OptionsOpen());
}

TEST_F(OptionsKeysTest, AChangeTakesEffectAtOnceAndIsKept) {
    Key('P');
    Key('O');
    Key(VK_LEFT);  // the volume: 10 to 9
    Key(VK_DOWN);
    Key(VK_RIGHT);  // the sensitivity: 100 to 125
    EXPECT_EQ(steering.sensitivity, 125) << "the flight steers with it at once";
    Key(VK_DOWN);
    Key(VK_SPACE);  // the inversion: on (and no flight again)
    EXPECT_TRUE(OptionsOpen());
    EXPECT_EQ(steeringSettings.sensitivity, 125);
    EXPECT_TRUE(steeringSettings.invertY);
    EXPECT_TRUE(steering.invertY) << "the flight steers with it at once";
    EXPECT_EQ(playerSettings.Get(Setting::Volume), 9);
    const std::string text = Settings();
    EXPECT_EQ(text.rfind("// mine\nn_Width = 640; n_Height = 480;\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nn_Volume = 9;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nn_Sensitivity = 125;\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nn_InvertY = 1;\n"), std::string::npos) << text;
    EXPECT_TRUE(CurrentOptionsPanel().note.empty());
    Key('P');
    EXPECT_FALSE(OptionsOpen()) << "P closes the panel";
    EXPECT_EQ(game.paused, 0) << "and flies on";
}

// G on the panel (a pad's right shoulder, as G is on the results) turns the ghost over and
// keeps it; the pad's Y mutes there as everywhere, and leaves the ghost alone.
TEST_F(OptionsKeysTest, GAndThePadsRightShoulderTurnTheGhostOverAndYOnlyMutes) {
    Key('P');
    Key('O');
    Key('G');
    EXPECT_EQ(playerSettings.Get(Setting::Ghost), 0) << "G on the panel did not turn the ghost off";
    EXPECT_NE(Settings().find("\nn_Ghost = 0;\n"), std::string::npos) << Settings();
    PressPadButtons(nullptr, XINPUT_GAMEPAD_RIGHT_SHOULDER);
    EXPECT_EQ(playerSettings.Get(Setting::Ghost), 1) << "the pad's right shoulder did not turn the ghost on";
    PressPadButtons(nullptr, XINPUT_GAMEPAD_Y);
    EXPECT_EQ(playerSettings.Get(Setting::Ghost), 1) << "the pad's Y, which mutes, turned the ghost over too";
    PressPadButtons(nullptr, XINPUT_GAMEPAD_Y);  // the sound back on
    EXPECT_TRUE(OptionsOpen());
}

TEST_F(OptionsKeysTest, AClickIsThePanelsAndMovesTheValueTheSideItFalls) {
    Key('P');
    Key('O');
    // The volume's line, right of its value's middle, then left of it.
    const int y = (int)((1.0f - (OptionsLineTop(0) - 0.5f * kOptionsLineHeight)) * 0.5f * 480.0f);
    const int right = (int)((kOptionsValueMid + 0.2f + 1.0f) * 0.5f * 640.0f);
    const int left = (int)((kOptionsValueMid - 0.1f + 1.0f) * 0.5f * 640.0f);
    WindowProc(nullptr, WM_LBUTTONDOWN, 1, (LPARAM)(left | (y << 16)));
    WindowProc(nullptr, WM_LBUTTONDOWN, 1, (LPARAM)(left | (y << 16)));
    EXPECT_EQ(playerSettings.Get(Setting::Volume), 8);
    WindowProc(nullptr, WM_LBUTTONDOWN, 1, (LPARAM)(right | (y << 16)));
    EXPECT_EQ(playerSettings.Get(Setting::Volume), 9);
    EXPECT_TRUE(OptionsOpen());
}

TEST_F(OptionsKeysTest, AFileThatCannotBeWrittenCostsOneLineAndTheChangeHolds) {
    // The temporary file's place is a folder: nobody can write it.
    ASSERT_EQ(mkdir(("Settings.ini." + std::to_string((int)getpid()) + ".tmp").c_str(), 0755), 0);
    Key('P');
    Key('O');
    Key(VK_DOWN);
    Key(VK_RIGHT);
    EXPECT_EQ(steeringSettings.sensitivity, 125) << "the change holds for this run";
    EXPECT_NE(CurrentOptionsPanel().note.find("Settings.ini cannot be written"), std::string::npos)
        << CurrentOptionsPanel().note;
    EXPECT_EQ(Settings(), "// mine\nn_Width = 640; n_Height = 480;\n");
}

}  // namespace
