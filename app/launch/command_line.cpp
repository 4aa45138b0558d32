#include "app/launch/command_line.h"

#include <cstdlib>

#include "app/day/day_flight.h"
#include "app/settings/settings.h"

const char kUsageText[] =
    "usage: orvendale [--window] [--size WxH]  play\n"
    "       orvendale --record FILE [--size WxH]\n"
    "                                       play and record the game into FILE\n"
    "       orvendale --replay FILE         watch a recorded game\n"
    "       orvendale --replay FILE --check replay without waiting and compare every frame\n"
    "                                       (exit 0 exact, 1 a frame differs, 2 FILE unusable)\n"
    "       orvendale --check FILE          the same by the game's rules alone, drawing nothing\n"
    "       orvendale --data-hash           print the hash of the data files replays hold\n"
    "       orvendale --board URL --name NAME\n"
    "                                       send new best flights to this world board under\n"
    "                                       this name from now on (kept in Settings.ini), and play\n"
    "       orvendale --ghost FILE          play with the flight kept in FILE flying beside\n"
    "                                       yours as a ghost (also with --record)\n"
    "       orvendale --day [YYYY-MM-DD]    fly the day's flight (today's in UTC, or that\n"
    "                                       day's): the same catches and stars for everyone\n"
    "       orvendale --send FILE           send a kept flight to the world board\n"
    "       orvendale --help                print this and exit\n"
    "  --window     play in a window, leaving the display's mode as it is\n"
    "  --size WxH   the window's width and height for this run instead of Settings.ini's\n"
    "               (for example 1024x768; 1 to 16384 a side)\n";

std::vector<std::string> SplitCommandLine(const char* commandLine) {
    std::vector<std::string> args;
    if (commandLine == nullptr) return args;
    const char* p = commandLine;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (*p == '\0') break;
        std::string arg;
        bool quoted = false;
        while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                size_t slashes = 0;
                while (*p == '\\') {
                    ++slashes;
                    ++p;
                }
                if (*p == '"') {
                    // 2n backslashes and a quote: n backslashes, and the quote groups;
                    // 2n + 1: n backslashes and a literal quote.
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++p;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (*p == '"') {
                // Inside quotes, a doubled quote is a literal one.
                if (quoted && p[1] == '"') {
                    arg += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                arg += *p++;
            }
        }
        args.push_back(arg);
    }
    return args;
}

namespace {

// An option name in the place of the file is a mistake, not a file name.
bool IsFile(const std::string& arg) { return !arg.empty() && arg.compare(0, 2, "--") != 0; }

// Digits only: no sign, no blank, at most five of them (more is beyond any usable side).
bool ParseSide(const std::string& text, int* side) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *side = std::atoi(text.c_str());
    return UsableWindowSide(*side);
}

// "WIDTHxHEIGHT", each side as the settings file would accept it.
bool ParseSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

}  // namespace

LaunchOptions ParseLaunchOptions(const char* commandLine) {
    using Mode = LaunchOptions::Mode;
    const std::vector<std::string> args = SplitCommandLine(commandLine);
    LaunchOptions o;
    LaunchOptions usage;
    usage.mode = Mode::Usage;
    bool record = false, replay = false, check = false, help = false, dataHash = false;
    std::string checkFile, sendFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool haveNext = i + 1 < args.size();
        if ((arg == "--record" || arg == "--replay") && !record && !replay && haveNext &&
            IsFile(args[i + 1])) {
            (arg == "--record" ? record : replay) = true;
            o.file = args[++i];
        } else if (arg == "--check" && !check) {
            check = true;
            // "--check FILE" on its own names the file; after "--replay FILE" it names none.
            if (haveNext && IsFile(args[i + 1])) checkFile = args[++i];
        } else if (arg == "--window" && !o.window) {
            o.window = true;
        } else if (arg == "--size" && o.width == 0 && haveNext &&
                   ParseSize(args[i + 1], &o.width, &o.height)) {
            ++i;
        } else if (arg == "--help" && !help) {
            help = true;
        } else if (arg == "--data-hash" && !dataHash) {
            dataHash = true;
        } else if (arg == "--send" && sendFile.empty() && haveNext && IsFile(args[i + 1])) {
            sendFile = args[++i];
        } else if (arg == "--board" && o.board.empty() && haveNext && IsFile(args[i + 1])) {
            o.board = args[++i];
        } else if (arg == "--name" && o.name.empty() && haveNext && IsFile(args[i + 1])) {
            o.name = args[++i];
        } else if (arg == "--ghost" && o.ghost.empty() && haveNext && IsFile(args[i + 1])) {
            o.ghost = args[++i];
        } else if (arg == "--day" && !o.day) {
            o.day = true;
            // The date is optional: the next argument is one when it is not an option.
            if (haveNext && IsFile(args[i + 1])) {
                FlightDay day;
                if (!ParseFlightDay(args[i + 1], &day)) return usage;
                o.dayDate = args[++i];
            }
        } else {
            return usage;
        }
    }
    if (help || dataHash) {
        if (args.size() != 1) return usage;
        o.mode = help ? Mode::Help : Mode::DataHash;
        return o;
    }
    if (!sendFile.empty()) {
        if (args.size() != 2) return usage;
        o.mode = Mode::Send;
        o.file = sendFile;
        return o;
    }
    // The board and the name are the player's, for play: not for a recording or a replay.
    if ((!o.board.empty() || !o.name.empty()) && (record || replay || check || !checkFile.empty()))
        return usage;
    // A ghost flies beside a flight being flown, not beside one being replayed; the day's
    // flight is flown, and its own recordings say which day they were.
    if (!o.ghost.empty() && (replay || check || !checkFile.empty())) return usage;
    if (o.day && (record || replay || check || !checkFile.empty())) return usage;
    if (!checkFile.empty()) {
        // The rules alone need no window: nothing else goes with it.
        if (record || replay || o.window || o.width != 0) return usage;
        o.mode = Mode::RulesCheck;
        o.file = checkFile;
        return o;
    }
    // A replay plays in the window it was recorded in; a recording of a game played in a
    // window would need the file to say so, which it cannot yet.
    if (check && !replay) return usage;
    if (replay && (o.window || o.width != 0)) return usage;
    if (record && o.window) return usage;
    o.mode = record ? Mode::Record : replay ? (check ? Mode::Check : Mode::Replay) : Mode::Play;
    return o;
}
