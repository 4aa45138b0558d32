#include "ranking.h"

namespace board {

// Compares time flown, then catches, then flight id.
bool RowRanksAbove(const BestRow& a, const BestRow& b) {
    if (a.centiseconds != b.centiseconds) return a.centiseconds > b.centiseconds;
    if (a.caught != b.caught) return a.caught > b.caught;
    // The lower id came in first.
    return a.flightId < b.flightId;
}

bool RanksAbove(const Entry& a, const Entry& b) {
    return RowRanksAbove(BestRow{a.id, a.centiseconds, a.Caught()}, BestRow{b.id, b.centiseconds, b.Caught()});
}

int64_t RankAmongPlayers(int64_t playersAbove, bool isNamesBest) {
    // Example: with three players above, a name's best is fourth. Another flight of that name
    // counts its own best among the three and takes its place, third.
    return 1 + playersAbove - (isNamesBest ? 0 : 1);
}

std::string SecondsText(int64_t centiseconds) {
    // 805 gives "5", padded to "05", so the text is "8.05".
    std::string cents = std::to_string(centiseconds % 100);
    if (cents.size() < 2) cents = "0" + cents;
    return std::to_string(centiseconds / 100) + "." + cents;
}

}  // namespace board
