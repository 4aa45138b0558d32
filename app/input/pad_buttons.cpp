#include "app/input/pad_buttons.h"

#include <xinput.h>

#include "app/flight/flight.h"
#include "app/options/options.h"
#include "app/results/results_screen.h"
#include "app/shell/pause.h"
#include "audio/sound.h"
#include "game/world.h"

void PressPadButtons(HWND window, WORD pressed) {
    if (pressed & XINPUT_GAMEPAD_Y) ToggleSoundMute();
    // The open panel has the buttons: B and Back close it, they do not quit.
    if (OptionsOpen()) {
        OptionsPadButtons(pressed);
        return;
    }
    if ((pressed & XINPUT_GAMEPAD_X) && OpenOptions()) return;
    if (pressed & XINPUT_GAMEPAD_A) FlyAgain();
    if (pressed & XINPUT_GAMEPAD_RIGHT_SHOULDER) RaceTheWorld();
    if (pressed & XINPUT_GAMEPAD_LEFT_SHOULDER) FlyTheDay();
    if ((pressed & (XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_BACK)) &&
        (game.paused || ResultsShowing())) {
        // As Escape does: the cursor back, then the window closes and the loop ends.
        ShowCursor(TRUE);
        SendMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    if (pressed & XINPUT_GAMEPAD_START) TogglePause();
}
