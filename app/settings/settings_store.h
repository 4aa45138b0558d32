// Keeping the player's changed settings in the settings file: the file is rewritten so
// that only the changed values change (comments, unknown lines, spacing and line ends stay
// as the player left them; a key not in the file is added at its end under a comment),
// and it is written whole or not at all (a temporary file renamed over it).
#pragma once

#include <functional>
#include <string>

#include "app/settings/settings_table.h"
#include "config/config_edit.h"

// Puts `settings`' value of every setting in `which` (count of them) into the file
// `fileName`, made when missing. False, with `why` (one short phrase), when the file
// cannot be read as settings or cannot be written; the file is then left as it was.
bool SaveSettings(const char* fileName, const PlayerSettings& settings, const Setting* which,
                  int count, std::string* why);

// The file rewritten by `edit`, which changes the text it is given (the file's, or a first
// comment line for a missing one) with the config_edit calls, or returns false with `why`:
// then, as when the file cannot be read or written, it is left as it was.
using SettingsEdit = std::function<bool(std::string* text, std::string* why)>;
bool EditSettingsFile(const char* fileName, const SettingsEdit& edit, std::string* why);

// What an edit's result says, for `why` ("it does not read as settings", "cannot be
// changed alone", ...; nullptr for Changed).
const char* EditProblem(ConfigEditResult r);
