// The board as HTML (readable on a phone: one narrow table, the name search on top) and
// as JSON; the all-time board or a day's. The all-time board's first page shows today's
// best beside it. Every name is escaped where it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ranking.h"

namespace board {

std::string HtmlEscape(const std::string& text);

struct BoardView {
    int64_t day = 0;               // the board shown: 0 for the all-time board, else YYYYMMDD
    std::vector<Entry> rows;       // this page's rows
    int64_t page = 1;              // 1 for the best hundred
    int64_t pages = 1;
    int64_t total = 0;             // players on the board: its rows
    int64_t flights = 0;           // exact flights
    std::string name;              // the name looked for, when one was
    std::vector<Entry> nameRows;   // its exact flights, best first, each with the rank it would have
    int64_t namePlace = 0;         // the name's place on the board; 0 when it has none
    // The all-time board's first page: today's (UTC) best few, and its number of players.
    int64_t today = 0;             // YYYYMMDD; 0 when not shown
    std::vector<Entry> todayRows;
    int64_t todayPlayers = 0;
};

std::string BoardHtml(const BoardView& view);
std::string BoardJson(const BoardView& view);
std::string EntryJson(const Entry& e);  // one entry as a JSON object

// "2026-12-13 00:41" (UTC) for a time in ms since 1970.
std::string UtcMinute(int64_t ms);

}  // namespace board
