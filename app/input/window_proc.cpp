#include "app/input/window_proc.h"
#include "app/flight/flight.h"
#include "app/options/options.h"
#include "app/shell/pause.h"
#include "app/shell/shell.h"
#include "audio/sound.h"

namespace {
// Bit 30 of a key message's lParam: the key was already down (an auto-repeat).
const LPARAM kKeyWasDown = (LPARAM)1 << 30;
}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SETFOCUS:
            hasFocus = 1;
            return 0;
        case WM_KILLFOCUS:
            hasFocus = 0;
            return 0;
        case WM_KEYDOWN:
            if (wParam == 'M') ToggleSoundMute();
            // The open panel has the keys, Escape and P included (they close it).
            if (OptionsOpen()) {
                OptionsKey(wParam, (lParam & kKeyWasDown) != 0);
                return 0;
            }
            if (wParam == VK_ESCAPE) {
                ShowCursor(TRUE);
                SendMessageA(window, WM_CLOSE, 0, 0);
            } else if (wParam == 'P' && !(lParam & kKeyWasDown)) {
                // A held key repeats; only the press itself toggles.
                TogglePause();
            } else if ((wParam == VK_SPACE || wParam == VK_RETURN) && !(lParam & kKeyWasDown)) {
                FlyAgain();
            } else if (wParam == 'O' && !(lParam & kKeyWasDown)) {
                OpenOptions();
            } else if (wParam == 'G' && !(lParam & kKeyWasDown)) {
                RaceTheWorld();
            } else if (wParam == 'D' && !(lParam & kKeyWasDown)) {
                FlyTheDay();
            }
            return 0;
        case WM_LBUTTONDOWN:
            if (OptionsOpen()) OptionsClick(lParam);
            else FlyAgain();
            return 0;
        default:
            // WM_CLOSE included: the default destroys the window, whose WM_DESTROY quits.
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
