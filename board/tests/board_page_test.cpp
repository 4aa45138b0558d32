/*
 * Checks the board's HTML and JSON renderings of a BoardView. ViewWithName builds a one-row view
 * whose name appears both in the board rows and in the name's own rows, so every place a name is
 * printed gets tested. The HTML tests look for exact fragments: escaped names, page links, links
 * on a day's board that carry the day, and the front page's today section placed before the
 * all-time one. The JSON test builds the expected text with nlohmann::json and requires BoardJson
 * and EntryJson to match it byte for byte.
 */
#include "board_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace board {
namespace {

// Id 7 is what the watch and race links are built from, and 817 centiseconds is shown as "8.17".
BoardView ViewWithName(const std::string& name) {
    Entry e;
    e.id = 7;
    e.name = name;
    e.centiseconds = 817;
    e.atoms = 1;
    e.rank = 1;
    BoardView v;
    v.rows = {e};
    v.total = 1;
    v.name = name;
    v.nameRows = {e};
    return v;
}

TEST(BoardPage, NamesAreEscapedEverywhere) {
    // Holds each character HTML escaping must change: less-than, greater-than, double quote,
    // ampersand and apostrophe.
    const std::string evil = "<script>alert(\"x\")</script>&'";
    std::string html = BoardHtml(ViewWithName(evil));
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("alert(\"x\")"), std::string::npos);
    // The apostrophe is expected as the numeric entity &#39;, not as a named one.
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;"), std::string::npos);
    auto j = nlohmann::json::parse(BoardJson(ViewWithName(evil)));
    // JSON carries the raw name, unlike the HTML, so parsing it back gives the original string.
    EXPECT_EQ(j["entries"][0]["name"], evil) << "JSON carries the name as it is, JSON-escaped";
    EXPECT_EQ(j["entries"][0]["seconds"], "8.17");
    EXPECT_EQ(j["name_entries"][0]["rank"], 1);
}

TEST(BoardPage, PagesLinkOnwardAndBack) {
    BoardView v = ViewWithName("a");
    // Page 2 of 3, so both a previous and a next link must appear.
    v.page = 2;
    v.pages = 3;
    std::string html = BoardHtml(v);
    EXPECT_NE(html.find("href=\"/board?page=1\""), std::string::npos);
    EXPECT_NE(html.find("href=\"/board?page=3\""), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos) << "readable on a phone";
    EXPECT_NE(html.find("href=\"/?watch=7\""), std::string::npos);
    EXPECT_NE(html.find("href=\"/?race=7\">Race</a>"), std::string::npos) << "no Race link beside Watch";
}

// A day's board keeps to its day: its pages, its names and its search lead to the same
// day's board, and a link leads back to the all-time board.
TEST(BoardPage, ADaysPagesStayOnItsDayAndLinkBack) {
    // The space in the name shows up as %20 in the name link, and the & between query parts as
    // &amp; inside the attribute.
    BoardView v = ViewWithName("a b");
    // Days are yyyymmdd integers and are printed as yyyy-mm-dd.
    v.day = 20261213;
    v.page = 2;
    v.pages = 3;
    const std::string html = BoardHtml(v);
    for (const char* part : {"<h1>The board of 2026-12-13</h1>", "href=\"/board?day=2026-12-13&amp;page=1\"",
                             "href=\"/board?day=2026-12-13&amp;page=3\"", "href=\"/board?day=2026-12-13&amp;name=a%20b\"",
                             "<input type=\"hidden\" name=\"day\" value=\"2026-12-13\">",
                             "<a class=\"all-time\" href=\"/board\">"})
        EXPECT_NE(html.find(part), std::string::npos) << "no " << part << " in\n" << html;
    // Any page link without the day would lead off the day's board.
    EXPECT_EQ(html.find("href=\"/board?page="), std::string::npos) << "a page link leaves the day";
    EXPECT_EQ(html.find("Today, "), std::string::npos) << "today's best is the all-time board's";
}

// The all-time board's first page shows today's best beside it, names escaped there too,
// each row's name leading to its view of the day.
TEST(BoardPage, TheFrontPageShowsTodaysBest) {
    const std::string evil = "<b>\"x\"&";
    BoardView v = ViewWithName("Ada");
    // No name is set, so the page is the plain front page without a name view.
    v.name.clear();
    v.nameRows.clear();
    v.today = 20261213;
    v.todayPlayers = 12;
    v.todayRows = ViewWithName(evil).rows;
    // A distinct id, so the watch link found can only come from today's row and not from the
    // all-time row's 7.
    v.todayRows[0].id = 31;
    const std::string html = BoardHtml(v);
    for (const char* part : {"<h2>Today, 2026-12-13</h2>", "href=\"/board?day=2026-12-13\"", "12 players",
                             "href=\"/?watch=31\"", "&lt;b&gt;&quot;x&quot;&amp;", "<h2>All time</h2>",
                             "href=\"/board?day=2026-12-13&amp;name=%3Cb%3E%22x%22%26\""})
        EXPECT_NE(html.find(part), std::string::npos) << "no " << part << " in\n" << html;
    // The raw name must not appear anywhere, whether in text, in attributes or in the
    // percent-encoded link.
    EXPECT_EQ(html.find(evil), std::string::npos) << "a name unescaped";
    EXPECT_LT(html.find("Today, "), html.find("All time"));
    v.todayRows.clear();
    // An empty today list gives a placeholder line instead of an empty table.
    EXPECT_NE(BoardHtml(v).find("No flight of the day yet."), std::string::npos);
}

// The JSON is written by hand for speed: it must be exactly what the JSON library writes
// for the same view, for every kind of name.
TEST(BoardPage, JsonIsWhatTheLibraryWouldWrite) {
    using nlohmann::json;
    // nlohmann::json objects keep their keys sorted, so dump() writes them alphabetically and the
    // hand-written JSON must use that order too.
    auto object = [](const Entry& e) {
        return json{{"rank", e.rank}, {"id", e.id}, {"name", e.name}, {"seconds", SecondsText(e.centiseconds)},
                    {"centiseconds", e.centiseconds}, {"atoms", e.atoms}, {"flowers", e.flowers},
                    {"fractals", e.fractals}, {"received", UtcMinute(e.receivedMs)}};
    };
    // Covers quotes and backslashes, a tab and a control character that need escapes, non-ASCII
    // UTF-8, and a closing script tag.
    const std::string names[] = {"Ada", "quote\" back\\slash", "tab\tand\x01control", "Åsa 東京 🚀", "</script>"};
    for (const std::string& name : names) {
        for (bool named : {false, true}) {
            // Day 0 is the all-time board and must give "day": null; a date gives its text.
            for (int64_t day : {int64_t(0), int64_t(20261213)}) {
                BoardView v = ViewWithName(name);
                v.day = day;
                v.rows.push_back(v.rows[0]);
                v.rows[1].id = 12;
                v.rows[1].rank = 2;
                v.rows[1].centiseconds = 5;
                // Only the second row gets a real received time, so UtcMinute is tested on both a
                // zero and a nonzero time.
                v.rows[1].receivedMs = 1765584060000;
                v.total = 40;
                v.flights = 97;
                v.page = 3;
                v.pages = 4;
                v.namePlace = named ? 9 : 0;
                if (!named) v.name.clear();
                json expected = {{"page", 3}, {"pages", 4}, {"total", 40}, {"flights", 97},
                                 {"entries", {object(v.rows[0]), object(v.rows[1])}},
                                 {"day", day ? json("2026-12-13") : json(nullptr)}};
                // The name, its entries and its place appear only when a name is given.
                if (named) {
                    expected["name"] = name;
                    expected["name_entries"] = {object(v.nameRows[0])};
                    expected["name_place"] = 9;
                }
                EXPECT_EQ(BoardJson(v), expected.dump()) << name << (named ? ", with its view" : "") << ", day " << day;
                // A single entry on its own must match the library's object as well.
                EXPECT_EQ(EntryJson(v.rows[1]), object(v.rows[1]).dump());
            }
        }
    }
}

}  // namespace
}  // namespace board
