// G on the results: the world board's best flight fetched, without the game waiting on
// it, into the player's folder, to fly as the next flight's ghost; and what the results'
// board line says when the board is away, empty, or serves no usable recording. Each game
// is a program of its own (the board's thread is the process's).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/board_client/board_sender.h"
#include "app/ghost/ghost.h"
#include "app/shell/whole_files.h"
#include "tests/app/board_client/fake_board.h"
#include "tests/support/main/fresh_process.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string Kept(const char* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileWhole(std::string(ORV_TESTS_DIR) + "/replays/" + name, &bytes, 1 << 24));
    return bytes;
}

struct Raced {
    std::string line;    // the results' board line once the fetch is done
    bool taken = false;  // a flight came for the next flight's ghost
    std::string name;
    bool flying = false;  // and flies as one
};

// A game with the board at the port and the folder its parameters say: G pressed on the
// results, then the next flight begins; what it met is written to the folder's report.
const bool kRaceRegistered = RegisterFreshProcess("a game racing the world's best", []() -> int {
    // The game's own data files, which a ghost's recording must have been flown with.
    if (chdir(ORV_DATA_DIR) != 0) return 3;
    BoardSettings board;
    board.host = "127.0.0.1";
    board.port = std::stoi(FreshProcessParameter("port"));
    board.tls = false;
    board.name = "Bea";
    const std::string folder = FreshProcessParameter("folder");
    StartBoardSender(board, folder + "/");
    // Each end is at once, as a game's process ends: the sender's thread is not waited for.
    if (!FetchWorldBest()) _exit(4);
    // Past the exchange's own deadlines (5 s to connect, 15 s to send and to receive),
    // so that a fetch slowed by a busy machine ends by itself before it is judged.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (BoardBusy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string file, name;
    const bool taken = TakeFetchedWorldBest(&file, &name);
    const bool flying = taken && TakeGhost(file, name) && GhostFlying();
    std::ofstream(folder + "/report.txt") << BoardLine() << "\n" << taken << "\n" << name << "\n" << flying << "\n";
    _exit(0);
});

Raced RaceFrom(int port, const ScratchDir& folder) {
    const std::string report = folder.File("report.txt");
    const pid_t game = StartFreshProcess("a game racing the world's best",
                                         {{"port", std::to_string(port)}, {"folder", folder.Path()}});
    EXPECT_GT(game, 0) << "the game could not be started";
    if (game <= 0) return Raced();
    int status = 0;
    waitpid(game, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ended with status " << status;
    Raced r;
    std::ifstream in(report);
    std::getline(in, r.line);
    std::string taken, flying;
    std::getline(in, taken);
    std::getline(in, r.name);
    std::getline(in, flying);
    r.taken = taken == "1";
    r.flying = flying == "1";
    return r;
}

const char kAdaFirst[] =
    R"({"page": 1, "pages": 1, "total": 2, "entries": [)"
    R"({"rank": 1, "id": 42, "name": "Ada L", "seconds": "7.59", "centiseconds": 759},)"
    R"({"rank": 2, "id": 7, "name": "Bea", "seconds": "3.10", "centiseconds": 310}]})";

TEST(WorldBest, FetchedToFlyAsTheNextFlightsGhost) {
    ScratchDir folder("orv-world-best");
    FakeBoard board;
    board.AnswerBoard({200, kAdaFirst});
    const std::string flight = Kept("game_over_flight.orvr");
    board.ServeReplay("42", flight);
    const Raced r = RaceFrom(board.Port(), folder);
    EXPECT_EQ(r.line, "next: Ada L, 7.59 s");
    EXPECT_TRUE(r.taken) << "the fetched flight is not offered to the next flight";
    EXPECT_EQ(r.name, "Ada L");
    EXPECT_TRUE(r.flying) << "the world's best does not fly as the next flight's ghost";
    std::string kept;
    EXPECT_TRUE(ReadFileWhole(folder.File(kWorldBestFile), &kept, 1 << 24));
    EXPECT_TRUE(kept == flight) << "world_best.orvr is not the board's recording byte for byte";
}

TEST(WorldBest, WhatTheResultsSayWhenNothingCanRace) {
    struct Case {
        const char* what;
        FakeBoard::Reply board;
        std::string replay;  // served as flight 42's
        const char* line;
        bool taken;
    };
    const std::string damaged(3000, '\x7f');
    const Case cases[] = {
        {"an empty board", {200, R"({"page": 1, "pages": 1, "total": 0, "entries": []})"}, "",
         "the world's board has no flight yet", false},
        {"a busy board", {503, R"({"error": "busy"})"}, "", "the world's best: board not reached", false},
        {"an answer that is no board's", {200, "<html>hello</html>"}, "", "the world's best: board not reached",
         false},
        {"no recording for the best", {200, kAdaFirst}, "", "the world's best: its recording did not come", false},
        // Fetched, but no flight's recording: refused as a ghost with its line, and the
        // flight goes on without one.
        {"a damaged recording", {200, kAdaFirst}, damaged, "next: Ada L, 7.59 s", true},
    };
    for (const Case& c : cases) {
        ScratchDir folder("orv-world-best");
        FakeBoard board;
        board.AnswerBoard(c.board);
        if (!c.replay.empty()) board.ServeReplay("42", c.replay);
        const Raced r = RaceFrom(board.Port(), folder);
        EXPECT_EQ(r.line, c.line) << c.what;
        EXPECT_EQ(r.taken, c.taken) << c.what;
        EXPECT_FALSE(r.flying) << c.what << ": a ghost flies";
    }
    // Nobody listening.
    ScratchDir folder("orv-world-best");
    EXPECT_EQ(RaceFrom(1, folder).line, "the world's best: board not reached");
}

}  // namespace
