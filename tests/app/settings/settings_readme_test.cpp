// The README's table of Settings.ini's keys is the settings' one description written out:
// a key added, a range or a fallback changed in app/settings_table.cpp and not in the
// README fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/settings_table.h"

namespace {

std::string Row(const SettingInfo& info) {
    std::ostringstream row;
    row << "| `" << info.key << "` | " << info.least << " to " << info.most << " | "
        << info.fallback << " | " << info.comment << " | "
        << (info.shown == Shown::NotOnPanel ? std::string("—") : std::string(info.label))
        << (info.desktopOnly && info.shown != Shown::NotOnPanel ? " (desktop)" : "") << " |";
    return row.str();
}

TEST(SettingsReadme, TheTableOfKeysIsTheSettingsDescription) {
    std::ifstream f(std::string(ORV_DATA_DIR) + "/../README.md");
    ASSERT_TRUE(f.good());
    std::stringstream text;
    text << f.rdbuf();
    std::string table = "| key | values | without the key | what it sets | on the panel |\n"
                        "|---|---|---|---|---|\n";
    for (int i = 0; i < kSettingCount; ++i) table += Row(InfoAt(i)) + "\n";
    EXPECT_NE(text.str().find(table), std::string::npos) << "README.md must hold:\n" << table;
}

}  // namespace
