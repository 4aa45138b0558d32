// Sends the player's new best flights to their world board (board_settings.h) on a thread
// of its own: the game never waits on the network. A flight to send is first copied into
// the player's folder (board-unsent-*.orvr), and leaves it only once the board has taken
// it or has refused it for good, so nothing is lost when the board cannot be reached or
// the game ends: what waits there goes at the next start. The name's token is kept as
// board_token.h says.
#pragma once

#include <string>

#include "app/board_client/board_settings.h"

extern const char kUnsentPrefix[];  // "board-unsent-"

// Starts the thread with the board and name of `settings` (On() must be true) in the
// folder `folder` ("" for the working directory, else ending in a separator); it sends at
// once what waits in the folder.
void StartBoardSender(const BoardSettings& settings, const std::string& folder);
bool BoardSenderStarted();

// Queues the flight recorded in `recording` (a file in the folder) and returns at once;
// the results' board line (BoardLine) follows this flight from now on. False, with `why`,
// when the copy cannot be made (then nothing is queued).
bool SendToBoard(const std::string& recording, std::string* why);

// The line the results show for the flight last given to SendToBoard: "sending...",
// "WORLD #12 of 340" ("TODAY #3 of 41" for a day's flight, ranked on its day's board), "board not reached: kept to send later", "refused by the board: ...",
// or "" when none was given. News() changes each time the line does; Busy() is true while
// the line may still change.
std::string BoardLine();
unsigned BoardNews();
bool BoardBusy();

// The board's best flight, to race it: asks the board for its first row and that flight's
// recording on the sender's thread (after what it is sending), and keeps the recording in
// the folder as world_best.orvr; the results' board line follows the fetch from now on.
// `day` "YYYY-MM-DD": the best of that day's board instead of the all-time board's.
// False when no sender runs (no board set, the page).
bool FetchWorldBest(const std::string& day = "");
// The flight fetched, once: its file in the folder and its pilot's name, for the next
// flight's ghost. False when none has come since the last call.
bool TakeFetchedWorldBest(std::string* file, std::string* name);
extern const char kWorldBestFile[];  // "world_best.orvr"

// What a finished exchange with the board means for the player, in the results' words.
// Also used by `orvendale --send`.
// `day`: the flight was ranked on a day's board ("" for the all-time board).
std::string BoardLineOfState(long long rank, long long of, const std::string& day = "");
