// The replay file's reader and writer: every kind of record survives the round trip at
// the edges of its range; every cut of a file is either a whole-block prefix or reported
// as truncated; every damaged byte is caught; the table of unusable files gives the
// right verdict; digests name the first field that differs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/replay_file.h"

using namespace orvreplay;

namespace {

// Fills the digest fields the tests compare and leaves the rest at FrameDigest's defaults, which
// the digest test shows printing as 0. energy is the only argument, so the sample's two frames
// differ only there. These values print back as strings such as 1.79999995 for 1.8f and
// -1.00000002e+30 for -1e30f.
FrameDigest SampleDigest(float energy) {
    FrameDigest d;
    d.energy = energy;
    d.totalTime = 2.3125f;
    d.meters[2] = 1.8f;
    d.worldX = -12.5f;
    d.worldY = 3.0f;
    d.collectibleX = 166.66667f;
    d.collectibleZ = -1e30f;
    d.collected[1] = 7;
    d.collectibleActive = 1;
    d.collectibleKind = 2;
    d.ringHead = 74;
    return d;
}

// A sample file plus the byte offset just past each encoded block. The cut test treats these
// offsets as the lengths at which a prefix is still whole.
struct Sample {
    std::vector<uint8_t> bytes;
    std::vector<size_t> blockEnds;  // where each whole block ends
};

// A file with every kind of record, the counter and the clock going both ways and
// across the 64-bit range, in three blocks.
Sample MakeSample() {
    // The header comes first, then three blocks. The first has no frame, the second ends in frame
    // 0, and the third holds only frame 1, so a prefix of n whole blocks holds n - 1 digests.
    Sample s;
    Header h;
    h.width = 1024;
    h.height = 768;
    h.dataHash = 0xFEDCBA9876543210ull;
    h.sensitivity = kMostSensitivity;
    h.invertY = 1;
    EncodeHeader(h, &s.bytes);
    std::vector<uint8_t> p;
    // Each Encode call appends one record to the payload p. EncodeBlock then frames p onto the
    // file, and p is cleared for the next block.
    EncodeValue(ItemKind::Frequency, 1000000000LL, 0, &p);
    EncodeValue(ItemKind::DisplayMode, -2, 0, &p);
    EncodeMessageBox(6, 0x34, &p);
    EncodeValue(ItemKind::Counter, std::numeric_limits<int64_t>::max(), 0, &p);
    // The second Counter passes the first one's value, int64 max, as its last argument and goes to
    // int64 min, the largest backward step there is. The Milliseconds pair steps back 10 from
    // 5000. The round trip expects b of 0 for these records, so that argument is not read back as
    // b.
    EncodeValue(ItemKind::Counter, std::numeric_limits<int64_t>::min(),
                std::numeric_limits<int64_t>::max(), &p);
    EncodeValue(ItemKind::Milliseconds, 5000, 0, &p);
    EncodeValue(ItemKind::Milliseconds, 4990, 5000, &p);
    EncodeBlock(p, &s.bytes);
    s.blockEnds.push_back(s.bytes.size());
    p.clear();
    // The cursor sits at the int32 extremes; the pump count of 3000000000 lies past int32.
    EncodeCursor(-2147483647LL - 1, 2147483647LL, &p);
    EncodeQuietPumps(3000000000ull, &p);
    // The second message has all 64 bits of wParam set and an lParam of 2^40. Windows 1 and 0 are
    // both accepted, while the table below shows that 2 is refused.
    EncodeMessages({{0x0100, 27, -1, 1}, {0x0008, 0xFFFFFFFFFFFFFFFFull, (int64_t)1 << 40, 0}},
                   &p);
    // A pad with only user and result set. The round trip expects its result back as written, and
    // 0 as the other pad's result.
    RecordedPad none;
    none.user = 3;
    none.result = 1167;
    EncodePad(none, &p);
    // Every field sits at an edge: the thumbs at both ends of int16 plus -1 and 0, the triggers at
    // 255 and 1, and packet at the uint32 maximum.
    RecordedPad held;
    held.user = 1;
    held.packet = 0xFFFFFFFFu;
    held.buttons = 0xF3FF;
    held.leftTrigger = 255;
    held.rightTrigger = 1;
    held.thumbs[0] = -32768;
    held.thumbs[1] = 32767;
    held.thumbs[2] = -1;
    held.thumbs[3] = 0;
    EncodePad(held, &p);
    // Setting records are accepted here because the header carries the current version. A version
    // 3 file with the same record is Corrupted in the table below.
    EncodeSetting(SettingCode::Sensitivity, kLeastSensitivity, &p);
    EncodeSetting(SettingCode::InvertY, 0, &p);
    EncodeFrame(0, SampleDigest(1.5f), &p);
    EncodeBlock(p, &s.bytes);
    s.blockEnds.push_back(s.bytes.size());
    p.clear();
    // -0.0f equals 0.0f as a value, so only a bitwise check, such as the round trip's, shows that
    // it survived.
    EncodeFrame(1, SampleDigest(-0.0f), &p);
    EncodeBlock(p, &s.bytes);
    s.blockEnds.push_back(s.bytes.size());
    return s;
}

// Points the reader at throwaway locals when the caller passes no file or error string.
ReadResult Read(const std::vector<uint8_t>& bytes, ReplayFile* file = nullptr,
                std::string* error = nullptr) {
    ReplayFile f;
    std::string e;
    return ReadReplay(bytes.data(), bytes.size(), file ? file : &f, error ? error : &e);
}

// memcpy reads the float's bits without breaking aliasing rules, so -0 and +0, equal as values,
// come out different here.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace

// Reads the sample whole and checks every header field, item, message, pad and digest against what
// MakeSample wrote.
TEST(ReplayFileTest, EveryRecordSurvivesTheRoundTripAtTheEdgesOfItsRange) {
    Sample s = MakeSample();
    ReplayFile f;
    std::string error;
    ASSERT_EQ(ReadReplay(s.bytes.data(), s.bytes.size(), &f, &error), ReadResult::Ok) << error;
    EXPECT_EQ(f.header.width, 1024);
    EXPECT_EQ(f.header.height, 768);
    EXPECT_EQ(f.header.dataHash, 0xFEDCBA9876543210ull);
    EXPECT_EQ(f.header.sensitivity, kMostSensitivity);
    EXPECT_EQ(f.header.invertY, 1);
    struct Want {
        ItemKind kind;
        int64_t a, b;
    };
    // For Messages, Pad and Frame items, a and b locate data in the file's side vectors. Messages
    // gives first index 0 and count 2 in f.messages, each Pad gives its index in f.pads, and each
    // Frame gives its index in f.digests, which here equals its frame number.
    const Want want[] = {
        {ItemKind::Frequency, 1000000000LL, 0},
        {ItemKind::DisplayMode, -2, 0},
        {ItemKind::MessageBox, 6, 0x34},
        {ItemKind::Counter, std::numeric_limits<int64_t>::max(), 0},
        {ItemKind::Counter, std::numeric_limits<int64_t>::min(), 0},
        {ItemKind::Milliseconds, 5000, 0},
        {ItemKind::Milliseconds, 4990, 0},
        {ItemKind::Cursor, -2147483647LL - 1, 2147483647LL},
        {ItemKind::QuietPumps, 3000000000LL, 0},
        {ItemKind::Messages, 0, 2},
        {ItemKind::Pad, 0, 0},
        {ItemKind::Pad, 1, 0},
        {ItemKind::Setting, (int64_t)SettingCode::Sensitivity, kLeastSensitivity},
        {ItemKind::Setting, (int64_t)SettingCode::InvertY, 0},
        {ItemKind::Frame, 0, 0},
        {ItemKind::Frame, 1, 0},
    };
    ASSERT_EQ(f.items.size(), sizeof(want) / sizeof(want[0]));
    for (size_t i = 0; i < f.items.size(); ++i) {
        EXPECT_EQ(f.items[i].kind, want[i].kind) << i;
        EXPECT_EQ(f.items[i].a, want[i].a) << i;
        EXPECT_EQ(f.items[i].b, want[i].b) << i;
    }
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0].message, 0x0100u);
    EXPECT_EQ(f.messages[0].wParam, 27u);
    EXPECT_EQ(f.messages[0].lParam, -1);
    EXPECT_EQ(f.messages[0].window, 1);
    EXPECT_EQ(f.messages[1].wParam, 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(f.messages[1].lParam, (int64_t)1 << 40);
    EXPECT_EQ(f.messages[1].window, 0);
    ASSERT_EQ(f.pads.size(), 2u);
    EXPECT_EQ(f.pads[0].user, 3u);
    EXPECT_EQ(f.pads[0].result, 1167u);
    const RecordedPad& p = f.pads[1];
    EXPECT_EQ(p.user, 1u);
    EXPECT_EQ(p.result, 0u);
    EXPECT_EQ(p.packet, 0xFFFFFFFFu);
    EXPECT_EQ(p.buttons, 0xF3FF);
    EXPECT_EQ(p.leftTrigger, 255);
    EXPECT_EQ(p.rightTrigger, 1);
    EXPECT_EQ(p.thumbs[0], -32768);
    EXPECT_EQ(p.thumbs[1], 32767);
    EXPECT_EQ(p.thumbs[2], -1);
    EXPECT_EQ(p.thumbs[3], 0);
    ASSERT_EQ(f.digests.size(), 2u);
    // An empty field name means CompareDigests found no difference.
    EXPECT_TRUE(CompareDigests(f.digests[0], SampleDigest(1.5f)).field.empty());
    // -0 keeps its sign bit: digests compare bits, not values.
    EXPECT_EQ(Bits(f.digests[1].energy), Bits(-0.0f));
}

TEST(ReplayFileTest, EveryCutIsAWholeBlockPrefixOrTruncated) {
    Sample s = MakeSample();
    // Every prefix, from 0 bytes to one byte short of the whole file.
    for (size_t cut = 0; cut < s.bytes.size(); ++cut) {
        std::vector<uint8_t> part(s.bytes.begin(), s.bytes.begin() + (long)cut);
        std::string error;
        ReplayFile f;
        const ReadResult r = Read(part, &f, &error);
        // A prefix is whole when it ends right after the header or at a block's end, and
        // wholeBlocks counts the blocks that fit. A cut at blockEnds[1] has two whole blocks and
        // so one digest, frame 0. A cut one byte later is Truncated.
        bool boundary = cut == HeaderBytes(kFormatVersion);
        size_t wholeBlocks = 0;
        for (size_t i = 0; i < s.blockEnds.size(); ++i) {
            if (s.blockEnds[i] == cut) boundary = true;
            if (s.blockEnds[i] <= cut) wholeBlocks = i + 1;
        }
        if (boundary) {
            EXPECT_EQ(r, ReadResult::Ok) << "cut at " << cut << ": " << error;
            EXPECT_EQ(f.digests.size(), wholeBlocks <= 1 ? 0u : wholeBlocks - 1) << cut;
        } else {
            EXPECT_EQ(r, ReadResult::Truncated) << "cut at " << cut << ": " << error;
            // An empty prefix is reported as empty, any other partial one as truncated.
            EXPECT_NE(error.find(cut == 0 ? "empty" : "truncated"), std::string::npos) << error;
        }
    }
}

// Three flips at every byte, so three reads per byte of the file, and none of them may come back
// Ok.
TEST(ReplayFileTest, EveryDamagedByteIsCaught) {
    Sample s = MakeSample();
    for (size_t at = 0; at < s.bytes.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> bad = s.bytes;
            bad[at] ^= flip;
            const ReadResult r = Read(bad);
            if (at < 8) {
                EXPECT_EQ(r, ReadResult::Foreign) << at;
            } else if (at < 12) {
                EXPECT_TRUE(r == ReadResult::NewerVersion || r == ReadResult::Corrupted) << at;
            } else {
                // A damaged length may also claim more than is left.
                EXPECT_TRUE(r == ReadResult::Corrupted || r == ReadResult::Truncated)
                    << at << " ^ " << (int)flip << " gave " << (int)r;
            }
        }
    }
}

namespace {

// Builds a header alone. The defaults of sensitivity 100 and no inversion pass the reader's
// checks. Taking width and height unsigned lets 0xFFFFFFFF stand as a negative width.
std::vector<uint8_t> HeaderWith(uint32_t version, uint32_t width, uint32_t height,
                                int32_t sensitivity = 100, int32_t invertY = 0) {
    std::vector<uint8_t> b;
    Header h;
    h.version = version;
    h.width = (int32_t)width;
    h.height = (int32_t)height;
    h.sensitivity = sensitivity;
    h.invertY = invertY;
    EncodeHeader(h, &b);
    return b;
}

// The cast lets a code that SettingCode may not name, such as 3, reach the encoder.
std::vector<uint8_t> SettingPayload(int64_t code, int64_t value) {
    std::vector<uint8_t> p;
    EncodeSetting((SettingCode)code, value, &p);
    return p;
}

std::vector<uint8_t> CutTo(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> WithBlock(std::vector<uint8_t> file, const std::vector<uint8_t>& payload) {
    EncodeBlock(payload, &file);
    return file;
}

// Appends only a four-byte length, low byte first, with no payload behind it: 10 becomes 0A 00 00
// 00. This way lengths the encoder would not write, 0 or past kMaxBlockPayload, can be tried.
std::vector<uint8_t> WithRawBlock(std::vector<uint8_t> file, uint32_t length) {
    for (int i = 0; i < 4; ++i) file.push_back((uint8_t)(length >> (8 * i)));
    return file;
}

}  // namespace

TEST(ReplayFileTest, UnusableFilesTable) {
    const std::vector<uint8_t> good = HeaderWith(kFormatVersion, 640, 480);
    const std::string newer = "format version " + std::to_string(kFormatVersion + 1) +
                              "; this game reads up to version " + std::to_string(kFormatVersion);
    // A block whose length is read but whose payload is missing is reported as cut where that
    // block starts, right after the header.
    const std::string cutAtHeader =
        "last block is cut off at byte " + std::to_string(HeaderBytes(kFormatVersion));
    // The start of a file of another kind and a text settings file: both must be Foreign, not
    // Corrupted.
    const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
    const std::string text = "n_Width = 1024;\nn_Height = 768;\n";
    // A file whose first frame is numbered 1, where 0 must come first.
    std::vector<uint8_t> frameOutOfOrder;
    EncodeFrame(1, FrameDigest(), &frameOutOfOrder);
    // A frame whose game time is `seconds`: one flight may last an hour and no more.
    auto frameAt = [](float seconds) {
        FrameDigest d;
        d.totalTime = seconds;
        std::vector<uint8_t> p;
        EncodeFrame(0, d, &p);
        return p;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        ReadResult result;
        const char* says;
    };
    // An empty says matches any error, since find of an empty string returns 0, so those cases
    // check only the result. Version 1 is older, 2 takes no pads, 3 takes no setting records, and
    // 0 is impossible. In the varint beyond 64 bits, nine 0xFF bytes fill 63 bits and the tenth
    // byte's 0x02 lands on bit 64. The cursor case's first varint is 0x10 shifted by 28, which is
    // 2^32. Exactly kMaxFlightSeconds is read; 3600.25, NaN and infinity are TooLong.
    const Case cases[] = {
        {"header only", good, ReadResult::Ok, ""},
        {"empty", {}, ReadResult::Truncated, "the file is empty"},
        {"half the magic", {'O', 'R', 'V'}, ReadResult::Truncated, "header ends at byte 3"},
        {"a picture", tga, ReadResult::Foreign, "not a replay file"},
        {"a settings file", std::vector<uint8_t>(text.begin(), text.end()), ReadResult::Foreign,
         "not a replay file"},
        {"a newer version", HeaderWith(kFormatVersion + 1, 640, 480), ReadResult::NewerVersion,
         newer.c_str()},
        {"version 3, before the steering's settings were recorded", HeaderWith(3, 640, 480),
         ReadResult::Ok, ""},
        {"a setting's change", WithBlock(good, SettingPayload(1, 150)), ReadResult::Ok, ""},
        {"a setting's change in a version 3 file",
         WithBlock(HeaderWith(3, 640, 480), SettingPayload(1, 150)), ReadResult::Corrupted,
         "malformed record"},
        {"a setting no game has", WithBlock(good, SettingPayload(3, 1)), ReadResult::Corrupted,
         "malformed record"},
        {"a sensitivity of 0", WithBlock(good, SettingPayload(1, 0)), ReadResult::Corrupted,
         "malformed record"},
        {"a sensitivity past the most", WithBlock(good, SettingPayload(1, kMostSensitivity + 1)),
         ReadResult::Corrupted, "malformed record"},
        {"an inversion of 2", WithBlock(good, SettingPayload(2, 2)), ReadResult::Corrupted,
         "malformed record"},
        {"a setting's change cut short", WithBlock(good, {(uint8_t)ItemKind::Setting, 0x01}),
         ReadResult::Corrupted, "malformed record"},
        {"a header sensitivity of 0", HeaderWith(kFormatVersion, 640, 480, 0, 0),
         ReadResult::Corrupted, "impossible values"},
        {"a header inversion of 2", HeaderWith(kFormatVersion, 640, 480, 100, 2),
         ReadResult::Corrupted, "impossible values"},
        {"a header cut in its steering part", CutTo(good, good.size() - 5),
         ReadResult::Truncated, "header ends"},
        {"version 2, before pads were recorded", HeaderWith(2, 640, 480), ReadResult::Ok, ""},
        {"a pad in a version 2 file",
         WithBlock(HeaderWith(2, 640, 480), {(uint8_t)ItemKind::Pad, 0x00, 0x8F, 0x09}),
         ReadResult::Corrupted, "malformed record"},
        {"a pad in slot 4", WithBlock(good, {(uint8_t)ItemKind::Pad, 0x04, 0x8F, 0x09}),
         ReadResult::Corrupted, "malformed record"},
        {"a connected pad cut short", WithBlock(good, {(uint8_t)ItemKind::Pad, 0x00, 0x00, 0x01}),
         ReadResult::Corrupted, "malformed record"},
        {"version 1, before the steering's clock", HeaderWith(1, 640, 480),
         ReadResult::OlderVersion, "older game (format version 1"},
        {"version 2^32-1", HeaderWith(0xFFFFFFFFu, 640, 480), ReadResult::NewerVersion,
         "format version 4294967295"},
        {"version 0", HeaderWith(0, 640, 480), ReadResult::Corrupted, "impossible values"},
        {"width 0", HeaderWith(kFormatVersion, 0, 480), ReadResult::Corrupted, "impossible values"},
        {"height too large", HeaderWith(kFormatVersion, 640, 16385), ReadResult::Corrupted,
         "impossible values"},
        {"negative width", HeaderWith(kFormatVersion, 0xFFFFFFFFu, 480), ReadResult::Corrupted,
         "impossible values"},
        {"block length 0", WithRawBlock(good, 0), ReadResult::Corrupted, "block length"},
        {"block length huge", WithRawBlock(good, kMaxBlockPayload + 1), ReadResult::Corrupted,
         "block length"},
        {"block cut after its length", WithRawBlock(good, 10), ReadResult::Truncated,
         cutAtHeader.c_str()},
        {"unknown tag", WithBlock(good, {0x7F}), ReadResult::Corrupted, "malformed record"},
        {"tag 0", WithBlock(good, {0x00}), ReadResult::Corrupted, "malformed record"},
        {"record cut inside its block", WithBlock(good, {(uint8_t)ItemKind::Cursor, 0x02}),
         ReadResult::Corrupted, "malformed record"},
        {"varint of eleven bytes",
         WithBlock(good, {(uint8_t)ItemKind::Counter, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                          0x80, 0x80, 0x80, 0x01}),
         ReadResult::Corrupted, "malformed record"},
        {"varint beyond 64 bits",
         WithBlock(good, {(uint8_t)ItemKind::Counter, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0x02}),
         ReadResult::Corrupted, "malformed record"},
        {"no quiet pumps", WithBlock(good, {(uint8_t)ItemKind::QuietPumps, 0}),
         ReadResult::Corrupted, "malformed record"},
        {"zero frequency", WithBlock(good, {(uint8_t)ItemKind::Frequency, 0}),
         ReadResult::Corrupted, "malformed record"},
        {"cursor beyond 32 bits",
         WithBlock(good, {(uint8_t)ItemKind::Cursor, 0x80, 0x80, 0x80, 0x80, 0x10, 0}),
         ReadResult::Corrupted, "malformed record"},
        {"more messages than bytes",
         WithBlock(good, {(uint8_t)ItemKind::Messages, 0x7F, 1, 2, 3, 4}), ReadResult::Corrupted,
         "malformed record"},
        {"message for a third window",
         WithBlock(good, {(uint8_t)ItemKind::Messages, 1, 0x10, 0, 0, 2}), ReadResult::Corrupted,
         "malformed record"},
        {"frames out of order", WithBlock(good, frameOutOfOrder), ReadResult::Corrupted,
         "malformed record"},
        {"a flight of an hour", WithBlock(good, frameAt(kMaxFlightSeconds)), ReadResult::Ok, ""},
        {"a flight past an hour", WithBlock(good, frameAt(3600.25f)), ReadResult::TooLong,
         "refused: a flight longer than 3600 seconds of game time"},
        {"a game time that is no number", WithBlock(good, frameAt(std::nanf(""))),
         ReadResult::TooLong, "a flight longer than 3600 seconds"},
        {"an endless game time",
         WithBlock(good, frameAt(std::numeric_limits<float>::infinity())), ReadResult::TooLong,
         "a flight longer than 3600 seconds"},
    };
    // EXPECT rather than ASSERT, so every case runs and each failure names its case.
    for (const Case& c : cases) {
        ReplayFile f;
        std::string error;
        EXPECT_EQ(Read(c.bytes, &f, &error), c.result) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    // A null pointer is an empty file.
    ReplayFile f;
    std::string error;
    EXPECT_EQ(ReadReplay(nullptr, 0, &f, &error), ReadResult::Truncated);
}

TEST(ReplayFileTest, DigestsNameTheFirstFieldThatDiffers) {
    const FrameDigest base = SampleDigest(1.0f);
    // Each case changes one or two fields of a copy of base. It names the field CompareDigests
    // must report and both values as they are printed.
    struct Case {
        const char* field;
        void (*change)(FrameDigest&);
        const char* recorded;
        const char* replayed;
    };
    // Floats print with nine significant digits, enough to tell neighbouring floats apart. The
    // float just above 1 is 1 + 2^-23, shown as 1.00000012, and 2.3f shows as 2.29999995. Whole
    // values print without a point, NaN prints as nan, and -0 prints as -0, which counts as a
    // change from 0 because digests compare bits.
    const Case cases[] = {
        {"energy", [](FrameDigest& d) { d.energy = std::nextafter(1.0f, 2.0f); }, "1",
         "1.00000012"},
        {"energy", [](FrameDigest& d) { d.energy = std::nanf(""); }, "1", "nan"},
        {"total time", [](FrameDigest& d) { d.totalTime = 2.3f; }, "2.3125", "2.29999995"},
        {"world offset x", [](FrameDigest& d) { d.worldX = 0.0f; }, "-12.5", "0"},
        {"world offset y", [](FrameDigest& d) { d.worldY = -3.0f; }, "3", "-3"},
        {"collectible x", [](FrameDigest& d) { d.collectibleX = 0.0f; }, "166.666672", "0"},
        {"collectible y", [](FrameDigest& d) { d.collectibleY = -0.0f; }, "0", "-0"},
        {"collectible z", [](FrameDigest& d) { d.collectibleZ = 1.0f; }, "-1.00000002e+30", "1"},
        {"zone meter 2", [](FrameDigest& d) { d.meters[2] = 1.7f; }, "1.79999995", "1.70000005"},
        {"zone meter 3", [](FrameDigest& d) { d.meters[3] = 0.1f; }, "0", "0.100000001"},
        {"atoms collected", [](FrameDigest& d) { d.collected[0] = 1; }, "0", "1"},
        {"flowers collected", [](FrameDigest& d) { d.collected[1] = 8; }, "7", "8"},
        {"fractals collected", [](FrameDigest& d) { d.collected[2] = -1; }, "0", "-1"},
        {"collectible active", [](FrameDigest& d) { d.collectibleActive = 0; }, "1", "0"},
        {"collectible kind", [](FrameDigest& d) { d.collectibleKind = 0; }, "2", "0"},
        {"ring head", [](FrameDigest& d) { d.ringHead = 0; }, "74", "0"},
        // Two fields at once: the first in the digest's order is named.
        {"energy", [](FrameDigest& d) { d.ringHead = 1; d.energy = 0.5f; }, "1", "0.5"},
    };
    // Identical digests give an empty field name.
    EXPECT_TRUE(CompareDigests(base, base).field.empty());
    for (const Case& c : cases) {
        FrameDigest other = base;
        c.change(other);
        DigestDifference d = CompareDigests(base, other);
        EXPECT_EQ(d.field, c.field);
        EXPECT_EQ(d.recorded, c.recorded) << c.field;
        EXPECT_EQ(d.replayed, c.replayed) << c.field;
    }
}

// The most frames a replay may hold: a million read, one more refused, whatever the
// blocks they come in.
TEST(ReplayFileTest, AMillionFramesAndNotOneMore) {
    std::vector<uint8_t> file = HeaderWith(kFormatVersion, 640, 480);
    const FrameDigest d = SampleDigest(1.0f);
    std::vector<uint8_t> p;
    // Frames are numbered 0 to kMaxReplayFrames - 1. A new block starts each time the payload
    // passes kMaxBlockPayload - 100, so the frames are spread over many blocks.
    for (uint64_t frame = 0; frame < kMaxReplayFrames; ++frame) {
        EncodeFrame((uint32_t)frame, d, &p);
        if (p.size() > kMaxBlockPayload - 100) {
            EncodeBlock(p, &file);
            p.clear();
        }
    }
    // The last, partly filled payload still needs its own block.
    EncodeBlock(p, &file);
    // The file stays within the byte limit, so the refusal below comes from the frame count alone.
    ASSERT_LE(file.size(), kMaxReplayBytes);
    std::string error;
    {
        // The scope frees the million digests before the second read.
        ReplayFile f;
        ASSERT_EQ(ReadReplay(file.data(), file.size(), &f, &error), ReadResult::Ok) << error;
        EXPECT_EQ(f.digests.size(), kMaxReplayFrames);
    }
    p.clear();
    // The next frame number in order, so the added frame breaks only the count.
    EncodeFrame((uint32_t)kMaxReplayFrames, d, &p);
    EncodeBlock(p, &file);
    ReplayFile f;
    EXPECT_EQ(ReadReplay(file.data(), file.size(), &f, &error), ReadResult::TooLong);
    EXPECT_NE(error.find("refused: longer than 1000000 frames"), std::string::npos) << error;
}

namespace {

// The bytes in a file of their own, removed with the object.
class TempFile {
public:
    // mkstemp replaces the six X's with a unique name, creates the file and returns its
    // descriptor. name then holds the path, which path_ keeps for the destructor.
    explicit TempFile(const std::vector<uint8_t>& bytes) {
        char name[] = "/tmp/orvendale-replay-test.XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        FILE* f = fdopen(fd, "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    // Removes the file when the object goes out of scope.
    ~TempFile() { std::remove(path_.c_str()); }
    // The pointer stays valid only while the TempFile lives.
    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

}  // namespace

// Walking a file a block at a time serves the records the whole file holds, in order,
// each block's items naming that block's messages, digests and pads; and a file damaged
// anywhere, even in its last block, is refused before anything is served, with the words
// the whole-file reader uses.
TEST(ReplayStreamTest, ServesWhatTheWholeFileHoldsABlockAtATime) {
    const Sample sample = MakeSample();
    ReplayFile whole;
    std::string error;
    // The whole-file reading is the reference that each streamed block is checked against.
    ASSERT_EQ(ReadReplay(sample.bytes.data(), sample.bytes.size(), &whole, &error), ReadResult::Ok);

    TempFile file(sample.bytes);
    ReplayStream stream;
    ASSERT_EQ(stream.Open(file.path(), &error), ReadResult::Ok) << error;
    // After Open, the stream already knows the frame count, before any block is served.
    EXPECT_EQ(stream.frames(), whole.digests.size());
    EXPECT_EQ(stream.header().dataHash, whole.header.dataHash);
    size_t item = 0, blocks = 0;
    // Next fills one block at a time and sets end after the last one. A block's items index that
    // block's own messages, digests and pads, while whole's items index the whole file's. Each
    // side therefore looks up through its own item's a.
    for (;;) {
        ReplayFile block;
        bool end = false;
        ASSERT_EQ(stream.Next(&block, &end, &error), ReadResult::Ok) << error;
        if (end) break;
        ++blocks;
        for (const Item& it : block.items) {
            ASSERT_LT(item, whole.items.size());
            const Item& w = whole.items[item++];
            ASSERT_EQ(it.kind, w.kind) << "item " << item;
            if (it.kind == ItemKind::Frame) {
                // memcmp compares every byte, so -0 must come back as -0.
                EXPECT_EQ(0, std::memcmp(&block.digests[(size_t)it.a], &whole.digests[(size_t)w.a],
                                         sizeof(FrameDigest)));
            } else if (it.kind == ItemKind::Messages) {
                ASSERT_EQ(it.b, w.b);
                for (int64_t m = 0; m < it.b; ++m)
                    EXPECT_EQ(block.messages[(size_t)(it.a + m)].wParam,
                              whole.messages[(size_t)(w.a + m)].wParam);
            } else if (it.kind == ItemKind::Pad) {
                EXPECT_EQ(block.pads[(size_t)it.a].buttons, whole.pads[(size_t)w.a].buttons);
            } else {
                EXPECT_EQ(it.a, w.a) << "item " << item;
                EXPECT_EQ(it.b, w.b) << "item " << item;
            }
        }
    }
    EXPECT_EQ(item, whole.items.size());
    // The sample has three blocks, so three must be served.
    EXPECT_EQ(blocks, sample.blockEnds.size());

    std::vector<uint8_t> damaged = sample.bytes;
    // Six bytes from the end lies in the last block, which holds only frame 1. The whole-file
    // reader must first call this damage Corrupted.
    damaged[damaged.size() - 6] ^= 0x10;
    std::string wholeError;
    ReplayFile ignored;
    ASSERT_EQ(ReadReplay(damaged.data(), damaged.size(), &ignored, &wholeError),
              ReadResult::Corrupted);
    TempFile damagedFile(damaged);
    EXPECT_EQ(stream.Open(damagedFile.path(), &error), ReadResult::Corrupted);
    // Open reports the damage in the same words as the whole-file reader.
    EXPECT_EQ(error, wholeError);
    // A path that cannot be opened is Unreadable, not Truncated.
    EXPECT_EQ(stream.Open("/nonexistent/replay.orvr", &error), ReadResult::Unreadable);
    EXPECT_NE(error.find("cannot open it"), std::string::npos) << error;
}
