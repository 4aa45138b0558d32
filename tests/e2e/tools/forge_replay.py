#!/usr/bin/env python3
"""Makes damaged and forged copies of a replay, as someone sending a flight might make
them: each with its checksums mended where a forger would mend them, so that only the
game's own replaying can tell. The layout is the one platform/replay_file.h describes.

    forge_replay.py SOURCE FOLDER     writes FOLDER/<case>.orvr for every case below
"""
import struct
import sys
import zlib

HEADER = 32
FLIGHT_HEADER = 44
STEERING_HEADER = 12  # version 4 on
DAY_HEADER = 16  # version 5 on
FRAME_TAG = 9


def varint(data, pos):
    value, shift = 0, 0
    while True:
        b = data[pos]
        pos += 1
        value |= (b & 0x7F) << shift
        if not b & 0x80:
            return value, pos
        shift += 7


def put_varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def items(payload):
    """Yields (tag, start, end) for every item of a block's payload."""
    pos = 0
    while pos < len(payload):
        tag, start = payload[pos], pos
        pos += 1
        if tag in (1, 2, 3, 5, 8):
            _, pos = varint(payload, pos)
        elif tag in (4, 7):
            _, pos = varint(payload, pos)
            _, pos = varint(payload, pos)
        elif tag == 6:
            count, pos = varint(payload, pos)
            for _ in range(count):
                for _ in range(3):
                    _, pos = varint(payload, pos)
                pos += 1
        elif tag == FRAME_TAG:
            _, pos = varint(payload, pos)
            pos += 44
            for _ in range(6):
                _, pos = varint(payload, pos)
        elif tag == 10:
            _, pos = varint(payload, pos)
            result, pos = varint(payload, pos)
            if result == 0:
                _, pos = varint(payload, pos)
                _, pos = varint(payload, pos)
                pos += 2
                for _ in range(4):
                    _, pos = varint(payload, pos)
        else:
            raise ValueError(f"unknown tag {tag}")
        yield tag, start, pos


class Replay:
    def __init__(self, data):
        self.version = struct.unpack_from("<I", data, 8)[0]
        size = (HEADER + (FLIGHT_HEADER if self.version >= 3 else 0) +
                (STEERING_HEADER if self.version >= 4 else 0) + (DAY_HEADER if self.version >= 5 else 0))
        self.header = bytearray(data[:size])
        self.blocks = []
        pos = size
        while pos < len(data):
            (length,) = struct.unpack_from("<I", data, pos)
            self.blocks.append(bytearray(data[pos + 4:pos + 4 + length]))
            pos += 8 + length

    def frame_blocks(self):
        """The indices of the blocks that end a frame, in order."""
        return [i for i, b in enumerate(self.blocks) if any(t == FRAME_TAG for t, _, _ in items(b))]

    def bytes(self):
        header = bytearray(self.header)
        header[28:32] = struct.pack("<I", zlib.crc32(bytes(header[:28])))
        out = bytearray(header)
        for b in self.blocks:
            out += struct.pack("<I", len(b)) + b + struct.pack("<I", zlib.crc32(bytes(b)))
        return bytes(out)


def frame_item(block):
    for tag, start, end in items(block):
        if tag == FRAME_TAG:
            return start, end
    raise ValueError("no frame in the block")


def set_digest_float(replay, frame, field, value=None, flip_bit=None):
    """Field 0 is the energy, 1 the total time (the digest's float order)."""
    block = replay.blocks[replay.frame_blocks()[frame]]
    start, _ = frame_item(block)
    _, at = varint(block, start + 1)
    at += 4 * field
    if value is not None:
        block[at:at + 4] = struct.pack("<f", value)
    else:
        (bits,) = struct.unpack_from("<I", block, at)
        block[at:at + 4] = struct.pack("<I", bits ^ (1 << flip_bit))


def cut_frames(replay, first, count):
    """Takes frames first..first+count-1 out, and numbers the frames after them on, as a
    forger shortening a flight would."""
    frames = replay.frame_blocks()
    begin = frames[first - 1] + 1 if first > 0 else 0
    end = frames[first + count - 1] + 1
    del replay.blocks[begin:end]
    for block in replay.blocks[begin:]:
        for tag, start, stop in items(block):
            if tag != FRAME_TAG:
                continue
            index, after = varint(block, start + 1)
            renumbered = put_varint(index - count)
            block[start + 1:after] = renumbered
            break


def main():
    source, folder = sys.argv[1], sys.argv[2]
    good = open(source, "rb").read()

    def write(name, replay_or_bytes):
        data = replay_or_bytes if isinstance(replay_or_bytes, bytes) else replay_or_bytes.bytes()
        open(f"{folder}/{name}.orvr", "wb").write(data)

    r = Replay(good)
    set_digest_float(r, 300, 0, flip_bit=3)
    write("digest_bit", r)

    r = Replay(good)
    cut_frames(r, 200, 40)
    write("frames_cut", r)

    r = Replay(good)
    r.header[12:16] = struct.pack("<I", struct.unpack_from("<I", r.header, 12)[0] + 160)
    write("size_changed", r)

    r = Replay(good)
    r.header[20] ^= 0x01
    write("other_data", r)

    r = Replay(good)
    set_digest_float(r, len(r.frame_blocks()) - 1, 1, value=3600.5)
    write("too_long", r)

    write("truncated", good[:-7])
    body = bytearray(good)
    body[len(good) // 2] ^= 0x20
    write("body_flip", bytes(body))
    newer = bytearray(good)
    newer[8:12] = struct.pack("<I", 99)
    write("newer", bytes(newer))


if __name__ == "__main__":
    main()
