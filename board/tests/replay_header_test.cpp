/*
 * Runs ReadReplayHeader over recordings the game wrote and over altered copies of them, checking
 * each result: Ok, TooShort, NotAReplay, Damaged or UnknownVersion. Files are read whole, and
 * altered copies keep every CRC right except the one under the byte a case changes, so each case
 * reaches exactly the check it targets. The version 5 cases build their files from a version 4
 * recording with AsDayFlight, which puts a 16-byte day part at offset 88.
 */
#include "replay_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "replay_bytes.h"

namespace board {
namespace {

std::vector<uint8_t> Read(const std::string& path) { return ReadBytes(path); }

TEST(ReplayHeader, ReadsWhatTheGameWrote) {
    const struct { const char* path; uint32_t version; bool flight; } files[] = {
        {BOARD_FIXTURES "/flight_1.orvr", 3, true},      // kept by the game after a flight
        {GAME_REPLAYS "/pad_flight.orvr", 3, false},     // a whole session of version 3
        {GAME_REPLAYS "/options_flight.orvr", 4, false}, // version 4: the steering in the header
        {GAME_REPLAYS "/game_over.orvr", 2, false},      // a whole session of version 2
    };
    // Zero means no file seen yet; the first file's data hash becomes the one every later file
    // must match.
    uint64_t hash = 0;
    for (const auto& f : files) {
        std::vector<uint8_t> bytes = Read(f.path);
        ASSERT_FALSE(bytes.empty()) << f.path;
        ReplayHeader h;
        ASSERT_EQ(ReadReplayHeader(bytes.data(), bytes.size(), &h), HeaderResult::Ok) << f.path;
        EXPECT_EQ(h.version, f.version) << f.path;
        EXPECT_EQ(h.flightStart, f.flight) << f.path;
        EXPECT_GT(h.width, 0u);
        if (hash == 0) hash = h.dataHash;
        EXPECT_EQ(h.dataHash, hash) << f.path << ": all recorded with the data files of data/";
    }
    // Hashes print as 16 lowercase hex digits, padded with leading zeros.
    EXPECT_EQ(HashToHex(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(HashToHex(0xfull), "000000000000000f");
}

TEST(ReplayHeader, Version4sSteeringPartIsWholeOrRefused) {
    const std::vector<uint8_t> good = Read(GAME_REPLAYS "/options_flight.orvr");
    ASSERT_GT(good.size(), 88u);
    // 80 bytes stops inside the steering part, which runs to offset 88.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 80);
    std::vector<uint8_t> flipped = good;
    flipped[77] ^= 1;  // the sensitivity, under the steering part's CRC
    ReplayHeader h;
    EXPECT_EQ(ReadReplayHeader(cut.data(), cut.size(), &h), HeaderResult::TooShort);
    EXPECT_EQ(ReadReplayHeader(flipped.data(), flipped.size(), &h), HeaderResult::Damaged);
}

// Version 5 adds the day's part after the steering's: whether the flight is the day's
// flight, its date and its kinds' random state, under a CRC of their own.
TEST(ReplayHeader, Version5sDayPartIsReadWholeOrRefused) {
    const std::vector<uint8_t> v4 = Read(GAME_REPLAYS "/options_flight.orvr");
    ASSERT_GT(v4.size(), 88u);
    // AsDayFlight already fixes the version and header CRCs, so only a change inside the day part
    // can make it Damaged.
    const std::vector<uint8_t> v5 = AsDayFlight(v4, 20261213, 0x600DF00Du);
    ReplayHeader h;
    ASSERT_EQ(ReadReplayHeader(v5.data(), v5.size(), &h), HeaderResult::Ok);
    EXPECT_EQ(h.version, 5u);
    EXPECT_TRUE(h.dayFlight);
    EXPECT_EQ(h.day, 20261213u);
    EXPECT_EQ(h.kindState, 0x600DF00Du);
    std::vector<uint8_t> flipped = v5;
    // The day is at offset 92, four bytes into the day part at 88.
    flipped[92] ^= 1;  // the date, under the day part's CRC
    EXPECT_EQ(ReadReplayHeader(flipped.data(), flipped.size(), &h), HeaderResult::Damaged);
    // 96 bytes ends halfway through the day part, which needs bytes up to 104.
    EXPECT_EQ(ReadReplayHeader(v5.data(), 96, &h), HeaderResult::TooShort);
}

TEST(ReplayHeader, RefusesWhatIsNotAWholeHeader) {
    const std::vector<uint8_t> good = Read(BOARD_FIXTURES "/flight_1.orvr");
    ASSERT_GT(good.size(), 76u);
    // Copies the good file and applies one change, so each case differs from a valid header in a
    // single way.
    auto with = [&](auto change) { std::vector<uint8_t> b = good; change(&b); return b; };
    const struct { const char* why; std::vector<uint8_t> bytes; HeaderResult result; } cases[] = {
        {"cut inside the magic", std::vector<uint8_t>(good.begin(), good.begin() + 5), HeaderResult::TooShort},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), HeaderResult::TooShort},
        {"cut inside the flight part", std::vector<uint8_t>(good.begin(), good.begin() + 60), HeaderResult::TooShort},
        {"another magic", with([](auto* b) { (*b)[0] = 'X'; }), HeaderResult::NotAReplay},
        {"a hash byte changed", with([](auto* b) { (*b)[21] ^= 1; }), HeaderResult::Damaged},
        {"a flight part byte changed", with([](auto* b) { (*b)[36] ^= 1; }), HeaderResult::Damaged},
        {"version 9, its CRC made right", with([](auto* b) { PutU32(b, 8, 9); PutU32(b, 28, Crc32(b->data(), 28)); }),
         HeaderResult::UnknownVersion},
        {"version 1, its CRC made right", with([](auto* b) { PutU32(b, 8, 1); PutU32(b, 28, Crc32(b->data(), 28)); }),
         HeaderResult::UnknownVersion},
    };
    for (const auto& c : cases) {
        ReplayHeader h;
        EXPECT_EQ(ReadReplayHeader(c.bytes.data(), c.bytes.size(), &h), c.result) << c.why;
    }
}

}  // namespace
}  // namespace board
