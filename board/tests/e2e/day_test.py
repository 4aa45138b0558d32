"""A day's flight on the board end to end: a real flight of 1 December 2026 kept by the
game (board/tests/fixtures/day_2026-12-01.orvr, which the check alone takes as exact) is
refused "the day is closed", since that day's board closed at 02:00 UTC on 2 December;
its copies forged to start from other random states, or to say another date, with every
CRC mended, are refused "not the day's flight". All three from the header, without a
check. An all-time flight beside them goes through its check onto the all-time board, and
the day's board stays empty."""
import datetime
import os
import zlib

from boardlib import *

program, check, game_data, replays = args()
root = scratch("day")
marks = os.path.join(root, "marks")
os.makedirs(marks)
board = start_board(program, os.path.join(root, "data"), make_site(root), check_in_front(root, check), game_data,
                    ["--no-rate-limit"], env=dict(os.environ, BOARD_TEST_MARKS=marks))

day = read(os.path.join(FIXTURES, "day_2026-12-01.orvr"))
expect(day[8] == 5 and int.from_bytes(day[92:96], "little") == 20261201,
       "the fixture is not 1 December 2026's flight")
line = check_lines(check, game_data, [day])[0]
expect(line.startswith("exact, "), "the check alone does not take the day's flight: %r" % line)


def mended(data, start, length, at, value):
    """`data` with the u32 at `at` set to `value`, and the CRC after its part's `length`
    bytes from `start` made right again."""
    b = bytearray(data)
    b[at:at + 4] = value.to_bytes(4, "little")
    b[start + length:start + length + 4] = zlib.crc32(bytes(b[start:start + length])).to_bytes(4, "little")
    return bytes(b)


# The flight part (32 bytes on, 40 and its CRC) holds the main random state at byte 36;
# the day part (88 bytes on, 12 and its CRC) the date at byte 92.
other_state = mended(day, 32, 40, 36, int.from_bytes(day[36:40], "little") ^ 0x00010000)
other_date = mended(day, 88, 12, 92, 20261202)
cases = [("the day's own flight, long after its day", day, "the day is closed", "2026-12-01"),
         ("its copy from another random state", other_state, "not the day's flight", "2026-12-01"),
         ("its copy saying another date", other_date, "not the day's flight", "2026-12-02")]
for n, (what, data, reason, date) in enumerate(cases):
    status, _, posted = board.post_flight(data, "Day%d" % n)
    expect(status == 202, "%s: %d %r" % (what, status, posted))
    v = board.wait_verdict(posted["id"])
    expect(v["state"] == "refused" and v["reason"] == reason, "%s: %r, expected %r" % (what, v, reason))
    expect(v.get("day") == date, "%s: its status names the day %s: %r" % (what, date, v))
expect(os.listdir(marks) == [], "a check ran for a flight its header refuses: %r" % os.listdir(marks))

# An all-time flight goes on as ever; no board of a day holds anything.
status, _, posted = board.post_flight(read(os.path.join(FIXTURES, "flight_1.orvr")), "Ada")
v = board.wait_verdict(posted["id"])
expect(v["state"] == "exact" and v["rank"] == 1 and v["of"] == 1 and "day" not in v, "the all-time flight: %r" % v)
status, listing = board.get_json("/api/board")
expect(status == 200 and listing["day"] is None and [e["id"] for e in listing["entries"]] == [posted["id"]],
       "the all-time board: %r" % listing)
status, listing = board.get_json("/api/board?day=2026-12-01")
expect(status == 200 and listing["day"] == "2026-12-01" and listing["entries"] == [] and listing["total"] == 0,
       "1 December's board: %r" % listing)
status, _, html = board.request("GET", "/board?day=2026-12-01")
expect(status == 200 and b"The board of 2026-12-01" in html and b'href="/board"' in html, "the day's page")
status, _, html = board.request("GET", "/board?day=2026-12-32")
expect(status == 400 and b"YYYY-MM-DD" in html, "a day that is no date: %d %r" % (status, html))
def utc_today():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")


before = utc_today()
status, answer = board.get_json("/api/day")
expect(status == 200 and answer["day"] in (before, utc_today()) and answer["best"] is None
       and answer["players"] == 0, "/api/day: %r" % answer)
status, _, html = board.request("GET", "/board")
expect(b"Today, " in html and b"No flight of the day yet." in html, "the front page has no today's part")
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
