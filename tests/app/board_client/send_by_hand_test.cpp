// `orvendale --send FILE`: the exit status and the line for each answer a board can give,
// as a script that sends flights sees them: 0 the board has it, 1 refused (sending again
// changes nothing), 2 the board was not reached (try later).
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "app/board_client/board_command.h"
#include "app/board_client/board_settings.h"
#include "app/settings/settings.h"
#include "tests/app/board_client/fake_board.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Sent {
    int exit;
    std::string said;
};

// Sends a flight by hand from a scratch folder whose Settings.ini names the board at `port`.
Sent SendFrom(int port) {
    ScratchDir folder("orv-send-by-hand");
    char back[4096];
    EXPECT_NE(getcwd(back, sizeof(back)), nullptr);
    EXPECT_EQ(chdir(folder.Path().c_str()), 0);
    BoardSettings board;
    board.host = "127.0.0.1";
    board.port = port;
    board.tls = false;
    board.name = "Ada L";
    std::string why;
    EXPECT_TRUE(SaveBoardSettings(kSettingsFile, board, &why)) << why;
    std::ofstream("flight.orvr", std::ios::binary) << FakeBoard::FlightWithMark("by hand");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Sent s;
    s.exit = SendFlightByHand("flight.orvr");
    s.said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(chdir(back), 0);
    return s;
}

TEST(SendByHand, ExitStatusAndLineForEachAnswerOfTheBoard) {
    struct Case {
        const char* what;
        FakeBoard::Reply post;
        const char* state;  // the flight's state, when the post was taken
        int exit;
        const char* line;
    };
    const Case cases[] = {
        {"taken and exact", {202, R"({"id": 5, "token": "t0k"})"}, R"({"state": "exact", "rank": 3, "of": 7})",
         0, "flight.orvr: WORLD #3 of 7\n"},
        {"taken, then refused by the check", {202, R"({"id": 5})"},
         R"({"state": "refused", "reason": "a frame differs"})", 1,
         "flight.orvr: refused by the board: a frame differs\n"},
        {"refused at once: damaged", {400, R"({"error": "unusable: not a replay file"})"}, "", 1,
         "flight.orvr: refused by the board: unusable: not a replay file\n"},
        {"refused at once: the name's token", {403, R"({"error": "the name is another player's"})"}, "", 1,
         "flight.orvr: refused by the board: the name is another player's\n"},
        {"refused at once: too large", {413, "too large"}, "", 1,
         "flight.orvr: refused by the board: the board answered 413\n"},
        {"busy", {503, R"({"error": "busy"})"}, "", 2, "flight.orvr: board not reached (http://127.0.0.1:"},
        {"over its limit", {429, R"({"error": "slow down"})"}, "", 2,
         "flight.orvr: board not reached (http://127.0.0.1:"},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        board.AnswerPosts({c.post});
        if (*c.state) board.AnswerState(c.state);
        const Sent s = SendFrom(board.Port());
        EXPECT_EQ(s.exit, c.exit) << c.what << ": orvendale --send exited " << s.exit << " where a script should see "
                                  << c.exit << " (0 taken, 1 refused: do not send again, 2 not reached: try later); it said: "
                                  << s.said;
        EXPECT_EQ(s.said.rfind(c.line, 0), 0u) << c.what << ": it said: " << s.said;
        EXPECT_EQ(board.Posted(), std::vector<std::string>({"by hand"})) << c.what;
    }
    // Nobody listening.
    const Sent away = SendFrom(1);
    EXPECT_EQ(away.exit, 2) << away.said;
    EXPECT_EQ(away.said, "flight.orvr: board not reached (http://127.0.0.1:1)\n");
}

}  // namespace
