// The token a world board gave a name with its first flight, which every later flight under
// that name carries: kept in the player's folder (board_token.txt, a line a board and
// name), so that a name stays the player's across starts.
#pragma once

#include <string>

#include "app/board_client/board_settings.h"

extern const char kTokenFile[];  // "board_token.txt"

// The token kept for the settings' board and name; "" when none is.
std::string ReadBoardToken(const std::string& folder, const BoardSettings& board);
// Keeps `token` for the settings' board and name (in place of one kept before), the file
// written whole or not at all.
bool KeepBoardToken(const std::string& folder, const BoardSettings& board, const std::string& token);
