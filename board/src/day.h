// The flight of the day as the board sees it: a date (YYYYMMDD, the way a replay's header
// holds it), the two random states every flight of that date starts from, and the time
// its board takes flights in. The states are the game's own rule (core/game_random.h):
// FNV-1a, 32 bits, over "YYYY-MM-DD stars" and "YYYY-MM-DD kinds"; the board computes
// them itself so that it links nothing of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace board {

// A day's board takes flights from 00:00 UTC of its date until 26 hours later: a day is
// played around the world, and a flight finished just before midnight UTC still has two
// hours to reach the board.
constexpr int64_t kDayOpenMs = int64_t(26) * 3600 * 1000;

struct DayStates {
    uint32_t main = 0;   // the stars, and whatever else draws from the main sequence
    uint32_t kinds = 0;  // the collectibles' kinds
};

// True for a date of the calendar (years 1970 to 9999).
bool IsDay(uint32_t yyyymmdd);

// The states of a flight of `yyyymmdd` (a date of the calendar).
DayStates DayStatesOf(uint32_t yyyymmdd);

// 00:00 UTC of the date, in ms since 1970.
int64_t DayStartMs(uint32_t yyyymmdd);

// True when a flight of the date received at `receivedMs` came while its board was open.
bool DayOpenAt(uint32_t yyyymmdd, int64_t receivedMs);

// The UTC date of a time in ms since 1970, as YYYYMMDD.
uint32_t DayOf(int64_t ms);

// "2026-12-01" for 20261201.
std::string DayText(uint32_t yyyymmdd);

// The date written "YYYY-MM-DD" (exactly so) as YYYYMMDD; nothing for any other text.
std::optional<uint32_t> ParseDay(const std::string& text);

}  // namespace board
