/*
 * Draws the results screen over a still picture of the flight's last frame. KeepLastPicture reads
 * the back buffer into g_picture and must run before that frame is presented. BeginOverPicture
 * later clears the screen and draws the picture back, DrawResultsPanel lays the title, score,
 * table and keys over it, and EndOverPicture restores the saved GL state and presents. DrawResults
 * runs these three in order; other panels may put their own drawing between Begin and End.
 */
#include "app/results/results_panel.h"

#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "app/overlay/key_hints.h"
#include "app/overlay/panel_band.h"
#include "game/frame_driver.h"
#include "game/world.h"

// Font B at 0.42 (the HUD's counters use 0.65) keeps ten rows and their head between
// the title and the keys.
const float kResultsTextScale = 0.42f;
const float kResultsColumnX[6] = {-0.74f, -0.62f, -0.36f, -0.15f, 0.08f, 0.34f};

namespace {

// The kept picture as packed RGBA rows, bottom row first as glReadPixels gives them; empty until
// KeepLastPicture gets a positive size.
std::vector<unsigned char> g_picture;
int g_pictureWidth = 0;
int g_pictureHeight = 0;

const float kTextScale = kResultsTextScale;
const float* const kColumnX = kResultsColumnX;
// Rows step down by this much from the head at 0.42, so the tenth row's top is 0.42 - 10 * 0.072 =
// -0.30.
const float kRowStep = 0.072f;
const float kHeadTop = 0.42f;

// Font B is pale blue; the flight's own row stands on a warm band.
void Colour() { glColor3f(0.85f, 0.95f, 1.0f); }

void DrawRow(BitmapFont& font, float y, const char* rank, const FlightRow& row) {
    char text[64];
    font.DrawString(kColumnX[0], y, rank);
    FormatScore(row.score.hundredths, text, (int)sizeof(text));
    font.DrawString(kColumnX[1], y, text);
    for (int k = 0; k < 3; ++k) {
        std::snprintf(text, sizeof(text), "%d", row.collected[k]);
        font.DrawString(kColumnX[2 + k], y, text);
    }
    font.DrawString(kColumnX[5], y, row.date.c_str());
}

void MarkRow(float top, BitmapFont& font) {
    // The band reaches from 0.008 above the row's top to 0.008 below its glyphs, whose height is
    // the font's line height at its current scale.
    const float height = font.lineHeight * font.scale;
    DrawPanelBand(-0.78f, top - height - 0.008f, 0.78f, top + 0.008f, 0.9f, 0.5f, 0.1f, 0.4f);
    // Blending is set again after the band, so the row's text drawn next blends like the rest.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

float ResultsRowTop(int row) { return kHeadTop - kRowStep * (float)(row + 1); }

void KeepLastPicture(int width, int height) {
    // A zero or negative size keeps the previous picture.
    if (width <= 0 || height <= 0) return;
    g_picture.assign((size_t)width * (size_t)height * 4, 0);
    // Alignment 1 keeps rows packed at width * 4 bytes, the layout glDrawPixels reads back with
    // the same alignment.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, g_picture.data());
    g_pictureWidth = width;
    g_pictureHeight = height;
}

void DrawResultsPanel(const ResultsView& view, BitmapFont& title, BitmapFont& text) {
    DrawPanelBand(-0.86f, -0.86f, 0.86f, 0.94f, 0.0f, 0.0f, 0.05f, 0.72f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Both fonts' scales are put back at the end, so callers keep whatever scale they had set.
    const float oldTitle = title.scale;
    const float oldText = text.scale;
    char line[160];
    char score[32];
    FormatScore(view.flight.score.hundredths, score, (int)sizeof(score));

    glColor3f(1.0f, 1.0f, 1.0f);
    title.SetScale(0.8f);
    if (view.day.empty()) {
        title.DrawString(-0.42f, 0.88f, view.newBest ? "NEW BEST !" : "FLIGHT OVER");
    } else {
        // The day's own table below: the title says whose.
        const std::string head = (view.newBest ? "DAY'S BEST ! " : "DAY ") + view.day;
        title.DrawString(-0.62f, 0.88f, head.c_str());
    }

    // The score line is drawn 1.3 times larger, at about 0.546 against the table's 0.42.
    text.SetScale(kTextScale * 1.3f);
    Colour();
    std::snprintf(line, sizeof(line), "SCORE %s", score);
    text.DrawString(-0.74f, 0.66f, line);
    text.SetScale(kTextScale);
    std::snprintf(line, sizeof(line),
                  "%s s flown from SLIDE ! to game over,  %d atoms  %d flowers  %d fractals",
                  score, view.flight.collected[0], view.flight.collected[1],
                  view.flight.collected[2]);
    text.DrawString(-0.74f, 0.55f, line);
    if (!view.board.empty()) {
        // Beside the score: the flight's place in the world, or how its sending goes.
        glColor3f(0.55f, 0.95f, 1.0f);
        text.DrawString(0.0f, 0.66f, view.board.c_str());
    }

    float y = kHeadTop;
    glColor3f(0.6f, 0.7f, 0.8f);
    const char* heads[6] = {"#", "SCORE", "ATOMS", "FLOWERS", "FRACTALS", "DATE"};
    for (int c = 0; c < 6; ++c) text.DrawString(kColumnX[c], y, heads[c]);
    for (size_t i = 0; i < view.table.rows.size(); ++i) {
        y = ResultsRowTop((int)i);
        // Only the flight's own row gets the warm band and a '>' before its rank, as in ">3".
        const bool marked = (int)i == view.rank;
        if (marked) MarkRow(y, text);
        Colour();
        char rank[16];
        std::snprintf(rank, sizeof(rank), marked ? ">%d" : "%d", (int)i + 1);
        DrawRow(text, y, rank, view.table.rows[i]);
    }
    if (view.rank < 0) {
        // Not among the ten: the flight's row stands apart below them, marked alike.
        y = ResultsRowTop(kBestFlightsKept) - kRowStep * 0.4f;
        MarkRow(y, text);
        Colour();
        DrawRow(text, y, "-", view.flight);
    }

    glColor3f(1.0f, 1.0f, 1.0f);
    title.SetScale(0.42f);
    title.DrawString(-0.74f, -0.72f, ResultsKeysText());
    const std::string more = MoreResultsKeysText(view.dayOffer == DayOffer::Today, view.dayOffer == DayOffer::AllTime,
                                                 view.raceOffer);
    // Nothing is drawn on the second line when the further keys' text is empty.
    if (!more.empty()) title.DrawString(-0.74f, -0.80f, more.c_str());

    title.SetScale(oldTitle);
    text.SetScale(oldText);
}

void BeginOverPicture() {
    // All attributes and both matrices are saved, so EndOverPicture can undo every change made
    // here and by the panel.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!g_picture.empty()) {
        // With identity matrices, (-1, -1) is the window's bottom-left corner, where glReadPixels
        // began reading.
        glRasterPos2f(-1.0f, -1.0f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glDrawPixels(g_pictureWidth, g_pictureHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                     g_picture.data());
    }
}

void EndOverPicture() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    // The frame is presented only when a display exists.
    if (display != nullptr) display->Present();
}

void DrawResults(const ResultsView& view) {
    BeginOverPicture();
    DrawResultsPanel(view, fontA, fontB);
    EndOverPicture();
}
