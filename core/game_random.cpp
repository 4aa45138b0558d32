/*
 * Holds the program's one main generator state, starting at 1, and a second state that
 * GameRandKind draws from only while the kinds are split. JoinGameRandKinds only clears the flag,
 * so the kinds' state stays where it stopped and GameRandKindState still reads it.
 */
#include "core/game_random.h"

#include <cstdio>

namespace {
uint32_t g_state = 1;
uint32_t g_kindState = 0;
bool g_kindsSplit = false;

int Draw(uint32_t* state) {
    *state = *state * 214013u + 2531011u;
    return (int)((*state >> 16) & 0x7FFFu);
}

uint32_t Fnv1a(const char* text) {
    uint32_t h = 2166136261u;
    // Each byte is XORed in before the multiply, the FNV-1a order; an empty text leaves the offset
    // basis unchanged.
    for (const char* p = text; *p != '\0'; ++p) h = (h ^ (uint8_t)*p) * 16777619u;
    return h;
}
}  // namespace

int GameRand() { return Draw(&g_state); }

uint32_t GameRandState() { return g_state; }
void SetGameRandState(uint32_t state) { g_state = state; }

int GameRandKind() { return g_kindsSplit ? Draw(&g_kindState) : Draw(&g_state); }

void SplitGameRandKinds(uint32_t kindState) {
    g_kindState = kindState;
    g_kindsSplit = true;
}

void JoinGameRandKinds() { g_kindsSplit = false; }
bool GameRandKindsSplit() { return g_kindsSplit; }
uint32_t GameRandKindState() { return g_kindState; }

DayStates DayRandomStates(int year, int month, int day) {
    // The longest text for a four-digit year, "YYYY-MM-DD kinds", is 16 characters plus the
    // terminator; snprintf cuts any longer text short rather than overrun.
    char text[40];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d stars", year, month, day);
    DayStates s;
    s.main = Fnv1a(text);
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d kinds", year, month, day);
    s.kinds = Fnv1a(text);
    return s;
}
