/*
 * Holds one SettingInfo per Setting, so InfoOf and InfoAt index the array directly. PlayerSettings
 * starts from each row's fallback, and SettingInRange and StepSetting read least, most and shown
 * from the same row.
 */
#include "app/settings/settings_table.h"

#include "platform/replay_file.h"

namespace {

// The largest window and viewport any GL driver is sure to handle.
const int kLargestSide = 16384;

// Rows must stay in the enum's order: InfoOf indexes by the enum value and never checks the row's
// id.
const SettingInfo kInfo[kSettingCount] = {
    {Setting::Width, "n_Width", 1, kLargestSide, 640, Shown::WindowSize, true, true,
     "WINDOW SIZE", "from the display's modes", "window width in pixels"},
    {Setting::Height, "n_Height", 1, kLargestSide, 480, Shown::NotOnPanel, true, true, "", "",
     "window height in pixels"},
    {Setting::Window, "n_Window", 0, 1, 0, Shown::OnOff, true, true, "DISPLAY",
     "full screen, or a window", "1: play in a window, 0: full screen"},
    {Setting::Sound, "n_Sound", 0, 1, 1, Shown::NotOnPanel, false, true, "", "",
     "0: no sound at all"},
    {Setting::Volume, "n_Volume", 0, 10, 10, Shown::Level, false, false, "VOLUME",
     "M still mutes", "sound volume, 0 to 10"},
    // A replay holds the sensitivity and checks it against the same range.
    {Setting::Sensitivity, "n_Sensitivity", orvreplay::kLeastSensitivity,
     orvreplay::kMostSensitivity, 100, Shown::Steps, false, false,
     "SENSITIVITY", "100 is as the game was made", "steering sensitivity in percent, 1 to 1000"},
    {Setting::InvertY, "n_InvertY", 0, 1, 0, Shown::OnOff, false, false, "INVERT UP/DOWN",
     "on: pushing up steers down", "1: pushing up steers down"},
    // Drawing only: a ghost is never part of the rules, so a replay needs nothing of it.
    {Setting::Ghost, "n_Ghost", 0, 1, 1, Shown::OnOff, false, false, "GHOST",
     "G (PAD: RB): a raced flight flies beside yours", "1: a raced flight's ghost flies beside yours, 0: none"},
};

}  // namespace

// No bounds check: callers pass a valid Setting, or an index from 0 to kSettingCount - 1.
const SettingInfo& InfoOf(Setting s) { return kInfo[(int)s]; }
const SettingInfo& InfoAt(int index) { return kInfo[index]; }

PlayerSettings::PlayerSettings() {
    for (int i = 0; i < kSettingCount; ++i) values[i] = kInfo[i].fallback;
}

bool SettingInRange(Setting s, int value) {
    const SettingInfo& info = InfoOf(s);
    return value >= info.least && value <= info.most;
}

int StepSetting(Setting s, int value, int direction) {
    const SettingInfo& info = InfoOf(s);
    switch (info.shown) {
        case Shown::OnOff:
            // direction is ignored: any step flips the value, 0 to 1 and anything nonzero to 0.
            return value != 0 ? 0 : 1;
        case Shown::Level: {
            const int next = value + (direction > 0 ? 1 : -1);
            // At an end the value stays, e.g. volume 10 stepped up stays 10, and 0 stepped down
            // stays 0.
            return next < info.least || next > info.most ? value : next;
        }
        case Shown::Steps:
            if (direction > 0) {
                for (int i = 0; i < kSensitivityStepCount; ++i)
                    if (kSensitivitySteps[i] > value) return kSensitivitySteps[i];
            } else {
                for (int i = kSensitivityStepCount - 1; i >= 0; --i)
                    if (kSensitivitySteps[i] < value) return kSensitivitySteps[i];
            }
            return value;
        default:
            return value;
    }
}
