// Replay files as the tests change them: a version 4 recording made a version 5 one with
// a day's part (the game writes these; a test needs one of a chosen day and state).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_header.h"

namespace board {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void PutU32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// `v4` (a version 4 file) as version 5, its day's part saying the flight is day `day`'s
// (YYYYMMDD) with the kinds' state `kinds`, every CRC mended.
inline std::vector<uint8_t> AsDayFlight(std::vector<uint8_t> v4, uint32_t day, uint32_t kinds) {
    PutU32(&v4, 8, 5);
    PutU32(&v4, 28, Crc32(v4.data(), 28));
    std::vector<uint8_t> part(16, 0);
    PutU32(&part, 0, 1);
    PutU32(&part, 4, day);
    PutU32(&part, 8, kinds);
    PutU32(&part, 12, Crc32(part.data(), 12));
    v4.insert(v4.begin() + 88, part.begin(), part.end());
    return v4;
}

}  // namespace board
