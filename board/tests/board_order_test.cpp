// The board lists each name once, at its best exact flight, ranked as RanksAbove says; a
// name's own view lists all its exact flights with the rank each would have; a flight's
// status gives the same rank the board shows, and whether it is the name's best. On both
// engines, against a model computed here from the flights alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <tuple>

#include "store_fixture.h"

namespace board {
namespace {

struct Flown {
    std::string name;
    int64_t centiseconds;
    int atoms, flowers, fractals;
};

// "Ada 9.50" for each row, in order.
std::string Rows(const std::vector<Entry>& rows, bool withRanks = false) {
    std::ostringstream out;
    for (const Entry& e : rows) {
        if (out.tellp() > 0) out << ", ";
        if (withRanks) out << "#" << e.rank << " ";
        out << e.name << " " << SecondsText(e.centiseconds);
    }
    return out.str();
}

TEST_P(StoreTest, EachNameIsListedOnceAtItsBest) {
    struct Case {
        const char* what;
        std::vector<Flown> flights;
        const char* board;      // rows best first
        const char* adasView;   // Ada's flights, each with the rank it would have
    };
    const Case cases[] = {
        {"two flights of one name give one row, the better",
         {{"Ada", 900, 0, 0, 0}, {"Ada", 800, 0, 0, 0}}, "Ada 9.00", "#1 Ada 9.00, #1 Ada 8.00"},
        {"a better second flight replaces the first, which stays in the name's view",
         {{"Ada", 800, 0, 0, 0}, {"Ada", 900, 0, 0, 0}}, "Ada 9.00", "#1 Ada 9.00, #1 Ada 8.00"},
        {"one keen player under another takes one row, not three",
         {{"Bob", 1000, 0, 0, 0}, {"Ada", 900, 0, 0, 0}, {"Ada", 950, 0, 0, 0}, {"Ada", 980, 0, 0, 0}},
         "Bob 10.00, Ada 9.80", "#2 Ada 9.80, #2 Ada 9.50, #2 Ada 9.00"},
        {"a name moves up past others when its next flight is better",
         {{"Bob", 900, 0, 0, 0}, {"Ada", 800, 0, 0, 0}, {"Cy", 850, 0, 0, 0}, {"Ada", 950, 0, 0, 0}},
         "Ada 9.50, Bob 9.00, Cy 8.50", "#1 Ada 9.50, #3 Ada 8.00"},
        {"a worse later flight leaves the best where it is",
         {{"Ada", 950, 0, 0, 0}, {"Bob", 900, 0, 0, 0}, {"Ada", 850, 0, 0, 0}},
         "Ada 9.50, Bob 9.00", "#1 Ada 9.50, #2 Ada 8.50"},
        {"of two as long, more catches make the best; of two equal, the first",
         {{"Ada", 900, 1, 0, 0}, {"Bob", 900, 1, 1, 0}, {"Ada", 900, 1, 1, 1}, {"Ada", 900, 0, 3, 0}},
         "Ada 9.00, Bob 9.00", "#1 Ada 9.00, #1 Ada 9.00, #2 Ada 9.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at_ = NewLocation();
        Reopen();
        named_.clear();
        std::map<int64_t, Flown> byId;
        for (const Flown& f : c.flights) byId[Fly(f.name, f.centiseconds, f.atoms, f.flowers, f.fractals)] = f;
        std::vector<Entry> board = store_->Board(kAllTime, 0, 100);
        EXPECT_EQ(Rows(board), c.board);
        EXPECT_EQ(Rows(store_->NameEntries(kAllTime, "Ada", 100), true), c.adasView);
        const int64_t players = int64_t(board.size());
        EXPECT_EQ(store_->Counts(kAllTime).players, players);
        EXPECT_EQ(store_->Counts(kAllTime).exact, int64_t(c.flights.size()));
        for (const auto& [id, f] : byId) {
            auto st = store_->Status(id);
            ASSERT_TRUE(st.has_value());
            EXPECT_EQ(st->players, players) << "\"of N\" counts players";
            bool onBoard = std::any_of(board.begin(), board.end(), [id = id](const Entry& e) { return e.id == id; });
            EXPECT_EQ(st->best, onBoard) << "flight " << f.name << " " << f.centiseconds;
        }
    }
}

// The model: each name's best, the board in order, and the rank each flight would have.
class Model {
  public:
    void Add(const Entry& e) { flights_[e.id] = e; }
    void Remove(int64_t id) { flights_.erase(id); }
    std::vector<Entry> Board() const {
        std::map<std::string, Entry> best;
        for (const auto& [id, e] : flights_) {
            auto it = best.find(e.name);
            if (it == best.end() || RanksAbove(e, it->second)) best[e.name] = e;
        }
        std::vector<Entry> rows;
        for (const auto& [name, e] : best) rows.push_back(e);
        std::sort(rows.begin(), rows.end(), RanksAbove);
        for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = int64_t(i) + 1;
        return rows;
    }
    // One more than the other names' bests above it.
    int64_t RankOf(const Entry& f) const {
        int64_t above = 0;
        for (const Entry& b : Board()) above += b.name != f.name && RanksAbove(b, f);
        return above + 1;
    }
    std::vector<Entry> NameView(const std::string& name) const {
        std::vector<Entry> rows;
        for (const auto& [id, e] : flights_)
            if (e.name == name) rows.push_back(e);
        std::sort(rows.begin(), rows.end(), RanksAbove);
        for (Entry& e : rows) e.rank = RankOf(e);
        return rows;
    }
    const std::map<int64_t, Entry>& Flights() const { return flights_; }

  private:
    std::map<int64_t, Entry> flights_;
};

// Compares every page, every flight's status and every name's view with the model.
void ExpectBoardAsModel(Store& store, const Model& model, const std::vector<std::string>& names) {
    const std::vector<Entry> expected = model.Board();
    EXPECT_EQ(store.Counts(kAllTime).players, int64_t(expected.size())) << "the count of players kept";
    EXPECT_EQ(store.Counts(kAllTime).exact, int64_t(model.Flights().size())) << "the count of exact flights kept";
    // Pages of 7 rows, so that pages begin inside runs of equal times.
    std::vector<Entry> got;
    for (int64_t offset = 0; offset < int64_t(expected.size()) + 7; offset += 7) {
        std::vector<Entry> page = store.Board(kAllTime, offset, 7);
        got.insert(got.end(), page.begin(), page.end());
    }
    ASSERT_EQ(got.size(), expected.size()) << "the board's rows, one a player";
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, expected[i].id) << "row " << i + 1;
        EXPECT_EQ(got[i].rank, int64_t(i) + 1);
        // The row shows its flight as the flight itself reads.
        auto st = store.Status(got[i].id);
        ASSERT_TRUE(st.has_value());
        EXPECT_EQ(std::tie(got[i].name, got[i].centiseconds, got[i].atoms, got[i].flowers, got[i].fractals,
                           got[i].receivedMs),
                  std::tie(st->entry.name, st->entry.centiseconds, st->entry.atoms, st->entry.flowers,
                           st->entry.fractals, st->entry.receivedMs))
            << "row " << i + 1 << " shows flight " << got[i].id << " otherwise than the flight reads";
    }
    std::map<int64_t, int64_t> boardRank;
    for (const Entry& e : expected) boardRank[e.id] = e.rank;
    for (const auto& [id, f] : model.Flights()) {
        auto st = store.Status(id);
        ASSERT_TRUE(st.has_value());
        ASSERT_EQ(st->state, FlightState::Exact);
        const bool best = boardRank.count(id) > 0;
        EXPECT_EQ(st->best, best) << "flight " << id << " of " << f.name;
        if (best) EXPECT_EQ(st->entry.rank, boardRank[id]) << "the status of flight " << id << " and its row's place";
        else EXPECT_EQ(st->entry.rank, model.RankOf(f)) << "the rank flight " << id << " would have";
        EXPECT_EQ(st->players, int64_t(expected.size()));
    }
    for (const std::string& name : names) {
        std::vector<Entry> view = store.NameEntries(kAllTime, name, 1000), want = model.NameView(name);
        ASSERT_EQ(view.size(), want.size()) << name;
        for (size_t i = 0; i < view.size(); ++i) {
            EXPECT_EQ(view[i].id, want[i].id) << name << "'s flight " << i + 1;
            EXPECT_EQ(view[i].rank, want[i].rank) << name << "'s flight " << i + 1;
        }
    }
}

TEST_P(StoreTest, EveryRankAgreesWithTheBoardAsFlightsComeAndGo) {
    std::mt19937 random(41);
    Model model;
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("pilot" + std::to_string(i));
    for (int n = 0; n < 300; ++n) {
        Entry e;
        // Few distinct values, so that ties in time and in catches are common; one name
        // flies once only, to leave the board when that flight goes.
        e.name = n == 0 ? "once" : names[random() % names.size()];
        e.centiseconds = 700 + int64_t(random() % 12);
        e.atoms = int(random() % 2);
        e.flowers = int(random() % 2);
        e.fractals = int(random() % 2);
        e.id = Fly(e.name, e.centiseconds, e.atoms, e.flowers, e.fractals);
        model.Add(e);
    }
    names.push_back("once");
    names.push_back("nobody");
    ExpectBoardAsModel(*store_, model, names);

    // Removing bests (the name's next flight takes its place), other flights, and a name's
    // only flight.
    std::vector<Entry> board = model.Board();
    std::vector<int64_t> gone = {board[0].id, board[5].id, board[17].id};
    for (const auto& [id, e] : model.Flights())
        if (gone.size() < 8 && std::none_of(board.begin(), board.end(), [id = id](const Entry& b) { return b.id == id; }))
            gone.push_back(id);
    for (const Entry& b : board)
        if (b.name == "once") gone.push_back(b.id);
    for (int64_t id : gone) {
        EXPECT_TRUE(store_->Remove(id));
        model.Remove(id);
    }
    ExpectBoardAsModel(*store_, model, names);
    EXPECT_TRUE(store_->NameEntries(kAllTime, "once", 10).empty());
}

}  // namespace
}  // namespace board
