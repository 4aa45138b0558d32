// The results after a flight: the flight's last picture, kept as it was presented, with a
// panel over it in the game's fonts and the HUD's manner: this flight's score and what
// made it, the ten best flights with this one's row marked, and what the keys do.
// Everything is placed in normalised device coordinates, so it reads alike at every size.
#pragma once

#include <string>

#include "app/results/best_flights.h"
#include "assets/bitmap_font.h"

// What D offers on the results: nothing (a replay, a whole session's recording), today's
// flight of the day, or all-time flights again after a day's.
enum class DayOffer { None, Today, AllTime };

struct ResultsView {
    FlightRow flight;
    int rank = -1;         // this flight's row in `table`; -1 when it did not enter
    bool newBest = false;  // first, above every flight before it
    BestFlights table;
    std::string board;     // what the world board says of this flight ("" for nothing)
    bool raceOffer = false;  // a world board is set: G races its best flight (the day's, on a day's results)
    DayOffer dayOffer = DayOffer::None;  // what D flies next
    std::string day;         // a day's flight: its day ("2026-12-13"), and the table is that day's
};

// Keeps the picture now in the back buffer (the last frame, before it is presented) as the
// results' background.
void KeepLastPicture(int width, int height);

// The kept picture with the panel over it, presented. Leaves the GL state as it found it.
void DrawResults(const ResultsView& view);

// The panel alone, under the caller's matrices: title and keys in `title` (font A), the
// rest in `text` (font B).
void DrawResultsPanel(const ResultsView& view, BitmapFont& title, BitmapFont& text);

// Another panel over the kept picture, as the results are drawn: Begin clears the
// screen to the picture with plain 2D state and identity matrices, End restores the GL
// state as it found it and presents.
void BeginOverPicture();
void EndOverPicture();

// Where the table stands, as drawn (for the tests).
extern const float kResultsTextScale;    // font B's scale in the table
extern const float kResultsColumnX[6];   // rank, score, atoms, flowers, fractals, date
// The top of row `row` (0 the best) in normalised device coordinates; the glyphs hang
// below it.
float ResultsRowTop(int row);
