// The program's options, read from the command line as Windows hands it over (one string,
// split by the rules of the Microsoft C runtime), so the same code reads it on every
// build.
#pragma once

#include <string>
#include <vector>

// Splits a command line into arguments: blanks separate them, double quotes group, and
// backslashes escape a quote only when they stand right before one.
std::vector<std::string> SplitCommandLine(const char* commandLine);

struct LaunchOptions {
    // Check: a replay checked as it is drawn. RulesCheck: checked by the game's rules
    // alone, drawing nothing. DataHash: print the data files' hash.
    // Send: a kept flight sent to the world board by hand.
    enum class Mode { Play, Record, Replay, Check, RulesCheck, DataHash, Send, Help, Usage };
    Mode mode = Mode::Play;
    std::string file;
    // --window: a window of the size, the display's mode left as it is.
    bool window = false;
    // --size WIDTHxHEIGHT: this run's size instead of the settings file's; 0 when not given.
    int width = 0;
    int height = 0;
    // --board URL and --name NAME: the world board and the player's name there, kept in the
    // settings file before play; empty when not given.
    std::string board;
    std::string name;
    // --ghost FILE: a kept flight flown beside the player's; empty when not given.
    std::string ghost;
    // --day [YYYY-MM-DD]: the flights are the day's flights, of today (UTC) or of the day
    // given (dayDate, "" for today).
    bool day = false;
    std::string dayDate;
};

// No arguments: Play. "--record FILE", "--replay FILE", "--replay FILE --check", the
// options in any order; "--check FILE": RulesCheck; "--window" and "--size
// WIDTHxHEIGHT" with play, "--size" also with --record (the file keeps the size; a
// replay takes it from there). "--help" alone: Help; "--data-hash" alone: DataHash;
// "--send FILE" alone: Send. "--board URL" and "--name NAME", either or both, with play;
// "--ghost FILE" with play or --record; "--day" or "--day YYYY-MM-DD" (a real date) with
// play.
// Anything else, a repeated option or a size the settings file would refuse too: Usage.
LaunchOptions ParseLaunchOptions(const char* commandLine);

extern const char kUsageText[];
