// A board process's copy of PostgreSQL's boards answers every read as the database does:
// loaded whole, following what other processes change, and again after it lost its
// connection and may have missed some of it.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "postgres_mirror.h"
#include "store_fixture.h"

namespace board {
namespace {

const int64_t kDay = 20261214;

// Every read of the boards as text: each board's size, rows with their ranks, each name's
// view, and the status of each flight the test flew.
template <class Reads>
std::string Describe(Reads& r, const std::vector<int64_t>& ids) {
    std::ostringstream out;
    auto rows = [&out](const std::vector<Entry>& entries) {
        for (const Entry& e : entries)
            out << " #" << e.rank << " " << e.id << " " << e.name << " " << e.centiseconds << " " << e.atoms << "/"
                << e.flowers << "/" << e.fractals << " " << e.receivedMs;
        out << "\n";
    };
    for (int64_t day : {kAllTime, kDay}) {
        out << "day " << day << ": " << r.Counts(day).players << " players, " << r.Counts(day).exact << " exact\n";
        rows(r.Board(day, 0, 1000));
        rows(r.Board(day, 2, 3));
        for (const char* name : {"Ada", "Bob", "Cy", "Dee"}) {
            out << name << ":";
            rows(r.NameEntries(day, name, 100));
        }
    }
    for (int64_t id : ids) {
        std::optional<FlightStatus> st = r.Status(id);
        out << "flight " << id << ": ";
        if (st && st->state == FlightState::Exact)
            out << "#" << st->entry.rank << " of " << st->players << (st->best ? " best" : "") << " day " << st->day
                << " " << st->entry.name << " " << st->entry.centiseconds << "\n";
        else
            out << "not exact\n";
    }
    return out.str();
}

TEST(BoardChangeMessage, NamesADayAndANameOrNothing) {
    EXPECT_EQ(ChangeMessage(20261214, "Ada L"), "20261214:Ada L");
    const struct {
        const char* message;
        bool ours;
        int64_t day;
        const char* name;
    } cases[] = {
        {"20261214:Ada L", true, 20261214, "Ada L"},
        {"0:Bob", true, 0, "Bob"},
        {"0:a:b", true, 0, "a:b"},  // a name may hold a colon: the day ends at the first
        {"nonsense", false, 0, ""},
        {":Ada", false, 0, ""},
        {"0:", false, 0, ""},
        {"-1:Ada", false, 0, ""},
        {"2026-12-14:Ada", false, 0, ""},
        {" 0:Ada", false, 0, ""},
        {"999999999999999999:Ada", true, 999999999999999999, "Ada"},
        {"9999999999999999999:Ada", false, 0, ""},  // past an int64_t
    };
    for (const auto& c : cases) {
        std::optional<BoardChange> got = ReadChangeMessage(c.message);
        ASSERT_EQ(got.has_value(), c.ours) << c.message;
        if (!got) continue;
        EXPECT_EQ(got->day, c.day) << c.message;
        EXPECT_EQ(got->name, c.name) << c.message;
    }
}

class PostgresMirrorTest : public StoreTest {
  protected:
    // The database's answers, read by a store that keeps no copy (as the host's own
    // commands do).
    std::string FromDatabase() {
        auto database = OpenPostgresStore(at_.place, false);
        return Describe(*database, ids_);
    }
    // Waits for the copy to answer as the database does (a notification takes a moment).
    void ExpectCopyCatchesUp(const PostgresMirror& m, const char* after) {
        const std::string want = FromDatabase();
        std::string got;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            if (const BoardMirror* copy = m.Current()) {
                got = Describe(*copy, ids_);
                if (got == want) return;
            }
        }
        ADD_FAILURE() << after << ": the copy is " << (m.Current() ? "" : "still not live and ") << "\n"
                      << got << "where the database says\n"
                      << want;
    }
    // Flights of every kind a board orders: ties of time broken by catches, then by
    // which came first; names on two boards; a name's later, better and worse flights.
    void FlyABoard() {
        ids_.push_back(Fly("Ada", 900, 1, 0, 0));
        ids_.push_back(Fly("Bob", 900, 1, 1, 0));
        ids_.push_back(Fly("Cy", 900, 1, 1, 0));
        ids_.push_back(Fly("Ada", 950));
        ids_.push_back(Fly("Ada", 700));
        ids_.push_back(Fly("Dee", 1200));
        ids_.push_back(FlyOnDay(kDay, "Bob", 400));
        ids_.push_back(FlyOnDay(kDay, "Ada", 500));
        ids_.push_back(FlyOnDay(kDay, "Bob", 450));
        ids_.push_back(Post("Cy", "token-of-Cy", 999).id);  // waiting: not the copy's to tell
    }
    std::vector<int64_t> ids_;
};

TEST_P(PostgresMirrorTest, ALoadedCopyAnswersAsTheDatabase) {
    FlyABoard();
    PostgresMirror m(at_.place);
    ASSERT_NE(m.Current(), nullptr) << "live once made";
    EXPECT_EQ(Describe(*m.Current(), ids_), FromDatabase());
    EXPECT_EQ(m.Current()->Flights(), ids_.size() - 1) << "the exact flights, and only those";
}

TEST_P(PostgresMirrorTest, FollowsWhatOtherProcessesChange) {
    PostgresMirror m(at_.place);  // store_ stands for another board process
    FlyABoard();
    ExpectCopyCatchesUp(m, "after the flights");
    // Messages of others on the channel change nothing, and the copy goes on following.
    OpenRawAt(at_)->Exec(std::string("SELECT pg_notify('") + kBoardChangesChannel + "', 'nonsense'), pg_notify('" +
                         kBoardChangesChannel + "', 'x:Ada')");
    ids_.push_back(Fly("Cy", 1300));
    ExpectCopyCatchesUp(m, "after a name's best moved to the top");
    ASSERT_TRUE(OpenPostgresStore(at_.place, false)->Remove(ids_[3]));
    ExpectCopyCatchesUp(m, "after the host removed a name's best");
    ASSERT_TRUE(store_->Remove(ids_[6]));
    ExpectCopyCatchesUp(m, "after a removal on the day's board");
}

TEST_P(PostgresMirrorTest, LoadsAgainAfterLosingItsConnection) {
    PostgresMirror m(at_.place);
    FlyABoard();
    ExpectCopyCatchesUp(m, "before the connection is lost");
    auto raw = OpenRawAt(at_);
    auto cut = raw->Rows(std::string("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '") +
                         kListenerName + "' AND datname = current_database()");
    ASSERT_FALSE(cut.empty()) << "no listening connection to cut";
    // What changes while no one listens is read with the next load.
    ids_.push_back(Fly("Bob", 2000));
    ASSERT_TRUE(store_->Remove(ids_[5]));
    ExpectCopyCatchesUp(m, "after the connection came back");
    ids_.push_back(Fly("Dee", 2100));
    ExpectCopyCatchesUp(m, "after a flight on the new connection");
}

INSTANTIATE_TEST_SUITE_P(Engines, PostgresMirrorTest, ::testing::Values("postgres"));

}  // namespace
}  // namespace board
