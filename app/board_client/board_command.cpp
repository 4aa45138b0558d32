/*
 * Carries out the board's two command-line actions: SendByHand posts one recording and waits on
 * the board's check on this thread, and KeepBoardChoice checks --board and --name and saves them.
 * Every outcome goes through Stop, which tells the starter a line and records the exit code.
 */
#include "app/board_client/board_command.h"

#include <string>

#include "app/board_client/board_exchange.h"
#include "app/board_client/board_sender.h"
#include "app/board_client/board_settings.h"
#include "app/board_client/board_token.h"
#include "app/settings/settings.h"
#include "app/shell/exit_codes.h"
#include "app/shell/whole_files.h"
#include "platform/starter_note.h"
#include "platform/where_it_runs.h"

namespace {

bool Stop(int* exitCode, int code, const std::string& text) {
    // Every code but kExitPlayed is flagged to TellStarter as a failure; the false return lets
    // callers return Stop directly.
    TellStarter((text + "\n").c_str(), code != kExitPlayed);
    *exitCode = code;
    return false;
}

// --send FILE: the same exchange the game's sender makes, waited on here.
bool SendByHand(const std::string& file, int* exitCode) {
    // The page has no command line of its own, and sends from its JavaScript.
    if (ORV_RUNS_IN_PAGE) return Stop(exitCode, kExitUsage, "orvendale: --send is not for the page.");
    const BoardSettings board = ReadBoardSettings(kSettingsFile);
    if (!board.On())
        return Stop(exitCode, kExitUsage,
                    "orvendale: no world board is set: orvendale --board URL --name NAME sets one.");
    std::string replay;
    // A size past the 8 MiB limit after a failed read tells a too-large file from one that cannot
    // be read.
    if (!ReadFileWhole(file, &replay, 8u << 20))
        return Stop(exitCode, kExitUsage,
                    file + ": " + (replay.size() > (8u << 20) ? "larger than a board takes" : "cannot be read"));
    const PostAnswer a = PostFlight(board, replay, ReadBoardToken("", board));
    if (a.kind == PostAnswer::Kind::TryLater)
        return Stop(exitCode, kExitUsage, file + ": board not reached (" + BoardUrl(board) + ")");
    if (a.kind == PostAnswer::Kind::Refused)
        return Stop(exitCode, kExitCheckDiffers, file + ": refused by the board: " + a.why);
    std::string note;
    // Only a new name brings a token; failing to keep it does not fail the send and only adds a
    // note.
    if (!a.token.empty() && !KeepBoardToken("", board, a.token))
        note = std::string(" (the name's token cannot be kept in ") + kTokenFile + ")";
    // A predicate that is always true lets the wait run its full 120 looks unless the board
    // decides first.
    const FlightState s = WaitForCheck(board, a.id, [] { return true; });
    if (s.kind == FlightState::Kind::Exact)
        return Stop(exitCode, kExitPlayed, file + ": " + BoardLineOfState(s.rank, s.of, s.day) + note);
    if (s.kind == FlightState::Kind::Refused)
        return Stop(exitCode, kExitCheckDiffers, file + ": refused by the board: " + s.reason + note);
    // Waiting or Unknown after the wait still exits as played, since the board did take the
    // flight.
    return Stop(exitCode, kExitPlayed,
                file + ": sent as flight " + std::to_string(a.id) + ", still being checked" + note);
}

}  // namespace

int SendFlightByHand(const std::string& file) {
    // Overwritten on every path, since each return in SendByHand goes through Stop.
    int exitCode = kExitUsage;
    SendByHand(file, &exitCode);
    return exitCode;
}

bool KeepBoardChoice(const std::string& url, const std::string& name, int* exitCode) {
    if (url.empty() && name.empty()) return true;
    // Starting from the saved settings lets a lone --name keep the saved address, and a lone
    // --board keep the name.
    BoardSettings board = ReadBoardSettings(kSettingsFile);
    std::string why;
    if (!url.empty() && !ReadBoardUrl(url, &board, &why))
        return Stop(exitCode, kExitUsage, "orvendale: --board " + url + ": " + why + ".");
    if (!name.empty() && !UsableBoardName(name, &why))
        return Stop(exitCode, kExitUsage, "orvendale: --name: " + why + ".");
    // Both checks pass before the name is set or anything saved, so one bad option leaves the file
    // as it was.
    if (!name.empty()) board.name = name;
    if (!SaveBoardSettings(kSettingsFile, board, &why))
        return Stop(exitCode, kExitUsage, std::string("orvendale: ") + kSettingsFile + ": " + why + ".");
    return true;
}
