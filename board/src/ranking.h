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

// True when `a` ranks above `b`.
bool RanksAbove(const Entry& a, const Entry& b);

// "8.17" for 817.
std::string SecondsText(int64_t centiseconds);

}  // namespace board
