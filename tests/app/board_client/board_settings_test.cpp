// The world board's address and the player's name in Settings.ini: the address as the
// player gives it, the names a board can take, and the keys written beside the player's
// own lines and read back.
#include "app/board_client/board_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/settings/settings.h"

namespace {

TEST(ReadBoardUrl, TakesHostAndPortAloneOverHttpOrHttps) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        bool tls;
    };
    // Only a scheme, a host and an optional port are taken, with 80 or 443 by default and one
    // trailing slash allowed; paths, queries, user parts, ports outside 1 to 65535 and anything
    // that would end the value and write another setting are refused.
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "127.0.0.1", 8080, false},
        {"http://127.0.0.1:8080/", true, "127.0.0.1", 8080, false},
        {"https://board.example.org", true, "board.example.org", 443, true},
        {"http://board.example.org", true, "board.example.org", 80, false},
        {"https://board.example.org:8443/", true, "board.example.org", 8443, true},
        {"ftp://board.example.org", false, "", 0, false},
        {"board.example.org", false, "", 0, false},
        {"http://", false, "", 0, false},
        {"http://:8080", false, "", 0, false},
        {"http://h:0", false, "", 0, false},
        {"http://h:65536", false, "", 0, false},
        {"http://h:80x", false, "", 0, false},
        {"http://h/board", false, "", 0, false},
        {"http://h?x=1", false, "", 0, false},
        {"http://me@h", false, "", 0, false},
        {"http://h\"; n_Volume = 0; //", false, "", 0, false},
    };
    for (const Case& c : cases) {
        BoardSettings s;
        std::string why;
        ASSERT_EQ(ReadBoardUrl(c.url, &s, &why), c.ok) << c.url << ": " << why;
        // A refused address must give a reason and leave the settings' host untouched.
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.url;
            EXPECT_TRUE(s.host.empty()) << c.url << ": a refused address changed the settings";
            continue;
        }
        EXPECT_EQ(s.host, c.host) << c.url;
        EXPECT_EQ(s.port, c.port) << c.url;
        EXPECT_EQ(s.tls, c.tls) << c.url;
        // Round trip: the address written back from the settings must read again to the same
        // address, so what is saved reads back as it was taken.
        BoardSettings again;
        ASSERT_TRUE(ReadBoardUrl(BoardUrl(s), &again, &why)) << BoardUrl(s);
        EXPECT_EQ(BoardUrl(again), BoardUrl(s)) << c.url;
    }
}

TEST(UsableBoardName, AsTheBoardsNamesAre) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Names are 1 to 24 characters: no spaces at either end, no control characters including DEL
    // and C1, only whole and shortest-form UTF-8, and no "//"; quotes are allowed, as the saved
    // name in KeptBesideThePlayersLinesAndReadBack shows.
    const Case cases[] = {
        {"Ada", true},
        {"\xc5\x81ucja", true},                      // UTF-8
        {"abcdefghijklmnopqrstuvwx", true},          // 24
        {"abcdefghijklmnopqrstuvwxy", false},        // 25
        {"", false},
        {" Ada", false},
        {"Ada ", false},
        {"A\tda", false},
        {"A\x7f", false},
        {"\xc2\x85", false},                         // a C1 control
        {"\xc5", false},                             // cut-off UTF-8
        {"\xc0\xaf", false},                         // an overlong '/'
        {"a//b", false},                             // would be a comment in the file
        {"A \"quoted\" name", true},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(UsableBoardName(c.name, &why), c.ok) << "\"" << c.name << "\": " << why;
    }
}

// Each test gets its own folder from mkdtemp, removed again in TearDown; Read and Write use binary
// streams so CRLF line ends pass through unchanged.
class BoardSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvendale-board-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/Settings.ini";
    }
    // The removal's exit status is asserted, so a folder left behind fails the test.
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }
    std::string Read() const {
        std::ifstream f(path_, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }
    std::string dir_, path_;
};

TEST_F(BoardSettingsFile, WithoutTheKeysNothingIsSent) {
    Write("n_Width = 800;\nn_Height = 600;\n");
    // A file with none of the board's keys and a file that does not exist both read as a board
    // that is off.
    EXPECT_FALSE(ReadBoardSettings(path_.c_str()).On());
    EXPECT_FALSE(ReadBoardSettings((dir_ + "/missing.ini").c_str()).On());
}

TEST_F(BoardSettingsFile, KeptBesideThePlayersLinesAndReadBack) {
    // CRLF line ends, a comment line and a trailing comment test that saving leaves the player's
    // bytes exactly as they were, with the keys after them.
    const std::string before = "// my settings\r\nn_Width = 800; // wide\r\nn_Height = 600;\r\n";
    Write(before);
    BoardSettings s;
    std::string why;
    ASSERT_TRUE(ReadBoardUrl("http://127.0.0.1:8080", &s, &why)) << why;
    s.name = "Ada \"the pilot\"";
    ASSERT_TRUE(SaveBoardSettings(path_.c_str(), s, &why)) << why;
    const std::string after = Read();
    EXPECT_EQ(after.substr(0, before.size()), before) << "the player's lines changed";
    const BoardSettings back = ReadBoardSettings(path_.c_str());
    EXPECT_TRUE(back.On());
    EXPECT_EQ(BoardUrl(back), "http://127.0.0.1:8080");
    EXPECT_EQ(back.name, "Ada \"the pilot\"");
    // The player's own setting still reads back beside the board's keys.
    EXPECT_EQ(ReadPlayerSettings(path_.c_str()).Get(Setting::Width), 800);

    // Changed again: the keys change where they stand, nothing is added twice.
    ASSERT_TRUE(ReadBoardUrl("https://board.example.org", &s, &why)) << why;
    s.name = "Bo";
    ASSERT_TRUE(SaveBoardSettings(path_.c_str(), s, &why)) << why;
    const std::string again = Read();
    // After a second save each key must occur exactly once: searching again from just past its
    // first place finds nothing.
    for (const char* key : {"s_BoardHost", "n_BoardPort", "n_BoardTls", "s_BoardName"}) {
        const size_t first = again.find(key);
        EXPECT_NE(first, std::string::npos) << key;
        EXPECT_EQ(again.find(key, first + 1), std::string::npos) << key << " is written twice";
    }
    EXPECT_EQ(BoardUrl(ReadBoardSettings(path_.c_str())), "https://board.example.org");
}

TEST_F(BoardSettingsFile, AFileThatDoesNotReadAsSettingsIsLeftAlone) {
    // Without its semicolon the line does not read as settings, so the save is refused with that
    // reason and the file's bytes stay as they were.
    const std::string before = "n_Width = 800\n";  // no semicolon
    Write(before);
    BoardSettings s;
    s.host = "h";
    s.name = "Ada";
    std::string why;
    EXPECT_FALSE(SaveBoardSettings(path_.c_str(), s, &why));
    EXPECT_EQ(why, "it does not read as settings");
    EXPECT_EQ(Read(), before);
}

}  // namespace
