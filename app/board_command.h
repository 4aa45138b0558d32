// The world board on the command line: `--board URL --name NAME` kept in the settings file
// before play, and `--send FILE`, a kept flight sent by hand and followed to the board's
// verdict.
#pragma once

#include "app/command_line.h"

// False, with the program's exit code, when the program ends here: after --send (0 the
// board took the flight, 1 it refused it, 2 no board is set or it cannot be reached or the
// file cannot be read), or when --board or --name cannot be kept (2).
bool RunBoardOptions(const LaunchOptions& options, int* exitCode);
