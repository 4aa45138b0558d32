#include "board_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace board {
namespace {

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
    const std::string evil = "<script>alert(\"x\")</script>&'";
    std::string html = BoardHtml(ViewWithName(evil));
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("alert(\"x\")"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;"), std::string::npos);
    auto j = nlohmann::json::parse(BoardJson(ViewWithName(evil)));
    EXPECT_EQ(j["entries"][0]["name"], evil) << "JSON carries the name as it is, JSON-escaped";
    EXPECT_EQ(j["entries"][0]["seconds"], "8.17");
    EXPECT_EQ(j["name_entries"][0]["rank"], 1);
}

TEST(BoardPage, PagesLinkOnwardAndBack) {
    BoardView v = ViewWithName("a");
    v.page = 2;
    v.pages = 3;
    std::string html = BoardHtml(v);
    EXPECT_NE(html.find("href=\"/board?page=1\""), std::string::npos);
    EXPECT_NE(html.find("href=\"/board?page=3\""), std::string::npos);
    EXPECT_NE(html.find("name=\"viewport\""), std::string::npos) << "readable on a phone";
    EXPECT_NE(html.find("href=\"/?watch=7\""), std::string::npos);
    EXPECT_NE(html.find("href=\"/?race=7\">Race</a>"), std::string::npos) << "no Race link beside Watch";
}

}  // namespace
}  // namespace board
