// Version 3 files: the flight part of the header, which lets a recording start at a
// flight's first frame in the middle of a session and play alone; version 2 files (whole
// sessions, 32-byte header) still read.
#include <gtest/gtest.h>

#include "platform/replay_file.h"

using namespace orvreplay;

namespace {

// Every flight field gets a value other than zero or false, so each assertion after a round trip
// shows that field was written and read back rather than left at a default.
Header FlightHeader() {
    Header h;
    h.width = 800;
    h.height = 600;
    h.dataHash = 0x0123456789ABCDEFull;
    h.flightStart = true;
    h.randomState = 0xDEADBEEFu;
    h.focused = 1;
    h.firstFrame = 595;
    h.frequency = 1000000000;
    h.counterBase = 5000000000123LL;
    h.msBase = 98765;
    return h;
}

// Each clock value is encoded against its base (third argument). The counter reads 16,000,000
// ticks past counterBase, which is 16 ms at a frequency of 1,000,000,000, and that matches the
// millisecond reading 16 past msBase. The two frames are numbered firstFrame and firstFrame + 1.
std::vector<uint8_t> FileOf(const Header& h, uint32_t firstFrame) {
    std::vector<uint8_t> bytes;
    EncodeHeader(h, &bytes);
    std::vector<uint8_t> p;
    EncodeValue(ItemKind::Counter, h.counterBase + 16000000, h.counterBase, &p);
    EncodeValue(ItemKind::Milliseconds, h.msBase + 16, h.msBase, &p);
    EncodeFrame(firstFrame, FrameDigest(), &p);
    EncodeFrame(firstFrame + 1, FrameDigest(), &p);
    EncodeBlock(p, &bytes);
    return bytes;
}

TEST(ReplayFlightHeaderTest, AFlightsRecordingReadsAloneFromWhereItsSessionWas) {
    const Header h = FlightHeader();
    const std::vector<uint8_t> bytes = FileOf(h, h.firstFrame);
    // Each version adds one part on top of the previous version's header, so the byte count grows
    // by one part size per version.
    EXPECT_EQ(HeaderBytes(3), kHeaderSize + kFlightHeaderSize);
    EXPECT_EQ(HeaderBytes(4), kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize);
    EXPECT_EQ(HeaderBytes(5), kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize + kDayHeaderSize);
    ReplayFile f;
    std::string error;
    // The error text is streamed only when the read fails, so a failing run shows the reader's own
    // reason.
    ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_TRUE(f.header.flightStart);
    EXPECT_EQ(f.header.randomState, 0xDEADBEEFu);
    EXPECT_EQ(f.header.focused, 1);
    EXPECT_EQ(f.header.firstFrame, 595u);
    EXPECT_EQ(f.header.frequency, 1000000000);
    EXPECT_EQ(f.header.counterBase, 5000000000123LL);
    EXPECT_EQ(f.header.msBase, 98765);
    ASSERT_EQ(f.items.size(), 4u);
    // The clocks go on from the session's last readings; the frames are the file's own.
    EXPECT_EQ(f.items[0].a, 5000016000123LL);
    // Worked values: 5000000000123 + 16000000 = 5000016000123, and 98765 + 16 = 98781.
    EXPECT_EQ(f.items[1].a, 98781);
    // Frames 595 and 596 read back as 0 and 1, which are their positions counted from
    // header.firstFrame.
    EXPECT_EQ(f.items[2].a, 0);
    EXPECT_EQ(f.items[3].a, 1);
    // Two frames were written, so the file holds one digest per frame.
    EXPECT_EQ(f.digests.size(), 2u);
}

// A version 4 file with one bit of its steering part flipped, under that part's CRC.
std::vector<uint8_t> SteeringFlipped(const Header& h) {
    std::vector<uint8_t> b = FileOf(h, h.firstFrame);
    // The steering part starts right after the base and flight parts, so this is its first byte.
    // XOR with 0x02 flips bit 1 without touching the CRC that covers it.
    b[kHeaderSize + kFlightHeaderSize] ^= 0x02;
    return b;
}

TEST(ReplayFlightHeaderTest, TheSteeringAtTheStartSurvivesAndVersion3HasNone) {
    Header h = FlightHeader();
    // These are non-default steering values, so reading them back proves the steering part was
    // kept.
    h.sensitivity = 150;
    h.invertY = 1;
    std::vector<uint8_t> bytes = FileOf(h, h.firstFrame);
    ReplayFile f;
    std::string error;
    ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_EQ(f.header.sensitivity, 150);
    EXPECT_EQ(f.header.invertY, 1);
    // With version 3 the encoder writes no steering part. The same f is read into again, so the
    // defaults checked below also show that ReadReplay replaces the 150 and 1 left in it by the
    // first read.
    h.version = 3;
    bytes = FileOf(h, h.firstFrame);
    ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_EQ(f.header.version, 3u);
    EXPECT_EQ(f.header.sensitivity, 100) << "a version 3 file holds no steering";
    EXPECT_EQ(f.header.invertY, 0);
    EXPECT_EQ(f.items.size(), 4u);
}

TEST(ReplayFlightHeaderTest, ADamagedOrImpossibleFlightPartIsRefused) {
    const Header h = FlightHeader();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> flipped = FileOf(h, h.firstFrame);
    flipped[kHeaderSize + 4] ^= 0x01;  // the random state, under the flight part's CRC
    // A flight with a counter frequency of zero must be refused as impossible and not played.
    Header noClock = h;
    noClock.frequency = 0;
    // An intact file, from which the truncation case keeps only the base header and 10 more bytes.
    const std::vector<uint8_t> whole = FileOf(h, h.firstFrame);
    // Each case pairs its bytes with a substring the error text must contain. FileOf(h, 0) writes
    // frames 0 and 1 while the header says 595, so the frames do not count on from firstFrame.
    const Case cases[] = {
        {"a flipped random state", flipped, "checksum"},
        {"a flight without a counter frequency", FileOf(noClock, h.firstFrame), "impossible"},
        {"frames not counting on from the first", FileOf(h, 0), "malformed record"},
        {"a flipped sensitivity", SteeringFlipped(h), "checksum"},
        {"the flight part cut off",
         std::vector<uint8_t>(whole.begin(), whole.begin() + (long)kHeaderSize + 10), "header ends"},
    };
    for (const Case& c : cases) {
        ReplayFile f;
        std::string error;
        // Here any result other than Ok passes. The day-part cases below demand Corrupted exactly.
        EXPECT_NE(ReadReplay(c.bytes.data(), c.bytes.size(), &f, &error), ReadResult::Ok) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// Version 5: the day's flight, its date and its kinds' own state come back as written; a
// normal flight holds none; a version 4 file is a normal flight; a damaged or impossible
// day part is refused.
TEST(ReplayFlightHeaderTest, TheDaysFlightAndItsDateSurviveAndOlderVersionsAreNormalFlights) {
    Header day = FlightHeader();
    // These are non-zero day values, so a reader that dropped the day part could not pass by
    // accident.
    day.dayFlight = true;
    day.day = 20261213;
    day.kindState = 0x600DF00Du;
    std::vector<uint8_t> bytes = FileOf(day, day.firstFrame);
    ReplayFile f;
    std::string error;
    ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_TRUE(f.header.dayFlight);
    EXPECT_EQ(f.header.day, 20261213u);
    EXPECT_EQ(f.header.kindState, 0x600DF00Du);
    EXPECT_EQ(f.items.size(), 4u);
    // Older versions have no day part, so they must read as normal flights whatever the header
    // held before encoding.
    for (uint32_t version : {4u, 3u}) {
        Header old = FlightHeader();
        old.version = version;
        bytes = FileOf(old, old.firstFrame);
        ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
        EXPECT_FALSE(f.header.dayFlight) << "version " << version;
    }

    // For a flight, frames are counted from firstFrame, and for a whole session from 0. This keeps
    // the frames valid, so the day part is the only thing each case gets wrong.
    auto with = [&](bool flag, uint32_t date, uint32_t kinds, bool flight) {
        Header h = FlightHeader();
        h.dayFlight = flag;
        h.day = date;
        h.kindState = kinds;
        h.flightStart = flight;
        return FileOf(h, flight ? h.firstFrame : 0);
    };
    std::vector<uint8_t> flipped = with(true, 20261213, 7, true);
    // Flipping bit 0 of the date leaves the day part's CRC stale, so the checksum rejects the
    // file.
    flipped[kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize + 4] ^= 0x01;  // the date
    std::vector<uint8_t> flags = with(true, 20261213, 7, true);
    const size_t dayPart = kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize;
    flags[dayPart] = 3;
    // The day part's first 12 bytes are checksummed, and the CRC sits right after them.
    const uint32_t crc = Crc32(flags.data() + dayPart, 12);
    // The CRC is rewritten low byte first, with byte i taking bits 8i to 8i+7. The checksum then
    // passes, so only the unknown flag value 3 can cause the refusal.
    for (int i = 0; i < 4; ++i) flags[dayPart + 12 + i] = (uint8_t)(crc >> (8 * i));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // Month 13 and year 1999 are refused as impossible dates. A date or kinds' state on a normal
    // flight is refused too, as is a day's flight that starts at frame 0 as a whole session.
    const Case cases[] = {
        {"a flipped date", flipped, "checksum"},
        {"a flag no version has", flags, "impossible"},
        {"the 13th month", with(true, 20261313, 7, true), "impossible"},
        {"the year 1999", with(true, 19991231, 7, true), "impossible"},
        {"a day's flight that is a whole session", with(true, 20261213, 7, false), "impossible"},
        {"a normal flight with a date", with(false, 20261213, 0, true), "impossible"},
        {"a normal flight with a kinds' state", with(false, 0, 7, true), "impossible"},
    };
    for (const Case& c : cases) {
        // Every bad day part must be reported as Corrupted, not as some other failure.
        EXPECT_EQ(ReadReplay(c.bytes.data(), c.bytes.size(), &f, &error), ReadResult::Corrupted) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFlightHeaderTest, VersionTwoFilesStillReadAsWholeSessions) {
    Header h;
    h.version = 2;
    h.width = 640;
    h.height = 480;
    std::vector<uint8_t> bytes;
    EncodeHeader(h, &bytes);
    // A version 2 header is exactly the base part, with no flight, steering or day part after it.
    ASSERT_EQ(bytes.size(), kHeaderSize) << "a version 2 header has no flight part";
    std::vector<uint8_t> p;
    // The counter is encoded against base 0, so it reads back as the raw 1000.
    EncodeValue(ItemKind::Counter, 1000, 0, &p);
    EncodeFrame(0, FrameDigest(), &p);
    EncodeBlock(p, &bytes);
    ReplayFile f;
    std::string error;
    ASSERT_EQ(ReadReplay(bytes.data(), bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_EQ(f.header.version, 2u);
    // A version 2 file reads as a whole session, so flightStart stays false.
    EXPECT_FALSE(f.header.flightStart);
    EXPECT_EQ(f.items[0].a, 1000);
    EXPECT_EQ(f.digests.size(), 1u);
}

}  // namespace
