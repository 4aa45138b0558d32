/*
 * Draws the panel in layers: a dark band, the title, each line placed by OptionsLineTop, the
 * ghost's line below "back", then the note and the two key lines. It places rows with the same
 * constants ClickOptionsPanel uses, so the rows drawn are the rows a click hits. Each part sets
 * its own font scale, so both scales are saved here and restored at the end.
 */
#include "app/options/options_draw.h"

#include <windows.h>

#include <GL/gl.h>

#include <string>

#include "app/overlay/key_hints.h"
#include "app/overlay/panel_band.h"

namespace {

const float kLabelX = -0.78f;
const float kLabelScale = 0.45f;
const float kHintScale = 0.42f;

}  // namespace

void DrawOptionsPanel(const OptionsPanel& panel, BitmapFont& title, BitmapFont& text) {
    // Darker than the results: the pause's own words underneath must not show through.
    DrawPanelBand(-0.88f, -0.92f, 0.88f, 0.94f, 0.0f, 0.0f, 0.05f, 0.9f);
    const float oldTitle = title.scale;
    const float oldText = text.scale;

    glColor3f(1.0f, 1.0f, 1.0f);
    title.SetScale(0.8f);
    title.DrawString(-0.30f, 0.88f, "OPTIONS");

    for (int line = 0; line < panel.LineCount(); ++line) {
        const float top = OptionsLineTop(line);
        // The chosen row's band covers about the span ClickOptionsPanel counts as that row, from
        // its top down by kOptionsLineHeight.
        if (line == panel.chosen)
            DrawPanelBand(kOptionsLeft, top - kOptionsLineHeight + 0.01f, kOptionsRight, top + 0.005f,
                 0.9f, 0.5f, 0.1f, 0.4f);
        title.SetScale(kLabelScale);
        glColor3f(1.0f, 1.0f, 1.0f);
        // The index one past the last setting is "back": it gets a label only, with no value or
        // hint.
        if (line == (int)panel.lines.size()) {
            title.DrawString(kLabelX, top - 0.02f, "BACK");
            continue;
        }
        const Setting s = panel.lines[(size_t)line];
        const SettingInfo& info = InfoOf(s);
        title.DrawString(kLabelX, top - 0.02f, info.label);
        const std::string value = OptionsValueText(panel, s);
        // Arrows mark the values that Left and Right step; on/off values show bare.
        const std::string shown =
            info.shown == Shown::OnOff ? value : "<  " + value + "  >";
        title.DrawString(kOptionsValueX, top - 0.02f, shown.c_str());
        std::string hint = info.hint;
        // In the page, a display-only line shows this fixed hint in place of its own, and
        // OptionsValueText gives its value as "-".
        if (!panel.desktop && info.desktopOnly) hint = "the page's window is the page";
        else if (info.nextStart) hint += " (from the next start)";
        text.SetScale(kHintScale);
        glColor3f(0.6f, 0.7f, 0.8f);
        text.DrawString(kLabelX, top - 0.085f, hint.c_str());
    }

    // The ghost's line, under "back", out of the arrows' way (options_panel.h says why).
    const float ghostTop = OptionsLineTop(panel.GhostRow());
    title.SetScale(kLabelScale);
    glColor3f(1.0f, 1.0f, 1.0f);
    title.DrawString(kLabelX, ghostTop - 0.02f, InfoOf(Setting::Ghost).label);
    title.DrawString(kOptionsValueX, ghostTop - 0.02f, OptionsValueText(panel, Setting::Ghost).c_str());
    text.SetScale(kHintScale);
    glColor3f(0.6f, 0.7f, 0.8f);
    text.DrawString(kLabelX, ghostTop - 0.085f, InfoOf(Setting::Ghost).hint);

    if (!panel.note.empty()) {
        text.SetScale(kHintScale);
        glColor3f(1.0f, 0.7f, 0.3f);
        text.DrawString(kLabelX, -0.50f, panel.note.c_str());
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    title.SetScale(0.36f);
    title.DrawString(kLabelX, -0.68f, OptionsKeysText());
    title.DrawString(kLabelX, -0.78f, OptionsPadKeysText());

    title.SetScale(oldTitle);
    text.SetScale(oldText);
}
