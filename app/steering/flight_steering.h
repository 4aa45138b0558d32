// The steering the flights steer with, and the player's settings for it. Several rooms
// change it: every flight starts from it, the options panel changes its settings, and a
// replay puts in the settings its recording was steered with. It lives here, below all
// of them, so that none of them has to reach into another.
#pragma once

#include "app/settings/settings.h"
#include "app/steering/steering.h"

// The steering of the flight in progress.
extern Steering steering;
// The player's steering settings, read at start-up (or taken from the replay) and changed
// on the options panel; every flight steers with them.
extern SteeringSettings steeringSettings;

// Puts steeringSettings into the flight's steering: at every flight's start, and when
// the options panel changes them.
void ApplySteeringSettings();
