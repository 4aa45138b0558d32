// What a pad's buttons mean: Start pauses and resumes (as P), Y mutes (as M), A flies again
// from the results (as Space), the right shoulder races the world's best from them (as G)
// and the left one flies the day's flight (as D), X opens the options from the pause and
// the results (as O), and B or Back quit, but only from the pause and the results, so that
// a stray press never ends a flight. While the options are open they have the buttons
// (app/options.h).
#pragma once

#include <windows.h>

// Acts on the buttons that went down since the last poll (XINPUT_GAMEPAD_* bits).
// window: the game's window, which a quit closes.
void PressPadButtons(HWND window, WORD pressed);
