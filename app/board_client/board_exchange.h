// One exchange with a world board over WinHTTP, synchronous: the board sender calls these
// from its own thread, `orvendale --send` from the main one. No answer at all (no network,
// no board, a timeout) reads as "try later".
#pragma once

#include <functional>
#include <string>

#include "app/board_client/board_answers.h"
#include "app/board_client/board_settings.h"

// Posts a flight (its replay file's bytes) under the settings' name, with `token` unless
// it is empty.
PostAnswer PostFlight(const BoardSettings& board, const std::string& replay, const std::string& token);

// What the board says of flight `id` now.
FlightState AskFlightState(const BoardSettings& board, long long id);

// Asks after flight `id` once a second until the board has checked it (Exact or Refused),
// for at most two minutes (the board gives up on a check after 90 s) and while
// `stillWanted` says so; then what it said last (Waiting or Unknown when it had not done).
FlightState WaitForCheck(const BoardSettings& board, long long id,
                         const std::function<bool()>& stillWanted);

// The board's best flight now (the first row of its board; of `day`'s board, "YYYY-MM-DD",
// when a day is given).
BoardBest AskBoardBest(const BoardSettings& board, const std::string& day = "");
// The recording of flight `id` (at most the 8 MiB a board takes); false when it cannot be
// had whole.
bool FetchFlightReplay(const BoardSettings& board, long long id, std::string* replay);
