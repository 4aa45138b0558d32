// The keys on the results, through the window procedure, after a real game over's results
// (scored, entered into the table in a scratch folder, drawn): Space, Enter and a click fly
// again at once, the pause key and a held key's repeats do not.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "app/day/day_flight.h"
#include "app/flight/flight.h"
#include "app/input/window_proc.h"
#include "app/launch/startup.h"
#include "app/results/best_flights_file.h"
#include "app/results/results_screen.h"
#include "app/shell/shell.h"
#include "game/world.h"
#include "platform/sdl/seam.h"
#include "tests/support/gl_test_window.h"

namespace {

const LPARAM kRepeat = (LPARAM)1 << 30;

struct KeyCase {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool fliesAgain;
};

const KeyCase kKeys[] = {
    {"Space", WM_KEYDOWN, VK_SPACE, 0, true},
    {"Enter", WM_KEYDOWN, VK_RETURN, 0, true},
    {"a click", WM_LBUTTONDOWN, 0, 0, true},
    {"a held Space's repeat", WM_KEYDOWN, VK_SPACE, kRepeat, false},
    {"a held Enter's repeat", WM_KEYDOWN, VK_RETURN, kRepeat, false},
    {"P", WM_KEYDOWN, 'P', 0, false},
    {"another key", WM_KEYDOWN, 'A', 0, false},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class ResultsKeysTest : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        orvseam::Reset();
        screenWidth = 320;
        screenHeight = 240;
        char pattern[] = "/tmp/orv-results-keys.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        ASSERT_NE(getcwd(back_, sizeof(back_)), nullptr);
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        // Hidden twice, as the start-up and the display leave it.
        ShowCursor(FALSE);
        ShowCursor(FALSE);
    }
    void TearDown() override {
        while (orvseam::CursorShowCount() < 0) ShowCursor(TRUE);
        game = GameState();
        for (const char* f : {kBestFlightsFile, "best_flights.lock"}) std::remove(f);
        if (back_[0] != '\0') {
            EXPECT_EQ(chdir(back_), 0);
        }
        if (!folder_.empty()) rmdir(folder_.c_str());
        orvseam::Reset();
    }
    // A flight that ran out of energy, its box confirmed: the loop shows the results.
    void GameOverToResults() {
        game = GameState();
        game.totalTime = 12.5f;
        game.energy = -0.01f;
        ShowResults();
    }
    std::string folder_;
    char back_[4096] = "";
};

TEST_P(ResultsKeysTest, SpaceEnterAndAClickFlyAgainOtherKeysDoNot) {
    const KeyCase& c = GetParam();
    GlTestWindow window(screenWidth, screenHeight);
    if (!window.Ok()) GTEST_SKIP() << "no display";
    ASSERT_EQ(LoadFonts(ORV_DATA_DIR "/"), 1);
    GameOverToResults();
    ASSERT_TRUE(ResultsShowing()) << "the results are not up after a game over";
    WindowProc(nullptr, c.message, c.wParam, c.lParam);
    if (c.fliesAgain) {
        EXPECT_FALSE(ResultsShowing()) << c.what << " on the results does not fly again";
        EXPECT_GT(game.energy, 0.0f) << c.what << " on the results: the new flight has no energy";
    } else {
        EXPECT_TRUE(ResultsShowing()) << c.what << " on the results flies again";
    }
}

// D flies today's flight of the day at once, whose results go to that day's own table; D
// on those results flies all-time flights again.
using ResultsDayKeyTest = ResultsKeysTest;
TEST_F(ResultsDayKeyTest, DFliesTodaysFlightAndDAgainAllTimeFlights) {
    GlTestWindow window(screenWidth, screenHeight);
    if (!window.Ok()) GTEST_SKIP() << "no display";
    ASSERT_EQ(LoadFonts(ORV_DATA_DIR "/"), 1);
    FlyNormalFlights();
    GameOverToResults();
    std::remove(kBestFlightsFile);
    WindowProc(nullptr, WM_KEYDOWN, 'D', 0);
    EXPECT_FALSE(ResultsShowing()) << "D on the results does not fly again";
    ASSERT_TRUE(FlyingDay()) << "D on the results does not fly the day's flight";
    const std::string today = DayText(TodayUtc());
    EXPECT_EQ(DayText(CurrentDay()), today);
    GameOverToResults();
    std::ifstream dayTable(DayTableFile(today));
    EXPECT_TRUE(dayTable.good()) << "the day's flight did not enter " << DayTableFile(today);
    EXPECT_FALSE(std::ifstream(kBestFlightsFile).good()) << "the day's flight entered the all-time table";
    WindowProc(nullptr, WM_KEYDOWN, 'D', kRepeat);
    EXPECT_TRUE(ResultsShowing()) << "a held D's repeat flies again";
    WindowProc(nullptr, WM_KEYDOWN, 'D', 0);
    EXPECT_FALSE(ResultsShowing());
    EXPECT_FALSE(FlyingDay()) << "D on a day's results does not go back to all-time flights";
    std::remove(DayTableFile(today).c_str());
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultsKeysTest, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 if (std::isalnum((unsigned char)*p)) name += *p;
                             return name;
                         });

}  // namespace
