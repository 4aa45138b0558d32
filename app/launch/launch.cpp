#include "app/launch/launch.h"

#include <cstdio>

#include "app/board_client/board_command.h"
#include "app/day/day_flight.h"
#include "app/ghost/ghost.h"
#include "app/launch/command_line.h"
#include "app/replay/replay_session.h"
#include "app/shell/exit_codes.h"
#include "platform/replay.h"
#include "platform/starter_note.h"

namespace {

ReplayRun RunOf(LaunchOptions::Mode mode) {
    switch (mode) {
        case LaunchOptions::Mode::Check: return ReplayRun::Check;
        case LaunchOptions::Mode::RulesCheck: return ReplayRun::RulesCheck;
        default: return ReplayRun::Watch;
    }
}

}  // namespace

bool Launch(const char* commandLine, int* width, int* height, bool* inWindow, int* exitCode) {
    using Mode = LaunchOptions::Mode;
    const LaunchOptions o = ParseLaunchOptions(commandLine);
    switch (o.mode) {
        case Mode::Help:
        case Mode::Usage:
            TellStarter(kUsageText, o.mode == Mode::Usage);
            *exitCode = o.mode == Mode::Help ? kExitPlayed : kExitUsage;
            return false;
        case Mode::DataHash:
            std::printf("%016llx\n", (unsigned long long)HashDataFiles());
            std::fflush(stdout);
            *exitCode = kExitPlayed;
            return false;
        case Mode::Send:
            *exitCode = SendFlightByHand(o.file);
            return false;
        default:
            break;
    }
    if (!KeepBoardChoice(o.board, o.name, exitCode)) return false;
    // A ghost that cannot fly is said, and the game plays without it.
    if (!o.ghost.empty()) TakeGhost(o.ghost, "");
    if (o.day) {
        FlightDay day = TodayUtc();
        if (!o.dayDate.empty()) ParseFlightDay(o.dayDate, &day);
        FlyDay(day);
    }
    // The settings' own wish for a window counts only in plain play: a recording of a
    // whole session is played as its display was made, which its file cannot say yet.
    *inWindow = o.window || (o.mode == Mode::Play && *inWindow);
    if (o.width != 0) {
        *width = o.width;
        *height = o.height;
    }
    if (o.mode == Mode::Play) return true;
    if (!orvreplay::Available()) {
        const char* note =
            "orvendale: --record and --replay are not available in this build of the game.\n";
        TellStarter(note, true);
        *exitCode = kExitUsage;
        return false;
    }
    if (o.mode == Mode::Record) {
        StartRecordingSession(o.file, *width, *height);
        return true;
    }
    return StartReplaySession(o.file, RunOf(o.mode), width, height, inWindow, exitCode);
}
