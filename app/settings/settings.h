// The player's settings from the settings file, as app/settings_table.h describes them.
#pragma once

#include "app/settings/settings_table.h"
#include "config/config_file.h"

// The settings file, in the game's folder.
extern const char kSettingsFile[];

// The settings as they stand: read at start-up, changed on the options panel.
extern PlayerSettings playerSettings;

// The settings file parsed into `config` (a file that does not parse gives no values);
// false, and nothing parsed, when there is no file to read.
bool ParseSettingsFile(const char* fileName, ConfigFile* config);

// Every setting from the file: a key that is missing, or whose value is not a whole
// number or lies outside its range, gives the setting's fallback; an on/off key is on for
// any value but 0; the width and height are used both or neither, else 640 x 480.
PlayerSettings ReadPlayerSettings(const char* fileName);

// Reads the window size from the settings file; both keys or neither, else 640 x 480.
// Sizes that cannot make a window also fall back to 640 x 480.
void ReadWindowSize(const char* fileName, int* width, int* height);

// Whether a window side (width or height) can make a usable window: 1 to 16384.
bool UsableWindowSide(int side);
// Whether the game plays sound: the optional key n_Sound (0 off); on when the key or the
// file is missing.
bool ReadSoundOn(const char* fileName);

// The steering's settings, for mouse and pad alike: n_Sensitivity, percent of the
// movement that steers (1 to 1000; 100, the steering as it was made, without the key or
// with a value out of range), and n_InvertY (not 0: up steers down).
struct SteeringSettings {
    int sensitivity = 100;
    bool invertY = false;
};
SteeringSettings ReadSteeringSettings(const char* fileName);
SteeringSettings SteeringOf(const PlayerSettings& settings);
