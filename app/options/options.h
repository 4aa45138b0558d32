// The options panel in the game: opened from the pause (O, the pad's X) and from the
// results, drawn over the picture it was opened on, worked by the keys, the mouse and the
// pads. A change takes effect at once through the paths the start-up takes (the volume,
// the steering's settings; the display's from the next start), goes into a replay, and
// is kept in the settings file.
#pragma once

#include <windows.h>

#include "app/options/options_panel.h"
#include "app/steering/stick.h"

bool OptionsOpen();
// Opens the panel when the game is paused or the results are up (and a replay may have
// it); false otherwise.
bool OpenOptions();

// With the panel open: a key (its virtual-key code; repeat: held down), a click at a
// point of the window (WM_LBUTTONDOWN's lParam), the buttons that went down on a pad, and
// the pads' deflection (a push past half way moves once, until it comes back).
void OptionsKey(WPARAM key, bool repeat);
void OptionsClick(LPARAM at);
void OptionsPadButtons(WORD pressed);
void OptionsStick(StickDeflection deflection);

// The loop's idle pass, before it sleeps: the panel, or the picture under it once it has
// closed, drawn when it changed.
void DrawDueOptions();

// The paused frame's last step: its keys go over it and the picture is kept, for the
// panel to stand on.
void FinishPausedPicture();

// The panel as the tests see it.
const OptionsPanel& CurrentOptionsPanel();
