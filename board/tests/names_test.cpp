#include "names.h"

#include <gtest/gtest.h>

#include <set>

namespace board {
namespace {

TEST(Names, PrintableOneTo24Characters) {
    const struct { std::string name; bool ok; } cases[] = {
        {"a", true},
        {"Pilot 7", true},
        {"<b>&\"'", true},                      // shown escaped, not refused
        {"Příliš žluťoučký kůň", true},         // UTF-8 counts characters, not bytes
        {std::string(24, 'x'), true},
        {"ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", true},     // 24 characters, 48 bytes
        {"", false},
        {std::string(25, 'x'), false},
        {"ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", false},    // 25 characters
        {" lead", false},
        {"trail ", false},
        {"tab\there", false},
        {"new\nline", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
        {"c1\xc2\x85", false},                  // U+0085, a C1 control
        {"bad\xff", false},                     // not UTF-8
        {"cut\xc3", false},                     // cut off inside a character
        {"over\xc0\xaf", false},                // overlong '/'
        {"rtl\xe2\x80\xae", false},             // U+202E turns the text around
        {"zw\xe2\x80\x8b", false},              // zero width space
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameProblem(c.name).empty(), c.ok) << "'" << c.name << "': " << NameProblem(c.name);
}

TEST(Names, TokensAreFreshAndOnlyTheirHashIsKept) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string t = NewToken();
        EXPECT_EQ(t.size(), 64u);
        EXPECT_EQ(t.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_TRUE(seen.insert(t).second) << "a token came twice";
        EXPECT_NE(HashToken(t), t);
        EXPECT_EQ(HashToken(t), HashToken(t));
    }
    // SHA-256 of "abc", the standard's own example.
    EXPECT_EQ(Sha256Hex("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(SameHash(HashToken("t"), HashToken("t")));
    EXPECT_FALSE(SameHash(HashToken("t"), HashToken("u")));
    EXPECT_FALSE(SameHash("abc", "ab"));
}

}  // namespace
}  // namespace board
