// What a game killed in the middle leaves in the game's folder. A flight's recording is
// written into the folder as it flies (flight-DATE-TIME-PID-N.orvr) and given its place at
// game over or at the program's end, and the table and the last flight are written to a
// temporary file (NAME.PID.tmp) first; a game killed in between leaves these unnamed, and
// nothing else would ever use or remove them. At its next start the game removes them:
// the ones whose game (the PID in the name) is no longer running and that the table of
// best flights does not name (nor a table set aside as damaged). A file of a game still
// running beside this one is left alone, and so is every recording while a table cannot
// be read at all (it may name any).
#pragma once

#include <string>
#include <vector>

// Removes what dead games left unfinished in `folder` ("" for the working directory, else
// ending in a separator); returns the names removed.
std::vector<std::string> RemoveUnfinishedFlights(const std::string& folder);

// The PID in the name of a flight's recording or of a temporary file of the table or the
// last flight, or -1 when `name` is neither.
int LeftoverProcessId(const std::string& name);

// Whether the process `pid` is running. This program's own counts as not: at start-up no
// flight of its own has begun, so a file under its PID is a dead game's whose PID came
// round again (or, in the browser, where every start has the same PID, the last page's).
bool OtherProcessRunning(int pid);
