/*
 * Tests JudgeCheck, which turns a check run's output into a Verdict for one named file. Only a
 * finished run with exit code 0 whose line starts with exactly that file's name, followed by a
 * full score and catch counts, is exact, and its numbers come from that line alone. A clear
 * refusal from the check keeps the text after the file name as its reason, and everything else is
 * refused as kDidNotFinish.
 */
#include "check_verdict.h"

#include <gtest/gtest.h>

namespace board {
namespace {

// Fields in order: finished, exit code, stdout; every run made here counts as finished.
CheckRun Ran(int code, const std::string& out) { return CheckRun{true, code, out}; }

TEST(CheckVerdict, ScoreComesFromTheCheckOnly) {
    // "score 7.59" becomes 759 centiseconds, and "caught 3/1/2" gives atoms, flowers and fractals
    // in that order.
    Verdict v = JudgeCheck(Ran(0, "f.orvr: exact, 455 frames; score 7.59, caught 3/1/2\n"), "f.orvr");
    ASSERT_TRUE(v.exact) << v.reason;
    EXPECT_EQ(v.frames, 455);
    EXPECT_EQ(v.centiseconds, 759);
    EXPECT_EQ(v.atoms, 3);
    EXPECT_EQ(v.flowers, 1);
    EXPECT_EQ(v.fractals, 2);
}

TEST(CheckVerdict, EverythingElseIsRefusedWithItsReason) {
    // The refused cases include a score with one decimal place and a score too large to hold, and
    // both count as not finished.
    const struct { CheckRun run; const char* reason; } cases[] = {
        {Ran(0, "f.orvr: exact, 679 frames\n"), "not a flight's own recording to its game over: exact, 679 frames"},
        {Ran(1, "f.orvr: frame 149 differs in energy (recorded 1.5, replayed 1.4)\n"),
         "not exact: frame 149 differs in energy (recorded 1.5, replayed 1.4)"},
        {Ran(2, "f.orvr: unusable: truncated at byte 812\n"), "unusable: truncated at byte 812"},
        // A line and a result that disagree, a line about another file, no line, a
        // crash, a kill at the deadline: the check did not finish its work.
        {Ran(1, "f.orvr: exact, 455 frames; score 7.59, caught 0/0/0\n"), kDidNotFinish},
        {Ran(0, "g.orvr: exact, 455 frames; score 7.59, caught 0/0/0\n"), kDidNotFinish},
        {Ran(0, "xf.orvr: exact, 455 frames; score 7.59, caught 0/0/0\n"), kDidNotFinish},
        {Ran(2, ""), kDidNotFinish},
        {Ran(0, "f.orvr: exact, 455 frames; score 7.5, caught 0/0/0\n"), kDidNotFinish},
        {Ran(0, "f.orvr: exact, 455 frames; score 99999999999.00, caught 0/0/0\n"), kDidNotFinish},
        {Ran(2, "f.orvr: the check did not finish (Segmentation fault)\n"), kDidNotFinish},
        {CheckRun{false, -1, "f.orvr: exact, 455 frames; score 7.59, caught 0/0/0\n"}, kDidNotFinish},
    };
    for (const auto& c : cases) {
        Verdict v = JudgeCheck(c.run, "f.orvr");
        EXPECT_FALSE(v.exact) << c.run.out;
        EXPECT_EQ(v.reason, c.reason) << c.run.out;
    }
}

TEST(CheckVerdict, FindsItsLineAmongOthers) {
    // Lines before the file's own line are skipped, and "0.17" becomes 17 centiseconds.
    Verdict v = JudgeCheck(Ran(0, "note\nf.orvr: exact, 10 frames; score 0.17, caught 0/0/1\n"), "f.orvr");
    EXPECT_TRUE(v.exact);
    EXPECT_EQ(v.centiseconds, 17);
}

}  // namespace
}  // namespace board
