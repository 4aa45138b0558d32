/*
 * Reads a replay's little-endian header: the magic first, then a CRC over the fixed header, the
 * version, and then one part for each later version, each with its own length check and CRC. The
 * header is written only when every check passes.
 */
#include "replay_header.h"

#include <cstring>

namespace board {
namespace {

const char kMagic[8] = {'O', 'R', 'V', 'R', 'P', 'L', 'A', 'Y'};
const size_t kHeaderSize = 32;
const size_t kFlightPartSize = 44;
const size_t kSteeringPartSize = 12;  // version 4 on: the steering's settings at the start
const size_t kDayPartSize = 16;       // version 5 on: the day's flight, its date, its kinds' state
const uint32_t kOldestVersion = 2;
const uint32_t kNewestVersion = 5;
const uint32_t kFlightStartFlag = 1;

// Little-endian: the first byte is the lowest.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The mask is all ones when the low bit is set, so the polynomial is XORed in without a
        // branch. Together with the inverted start and end, this is the usual CRC-32.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

HeaderResult ReadReplayHeader(const uint8_t* data, size_t size, ReplayHeader* header) {
    // A short file with the wrong first bytes is not a replay; one with the right magic but fewer
    // than 32 bytes is too short.
    if (size < sizeof kMagic) return HeaderResult::TooShort;
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) return HeaderResult::NotAReplay;
    if (size < kHeaderSize) return HeaderResult::TooShort;
    // The first 28 bytes are covered by the CRC stored at bytes 28 to 31.
    if (Crc32(data, 28) != U32(data + 28)) return HeaderResult::Damaged;
    ReplayHeader h;
    h.version = U32(data + 8);
    h.width = U32(data + 12);
    h.height = U32(data + 16);
    h.dataHash = U64(data + 20);
    if (h.version < kOldestVersion || h.version > kNewestVersion) return HeaderResult::UnknownVersion;
    if (h.version >= 3) {
        // The parts follow one another, so version 3 needs 76 bytes, version 4 needs 88 and
        // version 5 needs 104. Version 2 leaves the flight fields at their defaults.
        if (size < kHeaderSize + kFlightPartSize) return HeaderResult::TooShort;
        const uint8_t* flight = data + kHeaderSize;
        if (Crc32(flight, 40) != U32(flight + 40)) return HeaderResult::Damaged;
        h.flightStart = (U32(flight) & kFlightStartFlag) != 0;
        h.randomState = U32(flight + 4);
    }
    if (h.version >= 4) {
        if (size < kHeaderSize + kFlightPartSize + kSteeringPartSize) return HeaderResult::TooShort;
        const uint8_t* steering = data + kHeaderSize + kFlightPartSize;
        // Only the steering part's CRC is checked; none of its fields are read.
        if (Crc32(steering, 8) != U32(steering + 8)) return HeaderResult::Damaged;
    }
    if (h.version >= 5) {
        const size_t at = kHeaderSize + kFlightPartSize + kSteeringPartSize;
        if (size < at + kDayPartSize) return HeaderResult::TooShort;
        const uint8_t* day = data + at;
        if (Crc32(day, 12) != U32(day + 12)) return HeaderResult::Damaged;
        h.dayFlight = (U32(day) & 1u) != 0;
        h.day = U32(day + 4);
        h.kindState = U32(day + 8);
    }
    *header = h;
    return HeaderResult::Ok;
}

std::string HashToHex(uint64_t hash) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(16, '0');
    // Digits are filled from the last one, so the most significant comes first: 0xAB gives
    // fourteen zeros and "ab".
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[size_t(i)] = kDigits[hash & 15];
    return hex;
}

}  // namespace board
