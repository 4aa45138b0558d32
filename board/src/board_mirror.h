// Every board's exact flights held in the board process, for reads that do not go to the
// database: a flight's status, a page, a name's view and a board's size each come from
// memory in a few microseconds. It is a copy of what the store holds, and knows nothing
// of where that is: its keeper sets a name's flights on a board whenever they may have
// changed (postgres_mirror.h keeps one up to date from PostgreSQL). It holds exact flights
// only; a flight it does not hold (waiting, refused, just judged) is the store's to tell.
//
// A board is its names' bests in one sorted array: a rank is a binary search, a page a
// slice. A best moving is an insertion into that array, a memmove of a few megabytes at
// 200,000 players: far below a verdict's own cost, and verdicts come seconds apart.
#pragma once

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ranking.h"
#include "store.h"

namespace board {

// A name's exact flight on the board of `day`, as the store lists it.
struct DayEntry {
    int64_t day = kAllTime;
    Entry entry;
};

class BoardMirror {
  public:
    // Replaces everything with `flights` (every exact flight of every board).
    void ReplaceAll(const std::vector<DayEntry>& flights);
    // Sets the exact flights `name` has on the board of `day` (none: it leaves the board).
    void SetNameFlights(int64_t day, const std::string& name, const std::vector<Entry>& flights);

    // The same answers as the store's reads of the same name (store.h), for what it holds.
    std::optional<FlightStatus> Status(int64_t id) const;  // none: not an exact flight held here
    std::vector<Entry> Board(int64_t day, int64_t offset, int64_t count) const;
    std::vector<Entry> NameEntries(int64_t day, const std::string& name, int64_t limit) const;
    BoardCounts Counts(int64_t day) const;
    size_t Flights() const;

  private:
    // What orders a flight on its board.
    struct Key {
        int64_t centiseconds = 0, caught = 0, id = 0;
    };
    struct Flight {
        int64_t day = 0, centiseconds = 0, receivedMs = 0;
        int32_t name = 0;  // into names_
        int32_t atoms = 0, flowers = 0, fractals = 0;
    };
    struct Day {
        std::vector<Key> bests;                              // best first, a name once
        std::unordered_map<int32_t, std::vector<Key>> names;  // each name's flights, best first
        int64_t exact = 0;
    };
    struct State {
        std::unordered_map<int64_t, Flight> flights;
        std::unordered_map<int64_t, Day> days;
        std::vector<std::string> names;
        std::unordered_map<std::string, int32_t> nameIds;
        int32_t Intern(const std::string& name);
        void Add(int64_t day, int32_t name, const Entry& e);
    };

    static bool Above(const Key& a, const Key& b);
    static Key KeyOf(int64_t id, const Flight& f);
    Entry EntryOf(int64_t id) const;
    int64_t PlayersAbove(const Day& d, const Key& k) const;

    mutable std::shared_mutex mutex_;
    State state_;
};

}  // namespace board
