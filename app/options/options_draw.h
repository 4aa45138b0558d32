// The options panel drawn in the game's fonts and the HUD's manner, in normalised device
// coordinates so that it reads alike at every size: a title, one line a setting (label,
// value between arrows, a short hint), "back", a note when the file could not be
// written, and the keys. The line chosen stands on a warm band, as the results mark a row.
#pragma once

#include "app/options/options_panel.h"
#include "assets/bitmap_font.h"

// Under the caller's matrices (identity), over whatever is drawn; leaves the fonts'
// scales as they were.
void DrawOptionsPanel(const OptionsPanel& panel, BitmapFont& title, BitmapFont& text);
