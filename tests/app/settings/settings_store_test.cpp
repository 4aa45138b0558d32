// The settings file as the options panel keeps it: a table of files, each changed through
// the game's own writer and read back through the game's own reader; the steps of each
// setting; a file that cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/settings.h"
#include "app/settings/settings_store.h"
#include "app/settings/settings_table.h"

namespace {

// Each test gets its own folder from mkdtemp, so Settings.ini never collides with another run, and
// TearDown deletes that folder. Read and Write use binary mode so that \r\n line endings reach the
// file and come back unchanged, which the third case below depends on.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array. On
        // success the array holds the created folder's path.
        char pattern[] = "/tmp/orvendale-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Settings.ini";
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string Read() const {
        std::ifstream f(path_, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) const {
        std::ofstream f(path_, std::ios::binary);
        f << text;
    }
    std::string dir_, path_;
};

TEST_F(SettingsStore, ChangedValuesChangeAndEverythingElseStays) {
    struct Case {
        const char* before;  // null: no file
        Setting which;
        int value;
        const char* after;   // null: only check what reads back
    };
    // The expected texts show what the writer keeps. A key missing from the file is appended after
    // everything else, with its comment line. Unknown keys, comments and spacing stay byte for
    // byte. A key with no spaces shares its line with another key. A duplicate key changes only
    // its first occurrence, and CRLF survives. The last two cases check only the values read back:
    // one starts with no file, one saves Window over Width and Height.
    const Case cases[] = {
        {"// mine\nn_Width = 800;   // wide\nn_Height = 600;\nmy_key = 3;\n", Setting::Volume, 4,
         "// mine\nn_Width = 800;   // wide\nn_Height = 600;\nmy_key = 3;\n"
         "// sound volume, 0 to 10\nn_Volume = 4;\n"},
        {"n_Sensitivity=100;n_InvertY = 0; /* x */\n", Setting::Sensitivity, 150,
         "n_Sensitivity=150;n_InvertY = 0; /* x */\n"},
        {"n_InvertY = 0;\r\nn_InvertY = 0;\r\n", Setting::InvertY, 1,
         "n_InvertY = 1;\r\nn_InvertY = 0;\r\n"},
        {nullptr, Setting::InvertY, 1, nullptr},
        {"n_Width = 800; n_Height = 600;\n", Setting::Window, 1, nullptr},
    };
    for (const Case& c : cases) {
        // Removing the file clears the previous case's result, so each case starts from its own
        // before text, or from no file at all.
        std::remove(path_.c_str());
        if (c.before != nullptr) Write(c.before);
        PlayerSettings s = ReadPlayerSettings(path_.c_str());
        s.Set(c.which, c.value);
        std::string why;
        // Only c.which is named as changed. Every other value in s is whatever the reader
        // produced, so the writer has no reason to touch the rest.
        ASSERT_TRUE(SaveSettings(path_.c_str(), s, &c.which, 1, &why)) << why;
        if (c.after != nullptr) {
            EXPECT_EQ(Read(), c.after);
        }
        // Every setting must read back as s holds it, not only the one that changed.
        const PlayerSettings back = ReadPlayerSettings(path_.c_str());
        for (int i = 0; i < kSettingCount; ++i)
            EXPECT_EQ(back.values[i], s.values[i]) << InfoAt(i).key << " in "
                                                   << (c.before ? c.before : "(no file)");
    }
}

TEST_F(SettingsStore, TheWindowSizeIsTwoKeysWrittenTogether) {
    Write("n_Width = 640; n_Height = 480;\n");
    PlayerSettings s = ReadPlayerSettings(path_.c_str());
    s.Set(Setting::Width, 1920);
    s.Set(Setting::Height, 1080);
    const Setting both[] = {Setting::Width, Setting::Height};
    std::string why;
    // Width and Height are named together in one save, and both are replaced in place on the line
    // they share.
    ASSERT_TRUE(SaveSettings(path_.c_str(), s, both, 2, &why)) << why;
    EXPECT_EQ(Read(), "n_Width = 1920; n_Height = 1080;\n");
}

TEST_F(SettingsStore, AFileThatCannotBeWrittenIsLeftAsItWasAndSaysWhy) {
    Write("n_Volume = 10;\n");
    // The temporary file's place is taken by a folder: no one, root included, can write it.
    const std::string temporary = path_ + "." + std::to_string((int)getpid()) + ".tmp";
    ASSERT_EQ(mkdir(temporary.c_str(), 0755), 0);
    PlayerSettings s;
    s.Set(Setting::Volume, 3);
    const Setting which = Setting::Volume;
    std::string why;
    // The save must fail, fill in why, and leave the original text unchanged.
    EXPECT_FALSE(SaveSettings(path_.c_str(), s, &which, 1, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Read(), "n_Volume = 10;\n");
}

TEST_F(SettingsStore, AWriteCutShortByAFullDiskLeavesTheFileAsItWas) {
    Write("n_Volume = 10;\n");
    // For the save alone, files may grow to 8 bytes: the new text (14 bytes) is cut short
    // on its way to the disk, as on a full one.
    PlayerSettings s;
    s.Set(Setting::Volume, 3);
    const Setting which = Setting::Volume;
    std::string why;
    // A write past the RLIMIT_FSIZE soft limit raises SIGXFSZ, which ends the process by default.
    // With the signal ignored, the write fails instead. Both the limit and the handler are
    // restored right after the save, so nothing later in this test or in other tests is cut short.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 8;
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = SaveSettings(path_.c_str(), s, &which, 1, &why);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved) << "a write cut short was reported as done";
    EXPECT_FALSE(why.empty()) << "a write cut short says nothing of why";
    EXPECT_EQ(Read(), "n_Volume = 10;\n") << "a write cut short damaged the settings file";
    // ls -A also lists hidden names, so a temporary file left beside Settings.ini would show up
    // here.
    const std::string listing = "ls -A '" + dir_ + "'";
    FILE* ls = popen(listing.c_str(), "r");
    ASSERT_NE(ls, nullptr);
    char name[256] = {};
    std::string names;
    while (std::fgets(name, sizeof name, ls) != nullptr) names += name;
    pclose(ls);
    EXPECT_EQ(names, "Settings.ini\n") << "a write cut short left something beside the settings file";
}

TEST_F(SettingsStore, AFileTheGameCannotReadIsNotOverwritten) {
    Write("n_Volume = 10\n");  // no semicolon: the game reads none of it
    PlayerSettings s;
    s.Set(Setting::Volume, 3);
    const Setting which = Setting::Volume;
    std::string why;
    // The save is refused rather than replacing text the reader could not parse.
    EXPECT_FALSE(SaveSettings(path_.c_str(), s, &which, 1, &why));
    EXPECT_EQ(Read(), "n_Volume = 10\n");
}

// Volume moves by one and stops at 0 and 10. Sensitivity moves along kSensitivitySteps. A value
// between steps, such as 137, goes to the next step up (150) or down (125), and the value stops at
// 1 and 1000. InvertY flips in either direction. Window at 0 with -1 gives 1.
TEST(SettingSteps, EachSettingMovesAlongItsScaleAndStopsAtItsEnds) {
    struct Case {
        Setting which;
        int from;
        int direction;
        int to;
    };
    const Case cases[] = {
        {Setting::Volume, 10, +1, 10},        {Setting::Volume, 10, -1, 9},
        {Setting::Volume, 0, -1, 0},          {Setting::Volume, 0, +1, 1},
        {Setting::Sensitivity, 100, +1, 125}, {Setting::Sensitivity, 100, -1, 75},
        {Setting::Sensitivity, 137, +1, 150}, {Setting::Sensitivity, 137, -1, 125},
        {Setting::Sensitivity, 1000, +1, 1000}, {Setting::Sensitivity, 1, -1, 1},
        {Setting::Sensitivity, 2, -1, 1},     {Setting::Sensitivity, 999, +1, 1000},
        {Setting::InvertY, 0, +1, 1},         {Setting::InvertY, 1, +1, 0},
        {Setting::InvertY, 1, -1, 0},         {Setting::Window, 0, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepSetting(c.which, c.from, c.direction), c.to)
            << InfoOf(c.which).key << " from " << c.from << " by " << c.direction;
}

// SettingInRange must accept each fallback and reject one past either end. The sensitivity steps
// must rise strictly from least to most and include 100.
TEST(SettingSteps, EveryStepIsWithinTheRangeTheReaderKeepsAndTheFallbackIsOnTheScale) {
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingInfo& info = InfoAt(i);
        EXPECT_TRUE(SettingInRange(info.id, info.fallback)) << info.key;
        EXPECT_FALSE(SettingInRange(info.id, info.least - 1)) << info.key;
        EXPECT_FALSE(SettingInRange(info.id, info.most + 1)) << info.key;
    }
    EXPECT_EQ(kSensitivitySteps[0], InfoOf(Setting::Sensitivity).least);
    EXPECT_EQ(kSensitivitySteps[kSensitivityStepCount - 1], InfoOf(Setting::Sensitivity).most);
    bool fallbackOnScale = false;
    for (int i = 0; i < kSensitivityStepCount; ++i) {
        if (i > 0) {
            EXPECT_LT(kSensitivitySteps[i - 1], kSensitivitySteps[i]);
        }
        fallbackOnScale = fallbackOnScale || kSensitivitySteps[i] == 100;
    }
    EXPECT_TRUE(fallbackOnScale) << "the steering as it was made must be one step";
}

}  // namespace
