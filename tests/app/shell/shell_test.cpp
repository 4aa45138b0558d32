// The shell's own steps: the log, the settings and the window procedure.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/input/window_proc.h"
#include "app/settings/settings.h"
#include "app/shell/engine_log.h"
#include "app/shell/shell.h"
#include "audio/sound.h"
#include "platform/sdl/seam.h"

namespace {

// Runs each test in a fresh scratch folder, as the game runs in its data folder.
class InScratchFolder : public ::testing::Test {
protected:
    // mkdtemp fills the XXXXXX in place, so pattern then names the new folder; the old working
    // folder is saved so TearDown can return to it.
    void SetUp() override {
        char pattern[] = "/tmp/orvendale-shell-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_NE(getcwd(old_, sizeof(old_)), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    // TearDown goes back to the saved folder before it deletes the scratch folder, so the process
    // never sits in a removed folder.
    void TearDown() override {
        ASSERT_EQ(chdir(old_), 0);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    // Binary mode keeps each byte as written, so the tests can compare the log and settings text
    // exactly, newlines included.
    static std::string Read(const char* name) {
        std::ifstream f(name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static void Write(const char* name, const std::string& text) {
        std::ofstream f(name, std::ios::binary);
        f << text;
    }
    std::string dir_;
    char old_[4096];
};

using EngineLogTest = InScratchFolder;

// StartLog truncates the log and writes the underscored header. The second StartLog leaves only
// the header and the new line, with nothing from the first run.
TEST_F(EngineLogTest, HeaderAndLinesExactlyAndASecondRunReplaces) {
    StartLog();
    LogLine("Loading objects ..");
    LogLine("    OK");
    EXPECT_EQ(Read("Engine.log"),
              "__________Engine - Log__________\nLoading objects ..\n    OK\n");
    StartLog();
    LogLine("Rendering !");
    EXPECT_EQ(Read("Engine.log"), "__________Engine - Log__________\nRendering !\n");
}

TEST_F(EngineLogTest, AnUnopenableLogDropsTheLine) {
    // A folder where the log should be: fopen fails even for root.
    ASSERT_EQ(mkdir("Engine.log", 0755), 0);
    StartLog();
    LogLine("Loading objects ..");
    struct stat st;
    ASSERT_EQ(stat("Engine.log", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // Each line opens the log afresh: once the way is clear, the next line lands there.
    ASSERT_EQ(rmdir("Engine.log"), 0);
    // With the folder gone, LogLine creates the file itself and writes only its line, with no
    // header: only StartLog writes the header.
    LogLine("    OK");
    EXPECT_EQ(Read("Engine.log"), "    OK\n");
}

using SettingsTest = InScratchFolder;

// Each case starts with no Settings.ini, and w and h start at -5. An expected 640 x 480 therefore
// proves ReadWindowSize wrote the default pair. A missing, malformed or out-of-range key gives the
// defaults for both values, never one.
TEST_F(SettingsTest, BothKeysOrNeither) {
    struct Case {
        const char* text;  // null: no file
        int width, height;
    };
    const Case cases[] = {
        {nullptr, 640, 480},
        {"n_Width = 800; n_Height = 600;", 800, 600},
        {"// size\nn_Height = 768;\nn_Width = 1024;\n", 1024, 768},
        {"n_Width = 800;", 640, 480},
        {"n_Height = 600;", 640, 480},
        {"n_Width = 800; n_Height = 600", 640, 480},  // parse fails: no semicolon
        {"n_Width = 800.5; n_Height = 600;", 640, 480},
        {"n_Width = 0; n_Height = 600;", 640, 480},
        {"n_Width = 100000; n_Height = 600;", 640, 480},
        {"n_Width = 0x7FFFFFFF; n_Height = 0x7FFFFFFF;", 640, 480},
        {"n_Width = 0xFFFFFFFF; n_Height = 600;", 640, 480},  // -1 as a 32-bit int
        {"", 640, 480},
    };
    // The same scratch file is reused, so each case removes it first. That way a case without text
    // really has no file.
    for (const Case& c : cases) {
        std::remove("Settings.ini");
        if (c.text) Write("Settings.ini", c.text);
        int w = -5, h = -5;
        ReadWindowSize("Settings.ini", &w, &h);
        EXPECT_EQ(w, c.width) << (c.text ? c.text : "(no file)");
        EXPECT_EQ(h, c.height) << (c.text ? c.text : "(no file)");
    }
}

// Only the integer 0 turns sound off. A missing file, a missing key, a parse failure or a
// non-integer such as 0.0 all leave sound on.
TEST_F(SettingsTest, SoundIsOnUnlessNSoundIsZero) {
    struct Case {
        const char* text;  // null: no file
        bool on;
    };
    const Case cases[] = {
        {nullptr, true},
        {"n_Width = 800; n_Height = 600;", true},  // a file from before the key
        {"n_Width = 800; n_Height = 600; n_Sound = 0;", false},
        {"n_Sound = 1;", true},
        {"n_Sound = 0;", false},
        {"n_Sound = 0.0;", true},   // not an integer: the key is not used
        {"n_Sound = 0", true},      // parse fails: no semicolon
        {"", true},
    };
    for (const Case& c : cases) {
        std::remove("Settings.ini");
        if (c.text) Write("Settings.ini", c.text);
        EXPECT_EQ(ReadSoundOn("Settings.ini"), c.on) << (c.text ? c.text : "(no file)");
    }
}

// The sensitivity is kept only for integers from 1 to 1000; otherwise it falls back to 100. Any
// nonzero integer for n_InvertY inverts, so 2 counts as on. Keys may come in any order among
// others.
TEST_F(SettingsTest, SteeringSensitivityAndInversionForMouseAndPad) {
    struct Case {
        const char* text;  // null: no file
        int sensitivity;
        bool invertY;
    };
    const Case cases[] = {
        {nullptr, 100, false},
        {"n_Width = 800; n_Height = 600;", 100, false},  // a file from before the keys
        {"n_Sensitivity = 150;", 150, false},
        {"n_Sensitivity = 1; n_InvertY = 1;", 1, true},
        {"n_Sensitivity = 1000;", 1000, false},
        {"n_Sensitivity = 1001;", 100, false},  // out of range: as without the key
        {"n_Sensitivity = 0;", 100, false},
        {"n_Sensitivity = -50;", 100, false},
        {"n_Sensitivity = 75.5;", 100, false},  // not an integer
        {"n_InvertY = 0;", 100, false},
        {"n_InvertY = 2;", 100, true},
        {"n_Width = 800; n_Height = 600; n_InvertY = 1; n_Sensitivity = 40;", 40, true},
    };
    for (const Case& c : cases) {
        std::remove("Settings.ini");
        if (c.text) Write("Settings.ini", c.text);
        const SteeringSettings s = ReadSteeringSettings("Settings.ini");
        EXPECT_EQ(s.sensitivity, c.sensitivity) << (c.text ? c.text : "(no file)");
        EXPECT_EQ(s.invertY, c.invertY) << (c.text ? c.text : "(no file)");
    }
}

// Focus, M and other keys are sent with a null window, since their handling needs none. Escape
// needs a real window so that its close can reach the message queue.
TEST(WindowProcTest, FocusAndEscape) {
    orvseam::Reset();
    // hasFocus starts at 1 so that WM_KILLFOCUS visibly clears it and WM_SETFOCUS sets it again.
    hasFocus = 1;
    EXPECT_EQ(WindowProc(nullptr, WM_KILLFOCUS, 0, 0), 0);
    EXPECT_EQ(hasFocus, 0);
    EXPECT_EQ(WindowProc(nullptr, WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(hasFocus, 1);
    // This count is the baseline. Other keys leave it unchanged, and Escape raises it by exactly
    // one.
    const int cursor = orvseam::CursorShowCount();
    EXPECT_EQ(WindowProc(nullptr, WM_KEYDOWN, 'A', 0), 0);
    EXPECT_EQ(orvseam::CursorShowCount(), cursor) << "other keys do nothing";
    EXPECT_FALSE(SoundMuted());
    // Each M press flips SoundMuted, so two presses return it to unmuted.
    EXPECT_EQ(WindowProc(nullptr, WM_KEYDOWN, 'M', 0), 0);
    EXPECT_TRUE(SoundMuted()) << "M mutes";
    EXPECT_EQ(WindowProc(nullptr, WM_KEYDOWN, 'M', 0), 0);
    EXPECT_FALSE(SoundMuted()) << "and M again unmutes";

    // The class routes this window's messages to WindowProc, so the close that follows Escape
    // reaches the same procedure.
    WNDCLASSEXA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.lpszClassName = "ShellTestWindow";
    RegisterClassExA(&wc);
    HWND w = CreateWindowExA(0, "ShellTestWindow", "t", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr,
                             nullptr, nullptr);
    // Without a display no window can be made, so the Escape part is skipped.
    if (w == nullptr) GTEST_SKIP() << "no display";
    MSG m;
    // This drains the messages left from creating the window, so the later loop sees only what
    // Escape caused.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_EQ(WindowProc(w, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_EQ(orvseam::CursorShowCount(), cursor + 1);
    // Escape -> WM_CLOSE -> destroyed -> WM_QUIT with 0.
    bool quit = false;
    // WM_QUIT must appear with a wParam of 0, the exit code sent once the window is destroyed.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(m.wParam, (WPARAM)0);
        }
    EXPECT_TRUE(quit);
    // This hides the cursor again, undoing the show that Escape added, so later tests start from
    // the same count.
    ShowCursor(FALSE);
}

}  // namespace
