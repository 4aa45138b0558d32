// The program-wide random sequence: a 32-bit linear congruential generator whose state
// starts at 1 and is never reseeded by the game. Each draw sets
// state = state * 214013 + 2531011 (mod 2^32) and returns bits 16..30, so the first
// values are 41, 18467, 6334, 26500. The slice generator and the spawn rule take their
// values from this one sequence in frame order; the C library's rand() is a different
// generator on most systems and is never used.
#pragma once

#include <cstdint>

int GameRand();

// For tests and tools only: read or put back the generator's state.
uint32_t GameRandState();
void SetGameRandState(uint32_t state);

// The collectibles' kinds. In a normal flight they draw from the one sequence above, as
// everything does, so that a catch made earlier or later shifts every draw after it. A
// day's flight splits them off onto a sequence of their own (the same generator, its own
// state), so that the n-th collectible's kind is the same for everyone flying that day,
// whatever they caught and whatever their frame rate.
int GameRandKind();

// The kinds on a sequence of their own from `kindState` on, until JoinGameRandKinds puts
// them back on the one sequence.
void SplitGameRandKinds(uint32_t kindState);
void JoinGameRandKinds();
bool GameRandKindsSplit();
uint32_t GameRandKindState();

// The day's flight: the two states a flight of the UTC date `year`-`month`-`day` starts
// from, the same on every machine. Each is FNV-1a (32 bits) over the date written as
// "YYYY-MM-DD", followed by " stars" for the main sequence (the stars, and whatever else
// draws from it) and " kinds" for the kinds': "2026-12-13 stars", "2026-12-13 kinds".
struct DayStates {
    uint32_t main;
    uint32_t kinds;
};
DayStates DayRandomStates(int year, int month, int day);
