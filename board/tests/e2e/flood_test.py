"""A flood from one address gets 429 with Retry-After once its small bucket is empty,
and posts empty it faster than reads; another address (through the proxy's
X-Forwarded-For, which only a proxy on loopback may set) still gets its answers. The
bucket refills: after Retry-After seconds the address is served again."""
import os
import time

from boardlib import *

program, check, game_data, replays = args()
root = scratch("flood")
board = start_board(program, os.path.join(root, "data"), make_site(root), check, game_data, ["--behind-proxy"])

def flood(headers, count):
    codes = []
    for _ in range(count):
        status, h, _ = board.request("GET", "/api/board", headers=headers)
        codes.append((status, h.get("Retry-After")))
    return codes

codes = flood({"X-Forwarded-For": "198.51.100.7"}, 200)
refused = [c for c in codes if c[0] == 429]
served = [c for c in codes if c[0] == 200]
expect(refused and served, "200 reads at once: %d served, %d refused" % (len(served), len(refused)))
expect(all(c[0] == 200 for c in codes[:50]), "the first reads of a burst are refused: %r" % codes[:50])
expect(all(r[1] and int(r[1]) >= 1 for r in refused), "429 without Retry-After: %r" % refused[:3])

other = flood({"X-Forwarded-For": "198.51.100.8"}, 5)
expect(all(c[0] == 200 for c in other), "another address is refused with the flooder: %r" % other)
# A client that puts other addresses before its own is still the flooder: its bucket only
# refills (20 a second), where a fresh one would serve 30 in a row.
start = time.time()
spoofed = flood({"X-Forwarded-For": "203.0.113.1, 198.51.100.7"}, 30)
served = sum(1 for c in spoofed if c[0] == 200)
expect(served <= 2 + 20 * (time.time() - start),
       "an address the client put first in X-Forwarded-For escaped: %d of 30 served in %.2f s"
       % (served, time.time() - start))

wait = int(refused[-1][1])
time.sleep(wait + 0.2)
expect(flood({"X-Forwarded-For": "198.51.100.7"}, 1)[0][0] == 200, "not served again after Retry-After")

# Posts cost more: a burst of posts is refused well before a burst of reads would be.
posts = []
for n in range(30):
    status, headers, _ = board.post_flight(b"not a replay %d" % n, "Poster",
                                           token=None if n == 0 else "x")
    posts.append(status)
expect(429 in posts and posts.index(429) < 20, "posts are not limited sooner than reads: %r" % posts)
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
