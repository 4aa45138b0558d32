/*
 * Keeps the last shown results view in file-local state so it can be drawn again unchanged;
 * drawing happens only while drawFrames is set.
 */
#include "app/results/results_screen.h"

#include "game/frame_driver.h"

namespace {

bool g_showing = false;
ResultsView g_view;  // as shown, to be drawn again

}  // namespace

void ShowResultsScreen(const ResultsView& view) {
    g_showing = true;
    g_view = view;
    if (drawFrames) DrawResults(view);
}

void HideResultsScreen() { g_showing = false; }

bool ResultsShowing() { return g_showing; }

void RedrawResults() {
    if (g_showing && drawFrames) DrawResults(g_view);
}

// Only changes the kept view; nothing is drawn until the next RedrawResults.
void SetResultsBoardLine(const std::string& line) { g_view.board = line; }
