// How the board orders flights: the longer time flown ranks higher; of two as long, the
// one with more catches; of two equal in both, the one that came in first. The stores'
// SQL orders the same way (the store tests hold the two together).
#pragma once

#include <cstdint>
#include <string>

namespace board {

struct Entry {
    int64_t id = 0;            // the order flights came in
    std::string name;
    int64_t centiseconds = 0;  // time flown, in hundredths of a second
    int atoms = 0, flowers = 0, fractals = 0;
    int64_t receivedMs = 0;    // when it came in, ms since 1970
    int64_t rank = 0;          // 1 for the best; 0 when not known
    int Caught() const { return atoms + flowers + fractals; }
};

// What ranks a flight, as the stores keep a name's best.
struct BestRow {
    int64_t flightId = 0;
    int64_t centiseconds = 0;
    int64_t caught = 0;
    int atoms = 0, flowers = 0, fractals = 0;  // what the board's row shows besides
    int64_t receivedMs = 0;
};

// True when `a` ranks above `b`.
bool RowRanksAbove(const BestRow& a, const BestRow& b);
bool RanksAbove(const Entry& a, const Entry& b);

// The rank among players of an exact flight, from the players whose best ranks above it:
// a flight that is not its name's best has that best above it, and takes its place.
int64_t RankAmongPlayers(int64_t playersAbove, bool isNamesBest);

// "8.17" for 817.
std::string SecondsText(int64_t centiseconds);

}  // namespace board
