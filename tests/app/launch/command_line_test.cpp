// The options: the command line split by the C runtime's rules, the stand-in's joining of
// argv as their exact inverse (so a file name with blanks, quotes or backslashes arrives
// whole), and the table of what the game makes of its arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/launch/command_line.h"
#include "platform/standin/command_line.h"

namespace {

using Args = std::vector<std::string>;

// SplitCommandLine turns one raw line into argv. Runs of spaces and tabs split arguments only
// outside quotes. A quote merges the text on either side of it into one argument, so a"b c"d e
// gives "ab cd" and "e".
TEST(CommandLineTest, SplitsByTheRuntimesRules) {
    // Each case pairs the line as given with the exact vector expected. The vectors are compared
    // element by element, so an extra or missing empty argument fails as well.
    struct Case {
        const char* line;
        Args args;
    };
    // Backslashes count only before a quote: 2n of them and a quote give n backslashes, and the
    // quote toggles quoting, while 2n+1 give n and a literal quote. Inside quotes a doubled quote
    // is one literal quote, and a quote never closed runs to the end of the line.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"--record a.orvr", {"--record", "a.orvr"}},
        {"  --replay\t\tb  ", {"--replay", "b"}},
        {"\"my games/run 1.orvr\"", {"my games/run 1.orvr"}},
        {"a\"b c\"d e", {"ab cd", "e"}},
        {"\"\"", {""}},
        {"C:\\games\\x.orvr", {"C:\\games\\x.orvr"}},
        {"a\\\\\\\"b", {"a\\\"b"}},      // 3 backslashes and a quote: one backslash, a quote
        {"\"a\\\\\" b", {"a\\", "b"}},   // 2 backslashes and a quote: one backslash, quote ends
        {"a\\\\b", {"a\\\\b"}},          // backslashes not before a quote stay
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"unterminated here", {"unterminated here"}},
    };
    // The line is streamed on a mismatch, so the output names the failing case.
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
    // A null line is read as an empty one and gives no arguments at all.
    EXPECT_EQ(SplitCommandLine(nullptr), Args());
}

// For each argv, joining and then splitting again must give the same vector. By the splitting
// rules above, that holds only if the joined line quotes blanks, escapes quotes and doubles every
// backslash that comes before a quote.
TEST(CommandLineTest, JoiningArgvIsTheInverseOfSplitting) {
    // Trailing backslashes are the hard cases: left single in front of a closing quote, they would
    // escape it and run into the next argument. The empty argument must come back as one "" rather
    // than vanish.
    const Args tricky[] = {
        {"--record", "plain.orvr"},
        {"--record", "with space.orvr"},
        {"--replay", "tab\there", "--check"},
        {"--replay", "quote\"inside"},
        {"--replay", "ends with backslash\\"},
        {"--replay", "C:\\dir with space\\"},
        {"--replay", "back\\\\\"slashes\\\"and quotes"},
        {"--replay", ""},
        {"\\\\server\\share\\x"},
    };
    for (const Args& args : tricky) {
        // The pointers come from the strings in args, which live through the call that reads them.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        // argc and argv, in the form a C main receives them.
        const std::string line = orvstandin::JoinCommandLine((int)argv.size(), argv.data());
        // The joined line is printed on a mismatch, showing how it was quoted.
        EXPECT_EQ(SplitCommandLine(line.c_str()), args) << line;
    }
    // Arguments that need no quotes are passed as they are.
    const char* plain[] = {"--replay", "a.orvr", "--check"};
    // When nothing needs quoting, the arguments are joined with single spaces and no quotes.
    EXPECT_EQ(orvstandin::JoinCommandLine(3, plain), "--replay a.orvr --check");
}

// ParseLaunchOptions reduces a line to one mode and at most one file, and the order of options
// does not matter. --check after a --replay makes a checked replay, while --check with its own
// file is a rules check. Every conflict, repeat, missing or empty value, wrongly cased option or
// bare file name gives Usage.
TEST(CommandLineTest, OptionsTable) {
    using Mode = LaunchOptions::Mode;
    struct Case {
        const char* line;
        Mode mode;
        const char* file;
    };
    // --send takes a file and nothing beside it; --data-hash takes nothing at all and is given at
    // most once.
    const Case cases[] = {
        {"", Mode::Play, ""},
        {"  ", Mode::Play, ""},
        {"--record game.orvr", Mode::Record, "game.orvr"},
        {"--replay game.orvr", Mode::Replay, "game.orvr"},
        {"--replay game.orvr --check", Mode::Check, "game.orvr"},
        {"--check --replay game.orvr", Mode::Check, "game.orvr"},
        {"--replay \"a b.orvr\" --check", Mode::Check, "a b.orvr"},
        {"--check game.orvr", Mode::RulesCheck, "game.orvr"},
        {"--check \"a b.orvr\"", Mode::RulesCheck, "a b.orvr"},
        {"--data-hash", Mode::DataHash, ""},
        {"--send flight.orvr", Mode::Send, "flight.orvr"},
        {"--send", Mode::Usage, ""},
        {"--send a.orvr --window", Mode::Usage, ""},
        {"--send a.orvr --send b.orvr", Mode::Usage, ""},
        {"--send a.orvr --board http://h", Mode::Usage, ""},
        {"--check a.orvr --replay b.orvr", Mode::Usage, ""},
        {"--check a.orvr --record b.orvr", Mode::Usage, ""},
        {"--check a.orvr --window", Mode::Usage, ""},
        {"--check a.orvr --size 800x600", Mode::Usage, ""},
        {"--check a.orvr b.orvr", Mode::Usage, ""},
        {"--check a.orvr --check b.orvr", Mode::Usage, ""},
        {"--data-hash --check a.orvr", Mode::Usage, ""},
        {"--data-hash --data-hash", Mode::Usage, ""},
        {"--record", Mode::Usage, ""},
        {"--replay", Mode::Usage, ""},
        {"--check", Mode::Usage, ""},
        {"--record \"\"", Mode::Usage, ""},
        {"--replay --check", Mode::Usage, ""},
        {"--record --replay", Mode::Usage, ""},
        {"--record a --replay b", Mode::Usage, ""},
        {"--replay b --record a", Mode::Usage, ""},
        {"--record a --check", Mode::Usage, ""},
        {"--replay a --check extra", Mode::Usage, ""},
        {"--replay a b", Mode::Usage, ""},
        {"--REPLAY a", Mode::Usage, ""},
        {"game.orvr", Mode::Usage, ""},
        {"-replay a", Mode::Usage, ""},
    };
    // A Usage result must also have an empty file, so a refused line keeps no half-read name.
    for (const Case& c : cases) {
        const LaunchOptions o = ParseLaunchOptions(c.line);
        EXPECT_EQ(o.mode, c.mode) << c.line;
        EXPECT_EQ(o.file, c.file) << c.line;
    }
}

// --window, --size and --help: what each combination means, and the sizes refused as the
// settings file refuses them (0 or beyond 16384 a side, anything not plain digits).
TEST(CommandLineTest, WindowSizeAndHelpTable) {
    using Mode = LaunchOptions::Mode;
    // width and height are 0 when no --size was given; window tells whether --window was.
    struct Case {
        const char* line;
        Mode mode;
        bool window;
        int width;
        int height;
    };
    // Each side must be plain digits from 1 to 16384, the two joined by a lowercase x. A sign, a
    // blank, a missing side, a third part or a value too large for an int, like the eleven-digit
    // one, is refused just as 16385 is.
    const Case cases[] = {
        {"--window", Mode::Play, true, 0, 0},
        {"--size 800x600", Mode::Play, false, 800, 600},
        {"--size 1x16384", Mode::Play, false, 1, 16384},
        {"--window --size 1280x720", Mode::Play, true, 1280, 720},
        {"--size 1280x720 --window", Mode::Play, true, 1280, 720},
        {"--record a.orvr --size 800x600", Mode::Record, false, 800, 600},
        {"--size 800x600 --record a.orvr", Mode::Record, false, 800, 600},
        {"--help", Mode::Help, false, 0, 0},
        // A replay has the window it was recorded in; a recording cannot yet keep --window.
        {"--replay a.orvr --window", Mode::Usage, false, 0, 0},
        {"--replay a.orvr --size 800x600", Mode::Usage, false, 0, 0},
        {"--replay a.orvr --check --size 800x600", Mode::Usage, false, 0, 0},
        {"--record a.orvr --window", Mode::Usage, false, 0, 0},
        {"--help --window", Mode::Usage, false, 0, 0},
        {"--window --window", Mode::Usage, false, 0, 0},
        {"--size 800x600 --size 640x480", Mode::Usage, false, 0, 0},
        {"--size", Mode::Usage, false, 0, 0},
        {"--size --window", Mode::Usage, false, 0, 0},
        {"--size 0x600", Mode::Usage, false, 0, 0},
        {"--size 800x0", Mode::Usage, false, 0, 0},
        {"--size 16385x600", Mode::Usage, false, 0, 0},
        {"--size 99999999999x600", Mode::Usage, false, 0, 0},
        {"--size -800x600", Mode::Usage, false, 0, 0},
        {"--size +800x600", Mode::Usage, false, 0, 0},
        {"--size 800X600", Mode::Usage, false, 0, 0},
        {"--size 800x600x2", Mode::Usage, false, 0, 0},
        {"--size x600", Mode::Usage, false, 0, 0},
        {"--size 800x", Mode::Usage, false, 0, 0},
        {"--size \"800 x600\"", Mode::Usage, false, 0, 0},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = ParseLaunchOptions(c.line);
        EXPECT_EQ(o.mode, c.mode) << c.line;
        // A refused line is checked on its mode alone; its other fields may hold anything.
        if (o.mode == Mode::Usage) continue;
        EXPECT_EQ(o.window, c.window) << c.line;
        EXPECT_EQ(o.width, c.width) << c.line;
        EXPECT_EQ(o.height, c.height) << c.line;
    }
}

// --board and --name: set before plain play, never with a recording, a replay or a check.
TEST(CommandLineTest, BoardAndNameTable) {
    using Mode = LaunchOptions::Mode;
    // board and name stay empty when not given.
    struct Case {
        const char* line;
        Mode mode;
        const char* board;
        const char* name;
    };
    // Each may be given alone and at most once, and only in plain play; --window beside them is
    // allowed. An option word where a value belongs, as in --name --board, counts as a missing
    // value and not as a name.
    const Case cases[] = {
        {"--board http://127.0.0.1:8080 --name Ada", Mode::Play, "http://127.0.0.1:8080", "Ada"},
        {"--name \"Ada L\" --board https://b.example --window", Mode::Play, "https://b.example", "Ada L"},
        {"--name Bo", Mode::Play, "", "Bo"},
        {"--board https://b.example", Mode::Play, "https://b.example", ""},
        {"--board", Mode::Usage, "", ""},
        {"--name --board https://b.example", Mode::Usage, "", ""},
        {"--name a --name b", Mode::Usage, "", ""},
        {"--board https://b.example --record a.orvr", Mode::Usage, "", ""},
        {"--name Ada --replay a.orvr", Mode::Usage, "", ""},
        {"--name Ada --check a.orvr", Mode::Usage, "", ""},
        {"--name Ada --help", Mode::Usage, "", ""},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = ParseLaunchOptions(c.line);
        EXPECT_EQ(o.mode, c.mode) << c.line;
        // As above, only accepted lines are checked beyond their mode.
        if (o.mode == Mode::Usage) continue;
        EXPECT_EQ(o.board, c.board) << c.line;
        EXPECT_EQ(o.name, c.name) << c.line;
    }
}

// --ghost FILE: beside a flight flown (played or recorded), never beside a replay or a check.
TEST(CommandLineTest, GhostTable) {
    using Mode = LaunchOptions::Mode;
    // ghost stays empty when no --ghost is given.
    struct Case {
        const char* line;
        Mode mode;
        const char* ghost;
    };
    // A ghost is allowed in Play and Record only; it needs its own value and may be given once.
    const Case cases[] = {
        {"--ghost best.orvr", Mode::Play, "best.orvr"},
        {"--window --ghost \"my best.orvr\" --board http://h --name Ada", Mode::Play, "my best.orvr"},
        {"--record a.orvr --ghost best.orvr", Mode::Record, "best.orvr"},
        {"--ghost", Mode::Usage, ""},
        {"--ghost --window", Mode::Usage, ""},
        {"--ghost a.orvr --ghost b.orvr", Mode::Usage, ""},
        {"--ghost a.orvr --replay b.orvr", Mode::Usage, ""},
        {"--replay b.orvr --check --ghost a.orvr", Mode::Usage, ""},
        {"--check b.orvr --ghost a.orvr", Mode::Usage, ""},
        {"--send b.orvr --ghost a.orvr", Mode::Usage, ""},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = ParseLaunchOptions(c.line);
        EXPECT_EQ(o.mode, c.mode) << c.line;
        if (o.mode == Mode::Usage) continue;
        EXPECT_EQ(o.ghost, c.ghost) << c.line;
    }
}

// --day, with a date or without (today's, in UTC), only for a flight being flown.
TEST(CommandLineTest, DayTable) {
    using Mode = LaunchOptions::Mode;
    // The day flag is not in the table because every accepted line here carries --day.
    struct Case {
        const char* line;
        Mode mode;
        const char* date;  // "" for today's
    };
    // A date must be a real calendar day with a four-digit year and two-digit month and day. A
    // leap day in a year without one, month 13, a two-digit year or trailing text gives Usage. An
    // option right after --day leaves it dateless, but a plain word there is read as a date and
    // must be valid.
    const Case cases[] = {
        {"--day", Mode::Play, ""},
        {"--day 2026-12-13", Mode::Play, "2026-12-13"},
        {"--day --window", Mode::Play, ""},
        {"--window --day 2024-02-29 --ghost best.orvr", Mode::Play, "2024-02-29"},
        {"--day 2026-02-29", Mode::Usage, ""},
        {"--day 2026-13-01", Mode::Usage, ""},
        {"--day 26-12-13", Mode::Usage, ""},
        {"--day 2026-12-13x", Mode::Usage, ""},
        {"--day tomorrow", Mode::Usage, ""},
        {"--day --day", Mode::Usage, ""},
        {"--day 2026-12-13 --day", Mode::Usage, ""},
        {"--record a.orvr --day", Mode::Usage, ""},
        {"--replay a.orvr --day", Mode::Usage, ""},
        {"--check a.orvr --day", Mode::Usage, ""},
        {"--send a.orvr --day", Mode::Usage, ""},
    };
    for (const Case& c : cases) {
        const LaunchOptions o = ParseLaunchOptions(c.line);
        EXPECT_EQ(o.mode, c.mode) << c.line;
        if (o.mode == Mode::Usage) continue;
        // Every accepted line in the table carries --day, so the flag must be set.
        EXPECT_TRUE(o.day) << c.line;
        EXPECT_EQ(o.dayDate, c.date) << c.line;
    }
    // Without --day the flag stays clear.
    EXPECT_FALSE(ParseLaunchOptions("--window").day);
}

}  // namespace
