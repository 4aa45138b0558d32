// Every setting the player has, described once: its key in Settings.ini, its range and
// its value without the key, how the options panel shows it and what it says about it.
// The reader (settings.cpp), the panel, the writer (settings_store.cpp) and the README's
// table (tools/print_settings_table) all take them from here.
#pragma once

enum class Setting { Width, Height, Window, Sound, Volume, Sensitivity, InvertY, Ghost };
const int kSettingCount = 8;

// How the panel shows a setting. NotOnPanel: read from the file only. Level: a number
// from least to most in steps of one. Steps: a number moved along kSensitivitySteps.
// OnOff: 0 or 1, toggled. WindowSize: width and height together, moved along the
// display's modes (the height has no line of its own).
enum class Shown { NotOnPanel, Level, Steps, OnOff, WindowSize };

struct SettingInfo {
    Setting id;
    const char* key;
    int least, most;  // a value outside is not used: the fallback is
    int fallback;     // without the key
    Shown shown;
    bool desktopOnly;     // the page has no such thing (its window is the page)
    bool nextStart;       // a change shows from the next start
    const char* label;    // on the panel
    const char* hint;     // on the panel, beside the value
    const char* comment;  // above the key when the game adds it to Settings.ini
};

const SettingInfo& InfoOf(Setting s);
const SettingInfo& InfoAt(int index);  // 0 to kSettingCount - 1, in the enum's order

// The panel's scale of sensitivities: what a hand feels as a step, each about a quarter
// to a half more than the one before, from the least to the most the file allows.
const int kSensitivitySteps[] = {1, 10, 25, 50, 75, 100, 125, 150, 200, 300, 500, 750, 1000};
const int kSensitivityStepCount = (int)(sizeof(kSensitivitySteps) / sizeof(kSensitivitySteps[0]));

// The values of all settings, each within its range.
struct PlayerSettings {
    int values[kSettingCount];
    PlayerSettings();  // every setting at its fallback
    int Get(Setting s) const { return values[(int)s]; }
    void Set(Setting s, int v) { values[(int)s] = v; }
};

// The value `direction` (+1 or -1) steps from `value` on the panel: Level and Steps move
// to the next value of the scale (from a value between two steps, to the nearer one that
// way) and stop at the ends; OnOff turns over. The same value when nothing is that way.
int StepSetting(Setting s, int value, int direction);

// Whether `value` is one the setting takes (the reader keeps it).
bool SettingInRange(Setting s, int value);
