/*
 * Renders a BoardView as a full HTML page or as a compact JSON object. The HTML path passes each
 * list of entries to Rows, which links every name to its view on the same board and every flight
 * to the game's watch and race views. Every name goes through HtmlEscape before it is written. The
 * JSON path writes entries by hand, with keys in the alphabetical order nlohmann::json itself
 * produces, and hands only names to the library for escaping. UtcMinute and SecondsText supply the
 * time columns of both.
 */
#include "board_page.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "day.h"

namespace board {

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are all non-ASCII, so they
    // pass through untouched. Escaping both quote kinds lets the result go into attribute values
    // as well as text.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string UtcMinute(int64_t ms) {
    // Milliseconds are truncated to whole seconds, and the format then drops the seconds as well.
    std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    // The format's sixteen characters fit the buffer with room to spare.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &tm);
    return buffer;
}

namespace {

// The name as a query string value: everything but letters and digits percent-encoded.
std::string UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Letters, digits, '-', '_' and '.' pass; every other byte becomes %XX, high nibble first,
        // so a space gives %20 and the two UTF-8 bytes of é give %C3%A9. The unsigned char keeps
        // isalnum defined for bytes above 127.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') out += char(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The query that leads to the board of `day`, before its other parameters: "/board?" for
// the all-time board, "/board?day=2026-12-13&" for a day's.
std::string BoardQuery(int64_t day) {
    // Day 0 means the all-time board; the trailing '&' lets callers append the next parameter
    // directly.
    return day ? "/board?day=" + DayText(uint32_t(day)) + "&" : "/board?";
}

void Rows(std::string* html, const std::vector<Entry>& rows, int64_t day) {
    *html += "<table><thead><tr><th>#</th><th>name</th><th>time flown</th>"
             "<th title=\"atoms / flowers / fractals\">caught</th><th>sent (UTC)</th><th></th></tr></thead><tbody>\n";
    for (const Entry& e : rows) {
        // The row's id attribute, "f" plus the flight id, makes each row reachable by a fragment.
        // In the name's link, escaping turns the query's '&' into &amp; for the attribute; the
        // encoded name contains nothing that escaping changes.
        std::string id = std::to_string(e.id);
        *html += "<tr id=\"f" + id + "\"><td>" + std::to_string(e.rank) + "</td><td><a href=\"" + HtmlEscape(BoardQuery(day)) + "name=" +
                 HtmlEscape(UrlEncode(e.name)) + "\">" + HtmlEscape(e.name) + "</a></td><td>" +
                 SecondsText(e.centiseconds) + " s</td><td>" + std::to_string(e.atoms) + " / " +
                 std::to_string(e.flowers) + " / " + std::to_string(e.fractals) + "</td><td>" +
                 UtcMinute(e.receivedMs) + "</td><td><a class=\"watch\" href=\"/?watch=" + id +
                 "\">Watch</a> <a class=\"race\" href=\"/?race=" + id + "\">Race</a></td></tr>\n";
    }
    *html += "</tbody></table>\n";
}

}  // namespace

std::string BoardHtml(const BoardView& view) {
    // dayText stays empty for the all-time board; every use below is guarded by view.day.
    const std::string dayText = view.day ? DayText(uint32_t(view.day)) : "";
    // Escaped once here, because the nav links splice it straight into href attributes.
    const std::string query = HtmlEscape(BoardQuery(view.day));
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Orvendale: " + (view.day ? "the board of " + dayText : std::string("the world board")) +
        "</title><style>"
        "body{font-family:sans-serif;margin:0 auto;max-width:44em;padding:0.5em;background:#05070c;color:#dde}"
        "a{color:#7cf}table{border-collapse:collapse;width:100%}th,td{padding:0.3em;text-align:left;"
        "border-bottom:1px solid #234}td:nth-child(2){overflow-wrap:anywhere}"
        "@media (max-width:30em){th:nth-child(5),td:nth-child(5){display:none}}"
        "form{margin:0.5em 0}input{font-size:1em}nav{margin:0.7em 0}"
        "</style></head><body>\n";
    if (view.day) {
        html += "<h1>The board of " + dayText + "</h1>\n"
                "<p>The flight of the day: the same stars and catches for everyone on " + dayText +
                " (UTC), each flight checked frame by frame by the game itself. "
                "<a class=\"all-time\" href=\"/board\">&larr; the all-time board</a></p>\n";
    } else {
        html += "<h1>The world board</h1>\n"
                "<p>Flights checked frame by frame by the game itself; the time flown ranks, then the catches.</p>\n";
    }
    html += "<form action=\"/board\" method=\"get\">";
    // A search from a day's board keeps that day through the hidden field; the input's maxlength
    // of 24 matches the longest name allowed.
    if (view.day) html += "<input type=\"hidden\" name=\"day\" value=\"" + dayText + "\">";
    html += "<input name=\"name\" maxlength=\"24\" placeholder=\"a name\" value=\"" + HtmlEscape(view.name) +
            "\"> <button>Find</button></form>\n";
    if (!view.name.empty()) {
        html += "<h2>" + HtmlEscape(view.name) + "</h2>\n";
        if (view.nameRows.empty()) {
            html += std::string("<p>No flight of this name is on ") + (view.day ? "the day's board" : "the board") +
                    ".</p>\n";
        } else {
            // The place is given out of total, the count of players, because a board holds one row
            // per name.
            html += "<p>Place " + std::to_string(view.namePlace) + " of " + std::to_string(view.total) +
                    ", at its best. Each flight's # is the place it would have as the best.</p>\n";
            Rows(&html, view.nameRows, view.day);
        }
    }
    if (view.today) {
        const std::string today = DayText(uint32_t(view.today));
        html += "<h2>Today, " + today + "</h2>\n";
        if (view.todayRows.empty()) html += "<p>No flight of the day yet.</p>\n";
        else Rows(&html, view.todayRows, view.today);
        // todayPlayers is the size of today's board, shown on the link that leads to it.
        html += "<p><a class=\"day\" href=\"/board?day=" + today + "\">the whole day: " +
                std::to_string(view.todayPlayers) + " players &rarr;</a></p>\n";
    }
    // A heading for the main table appears only when another section stands above it: "All time"
    // when today's rows are shown, "All players" under a name's rows alone.
    if (!view.name.empty() || view.today) html += std::string("<h2>") + (view.today ? "All time" : "All players") + "</h2>\n";
    if (view.rows.empty()) html += "<p>No flight on this page.</p>\n";
    else Rows(&html, view.rows, view.day);
    html += "<nav>";
    // The previous link appears only after page 1 and the next link only before the last page, so
    // page 1 of 1 shows neither.
    if (view.page > 1) html += "<a href=\"" + query + "page=" + std::to_string(view.page - 1) + "\">&larr; better</a> ";
    html += "page " + std::to_string(view.page) + " of " + std::to_string(view.pages) + ", " +
            std::to_string(view.total) + " players, " + std::to_string(view.flights) + " flights";
    if (view.page < view.pages)
        html += " <a href=\"" + query + "page=" + std::to_string(view.page + 1) + "\">more &rarr;</a>";
    html += "</nav>\n<p><a href=\"/\">Fly</a></p>\n</body></html>\n";
    return html;
}

namespace {

// A text as a JSON string. Names are any printable text: the library escapes what JSON
// needs; invalid UTF-8 never reaches here (the name rules refuse it), and would be
// replaced rather than thrown.
void AppendJsonString(std::string* out, const std::string& text) {
    *out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The board's JSON is written by hand, the same as the library would write it (keys in
// order, no spaces): a page of a hundred entries as library objects costs more in
// allocations than the store's whole read.
void AppendEntry(std::string* out, const Entry& e) {
    *out += "{\"atoms\":" + std::to_string(e.atoms) + ",\"centiseconds\":" + std::to_string(e.centiseconds) +
            ",\"flowers\":" + std::to_string(e.flowers) + ",\"fractals\":" + std::to_string(e.fractals) +
            ",\"id\":" + std::to_string(e.id) + ",\"name\":";
    // Only the name needs escaping. The library writes it with ensure_ascii off, so non-ASCII
    // stays UTF-8, and invalid bytes become U+FFFD instead of throwing. The received field needs
    // no escaping because UtcMinute yields only digits, '-', ' ' and ':'.
    AppendJsonString(out, e.name);
    *out += ",\"rank\":" + std::to_string(e.rank) + ",\"received\":\"" + UtcMinute(e.receivedMs) +
            "\",\"seconds\":\"" + SecondsText(e.centiseconds) + "\"}";
}

void AppendEntries(std::string* out, const std::vector<Entry>& rows) {
    *out += '[';
    for (size_t i = 0; i < rows.size(); ++i) {
        // A comma goes before every entry but the first; an empty list gives [].
        if (i > 0) *out += ',';
        AppendEntry(out, rows[i]);
    }
    *out += ']';
}

}  // namespace

std::string EntryJson(const Entry& e) {
    std::string out;
    // The same object that a board's entries list holds, for a single flight.
    AppendEntry(&out, e);
    return out;
}

std::string BoardJson(const BoardView& view) {
    // `total` counts players, the board's rows; `flights` its exact flights.
    std::string out;
    // Reserves about 200 bytes per row up front, so a page of a hundred rows rarely has to regrow
    // the string.
    out.reserve(200 * (view.rows.size() + view.nameRows.size()) + 200);
    // `day` is the board's date, null for the all-time board.
    out += "{\"day\":";
    // The date as a JSON string, or null for the all-time board.
    out += view.day ? "\"" + DayText(uint32_t(view.day)) + "\"" : std::string("null");
    out += ",\"entries\":";
    AppendEntries(&out, view.rows);
    out += ",\"flights\":" + std::to_string(view.flights);
    // The name keys appear only for a search; name_place is left out when the name has no place,
    // not written as 0.
    if (!view.name.empty()) {
        out += ",\"name\":";
        AppendJsonString(&out, view.name);
        out += ",\"name_entries\":";
        AppendEntries(&out, view.nameRows);
        if (view.namePlace > 0) out += ",\"name_place\":" + std::to_string(view.namePlace);
    }
    // The keys stay alphabetical to the end: page, pages, then total.
    out += ",\"page\":" + std::to_string(view.page) + ",\"pages\":" + std::to_string(view.pages) +
           ",\"total\":" + std::to_string(view.total) + "}";
    return out;
}

}  // namespace board
