#include "ranking.h"

namespace board {

bool RanksAbove(const Entry& a, const Entry& b) {
    if (a.centiseconds != b.centiseconds) return a.centiseconds > b.centiseconds;
    if (a.Caught() != b.Caught()) return a.Caught() > b.Caught();
    return a.id < b.id;
}

std::string SecondsText(int64_t centiseconds) {
    std::string cents = std::to_string(centiseconds % 100);
    if (cents.size() < 2) cents = "0" + cents;
    return std::to_string(centiseconds / 100) + "." + cents;
}

}  // namespace board
