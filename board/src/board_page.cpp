#include "board_page.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace board {

std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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
    std::time_t t = std::time_t(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &tm);
    return buffer;
}

namespace {

// The name as a query string value: everything but letters and digits percent-encoded.
std::string UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.') out += char(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void Rows(std::string* html, const std::vector<Entry>& rows) {
    *html += "<table><thead><tr><th>#</th><th>name</th><th>time flown</th>"
             "<th title=\"atoms / flowers / fractals\">caught</th><th>sent (UTC)</th><th></th></tr></thead><tbody>\n";
    for (const Entry& e : rows) {
        std::string id = std::to_string(e.id);
        *html += "<tr id=\"f" + id + "\"><td>" + std::to_string(e.rank) + "</td><td><a href=\"/board?name=" +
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
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Orvendale: the world board</title><style>"
        "body{font-family:sans-serif;margin:0 auto;max-width:44em;padding:0.5em;background:#05070c;color:#dde}"
        "a{color:#7cf}table{border-collapse:collapse;width:100%}th,td{padding:0.3em;text-align:left;"
        "border-bottom:1px solid #234}td:nth-child(2){overflow-wrap:anywhere}"
        "@media (max-width:30em){th:nth-child(5),td:nth-child(5){display:none}}"
        "form{margin:0.5em 0}input{font-size:1em}nav{margin:0.7em 0}"
        "</style></head><body>\n<h1>The world board</h1>\n"
        "<p>Flights checked frame by frame by the game itself; the time flown ranks, then the catches.</p>\n"
        "<form action=\"/board\" method=\"get\"><input name=\"name\" maxlength=\"24\" placeholder=\"a name\" value=\"" +
        HtmlEscape(view.name) + "\"> <button>Find</button></form>\n";
    if (!view.name.empty()) {
        html += "<h2>" + HtmlEscape(view.name) + "</h2>\n";
        if (view.nameRows.empty()) html += "<p>No flight of this name is on the board.</p>\n";
        else Rows(&html, view.nameRows);
        html += "<h2>All flights</h2>\n";
    }
    if (view.rows.empty()) html += "<p>No flight on this page.</p>\n";
    else Rows(&html, view.rows);
    html += "<nav>";
    if (view.page > 1) html += "<a href=\"/board?page=" + std::to_string(view.page - 1) + "\">&larr; better</a> ";
    html += "page " + std::to_string(view.page) + " of " + std::to_string(view.pages) + ", " +
            std::to_string(view.total) + " flights";
    if (view.page < view.pages) html += " <a href=\"/board?page=" + std::to_string(view.page + 1) + "\">more &rarr;</a>";
    html += "</nav>\n<p><a href=\"/\">Fly</a></p>\n</body></html>\n";
    return html;
}

namespace {
nlohmann::json EntryObject(const Entry& e) {
    return {{"rank", e.rank},         {"id", e.id},
                        {"name", e.name},         {"seconds", SecondsText(e.centiseconds)},
                        {"centiseconds", e.centiseconds}, {"atoms", e.atoms},
                        {"flowers", e.flowers},   {"fractals", e.fractals},
                        {"received", UtcMinute(e.receivedMs)}};
}
}  // namespace

std::string EntryJson(const Entry& e) { return EntryObject(e).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string BoardJson(const BoardView& view) {
    nlohmann::json entries = nlohmann::json::array();
    for (const Entry& e : view.rows) entries.push_back(EntryObject(e));
    nlohmann::json j = {{"page", view.page}, {"pages", view.pages}, {"total", view.total}, {"entries", entries}};
    if (!view.name.empty()) {
        nlohmann::json named = nlohmann::json::array();
        for (const Entry& e : view.nameRows) named.push_back(EntryObject(e));
        j["name"] = view.name;
        j["name_entries"] = named;
    }
    // Names are any printable text: dump() escapes what JSON needs; invalid UTF-8 never
    // reaches here (the name rules refuse it), and would be replaced rather than thrown.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace board
