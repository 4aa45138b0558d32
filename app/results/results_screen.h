// The results on show over the flight's last picture: put up at game over, drawn again as
// they were when something over or beside them changes (the options panel closing on
// them, the world board's line), and taken down when the next flight begins. The flight
// puts them up; the options panel and the keys only ask whether they are there.
#pragma once

#include <string>

#include "app/results/results_panel.h"

// Puts the results up, drawn at once when frames are drawn.
void ShowResultsScreen(const ResultsView& view);

// Takes them down: a new flight begins.
void HideResultsScreen();

// Whether the results are up (the flight is over and its box confirmed).
bool ResultsShowing();

// The results drawn again over the kept picture, as they were shown.
void RedrawResults();

// The world board's line under the results on show, changed; drawn with the next redraw.
void SetResultsBoardLine(const std::string& line);
