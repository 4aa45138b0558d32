// The replay file's reader (layout in replay_file.h). It trusts nothing: every length is
// checked against what is left, every block against its CRC, and every value against the
// range the game can have produced, so a damaged file is reported, never followed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/replay_bytes.h"
#include "platform/replay_file.h"

namespace orvreplay {
namespace {

using namespace bytes;

const int32_t kLargestSide = 16384;  // as the game's own window-size check

// Reads one payload; fails at the first byte that does not fit.
class PayloadReader {
public:
    // Reads stay within [p, p + n). Each read checks what is left before touching a byte, and the
    // position only moves forward, so a short payload fails instead of being read past.
    PayloadReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool AtEnd() const { return pos_ == n_; }
    size_t Left() const { return n_ - pos_; }

    bool Byte(uint8_t* v) {
        if (pos_ >= n_) return false;
        *v = p_[pos_++];
        return true;
    }
    // Unsigned LEB128: seven bits a byte, lowest first, with a set top bit meaning another byte
    // follows. For example, 0xAC 0x02 gives 0x2C | (2 << 7) = 300.
    bool Varint(uint64_t* v) {
        uint64_t result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b;
            if (!Byte(&b)) return false;
            // The tenth byte may only carry the top bit of a 64-bit value.
            if (shift == 63 && b > 1) return false;
            result |= (uint64_t)(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                *v = result;
                return true;
            }
        }
        return false;
    }
    bool Signed(int64_t* v) {
        uint64_t u;
        if (!Varint(&u)) return false;
        *v = UnZigZag(u);
        return true;
    }
    bool Int32(int32_t* v) {
        int64_t s;
        if (!Signed(&s) || s < INT32_MIN || s > INT32_MAX) return false;
        *v = (int32_t)s;
        return true;
    }
    // The four raw bytes are kept as bits, so NaN payloads and negative zero reach CompareDigests
    // exactly.
    bool Float(float* v) {
        if (Left() < 4) return false;
        *v = BitsFloat(GetU32(p_ + pos_));
        pos_ += 4;
        return true;
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

// ReadBlock passes the block's starting byte, so the offset named is where the bad block begins,
// not the bad byte inside it.
std::string Describe(const char* what, size_t offset) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s at byte %zu", what, offset);
    return text;
}

// Decodes one block's items; false at the first malformed one.
class Decoder {
public:
    // The header's first frame number and clock bases seed it. The last counter and clock readings
    // carry from one payload to the next, so payloads must be fed in file order from the first
    // block. file may be null until Into names a target.
    Decoder(ReplayFile* file, uint32_t firstFrame, int64_t counterBase, int64_t msBase)
        : file_(file), firstFrame_(firstFrame), lastCounter_(counterBase), lastMs_(msBase) {}

    // Set when a frame passes a limit: the file may be sound, but it is not played.
    const std::string& beyondLimit() const { return beyondLimit_; }
    uint64_t frames() const { return frames_; }
    // Where the records go from the next payload on.
    void Into(ReplayFile* file) { file_ = file; }

    // Items must run to the payload's exact end, and one whose values are cut off by that end
    // fails. Items decoded before a failure stay in the target file.
    bool Payload(const uint8_t* p, size_t n) {
        PayloadReader r(p, n);
        while (!r.AtEnd()) {
            uint8_t tag;
            if (!r.Byte(&tag) || !ItemOf(tag, &r)) return false;
        }
        return true;
    }

private:
    bool ItemOf(uint8_t tag, PayloadReader* r) {
        switch ((ItemKind)tag) {
            case ItemKind::Frequency: {
                int64_t hz;
                if (!r->Signed(&hz) || hz <= 0) return false;
                return Push(ItemKind::Frequency, hz, 0);
            }
            case ItemKind::Counter:
                return Delta(r, ItemKind::Counter, &lastCounter_);
            case ItemKind::Milliseconds:
                return Delta(r, ItemKind::Milliseconds, &lastMs_);
            case ItemKind::Cursor: {
                int32_t x, y;
                if (!r->Int32(&x) || !r->Int32(&y)) return false;
                return Push(ItemKind::Cursor, x, y);
            }
            case ItemKind::QuietPumps: {
                uint64_t count;
                // A run of zero pumps is refused, and the count must fit in the item's signed
                // field.
                if (!r->Varint(&count) || count == 0 || count > (uint64_t)INT64_MAX) return false;
                return Push(ItemKind::QuietPumps, (int64_t)count, 0);
            }
            case ItemKind::Messages:
                return Messages(r);
            case ItemKind::MessageBox: {
                int32_t answer, type;
                if (!r->Int32(&answer) || !r->Int32(&type)) return false;
                return Push(ItemKind::MessageBox, answer, type);
            }
            case ItemKind::DisplayMode: {
                int32_t result;
                if (!r->Int32(&result)) return false;
                return Push(ItemKind::DisplayMode, result, 0);
            }
            case ItemKind::Frame:
                return Frame(r);
            case ItemKind::Pad:
                return Pad(r);
            case ItemKind::Setting:
                return SettingItem(r);
        }
        return false;
    }

    bool Push(ItemKind kind, int64_t a, int64_t b) {
        file_->items.push_back(Item{kind, a, b});
        return true;
    }

    // Rebuilds the absolute reading from the difference: with counterBase 1000 and differences 16
    // then -2, the items hold 1016 then 1014. Adding as unsigned keeps a wrap-around defined.
    bool Delta(PayloadReader* r, ItemKind kind, int64_t* last) {
        int64_t d;
        if (!r->Signed(&d)) return false;
        // Two's-complement wrap-around, as the writer took the difference.
        *last = (int64_t)((uint64_t)*last + (uint64_t)d);
        return Push(kind, *last, 0);
    }

    // The item holds the index of its first message and the count, so it points into
    // file_->messages. Each message takes at least four bytes, so with 10 bytes left at most 2 are
    // allowed.
    bool Messages(PayloadReader* r) {
        uint64_t count;
        // Each message takes at least four bytes, which bounds the count by what is left.
        if (!r->Varint(&count) || count == 0 || count > r->Left() / 4) return false;
        const size_t first = file_->messages.size();
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t message, wParam;
            int64_t lParam;
            uint8_t window;
            if (!r->Varint(&message) || message > 0xFFFFFFFFu || !r->Varint(&wParam) ||
                !r->Signed(&lParam) || !r->Byte(&window) || window > 1)
                return false;
            file_->messages.push_back(RecordedMessage{(uint32_t)message, wParam, lParam, window});
        }
        return Push(ItemKind::Messages, (int64_t)first, (int64_t)count);
    }

    bool Pad(PayloadReader* r) {
        // A file from before pads were recorded cannot hold one.
        if (file_->header.version < kFirstVersionWithPads) return false;
        RecordedPad pad;
        uint64_t user, result;
        // Slots are 0 to 3. Only result 0 carries a packet, buttons, triggers and sticks; any
        // other result stands alone and leaves them zero.
        if (!r->Varint(&user) || user > 3 || !r->Varint(&result) || result > 0xFFFFFFFFu)
            return false;
        pad.user = (uint32_t)user;
        pad.result = (uint32_t)result;
        if (pad.result == 0) {
            uint64_t packet, buttons;
            if (!r->Varint(&packet) || packet > 0xFFFFFFFFu || !r->Varint(&buttons) ||
                buttons > 0xFFFFu || !r->Byte(&pad.leftTrigger) || !r->Byte(&pad.rightTrigger))
                return false;
            pad.packet = (uint32_t)packet;
            pad.buttons = (uint16_t)buttons;
            for (int16_t& t : pad.thumbs) {
                int32_t v;
                if (!r->Int32(&v) || v < -32768 || v > 32767) return false;
                t = (int16_t)v;
            }
        }
        file_->pads.push_back(pad);
        return Push(ItemKind::Pad, (int64_t)file_->pads.size() - 1, 0);
    }

    bool SettingItem(PayloadReader* r) {
        // A file from before the options panel cannot hold one.
        if (file_->header.version < kFirstVersionWithSettings) return false;
        uint64_t code;
        int64_t value;
        // Codes above 2 fail here; SettingValueValid then judges the code and value together.
        if (!r->Varint(&code) || code > 2 || !r->Signed(&value) ||
            !SettingValueValid((int64_t)code, value))
            return false;
        return Push(ItemKind::Setting, (int64_t)code, value);
    }

    bool Frame(PayloadReader* r) {
        uint64_t index;
        // Frame numbers must run on without a gap from the header's first frame: with firstFrame
        // 500, the third Frame item must say 502. frames_ counts across every block this decoder
        // has been fed.
        if (!r->Varint(&index) || index != firstFrame_ + frames_) return false;
        // This is checked before the digest is read. Setting beyondLimit_ makes ReadBlock report
        // TooLong instead of Corrupted.
        if (frames_ >= kMaxReplayFrames) {
            beyondLimit_ = "longer than " + std::to_string(kMaxReplayFrames) + " frames";
            return false;
        }
        FrameDigest d;
        float* floats[] = {&d.energy,       &d.totalTime,    &d.meters[0],     &d.meters[1],
                           &d.meters[2],    &d.meters[3],    &d.worldX,        &d.worldY,
                           &d.collectibleX, &d.collectibleY, &d.collectibleZ};
        // The eleven floats and then the six integers are read in this order; changing it changes
        // what every file decodes to.
        for (float* f : floats)
            if (!r->Float(f)) return false;
        int32_t* ints[] = {&d.collected[0], &d.collected[1],   &d.collected[2],
                           &d.collectibleActive, &d.collectibleKind, &d.ringHead};
        for (int32_t* i : ints)
            if (!r->Int32(i)) return false;
        // Negated so that a NaN is beyond it too.
        if (!(d.totalTime <= kMaxFlightSeconds)) {
            beyondLimit_ = "a flight longer than " + std::to_string((int)kMaxFlightSeconds) +
                           " seconds of game time";
            return false;
        }
        ++frames_;
        file_->digests.push_back(d);
        // Items name their digest by its place in the file.
        return Push(ItemKind::Frame, (int64_t)(file_->digests.size() - 1), 0);
    }

    ReplayFile* file_;
    uint64_t firstFrame_;
    int64_t lastCounter_;
    int64_t lastMs_;
    uint64_t frames_ = 0;
    std::string beyondLimit_;
};

// Where the bytes come from: the whole file in memory, or an open file read as it goes.
class Source {
public:
    // Lets ReadHeader and ReadBlock work alike on a buffer (ReadReplay) and on an open file
    // (ReplayStream). A short read means the end, or for a file possibly an error, which only the
    // file's callers check.
    virtual ~Source() = default;
    // Copies up to n bytes to `out`; fewer only at the end.
    virtual size_t Read(uint8_t* out, size_t n) = 0;
};

class MemorySource : public Source {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Copies the lesser of n and what remains. At the end it returns 0 without calling memcpy, so
    // a null buffer of size 0 is never touched.
    size_t Read(uint8_t* out, size_t n) override {
        const size_t take = n < size_ - pos_ ? n : size_ - pos_;
        if (take > 0) std::memcpy(out, data_ + pos_, take);
        pos_ += take;
        return take;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

class FileSource : public Source {
public:
    explicit FileSource(std::FILE* f) : f_(f) {}
    size_t Read(uint8_t* out, size_t n) override { return std::fread(out, 1, n, f_); }

private:
    std::FILE* f_;
};

// The byte limit shifted down to MiB, which gives 100 with the present limit.
std::string TooLarge() {
    return "refused: larger than " + std::to_string(kMaxReplayBytes >> 20) + " MiB";
}

// Reads and checks the header; `h` holds what was read even when it fails.
ReadResult ReadHeader(Source* source, Header* h, std::string* error) {
    // Room for the largest header, 32 + 44 + 12 + 16 = 104 bytes; each later part is read only
    // when the version has it.
    uint8_t data[kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize + kDayHeaderSize];
    const size_t size = source->Read(data, kHeaderSize);
    // A file shorter than the magic that starts like it was cut off, not foreign.
    const size_t magicSeen = size < sizeof(kMagic) ? size : sizeof(kMagic);
    if (std::memcmp(data, kMagic, magicSeen) != 0) {
        *error = "not a replay file (its first bytes are not a replay's)";
        return ReadResult::Foreign;
    }
    if (size < kHeaderSize) {
        *error = size == 0 ? std::string("the file is empty")
                           : Describe("truncated: the header ends", size);
        return ReadResult::Truncated;
    }
    const uint32_t version = GetU32(data + 8);
    if (version > kFormatVersion) {
        *error = "made by a newer game (format version " + std::to_string(version) +
                 "; this game reads up to version " + std::to_string(kFormatVersion) + ")";
        return ReadResult::NewerVersion;
    }
    // The CRC covers the first 28 bytes: magic, version, width, height and data hash.
    if (GetU32(data + 28) != Crc32(data, 28)) {
        *error = "corrupted: the header's checksum does not match";
        return ReadResult::Corrupted;
    }
    h->version = version;
    h->width = (int32_t)GetU32(data + 12);
    h->height = (int32_t)GetU32(data + 16);
    h->dataHash = GetU64(data + 20);
    // Version 1 is refused as older, while version 0 falls through and is reported corrupted
    // below.
    if (version != 0 && version < kOldestPlayableVersion) {
        *error = "made by an older game (format version " + std::to_string(version) +
                 "; this game plays versions " + std::to_string(kOldestPlayableVersion) +
                 " to " + std::to_string(kFormatVersion) + ", since the steering's clock changed)";
        return ReadResult::OlderVersion;
    }
    if (version == 0 || h->width <= 0 || h->width > kLargestSide || h->height <= 0 ||
        h->height > kLargestSide) {
        *error = "corrupted: the header holds impossible values";
        return ReadResult::Corrupted;
    }
    if (version < 3) return ReadResult::Ok;

    uint8_t* f = data + kHeaderSize;
    const size_t flightSize = source->Read(f, kFlightHeaderSize);
    if (flightSize < kFlightHeaderSize) {
        *error = Describe("truncated: the header ends", kHeaderSize + flightSize);
        return ReadResult::Truncated;
    }
    // Offsets in the flight part: flags 0, random state 4, focus 8, first frame 12, frequency 16,
    // counter base 24, clock base 32, CRC 40.
    const uint32_t flags = GetU32(f);
    h->flightStart = (flags & 1u) != 0;
    h->randomState = GetU32(f + 4);
    h->focused = (int32_t)GetU32(f + 8);
    h->firstFrame = GetU32(f + 12);
    h->frequency = (int64_t)GetU64(f + 16);
    h->counterBase = (int64_t)GetU64(f + 24);
    h->msBase = (int64_t)GetU64(f + 32);
    if (GetU32(f + 40) != Crc32(f, 40)) {
        *error = "corrupted: the header's checksum does not match";
        return ReadResult::Corrupted;
    }
    // Only bit 0 may be set, and the focus must be 0 or 1. A flight start needs a positive
    // frequency, because a flight replay serves the recorded one; a whole session may hold zero.
    if ((flags & ~1u) != 0 || (h->focused != 0 && h->focused != 1) ||
        (h->flightStart && h->frequency <= 0)) {
        *error = "corrupted: the header holds impossible values";
        return ReadResult::Corrupted;
    }
    if (version < kFirstVersionWithSettings) return ReadResult::Ok;

    uint8_t* st = f + kFlightHeaderSize;
    const size_t steeringSize = source->Read(st, kSteeringHeaderSize);
    if (steeringSize < kSteeringHeaderSize) {
        *error = Describe("truncated: the header ends",
                          kHeaderSize + kFlightHeaderSize + steeringSize);
        return ReadResult::Truncated;
    }
    if (GetU32(st + 8) != Crc32(st, 8)) {
        *error = "corrupted: the header's checksum does not match";
        return ReadResult::Corrupted;
    }
    // The values are widened from unsigned, so 0xFFFFFFFF is judged as 4294967295, never as -1.
    const uint32_t sensitivity = GetU32(st), invert = GetU32(st + 4);
    if (!SettingValueValid((int64_t)SettingCode::Sensitivity, sensitivity) ||
        !SettingValueValid((int64_t)SettingCode::InvertY, invert)) {
        *error = "corrupted: the header holds impossible values";
        return ReadResult::Corrupted;
    }
    h->sensitivity = (int32_t)sensitivity;
    h->invertY = (int32_t)invert;
    if (version < kFirstVersionWithDay) return ReadResult::Ok;

    uint8_t* dp = st + kSteeringHeaderSize;
    const size_t daySize = source->Read(dp, kDayHeaderSize);
    if (daySize < kDayHeaderSize) {
        *error = Describe("truncated: the header ends",
                          kHeaderSize + kFlightHeaderSize + kSteeringHeaderSize + daySize);
        return ReadResult::Truncated;
    }
    if (GetU32(dp + 12) != Crc32(dp, 12)) {
        *error = "corrupted: the header's checksum does not match";
        return ReadResult::Corrupted;
    }
    const uint32_t dayFlags = GetU32(dp), date = GetU32(dp + 4), kinds = GetU32(dp + 8);
    // The date splits as year = date / 10000, month = date / 100 % 100 and day = date % 100, and
    // each part is checked on its own range.
    const uint32_t month = date / 100 % 100, dayOfMonth = date % 100;
    const bool dateValid = date / 10000 >= 2000 && date / 10000 <= 9999 && month >= 1 &&
                           month <= 12 && dayOfMonth >= 1 && dayOfMonth <= 31;
    // A day's flight needs a valid date and a recording that starts at a flight's first frame. Any
    // other flight must hold a zero date and a zero kind state.
    if ((dayFlags & ~1u) != 0 || ((dayFlags & 1u) != 0 && (!dateValid || !h->flightStart)) ||
        ((dayFlags & 1u) == 0 && (date != 0 || kinds != 0))) {
        *error = "corrupted: the header holds impossible values";
        return ReadResult::Corrupted;
    }
    h->dayFlight = (dayFlags & 1u) != 0;
    h->day = date;
    h->kindState = kinds;
    return ReadResult::Ok;
}

// Reads, checks and decodes the block at byte `*pos`, and moves `*pos` past it. Ok with
// `*end` set when the file ends where a block would begin.
ReadResult ReadBlock(Source* source, Decoder* decoder, std::vector<uint8_t>* buffer,
                     size_t* pos, bool* end, std::string* error) {
    *end = false;
    // Zero bytes where a length would begin is the file's clean end; one to three bytes is a
    // length that was cut off.
    uint8_t lengthBytes[4];
    const size_t got = source->Read(lengthBytes, 4);
    if (got == 0) {
        *end = true;
        return ReadResult::Ok;
    }
    if (got < 4) {
        *error = Describe("truncated: a block's length is cut off", *pos);
        return ReadResult::Truncated;
    }
    const uint32_t length = GetU32(lengthBytes);
    if (length == 0 || length > kMaxBlockPayload) {
        *error = Describe("corrupted: impossible block length", *pos);
        return ReadResult::Corrupted;
    }
    // The payload and its four CRC bytes are read together, with the CRC at payload + length.
    buffer->resize((size_t)length + 4);
    if (source->Read(buffer->data(), buffer->size()) < buffer->size()) {
        *error = Describe("truncated: the last block is cut off", *pos);
        return ReadResult::Truncated;
    }
    const uint8_t* payload = buffer->data();
    // The checksum is checked before decoding, so the decoder only ever sees an intact payload.
    if (GetU32(payload + length) != Crc32(payload, length)) {
        *error = Describe("corrupted: a block's checksum does not match", *pos);
        return ReadResult::Corrupted;
    }
    if (!decoder->Payload(payload, length)) {
        if (!decoder->beyondLimit().empty()) {
            *error = "refused: " + decoder->beyondLimit();
            return ReadResult::TooLong;
        }
        *error = Describe("corrupted: a block holds a malformed record", *pos);
        return ReadResult::Corrupted;
    }
    *pos += 4 + (size_t)length + 4;
    return ReadResult::Ok;
}

}  // namespace

// The file is reset first, so on failure it holds only what this call decoded. One decoder writes
// every block into file, so item indices count across the whole file, unlike in
// ReplayStream::Next.
ReadResult ReadReplay(const uint8_t* data, size_t size, ReplayFile* file, std::string* error) {
    *file = ReplayFile();
    error->clear();
    if (data == nullptr) size = 0;
    if (size > kMaxReplayBytes) {
        *error = TooLarge();
        return ReadResult::TooLong;
    }
    MemorySource source(data, size);
    const ReadResult header = ReadHeader(&source, &file->header, error);
    if (header != ReadResult::Ok) return header;
    const Header& h = file->header;
    Decoder decoder(file, h.firstFrame, h.counterBase, h.msBase);
    size_t pos = HeaderBytes(h.version);
    std::vector<uint8_t> buffer;
    for (;;) {
        bool end = false;
        const ReadResult r = ReadBlock(&source, &decoder, &buffer, &pos, &end, error);
        if (r != ReadResult::Ok || end) return r;
    }
}

// --- reading as the replay goes ----------------------------------------------------------

struct ReplayStream::State {
    // The open file is owned here and closed by Close. The decoder is recreated by each Restart,
    // and pos is the next block's byte offset.
    std::FILE* f = nullptr;
    FileSource source{nullptr};
    std::unique_ptr<Decoder> decoder;
    std::vector<uint8_t> buffer;
    size_t pos = 0;
};

// state_ is never null, because Close replaces it rather than releasing it.
ReplayStream::ReplayStream() : state_(new State()) {}
ReplayStream::~ReplayStream() { Close(); }

// Replacing the whole state drops the decoder, buffer and position along with the file; header_
// and frames_ stay until Open resets them.
void ReplayStream::Close() {
    if (state_->f != nullptr) std::fclose(state_->f);
    state_.reset(new State());
}

// Opens the file, reads the header to classify it, checks the size, then decodes every block once
// into scratch and notes the frame count. A final Restart makes the first Next serve the first
// block.
ReadResult ReplayStream::Open(const char* path, std::string* error) {
    Close();
    error->clear();
    header_ = Header();
    frames_ = 0;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        *error = std::string("cannot open it: ") + std::strerror(errno);
        return ReadResult::Unreadable;
    }
    state_->f = f;
    state_->source = FileSource(f);
    ReadResult r = Restart(error);
    // Checked before r, so a file that cannot be read is Unreadable rather than reported as empty
    // or truncated.
    if (std::ferror(f)) {
        // A folder opens, but does not read.
        *error = "cannot read it";
        return ReadResult::Unreadable;
    }
    if (r != ReadResult::Ok) return r;
    // Past the size limit, nothing more of it is read.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size >= 0 && (uint64_t)size > kMaxReplayBytes) {
            *error = TooLarge();
            return ReadResult::TooLong;
        }
    }
    // The whole file is read and checked once before the replay starts, a block at a
    // time, so that damage anywhere is found before a frame is played.
    ReplayFile scratch;
    r = Restart(error);
    for (bool end = false; r == ReadResult::Ok && !end;) r = Next(&scratch, &end, error);
    if (r != ReadResult::Ok) return r;
    frames_ = state_->decoder->frames();
    return Restart(error);
}

// Seeks to the start and rereads the header into header_. A fresh decoder brings the clock
// readings back to the header's bases, so differences decode as they did on the first pass.
ReadResult ReplayStream::Restart(std::string* error) {
    std::FILE* f = state_->f;
    if (f == nullptr || std::fseek(f, 0, SEEK_SET) != 0) {
        *error = "cannot read it";
        return ReadResult::Unreadable;
    }
    const ReadResult r = ReadHeader(&state_->source, &header_, error);
    if (r != ReadResult::Ok) return r;
    state_->decoder.reset(
        new Decoder(nullptr, header_.firstFrame, header_.counterBase, header_.msBase));
    state_->pos = HeaderBytes(header_.version);
    return ReadResult::Ok;
}

ReadResult ReplayStream::Next(ReplayFile* block, bool* end, std::string* error) {
    *end = true;
    // With no decoder (never opened, or closed), it reports the end with Ok.
    if (state_->decoder == nullptr) return ReadResult::Ok;
    // The block's items name its own records: each block starts them afresh.
    block->header = header_;
    block->items.clear();
    block->messages.clear();
    block->digests.clear();
    block->pads.clear();
    // The decoder writes into this block, while its clock readings and frame count carry over from
    // the previous block.
    state_->decoder->Into(block);
    const ReadResult r = ReadBlock(&state_->source, state_->decoder.get(), &state_->buffer,
                                   &state_->pos, end, error);
    // ReadBlock sees zero bytes both at the true end and after a failed read; ferror tells the two
    // apart.
    if (r == ReadResult::Ok && *end && std::ferror(state_->f)) {
        *error = "cannot read it";
        return ReadResult::Unreadable;
    }
    return r;
}

}  // namespace orvreplay
