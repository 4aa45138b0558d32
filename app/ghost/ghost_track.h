// Where another flight's ship was at each moment of that flight, read from its recording's
// own frames: the frame digests hold the world's offset under the steering and the game's
// time after every frame, which is all a ghost needs. Nothing is flown again, so a ghost
// costs a lookup a frame and can never change the game it flies beside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The ghost's ship after one of its frames: the game's time and the world's offset then.
struct GhostSample {
    float time = 0.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
};

// Where the ghost is at a moment of the flight it flies beside.
struct GhostPlace {
    bool shown = false;   // false: before its first frame or long after its end
    float worldX = 0.0f;  // the world's offset as the ghost's flight had it then
    float worldY = 0.0f;
    float alpha = 0.0f;   // 1 in flight, falling to 0 over kGhostFadeSeconds after its end
    bool ended = false;   // past its last frame (its game over, when it got there)
};

// How long a ghost takes to fade once its flight has ended.
const float kGhostFadeSeconds = 2.0f;

struct GhostTrack {
    std::vector<GhostSample> samples;  // in time order
    bool reachedGameOver = false;      // the recording runs to the flight's game over
    int hundredths = 0;                // the time it flew, as a score ("12.34" is 1234)
};

// The track of the flight recorded in the replay file `path`, which must be a flight's
// own recording (not a whole session's), whole and undamaged, made with the data files
// whose hash is `dataHash`, and hold frames. False, with `why` (one short phrase), when
// it cannot be a ghost.
bool ReadGhostTrack(const char* path, uint64_t dataHash, GhostTrack* track, std::string* why);

// The ghost at the game's time `time`: between two of its frames, the straight line
// between them; before its first, not shown; after its last, held there and fading.
GhostPlace GhostPlaceAt(const GhostTrack& track, float time);
