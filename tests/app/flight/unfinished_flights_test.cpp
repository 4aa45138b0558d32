// What killed games leave in the game's folder, and what the next start removes: each
// file below lies in a scratch folder beside a table of best flights, under the PID of a
// game that has ended, of one still running, or of this program; after the sweep the
// folder holds exactly the files marked kept.
#include "app/flight/unfinished_flights.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/results/best_flights_file.h"

namespace {

// Whose PID a file name carries. None marks names with no PID; for them Pid returns this program's
// PID, which is unused because Named leaves such names as they are.
enum class Game { Ended, Running, This, None };

// One row of the table below: the name pattern, whose PID fills it, whether the sweep must keep
// the file, and the reason printed when the check fails.
struct LeftFile {
    const char* name;  // with PID for the game's PID
    Game game;
    bool kept;
    const char* why;
};

// "flight-20261212-101500-PID-2.orvr" with the PID filled in.
std::string Named(const char* name, int pid) {
    std::string s = name;
    // Only the first "PID" is replaced: "best_flights.txt.PID.tmp" with 31 becomes
    // "best_flights.txt.31.tmp", and a name without "PID" comes back unchanged.
    const size_t at = s.find("PID");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(pid));
    return s;
}

// Returns the folder's entries as a sorted set so the test can compare it whole with what it
// expects; a folder that cannot be opened gives an empty set.
std::set<std::string> FolderFiles(const std::string& folder) {
    std::set<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    closedir(d);
    return names;
}

class UnfinishedFlightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/orv-unfinished.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The trailing slash lets paths be built as folder_ plus a bare name.
        folder_ = std::string(pattern) + "/";
        // A game that has ended: a child that exits at once, reaped.
        ended_ = fork();
        ASSERT_GE(ended_, 0);
        // _exit leaves at once, without running the test program's exit handlers in the child.
        if (ended_ == 0) _exit(0);
        // Reaping matters: until it is reaped, the child still holds its PID as a zombie rather
        // than being an ended game.
        waitpid(ended_, nullptr, 0);
        // A game still running: a child that waits to be ended.
        running_ = fork();
        ASSERT_GE(running_, 0);
        if (running_ == 0) {
            // The child sleeps until a signal arrives; TearDown's SIGKILL is what ends it.
            pause();
            _exit(0);
        }
    }
    void TearDown() override {
        if (running_ > 0) {
            // Killed and reaped so that no child outlives the test.
            kill(running_, SIGKILL);
            waitpid(running_, nullptr, 0);
        }
        for (const std::string& f : FolderFiles(folder_)) {
            const std::string path = folder_ + f;
            // rmdir comes first because the second test leaves a directory where the table goes;
            // any other entry fails rmdir and is removed as a file.
            if (rmdir(path.c_str()) != 0) std::remove(path.c_str());
        }
        rmdir(folder_.c_str());
    }
    int Pid(Game g) const {
        return g == Game::Ended ? (int)ended_ : g == Game::Running ? (int)running_ : (int)getpid();
    }
    // The default text is only filler, since the tests check which names stay, not what the files
    // hold.
    void Put(const std::string& name, const std::string& text = "ORVRPLAY") {
        std::ofstream(folder_ + name, std::ios::binary) << text;
    }
    std::string folder_;
    pid_t ended_ = -1, running_ = -1;
};

// Entries 3, 4 and 5 are named by index in the tables the first test writes, so their order
// matters. The two best_flights.txt.PID.tmp rows differ only in their PID.
const LeftFile kLeft[] = {
    {"flight-20261212-101500-PID-2.orvr", Game::Ended, false, "a killed game's unfinished flight"},
    {"flight-20261212-101500-PID-1.orvr", Game::This, false,
     "an unfinished flight under this program's PID (a dead game's PID come round again)"},
    {"flight-20261212-101700-PID-3.orvr", Game::Running, true, "the flight of a game still running"},
    {"flight-20261212-090000-PID-1.orvr", Game::Ended, true, "a flight the table names"},
    {"flight-20261211-080000-PID-4.orvr", Game::Ended, true, "a flight a table set aside as damaged names"},
    {"flight-20261213-070000-PID-2.orvr", Game::Ended, true, "a flight a day's table names"},
    {"best_flights.txt.PID.tmp", Game::Ended, false, "a killed game's half-written table"},
    {"best_flights-2026-12-13.txt.PID.tmp", Game::Ended, false, "a killed game's half-written day's table"},
    {"last_flight.orvr.PID.tmp", Game::Ended, false, "a killed game's half-copied last flight"},
    {"best_flights.txt.PID.tmp", Game::Running, true, "the table a running game is writing"},
    {"last_flight.orvr", Game::None, true, "the last flight"},
    {"my-flight.orvr", Game::None, true, "a replay of the player's own"},
    {"flight-notes-PID.orvr", Game::Ended, true, "a file not named as a flight's recording"},
    {"Settings.ini", Game::None, true, "the settings"},
};

TEST_F(UnfinishedFlightsTest, WhatDeadGamesLeftGoesTheRestStays) {
    // The three tables are not in kLeft and must also survive the sweep.
    std::set<std::string> expected = {kBestFlightsFile, "best_flights.damaged-20261211-080100-77.txt",
                                      DayTableFile("2026-12-13")};
    for (const LeftFile& f : kLeft) {
        const std::string name = Named(f.name, Pid(f.game));
        Put(name);
        if (f.kept) expected.insert(name);
    }
    // Each table is written after the loop and names its flight by the same PID-filled name, which
    // is why those ended games' recordings are kept.
    Put(kBestFlightsFile, std::string(kBestFlightsVersionLine) + "\n23.41 2 1 0 2026-12-12 09:00 " +
                              Named(kLeft[3].name, Pid(Game::Ended)) + "\n");
    // The damaged table's heading is its own literal text rather than kBestFlightsVersionLine, yet
    // the flight it names must still be kept.
    Put("best_flights.damaged-20261211-080100-77.txt",
        "orvendale best flights, version 9\n11.00 0 0 0 2026-12-11 08:00 " +
            Named(kLeft[4].name, Pid(Game::Ended)) + "\n");

    Put(DayTableFile("2026-12-13"), std::string(kBestFlightsVersionLine) + "\n31.02 1 1 1 2026-12-13 07:00 " +
                                        Named(kLeft[5].name, Pid(Game::Ended)) + "\n");
    const std::vector<std::string> removed = RemoveUnfinishedFlights(folder_);
    const std::set<std::string> left = FolderFiles(folder_);
    for (const LeftFile& f : kLeft) {
        const std::string name = Named(f.name, Pid(f.game));
        if (f.kept) EXPECT_EQ(left.count(name), 1u) << f.why << " (" << name << ") is removed at the start";
        else EXPECT_EQ(left.count(name), 0u) << f.why << " (" << name << ") is left behind at the start";
    }
    // Comparing the whole set also catches any file outside kLeft that the sweep removes or
    // creates.
    EXPECT_EQ(left, expected);
    // Five rows of kLeft are marked for removal: entries 0, 1, 6, 7 and 8.
    EXPECT_EQ(removed.size(), 5u);
}

TEST_F(UnfinishedFlightsTest, WhileTheTableCannotBeReadNoRecordingGoes) {
    // A table that cannot be read at all may name any recording.
    ASSERT_EQ(mkdir((folder_ + kBestFlightsFile).c_str(), 0755), 0);
    // This ended game's recording, named by no table, is removed in the first test; here it must
    // stay.
    const std::string flight = Named(kLeft[0].name, Pid(Game::Ended));
    const std::string temporary = Named("last_flight.orvr.PID.tmp", Pid(Game::Ended));
    Put(flight);
    // A half-copied temporary goes whether or not the table can be read.
    Put(temporary);
    RemoveUnfinishedFlights(folder_);
    const std::set<std::string> left = FolderFiles(folder_);
    EXPECT_EQ(left.count(flight), 1u) << "a recording is removed though the table cannot be read";
    EXPECT_EQ(left.count(temporary), 0u) << "a killed game's half-copied last flight is left behind";
}

TEST(UnfinishedFlightNames, ThePidIsReadFromTheNamesTheGameWrites) {
    // The PID is the field before a flight's final number, or the field just before ".tmp".
    EXPECT_EQ(LeftoverProcessId("flight-20261212-101500-4242-2.orvr"), 4242);
    EXPECT_EQ(LeftoverProcessId("best_flights.txt.31.tmp"), 31);
    EXPECT_EQ(LeftoverProcessId("last_flight.orvr.7.tmp"), 7);
    EXPECT_EQ(LeftoverProcessId("best_flights-2026-12-13.txt.8.tmp"), 8);
    // Each of these names lacks a part the game's names have, adds a part, or has no all-digit PID
    // where one belongs, so each gives -1.
    for (const char* other : {"flight-20261212-101500-4242.orvr", "flight-2026-1-x-2.orvr",
                              "flight-20261212-101500-4242-2.orvr.bak", "last_flight.orvr",
                              "best_flights.txt.tmp", "best_flights.txt.12a.tmp", "flight-.orvr",
                              "notes.txt.9.tmp", "best_flights-2026-12-13.txt.tmp"})
        EXPECT_EQ(LeftoverProcessId(other), -1) << other;
}

}  // namespace
