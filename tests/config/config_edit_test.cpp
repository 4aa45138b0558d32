// Changing one value of a hand-written configuration text: a table of files, each changed
// and compared byte for byte with what must come out, then read back.
#include <gtest/gtest.h>

#include <string>

#include "config/config_edit.h"
#include "config/config_file.h"

namespace {

// Reads the edited text back through ConfigFile and returns the named whole number. Both
// expectations print the text, so a case that fails shows what was parsed.
int ReadInt(const std::string& text, const char* name) {
    ConfigFile config;
    EXPECT_EQ(config.ParseText(text.data(), text.size()), ConfigOk) << text;
    // -12345 is the start value, so a GetInt that fails without writing shows up as an odd number
    // rather than one that looks right.
    int v = -12345;
    EXPECT_EQ(config.GetInt(name, &v), ConfigOk) << text;
    return v;
}

// Each case edits a copy of `before` with SetConfigInt and must get Changed. The result must then
// match `after` byte for byte and parse back to `value`, which checks both the written text and
// what the reader makes of it.
TEST(ConfigEdit, OnlyTheValueTheReaderUsesChanges) {
    struct Case {
        const char* what;
        const char* before;
        const char* name;
        int value;
        const char* after;
    };
    // The last argument, "sound volume", becomes the comment line written above a key that is
    // added. A key given twice changes only at its first place. A text after a comment left open
    // is kept exactly as it was.
    const Case cases[] = {
        {"plain", "n_Width = 640;\nn_Height = 480;\n", "n_Width", 1280,
         "n_Width = 1280;\nn_Height = 480;\n"},
        {"comments around and a comment after the value",
         "// the size\n/* wide */ n_Width = 640;   // window width\nn_Height = 480;\n", "n_Width",
         800, "// the size\n/* wide */ n_Width = 800;   // window width\nn_Height = 480;\n"},
        {"a name in a comment is not the name",
         "// n_Volume = 3;\n/* n_Volume = 4; */\nn_Volume = 5;\n", "n_Volume", 9,
         "// n_Volume = 3;\n/* n_Volume = 4; */\nn_Volume = 9;\n"},
        {"a name in a string is not the name", "s = \"n_Volume = 2;\";\nn_Volume = 5;\n",
         "n_Volume", 0, "s = \"n_Volume = 2;\";\nn_Volume = 0;\n"},
        {"odd spacing, tabs, two statements on a line",
         "n_Width\t=640 ;n_Height=   480;\n", "n_Height", 720,
         "n_Width\t=640 ;n_Height=   720;\n"},
        {"a key given twice: the first counts, the second stays",
         "n_InvertY = 0;\nn_InvertY = 1;\n", "n_InvertY", 1,
         "n_InvertY = 1;\nn_InvertY = 1;\n"},
        {"unknown keys and other kinds of value stay",
         "f_Speed = 1.5;\nname = \"pilot\";\nc = 'x';\nlist = {1, 2};\nn_Sensitivity = 100;\n",
         "n_Sensitivity", 150,
         "f_Speed = 1.5;\nname = \"pilot\";\nc = 'x';\nlist = {1, 2};\nn_Sensitivity = 150;\n"},
        {"CRLF line ends stay", "n_Width = 640;\r\nn_Height = 480;\r\n", "n_Width", 1024,
         "n_Width = 1024;\r\nn_Height = 480;\r\n"},
        {"a value that was a real becomes the whole number", "n_Volume = 7.5;\n", "n_Volume", 7,
         "n_Volume = 7;\n"},
        {"a hex value", "n_Volume = 0x0A;\n", "n_Volume", 3, "n_Volume = 3;\n"},
        {"missing: added at the end under a comment", "n_Width = 640;\nn_Height = 480;\n",
         "n_Volume", 4, "n_Width = 640;\nn_Height = 480;\n// sound volume\nn_Volume = 4;\n"},
        {"missing, the last line without its end", "n_Width = 640; // last",
         "n_Volume", 4, "n_Width = 640; // last\n// sound volume\nn_Volume = 4;\n"},
        {"missing, in a CRLF file", "n_Width = 640;\r\n", "n_Volume", 4,
         "n_Width = 640;\r\n// sound volume\r\nn_Volume = 4;\r\n"},
        {"an empty file", "", "n_Volume", 10, "// sound volume\nn_Volume = 10;\n"},
        {"only comments", "/* nothing yet */\n", "n_Volume", 2,
         "/* nothing yet */\n// sound volume\nn_Volume = 2;\n"},
        {"a comment left open at the end, which the reader takes as the end",
         "n_Volume = 3; /* and so on", "n_Volume", 6, "n_Volume = 6; /* and so on"},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        // ASSERT ends the whole test at the first case not Changed, since comparing an unedited
        // text with `after` would only pile up follow-on failures.
        ASSERT_EQ(SetConfigInt(&text, c.name, c.value, "sound volume"), ConfigEditResult::Changed)
            << c.what;
        EXPECT_EQ(text, c.after) << c.what;
        // Reading back shows the expected text is itself read as `value`; in the duplicate case,
        // "n_InvertY = 1;" twice reads 1.
        EXPECT_EQ(ReadInt(text, c.name), c.value) << c.what;
    }
}

// Each result other than Changed leaves the text byte for byte as before. Unreadable means the
// reader rejects the whole text. Tangled means the value is not one number standing alone that can
// be swapped: a list, a number split by a comment, a chain, or another name that refers to
// n_Volume.
TEST(ConfigEdit, ATextThatCannotBeChangedAloneIsLeftAsItWas) {
    struct Case {
        const char* what;
        const char* before;
        ConfigEditResult result;
    };
    const Case cases[] = {
        {"no semicolon: the game reads none of it", "n_Width = 640\nn_Volume = 3;\n",
         ConfigEditResult::Unreadable},
        {"a list where the number should be", "n_Volume = {1, 2};\n", ConfigEditResult::Tangled},
        {"a value split over lines by a comment", "n_Volume = 1/*\n*/0;\n",
         ConfigEditResult::Tangled},
        {"a reference chain", "n_Volume = other = 3;\n", ConfigEditResult::Tangled},
        {"another name refers to it", "x = n_Volume;\nn_Volume = 5;\n", ConfigEditResult::Tangled},
        {"another name takes its value in a chain", "x = n_Volume = 5;\n",
         ConfigEditResult::Tangled},
        {"another name refers to it before it is there", "x = n_Volume;\n",
         ConfigEditResult::Tangled},
    };
    // Every case sets n_Volume to 6. In the last case n_Volume is absent yet still Tangled, so
    // adding it at the end is refused too.
    for (const Case& c : cases) {
        std::string text = c.before;
        EXPECT_EQ(SetConfigInt(&text, "n_Volume", 6, "sound volume"), c.result) << c.what;
        EXPECT_EQ(text, c.before) << c.what;
    }
}

TEST(ConfigEdit, AStringIsWrittenQuotedAndReadsBackAsGiven) {
    struct Case {
        const char* what;
        const char* before;
        const char* value;
        ConfigEditResult result;
        const char* after;
    };
    // The UTF-8 value is split into two literals so the hex escape stops at \x81; written as one,
    // "\x81ad" would take a and d as more hex digits.
    const Case cases[] = {
        {"added to an empty file", "", "board.example.org", ConfigEditResult::Changed,
         "// the board\ns_Host = \"board.example.org\";\n"},
        {"changed in place, the comment after it kept", "s_Host = \"old\"; // where\nn_Volume = 5;\n",
         "new.example.org", ConfigEditResult::Changed,
         "s_Host = \"new.example.org\"; // where\nn_Volume = 5;\n"},
        {"quotes and backslashes escaped", "", "A \"B\" \\C", ConfigEditResult::Changed,
         "// the board\ns_Host = \"A \\\"B\\\" \\\\C\";\n"},
        {"UTF-8 kept byte for byte", "", "\xc5\x81" "ad\xc3\xa1", ConfigEditResult::Changed,
         "// the board\ns_Host = \"\xc5\x81" "ad\xc3\xa1\";\n"},
        {"the empty string", "s_Host = \"x\";\n", "", ConfigEditResult::Changed, "s_Host = \"\";\n"},
        {"a number where the string goes becomes the string", "s_Host = 5;\n", "five",
         ConfigEditResult::Changed, "s_Host = \"five\";\n"},
        {"two joined parts cannot be changed as one", "s_Host = \"a\" \"b\";\n", "c",
         ConfigEditResult::Tangled, "s_Host = \"a\" \"b\";\n"},
        {"// would start a comment even between quotes", "", "http://board", ConfigEditResult::Unwritable, ""},
        {"/* would start a comment even between quotes", "", "a/*b", ConfigEditResult::Unwritable, ""},
        {"a line end", "", "a\nb", ConfigEditResult::Unwritable, ""},
        {"a tab", "", "a\tb", ConfigEditResult::Unwritable, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        EXPECT_EQ(SetConfigString(&text, "s_Host", c.value, "the board"), c.result) << c.what;
        EXPECT_EQ(text, c.after) << c.what;
        // Only changed texts are parsed back; for the others the comparison with `after` has
        // already shown the text untouched.
        if (c.result != ConfigEditResult::Changed) continue;
        ConfigFile config;
        ASSERT_EQ(config.ParseText(text.data(), text.size()), ConfigOk) << c.what;
        std::string got = "<none>";
        EXPECT_EQ(config.GetString("s_Host", &got), ConfigOk) << c.what;
        EXPECT_EQ(got, c.value) << c.what;
    }
}

}  // namespace
