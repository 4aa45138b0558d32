/*
 * Reads Settings.ini through ConfigFile into a PlayerSettings, keeping each value only when its
 * table entry allows it. The narrower readers (window size, sound, steering) each read the whole
 * file again through ReadPlayerSettings.
 */
#include "app/settings/settings.h"

#include <cstdio>

#include "config/config_file.h"

const char kSettingsFile[] = "Settings.ini";
PlayerSettings playerSettings;

bool UsableWindowSide(int side) { return SettingInRange(Setting::Width, side); }

bool ParseSettingsFile(const char* fileName, ConfigFile* config) {
    FILE* f = std::fopen(fileName, "r");
    if (f == nullptr) return false;
    config->Parse(f);
    std::fclose(f);
    return true;
}

PlayerSettings ReadPlayerSettings(const char* fileName) {
    PlayerSettings settings;
    ConfigFile config;
    if (!ParseSettingsFile(fileName, &config)) return settings;
    // found records which keys GetInt returned 0 for; the values are copied out before
    // config.Clear, so the range checks below run on plain ints.
    bool found[kSettingCount] = {};
    int values[kSettingCount] = {};
    for (int i = 0; i < kSettingCount; ++i)
        found[i] = config.GetInt(InfoAt(i).key, &values[i]) == 0;
    config.Clear();
    for (int i = 0; i < kSettingCount; ++i) {
        const SettingInfo& info = InfoAt(i);
        if (!found[i]) continue;
        // A 0..1 setting takes any nonzero value as 1, e.g. n_Window=5 gives 1. Other settings
        // keep a value only when it is in range, else the constructor's fallback stays.
        if (info.least == 0 && info.most == 1) settings.values[i] = values[i] != 0 ? 1 : 0;
        else if (SettingInRange(info.id, values[i])) settings.values[i] = values[i];
    }
    // A size is the two keys together: with either missing or unusable, neither counts.
    const int w = (int)Setting::Width, h = (int)Setting::Height;
    // Example: n_Width=800 without n_Height gives 640 x 480, not 800 x 480.
    if (!(found[w] && found[h] && UsableWindowSide(values[w]) && UsableWindowSide(values[h]))) {
        settings.values[w] = InfoAt(w).fallback;
        settings.values[h] = InfoAt(h).fallback;
    }
    return settings;
}

void ReadWindowSize(const char* fileName, int* width, int* height) {
    const PlayerSettings s = ReadPlayerSettings(fileName);
    *width = s.Get(Setting::Width);
    *height = s.Get(Setting::Height);
}

bool ReadSoundOn(const char* fileName) {
    return ReadPlayerSettings(fileName).Get(Setting::Sound) != 0;
}

SteeringSettings SteeringOf(const PlayerSettings& settings) {
    SteeringSettings steering;
    steering.sensitivity = settings.Get(Setting::Sensitivity);
    steering.invertY = settings.Get(Setting::InvertY) != 0;
    return steering;
}

SteeringSettings ReadSteeringSettings(const char* fileName) {
    return SteeringOf(ReadPlayerSettings(fileName));
}
