// The few fields of a replay's header the board reads itself: which game data the flight
// was recorded with, and whether it is a flight's own recording. The layout is the
// replay format's (platform/replay_file.h in the game); the board keeps its own reader so
// that it links nothing of the game. Everything past the header is the check's to judge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace board {

struct ReplayHeader {
    uint32_t version = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t dataHash = 0;
    bool flightStart = false;  // version 3 on: a flight's own recording
    uint32_t randomState = 0;  // version 3 on: the state the flight's main random sequence starts from
    // Version 5 on: the day's flight of the UTC date `day` (YYYYMMDD), its collectibles'
    // kinds drawing from `kindState`; false, 0 and 0 for any other flight.
    bool dayFlight = false;
    uint32_t day = 0;
    uint32_t kindState = 0;
};

enum class HeaderResult { Ok, TooShort, NotAReplay, Damaged, UnknownVersion };

// Reads the header at the start of `data`. On Ok, `header` holds its fields.
HeaderResult ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader* header);

// The data hash as the check prints it: 16 lowercase hex digits.
std::string HashToHex(uint64_t hash);

uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace board
