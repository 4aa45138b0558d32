// The names' tokens in the player's folder: one a board and name, each kept beside the
// others, a new one in place of the old.
#include "app/board_client/board_token.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The folder ends in "/" because the token file's path is the folder with kTokenFile appended
// directly.
class BoardTokenFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orvendale-token-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = std::string(pattern) + "/";
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0); }
    std::string Read() const {
        std::ifstream f(folder_ + kTokenFile, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // A plain http board; only host, port and name vary between the tests' boards.
    static BoardSettings Board(const char* host, int port, const char* name) {
        BoardSettings b;
        b.host = host;
        b.port = port;
        b.tls = false;
        b.name = name;
        return b;
    }
    std::string folder_;
};

// Tokens are kept by board and name together: the same name on another host and another name on
// the same host each keep their own.
TEST_F(BoardTokenFile, EachBoardAndNameKeepsItsOwn) {
    const BoardSettings ada = Board("127.0.0.1", 8080, "Ada"), bo = Board("127.0.0.1", 8080, "Bo"),
                        elsewhere = Board("board.example.org", 80, "Ada");
    EXPECT_EQ(ReadBoardToken(folder_, ada), "") << "a token before any was kept";
    ASSERT_TRUE(KeepBoardToken(folder_, ada, "aaaa"));
    ASSERT_TRUE(KeepBoardToken(folder_, bo, "bbbb"));
    ASSERT_TRUE(KeepBoardToken(folder_, elsewhere, "cccc"));
    EXPECT_EQ(ReadBoardToken(folder_, ada), "aaaa");
    EXPECT_EQ(ReadBoardToken(folder_, bo), "bbbb");
    EXPECT_EQ(ReadBoardToken(folder_, elsewhere), "cccc");
    // "Ad" is the start of "Ada", so a lookup that matched on a prefix would wrongly return
    // "aaaa".
    EXPECT_EQ(ReadBoardToken(folder_, Board("127.0.0.1", 8080, "Ad")), "")
        << "a name that is the start of another's takes its token";

    ASSERT_TRUE(KeepBoardToken(folder_, ada, "dddd"));
    EXPECT_EQ(ReadBoardToken(folder_, ada), "dddd");
    // A token kept again replaces the old line: Ada's first line is gone and the new one is
    // appended last, one tab-separated address, name and token per line.
    EXPECT_EQ(Read(),
              "http://127.0.0.1:8080\tBo\tbbbb\nhttp://board.example.org\tAda\tcccc\n"
              "http://127.0.0.1:8080\tAda\tdddd\n");
}

TEST_F(BoardTokenFile, AFolderThatCannotBeWrittenKeepsNothingAndSaysSo) {
    // A folder that does not exist cannot hold the file, so keeping the token fails.
    EXPECT_FALSE(KeepBoardToken(folder_ + "missing/", Board("h", 1, "Ada"), "aaaa"));
}

}  // namespace
