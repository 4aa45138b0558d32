// What the command line asks of the world board (the launch reads it and calls these):
// `--board URL --name NAME` kept in the settings file before play, and `--send FILE`, a
// kept flight sent by hand and followed to the board's verdict.
#pragma once

#include <string>

// --send FILE: the program's exit code, with the verdict said on the terminal: 0 the board
// took the flight, 1 it refused it, 2 no board is set, it cannot be reached or the file
// cannot be read.
int SendFlightByHand(const std::string& file);

// --board URL and --name NAME (either may be empty: left as the settings file has it) kept
// in the settings file. False, with the program's exit code (2) and a line on the
// terminal, when they cannot be kept.
bool KeepBoardChoice(const std::string& url, const std::string& name, int* exitCode);
