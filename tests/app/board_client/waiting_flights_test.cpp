// The flights that wait in the player's folder (board-unsent-*.orvr), as the sender meets
// them at a start: the oldest go first, one the board refuses for good leaves the folder
// and is never sent again, and all stay, byte for byte, while the board cannot take them.
// Each start of the game is a program of its own (the sender is the process's), run
// against a board on loopback until the board has seen what it should, then ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/board_client/board_sender.h"
#include "app/shell/whole_files.h"
#include "tests/app/board_client/fake_board.h"
#include "tests/support/main/fresh_process.h"
#include "tests/support/scratch_dir.h"

namespace {

BoardSettings BoardAt(int port) {
    BoardSettings b;
    b.host = "127.0.0.1";
    b.port = port;
    b.tls = false;
    b.name = "Ada L";
    return b;
}

// A flight that waits from an earlier game, named as the sender names them: by the time
// it was flown.
std::string Waits(const ScratchDir& folder, const std::string& when, const std::string& mark) {
    const std::string name = std::string(kUnsentPrefix) + when + "-4242-0001.orvr";
    std::ofstream(folder.File(name), std::ios::binary) << FakeBoard::FlightWithMark(mark);
    return name;
}

std::vector<std::string> Waiting(const ScratchDir& folder) {
    std::vector<std::string> out;
    for (const std::string& name : FolderFiles(folder.Path() + "/"))
        if (name.rfind(kUnsentPrefix, 0) == 0) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string Joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& s : list) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "nothing" : out;
}

// One start of the game: its sender sends what waits in the folder to the board.
const bool kStartRegistered = RegisterFreshProcess("a start of the game with a board", []() -> int {
    BoardSettings board = BoardAt(std::stoi(FreshProcessParameter("port")));
    StartBoardSender(board, FreshProcessParameter("folder") + "/");
    for (;;) pause();
});

// One start of the game with the board at `port`: its sender sends what waits in
// `folder`. Ends the game once `done` holds (and a moment more, time for anything it
// should not do) or after forty seconds (past the exchange's own deadlines, 5 s to connect
// and 15 s to send and to receive, on a busy machine); says whether `done` held.
bool StartGame(int port, const ScratchDir& folder, const std::function<bool()>& done) {
    const pid_t game = StartFreshProcess("a start of the game with a board",
                                         {{"port", std::to_string(port)}, {"folder", folder.Path()}});
    EXPECT_GT(game, 0) << "the game could not be started";
    if (game <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    bool held = false;
    while (!(held = done()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    return held;
}

TEST(WaitingFlights, GoOldestFirstAtTheNextStart) {
    ScratchDir folder("orv-waiting-flights");
    FakeBoard board;
    // Written in another order than they were flown.
    Waits(folder, "20261202-090000", "2 December");
    Waits(folder, "20261203-070000", "3 December");
    Waits(folder, "20261201-230000", "1 December");
    StartGame(board.Port(), folder, [&] { return board.Posted().size() >= 3; });
    const std::vector<std::string> order = {"1 December", "2 December", "3 December"};
    EXPECT_EQ(board.Posted(), order) << "three flights waited from before; the board received them in this order: "
                                     << Joined(board.Posted()) << " (the oldest goes first)";
    EXPECT_TRUE(Waiting(folder).empty()) << "taken by the board, yet still waiting: " << Joined(Waiting(folder));
}

TEST(WaitingFlights, OneRefusedForGoodLeavesTheFolderAndIsNotSentAgain) {
    struct Case {
        int status;
        const char* why;
    };
    const Case cases[] = {
        {400, R"({"error": "unusable: not a replay file"})"},
        {403, R"({"error": "the name's token is wrong"})"},
        {413, R"({"error": "too large"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("the board answers the older flight " + std::to_string(c.status));
        ScratchDir folder("orv-refused-flight");
        FakeBoard board;
        board.AnswerPosts({{c.status, c.why}, {202, R"({"id": 7})"}});
        Waits(folder, "20261201-100000", "refused");
        Waits(folder, "20261201-110000", "taken");
        const int at = board.Port();
        StartGame(at, folder, [&] { return board.Posted().size() >= 2 && Waiting(folder).empty(); });
        EXPECT_EQ(board.Posted(), std::vector<std::string>({"refused", "taken"}))
            << "the flight after the refused one was not sent at the same start";
        EXPECT_TRUE(Waiting(folder).empty())
            << "the board refused a flight for good, yet it waits in the folder to go again: "
            << Joined(Waiting(folder));
        // The next start sends the new flight alone.
        Waits(folder, "20261202-100000", "next day");
        StartGame(at, folder, [&] { return board.Posted().size() >= 3 && Waiting(folder).empty(); });
        EXPECT_EQ(board.Posted(), std::vector<std::string>({"refused", "taken", "next day"}))
            << "at the next start the board received: " << Joined(board.Posted());
    }
}

TEST(WaitingFlights, StayWhenTheBoardCannotBeReached) {
    ScratchDir folder("orv-board-away");
    FakeBoard board;
    board.AnswerPosts({{503, R"({"error": "busy"})"}});
    const std::string older = Waits(folder, "20261201-100000", "older");
    const std::string newer = Waits(folder, "20261201-110000", "newer");
    const int at = board.Port();
    StartGame(at, folder, [&] { return !board.Posted().empty(); });
    EXPECT_EQ(board.Posted(), std::vector<std::string>({"older"}))
        << "with the board busy, the sender should try the oldest and leave the rest for the next start";
    EXPECT_EQ(Waiting(folder), std::vector<std::string>({older, newer}));
    std::string bytes;
    EXPECT_TRUE(ReadFileWhole(folder.File(older), &bytes, 1 << 20));
    EXPECT_EQ(bytes, FakeBoard::FlightWithMark("older")) << "a waiting flight changed";
    // With nobody listening at all, they stay too.
    const auto tried = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    StartGame(1, folder, [&] { return std::chrono::steady_clock::now() > tried; });
    EXPECT_EQ(Waiting(folder), std::vector<std::string>({older, newer}));
    // The board back: both go, in their order.
    board.AnswerPosts({{202, R"({"id": 8})"}});
    StartGame(at, folder, [&] { return Waiting(folder).empty() && board.Posted().size() >= 3; });
    EXPECT_EQ(board.Posted(), std::vector<std::string>({"older", "older", "newer"}));
    EXPECT_TRUE(Waiting(folder).empty()) << Joined(Waiting(folder));
}

}  // namespace
