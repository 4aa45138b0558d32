"""The board end to end on SQLite: real flights kept by the game go through the real
check and onto the board with the check's score (never the client's), in the order the
ranking says; names are claimed with a token; a file counts once; forged, cut off,
foreign, whole-session and non-replay files are refused with the check's reason (or
"recorded with other game data", read from the header by the board itself); bodies over
the limit and chunked bodies are cut off unread; the site serves nothing outside its
folder; a flight is removed on the host; SIGTERM ends the server cleanly."""
import os
import socket
import subprocess
import time
import urllib.parse

from boardlib import *

program, check, game_data, replays = args()
root = scratch("flights")
site = make_site(root)
board = start_board(program, os.path.join(root, "data"), site, check, game_data, ["--no-rate-limit"])

# Three flights the game kept (board/tests/fixtures) and the one among the game's kept
# replays; that one ties with the first in time and catches, so it ranks after it.
flights = [read(os.path.join(FIXTURES, "flight_%d.orvr" % n)) for n in (1, 2, 3)]
flights.append(read(os.path.join(replays, "game_over_flight.orvr")))
expected = check_lines(check, game_data, flights)
for line in expected:
    expect(line.startswith("exact, ") and "; score " in line, "the fixture does not check exact: %r" % line)

# --- names, tokens, the check's score ------------------------------------------------
status, _, first = board.post_flight(flights[0], "Ada", extra_fields={"score": "999.99", "caught": "9/9/9"})
expect(status == 202, "first flight: %d %r" % (status, first))
expect(len(first.get("token", "")) == 64, "the first flight with a name gets its token: %r" % first)
token = first["token"]
verdict = board.wait_verdict(first["id"])
expect(verdict["state"] == "exact", "flight 1: %r" % verdict)
score = expected[0].split("; score ")[1]
expect("%s, caught %d/%d/%d" % (verdict["seconds"], verdict["atoms"], verdict["flowers"], verdict["fractals"])
       == score, "the board's score %r is not the check's %r (the client said 999.99)" % (verdict, score))
expect(verdict["rank"] == 1 and verdict["of"] == 1, "the only flight ranks first of one: %r" % verdict)

status, _, again = board.post_flight(flights[0], "Ada", token)
expect(status == 202 and again["id"] == first["id"] and again["duplicate"], "the same file again: %r" % again)

for why, tok in (("no token", None), ("a wrong token", "0" * 64), ("another name's token", "x")):
    status, _, answer = board.post_flight(flights[1], "Ada", tok)
    expect(status == 403, "a second flight as Ada with %s: %d %r" % (why, status, answer))
status, _, second = board.post_flight(flights[1], "Ada", token)
expect(status == 202 and "token" not in second, "with Ada's token: %d %r" % (status, second))
evil = "<i>Bob</i> & 'co'"
status, _, third = board.post_flight(flights[2], evil)
expect(status == 202, "third flight: %d %r" % (status, third))
for bad in ("", "x" * 25, "tab\there", " lead"):
    status, _, answer = board.post_flight(flights[2], bad)
    expect(status == 400, "name %r: %d %r" % (bad, status, answer))

status, _, fourth = board.post_flight(flights[3], "Ada", token)
expect(status == 202, "fourth flight: %d %r" % (status, fourth))
ids = [first["id"], second["id"], third["id"], fourth["id"]]
verdicts = [board.wait_verdict(i) for i in ids]
for i, v in enumerate(verdicts):
    expect(v["state"] == "exact", "flight %d: %r" % (i + 1, v))

# --- the board: one row a player at its best, the ranking's order, the same from JSON,
# HTML and each flight ------------------------------------------------------------------
def key(n):
    s = expected[n].split("; score ")[1]
    seconds, caught = s.split(", caught ")
    return (-float(seconds), -sum(int(c) for c in caught.split("/")), ids[n])
names = ["Ada", "Ada", evil, "Ada"]
order = [ids[n] for n in sorted(range(4), key=key)]
expect(expected[0].split("; score ")[1] == expected[3].split("; score ")[1],
       "the tie this test needs is gone: %r and %r" % (expected[0], expected[3]))
expect(order.index(ids[3]) == order.index(ids[0]) + 1, "of two equal flights the earlier one ranks first")
# Each name's best: its first flight in the ranking's order.
bests = [i for k, i in enumerate(order) if names[ids.index(i)] not in [names[ids.index(j)] for j in order[:k]]]
status, listing = board.get_json("/api/board")
expect(status == 200 and [e["id"] for e in listing["entries"]] == bests and listing["total"] == 2
       and listing["flights"] == 4, "the board's rows %r, the players' bests %r" % (listing, bests))
for rank, e in enumerate(listing["entries"], 1):
    state = board.get_json("/api/flights/%d" % e["id"])[1]
    expect(e["rank"] == rank and state["rank"] == rank and state["of"] == 2 and state["best"],
           "rank of %r: %r" % (e, state))
# Ada's other flights: not her best, each with the rank it would have in its place.
ada_best = [i for i in bests if names[ids.index(i)] == "Ada"][0]
for i in ids:
    if names[ids.index(i)] != "Ada" or i == ada_best:
        continue
    state = board.get_json("/api/flights/%d" % i)[1]
    would = 1 + sum(1 for b in bests if names[ids.index(b)] != "Ada" and order.index(b) < order.index(i))
    expect(not state["best"] and state["rank"] == would and state["of"] == 2,
           "Ada's flight %d, not her best: %r (would rank %d)" % (i, state, would))
status, _, html = board.request("GET", "/board")
html = html.decode()
expect(status == 200 and "&lt;i&gt;Bob&lt;/i&gt; &amp; &#39;co&#39;" in html and "<i>Bob</i>" not in html,
       "the name is not escaped on /board")
status, _, named = board.request("GET", "/board?name=" + urllib.parse.quote(evil))
expect(named.decode().count('href="/?watch=%d"' % third["id"]) == 2,
       "the name's own rows and the board's row are not both on /board?name=")
status, listing = board.get_json("/api/board?name=Ada")
expect([e["id"] for e in listing["name_entries"]] == [i for i in order if names[ids.index(i)] == "Ada"]
       and listing["name_place"] == bests.index(ada_best) + 1, "Ada's rows, best first, and her place: %r" % listing)
status, _, replay = board.request("GET", "/api/flights/%d/replay" % ids[0])
expect(status == 200 and replay == flights[0], "the exact flight's replay is not served as sent")

# --- refused: each with its reason ------------------------------------------------------
cut = flights[0][:len(flights[0]) // 2 + 7]
forged = forge(flights[0], len(blocks(flights[0])) // 2, -9, 1)
whole_session = read(os.path.join(replays, "game_over.orvr"))
# The game's own forger (tests/e2e/tools/forge_replay.py) makes its cases from the kept
# flight: a digest bit, frames cut out, the window's size, other data (its header CRC
# mended: only the board's own reading of the hash refuses it, the check would pass it
# with a warning), too long, truncated, a flipped body byte, a newer version.
game_forged = scratch("forged")
subprocess.run([sys.executable, os.path.join(replays, "..", "e2e", "tools", "forge_replay.py"),
                os.path.join(replays, "game_over_flight.orvr"), game_forged], check=True, timeout=60)
def reason_for(data):
    line = check_lines(check, game_data, [data])[0]
    return line if line.startswith("unusable: ") else "not exact: " + line
refusals = [("forge_replay.py: " + name, read(os.path.join(game_forged, name)),
             "recorded with other game data" if name == "other_data.orvr" else
             reason_for(read(os.path.join(game_forged, name))))
            for name in sorted(os.listdir(game_forged))]
expect(len(refusals) >= 8, "the game's forger made %d cases" % len(refusals))
refusals += [
    ("forged", forged, "not exact: " + check_lines(check, game_data, [forged])[0]),
    ("cut off", cut, check_lines(check, game_data, [cut])[0]),
    ("not a replay", b"hello, board\n" * 10, check_lines(check, game_data, [b"hello, board\n" * 10])[0]),
    ("a whole session", whole_session, "not a flight's own recording to its game over: "
     + check_lines(check, game_data, [whole_session])[0]),
]
refusals_sent = []
for why, data, reason in refusals:
    expect(reason.startswith("not exact: frame") or reason.startswith("unusable: ") or "own recording" in reason
           or reason == "recorded with other game data",
           "%s: the check's own line is not what this test expects: %r" % (why, reason))
    status, _, answer = board.post_flight(data, "Eve %d" % len(refusals_sent))
    refusals_sent.append(why)
    expect(status == 202, "%s: %d %r" % (why, status, answer))
    v = board.wait_verdict(answer["id"])
    expect(v == {"id": answer["id"], "state": "refused", "reason": reason}, "%s: %r, expected %r" % (why, v, reason))
    expect(board.request("GET", "/api/flights/%d/replay" % answer["id"])[0] == 404, "%s: its replay is served" % why)
status, listing = board.get_json("/api/board")
expect(listing["flights"] == 4 and listing["total"] == 2, "refused flights reached the board: %r" % listing)

# --- bodies over the limit, without a length, a stranger's paths -------------------------
def raw(request_head, body_part=b""):
    s = socket.create_connection(("127.0.0.1", board.port), timeout=10)
    s.sendall(request_head + body_part)
    answer = s.recv(65536)
    sent_more = 0
    try:
        for _ in range(800):  # up to 50 MB more, unless the server has gone
            s.sendall(b"x" * 65536)
            sent_more += 65536
    except OSError:
        pass
    s.close()
    return answer, sent_more
start = time.time()
answer, more = raw(b"POST /api/flights HTTP/1.1\r\nHost: b\r\nContent-Type: multipart/form-data; boundary=x\r\n"
                   b"Content-Length: %d\r\n\r\n" % (50 << 20), b"x" * 65536)
expect(answer.startswith(b"HTTP/1.1 413 "), "a 50 MB body: %r" % answer[:80])
expect(more < (16 << 20), "the server went on reading the 50 MB body (%d bytes more taken)" % more)
answer, _ = raw(b"POST /api/flights HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n\r\n", b"10\r\n")
expect(answer.startswith(b"HTTP/1.1 411 "), "a chunked body: %r" % answer[:80])
for path in (b"/../secret.txt", b"/%2e%2e/secret.txt", b"/out.txt", b"/up/secret.txt", b"/.%2e/secret.txt"):
    answer, _ = raw(b"GET " + path + b" HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n")
    expect(answer.startswith(b"HTTP/1.1 404 ") and b"not for the web" not in answer, "%s: %r" % (path, answer[:80]))
status, _, page = board.request("GET", "/")
expect(status == 200 and b"the game's page" in page, "the site's index: %d" % status)

# --- removed on the host, while the server runs -------------------------------------------
removed = subprocess.run([program, "--data", os.path.join(root, "data"), "--remove", str(order[0])],
                         capture_output=True, timeout=30)
expect(removed.returncode == 0, "--remove: %r" % removed)
time.sleep(1.1)  # the board's pages are cached for a second
status, listing = board.get_json("/api/board")
# The players' bests among the flights left: the removed flight's name falls back to its
# next flight, or leaves the board with its only one.
left = order[1:]
bests_left = [i for k, i in enumerate(left) if names[ids.index(i)] not in [names[ids.index(j)] for j in left[:k]]]
expect([e["id"] for e in listing["entries"]] == bests_left and listing["flights"] == 3, "after --remove: %r" % listing)
expect(board.get_json("/api/flights/%d" % order[0])[0] == 404, "the removed flight is still there")

expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")

# --- a board whose game data differ from the flight's -------------------------------------
other_data = os.path.join(root, "other-game-data")
os.makedirs(other_data)
for name in ("crfighter.3ds", "font.txt", "font_tech.tga", "font_vimra.tga"):
    with open(os.path.join(other_data, name), "wb") as f:
        f.write(read(os.path.join(game_data, name)) + (b"\n" if name == "font.txt" else b""))
other = start_board(program, os.path.join(root, "other"), site, check, other_data, ["--no-rate-limit"])
status, _, answer = other.post_flight(flights[0], "Ada")
v = other.wait_verdict(answer["id"])
expect(v == {"id": answer["id"], "state": "refused", "reason": "recorded with other game data"},
       "a flight recorded with other game data: %r" % v)
expect(other.stop() == 0, "SIGTERM: the other server did not exit with 0")
print("PASS")
