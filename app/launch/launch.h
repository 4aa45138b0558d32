// The one place that reads the program's command line and starts what it asks for: play
// (the default), a recording, a replay watched or checked, a check by the rules alone,
// the world board's address and name kept before play, a flight sent by hand, the data
// files' hash, the usage. The options' grammar is command_line.h's; what each one starts
// belongs to its own room (the replay session, the board's client), which never reads the
// command line itself.
#pragma once

// Called once, after the settings are read (*width, *height and *inWindow hold the
// settings' window) and before anything is read from the platform layer. On return true
// the game plays, with the window *width x *height, in a window without changing the
// display's mode when *inWindow. False when the program ends here (help, usage, the
// hash, --send, a board option that cannot be kept, an unusable replay), with its result
// in *exitCode.
bool Launch(const char* commandLine, int* width, int* height, bool* inWindow, int* exitCode);
