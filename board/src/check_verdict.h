// What the check's output means for a flight. The check prints one line a file:
//   FILE: exact, N frames; score S, caught A/F/X     a flight's own recording, to its game over
//   FILE: exact, N frames                            exact, but not a flight that can be scored
//   FILE: unusable: REASON
//   FILE: <where the game left the recording>        not exact
// and exits with 0 (exact), 1 (differs) or 2 (unusable). The score is taken from here,
// never from what the client says.
#pragma once

#include <cstdint>
#include <string>

namespace board {

struct CheckRun {
    bool finished = false;  // exited by itself within its limits
    int exitCode = -1;
    std::string out;        // its standard output
    bool started = false;   // the child was made at all (when not, the board is at fault)
};

struct Verdict {
    bool exact = false;
    std::string reason;  // why it was refused
    int64_t frames = 0;
    int64_t centiseconds = 0;
    int atoms = 0, flowers = 0, fractals = 0;
    // The board could not run the check (no scratch folder, no process): not the flight's
    // fault, so the flight waits again instead of being refused.
    bool retry = false;
};

extern const char kDidNotFinish[];

// Judges the check's run over the file it was given as `file`.
Verdict JudgeCheck(const CheckRun& run, const std::string& file);

// "8.17" -> 817; false for anything but digits, a point and two digits.
bool ParseCentiseconds(const std::string& text, int64_t* centiseconds);

}  // namespace board
