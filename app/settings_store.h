// Keeping the player's changed settings in the settings file: the file is rewritten so
// that only the changed values change (comments, unknown lines, spacing and line ends stay
// as the player left them; a key not in the file is added at its end under a comment),
// and it is written whole or not at all (a temporary file renamed over it).
#pragma once

#include <string>

#include "app/settings_table.h"

// Puts `settings`' value of every setting in `which` (count of them) into the file
// `fileName`, made when missing. False, with `why` (one short phrase), when the file
// cannot be read as settings or cannot be written; the file is then left as it was.
bool SaveSettings(const char* fileName, const PlayerSettings& settings, const Setting* which,
                  int count, std::string* why);
