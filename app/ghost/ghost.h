// Another flight flown beside the player's: its ship drawn where that flight's ship was at
// the same moment of its flight, seen through, with its name (when known) and the time it
// flew, fading at its end. It is drawn from the other flight's recorded frames only, is
// never part of the rules, and a flight flown beside it records and replays exactly as
// one flown alone.
#pragma once

#include <string>

#include "app/ghost/ghost_track.h"

// Takes the flight recorded in `file` as the ghost of the flights to come, under `name`
// ("" when not known). A file that cannot be a ghost is refused with one line on the
// terminal, and the flights go on without one (any ghost before stays). True when taken.
bool TakeGhost(const std::string& file, const std::string& name);

// The same with a track already read (a flight fetched from a world board, a test's).
void FlyGhost(GhostTrack track, const std::string& name);

// Whether a ghost flies beside the flights (one was taken and the player has it on).
bool GhostFlying();

// The player's choice: ghosts drawn or not (the options panel's line).
void SetGhostShown(bool shown);

// The frame driver's hook beside the ship: the ghost at the game's time, when there is one.
void DrawGhost();
