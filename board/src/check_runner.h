// Runs the game's check on a stranger's flight: a separate process (the flight is hostile
// input, and a check that crashes or hangs must cost that flight and nothing else), with
// limits on CPU seconds, address space, open files and file size (0: it writes nothing),
// stdin from /dev/null, in a working folder of its own, and a wall-clock deadline after
// which it is killed by its process id.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "check_verdict.h"

namespace board {

struct ChildLimits {
    int cpuSeconds = 0;
    uint64_t addressSpaceBytes = 0;
    int openFiles = 0;
    int wallSeconds = 0;
    size_t outputBytes = 0;
    int niceness = 0;
};

// The limits the board runs its checks under (limits.h).
ChildLimits CheckLimits();

// Runs `program` with `args` in `workDir`. `stop`, when it turns true, kills the child
// as the deadline would. `err` gets the start of its standard error.
CheckRun RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                  const ChildLimits& limits, const std::atomic<bool>* stop, std::string* err);

}  // namespace board
