// The table of best flights: its text, its order, and the file on disk (a damaged or
// unknown one set aside with one line, a write that fails with one line, the recordings
// of flights that leave it removed, and two games writing at once both kept).
#include "app/results/best_flights.h"
#include "app/results/best_flights_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <dirent.h>

#include "tests/app/results/flight_row.h"

namespace {

// Reads a whole file byte for byte, so line ends are compared as written; a missing file gives an
// empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the code under test opens it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The version line every table must start with; parsing refuses any text whose first line differs.
const std::string kHead = std::string(kBestFlightsVersionLine) + "\n";

// Scores are kept in hundredths and written with two decimals, so 2341 is written as 23.41. A row
// with no recording writes a dash and reads back with an empty name.
TEST(BestFlightsTest, TextRoundTripsAndReadsAsAPersonWouldWriteIt) {
    BestFlights t;
    t.rows = {Row(2341, 2, 1, 0, "flight-a.orvr"), Row(1200, 0, 0, 3)};
    const std::string text = FormatBestFlights(t);
    EXPECT_NE(text.find("23.41 2 1 0 2026-12-11 06:01 flight-a.orvr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("12.00 0 0 3 2026-12-11 06:01 -\n"), std::string::npos) << text;
    BestFlights back;
    std::string why;
    ASSERT_TRUE(ParseBestFlights(text, &back, &why)) << why;
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].score.hundredths, 2341);
    EXPECT_EQ(back.rows[0].score.catches, 3);
    EXPECT_EQ(back.rows[0].recording, "flight-a.orvr");
    EXPECT_EQ(back.rows[1].recording, "");
    EXPECT_EQ(back.rows[1].collected[2], 3);
    // Windows line ends, as an editor there may leave them, read the same.
    std::string crlf;
    // Every \n becomes \r\n, and the parse must still find both rows.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(ParseBestFlights(crlf, &back, &why)) << why;
    EXPECT_EQ(back.rows.size(), 2u);
}

TEST(BestFlightsTest, AFileThatIsNotATableOfThisVersionIsNotReadAtAll) {
    const std::string row = "12.00 0 0 3 2026-12-11 06:01 -\n";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    // Ten rows is the most a table may hold, so eleven rows are refused as a whole.
    std::string eleven = kHead;
    for (int i = 0; i < 11; ++i) eleven += row;
    const Case cases[] = {
        {"empty", "", "empty"},
        {"unknown version", "orvendale best flights, version 2\n" + row, "another version"},
        {"foreign", "hello\n" + row, "first line"},
        {"junk row", kHead + row + "12.00 zero 0 3 2026-12-11 06:01 -\n", "line 3"},
        {"one decimal", kHead + "12.0 0 0 3 2026-12-11 06:01 -\n", "line 2"},
        {"extra field", kHead + "12.00 0 0 3 2026-12-11 06:01 - x\n", "line 2"},
        {"bad date", kHead + "12.00 0 0 3 2026-12-1 06:01 -\n", "line 2"},
        {"a path for a recording", kHead + "12.00 0 0 3 2026-12-11 06:01 ../x.orvr\n", "line 2"},
        {"not a recording", kHead + "12.00 0 0 3 2026-12-11 06:01 Settings.ini\n", "line 2"},
        {"out of order", kHead + row + "13.00 0 0 3 2026-12-11 06:01 -\n", "out of order"},
        {"eleven flights", eleven, "more than 10"},
    };
    for (const Case& c : cases) {
        BestFlights t;
        t.rows.push_back(Row(1, 0, 0, 0));
        std::string why;
        EXPECT_FALSE(ParseBestFlights(c.text, &t, &why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        EXPECT_TRUE(t.rows.empty()) << c.name;
    }
}

// InsertFlight returns the index the flight took, or -1 when it does not enter, and appends any
// row pushed past the tenth to dropped.
TEST(BestFlightsTest, ElevenFlightsKeepTheTenBestAndTiesGoToMoreCatches) {
    BestFlights t;
    std::vector<FlightRow> dropped;
    // Scores 100..1000 in a shuffled order, then an eleventh in the middle.
    const int order[10] = {5, 1, 9, 3, 7, 10, 2, 8, 4, 6};
    for (int k : order) EXPECT_GE(InsertFlight(&t, Row(k * 100, 0, 0, 0), &dropped), 0);
    EXPECT_TRUE(dropped.empty());
    // With 1000 down to 600 at indexes 0 to 4, 550 takes index 5 and the lowest, 100, leaves.
    EXPECT_EQ(InsertFlight(&t, Row(550, 1, 0, 0), &dropped), 5);
    ASSERT_EQ(t.rows.size(), 10u);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].score.hundredths, 100);
    for (size_t i = 1; i < t.rows.size(); ++i)
        EXPECT_FALSE(RanksAbove(t.rows[i].score, t.rows[i - 1].score)) << i;
    // The same score: more catches above, as many catches below the earlier flight.
    EXPECT_EQ(InsertFlight(&t, Row(800, 0, 2, 0), &dropped), 2);
    // The 800 just before went in at index 2, above the earlier 800 with fewer catches. This one
    // has as many catches as that earlier 800, so it goes below both, at index 4.
    EXPECT_EQ(InsertFlight(&t, Row(800, 0, 0, 0), &dropped), 4);
    // Ten better flights: this one does not enter and nothing leaves.
    dropped.clear();
    // After those two entries the lowest row is 400, so 200 ranks below all ten whatever its
    // catches, and nothing is dropped.
    EXPECT_EQ(InsertFlight(&t, Row(200, 9, 9, 9), &dropped), -1);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(t.rows.size(), 10u);
}

// A folder of its own for each test, taken away after it.
class ScratchFolder {
public:
    // mkdtemp makes a new folder with a unique name. If it fails, path_ stays empty, which the
    // fixture's SetUp refuses.
    ScratchFolder() {
        char name[] = "/tmp/orvendale-table-XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    // Only the files directly inside are removed, then the folder itself.
    ~ScratchFolder() {
        for (const std::string& n : List()) std::remove((path_ + "/" + n).c_str());
        rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    // Names of the folder's entries other than . and .., or an empty list when the folder cannot
    // be opened.
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        DIR* d = opendir(path_.c_str());
        if (d == nullptr) return names;
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
        return names;
    }

private:
    std::string path_;
};

class BestFlightsFileTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    void SetUp() override { ASSERT_FALSE(folder.Path().empty()); }
    std::string Dir() const { return folder.Path() + "/"; }
    std::string Table() const { return Dir() + kBestFlightsFile; }
    // The set-aside copies, found by the name prefix a damaged all-time table is given.
    std::vector<std::string> Aside() const {
        std::vector<std::string> names;
        for (const std::string& n : folder.List())
            if (n.rfind("best_flights.damaged-", 0) == 0) names.push_back(n);
        return names;
    }
};

// The first flight into an empty folder ranks 0 and is a new best. The file then holds the version
// line, a column heading and the one row, and no name containing .tmp is left behind.
TEST_F(BestFlightsFileTest, TheFirstFlightStartsTheTableWhole) {
    const FlightEntry e = EnterFlight(Dir(), Row(1234, 1, 0, 0, "flight-1.orvr"));
    EXPECT_EQ(e.rank, 0);
    EXPECT_TRUE(e.newBest);
    EXPECT_TRUE(e.written);
    EXPECT_TRUE(e.notes.empty());
    EXPECT_EQ(ReadText(Table()), kHead + "# score  atoms flowers fractals  date time  recording\n" +
                                     "12.34 1 0 0 2026-12-11 06:01 flight-1.orvr\n");
    // Nothing half-written is left beside it.
    for (const std::string& n : folder.List()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    // A lower score goes in below the first and is not a new best.
    const FlightEntry second = EnterFlight(Dir(), Row(1000, 0, 0, 0));
    EXPECT_EQ(second.rank, 1);
    EXPECT_FALSE(second.newBest);
    EXPECT_EQ(ReadBestFlights(Dir()).rows.size(), 2u);
}

// The two texts are one good row followed by junk, and an unknown version. Each must be moved
// aside whole and named in the single note, then replaced by a table holding only the new flight.
TEST_F(BestFlightsFileTest, ADamagedOrUnknownTableIsSetAsideWithOneLine) {
    const std::string cases[] = {
        kHead + "12.00 0 0 3 2026-12-11 06:01 -\ngarbage\n",
        "orvendale best flights, version 9\n12.00 0 0 3 2026-12-11 06:01 -\n",
    };
    for (const std::string& text : cases) {
        // Copies from earlier cases are cleared, so Aside finds exactly this case's one.
        for (const std::string& n : Aside()) std::remove((Dir() + n).c_str());
        WriteText(Table(), text);
        const FlightEntry e = EnterFlight(Dir(), Row(500, 0, 0, 0));
        ASSERT_EQ(e.notes.size(), 1u) << text;
        EXPECT_NE(e.notes[0].find("cannot be read"), std::string::npos) << e.notes[0];
        const std::vector<std::string> aside = Aside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(e.notes[0].find(aside[0]), std::string::npos) << "the line names where it went";
        EXPECT_EQ(ReadText(Dir() + aside[0]), text) << "set aside whole, as it was";
        EXPECT_TRUE(e.written);
        ASSERT_EQ(e.table.rows.size(), 1u) << "a new table, with this flight alone";
        EXPECT_EQ(ReadBestFlights(Dir()).rows.size(), 1u);
        // The new table is removed, so the next case starts from its damaged text alone.
        std::remove(Table().c_str());
    }
}

// The folder does not exist, so nothing can be written, yet the rank is still worked out against
// an empty table.
TEST_F(BestFlightsFileTest, ATableThatCannotBeWrittenCostsOneLine) {
    const std::string missing = Dir() + "no/such/folder/";
    const FlightEntry e = EnterFlight(missing, Row(500, 0, 0, 0));
    EXPECT_FALSE(e.written);
    EXPECT_EQ(e.rank, 0) << "the results still show where it would stand";
    ASSERT_EQ(e.notes.size(), 1u);
    EXPECT_NE(e.notes[0].find("cannot be written"), std::string::npos) << e.notes[0];
}

// Ten flights scoring 100 to 1000, each with its recording file, fill the table. 5000 then enters
// first, 100 leaves, and its recording is deleted along with it.
TEST_F(BestFlightsFileTest, AFlightThatLeavesTheTableTakesItsRecordingWithIt) {
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "flight-" + std::to_string(i) + ".orvr";
        WriteText(Dir() + name, "replay");
        ASSERT_TRUE(EnterFlight(Dir(), Row(i * 100, 0, 0, 0, name)).written);
    }
    WriteText(Dir() + "flight-11.orvr", "replay");
    const FlightEntry e = EnterFlight(Dir(), Row(5000, 0, 0, 0, "flight-11.orvr"));
    EXPECT_TRUE(e.newBest);
    EXPECT_FALSE(Exists(Dir() + "flight-1.orvr")) << "the lowest left, with its file";
    for (int i = 2; i <= 11; ++i)
        EXPECT_TRUE(Exists(Dir() + "flight-" + std::to_string(i) + ".orvr")) << i;
    // The last flight: moved when the table does not name it, copied when it does.
    std::string why;
    // The third argument tells whether the table names the file. With true the file stays where it
    // is and is copied to the last flight's file; with false it is moved there.
    ASSERT_TRUE(KeepAsLastFlight(Dir(), "flight-11.orvr", true, &why)) << why;
    EXPECT_TRUE(Exists(Dir() + "flight-11.orvr"));
    WriteText(Dir() + "flight-12.orvr", "last");
    ASSERT_TRUE(KeepAsLastFlight(Dir(), "flight-12.orvr", false, &why)) << why;
    EXPECT_FALSE(Exists(Dir() + "flight-12.orvr"));
    EXPECT_EQ(ReadText(Dir() + kLastFlightFile), "last");
}

// A day's flights race each other: their table is the day's, apart from the all-time one,
// with its own first place, and a damaged day's table goes aside under its own name.
TEST_F(BestFlightsFileTest, ADaysFlightsHaveATableOfTheirOwn) {
    // A 9000 goes into the all-time table first, to show that the day's table ignores it.
    ASSERT_TRUE(EnterFlight(Dir(), Row(9000, 0, 0, 0)).written);
    // DayTableFile puts the date between the table's name and .txt.
    const std::string day = DayTableFile("2026-12-13");
    EXPECT_EQ(day, "best_flights-2026-12-13.txt");
    const FlightEntry first = EnterFlight(Dir(), Row(1200, 1, 0, 0), day);
    EXPECT_TRUE(first.written);
    EXPECT_TRUE(first.newBest) << "the day's first flight is the day's best, whatever the all-time table holds";
    // 1500 beats the day's 1200, so it is a new best as well. Both rows sit in the day's table,
    // while the all-time table still holds only 9000.
    const FlightEntry second = EnterFlight(Dir(), Row(1500, 0, 0, 0), DayTableFile("2026-12-13"));
    EXPECT_TRUE(second.newBest);
    EXPECT_EQ(ReadBestFlights(Dir(), day).rows.size(), 2u);
    const BestFlights allTime = ReadBestFlights(Dir());
    ASSERT_EQ(allTime.rows.size(), 1u) << "a day's flight entered the all-time table";
    EXPECT_EQ(allTime.rows[0].score.hundredths, 9000);
    EXPECT_TRUE(ReadBestFlights(Dir(), DayTableFile("2026-12-14")).rows.empty()) << "another day's table";

    // Once the day's table is damaged, the note must name that file, and the aside name keeps the
    // day in it. The all-time table is left untouched.
    WriteText(Dir() + day, "not a table\n");
    const FlightEntry mended = EnterFlight(Dir(), Row(300, 0, 0, 0), day);
    ASSERT_EQ(mended.notes.size(), 1u);
    EXPECT_NE(mended.notes[0].find("best_flights-2026-12-13.txt cannot be read"), std::string::npos) << mended.notes[0];
    EXPECT_NE(mended.notes[0].find("set aside as best_flights-2026-12-13.damaged-"), std::string::npos)
        << mended.notes[0];
    EXPECT_EQ(ReadBestFlights(Dir()).rows.size(), 1u) << "the all-time table is left as it was";
    // Table files are the all-time and day tables and their damaged copies; the lock, temporary
    // files and other names are not.
    for (const char* name : {"best_flights.txt", "best_flights-2026-12-13.txt",
                             "best_flights-2026-12-13.damaged-20261213-101010-7.txt",
                             "best_flights.damaged-20261213-101010-7.txt"})
        EXPECT_TRUE(IsTableFile(name)) << name;
    for (const char* name : {"best_flights.lock", "best_flights.txt.7.tmp", "best_flights-2026-12-13.txt.7.tmp",
                             "my_best_flights.txt", "best_flights"})
        EXPECT_FALSE(IsTableFile(name)) << name;
}

// Eight forked processes each enter five flights scoring 1000 + f * 8 + g. All forty scores are
// distinct, from 1000 to 1039, so a table that lost no row holds 1039 down to 1030.
TEST_F(BestFlightsFileTest, GamesEndingAtOnceKeepEveryRow) {
    // Eight games, each ending five flights as fast as it can, all released at once:
    // the table must hold the ten best of the forty.
    const int kGames = 8, kFlights = 5;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int g = 0; g < kGames; ++g) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Ends the child with SIGALRM after 60 s if the gate never opens.
            alarm(60);  // a child left waiting (its parent failed before the gate) ends
            // The child must close its own write end, or its read would never see the end of the
            // pipe.
            close(gate[1]);
            char c;
            // read blocks until every write end is closed, then returns 0 in every child together.
            while (read(gate[0], &c, 1) > 0) {
            }
            for (int f = 0; f < kFlights; ++f) EnterFlight(Dir(), Row(1000 + f * kGames + g, 0, 0, 0));
            // _exit leaves without running the exit handlers the child inherited from the test
            // process.
            _exit(0);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    // The parent's write end is the last one still open, so closing it opens the gate.
    close(gate[1]);  // every child sees the end of the pipe at once
    // Each game enters its flights in well under a second; one that waits on the table's
    // lock for good fails the test in seconds instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // One deadline covers all children. Each child is polled with WNOHANG every 10 ms until it
    // ends or the time runs out.
    for (size_t g = 0; g < children.size(); ++g) {
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(children[g], &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A child still running at the deadline is killed and reaped, then reported as a failure.
        if (done == 0) {
            kill(children[g], SIGKILL);
            waitpid(children[g], &status, 0);
            ADD_FAILURE() << "waited 30 s for game " << g + 1 << " of " << kGames
                          << " to enter its flights (the table's lock never came free?)";
            continue;
        }
        // Each child must have exited normally with status 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "game " << g + 1;
    }
    const BestFlights t = ReadBestFlights(Dir());
    ASSERT_EQ(t.rows.size(), 10u);
    // Index i holds 1039 - i: the ten highest of the forty, best first.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.rows[i].score.hundredths, 1039 - i) << i;
    // A set-aside copy would mean some game read the table mid-write and took it for damaged.
    EXPECT_TRUE(Aside().empty()) << "no game saw a half-written table";
}

}  // namespace
