"""The board's figures, on loopback (not a test: it judges nothing, it measures):
  1. reads of GET /api/board per second, by wrk (2 threads, 32 connections, 10 s, as fast
     as it can), with the kept flights on the board;
  2. the acknowledgement latency of POST /api/flights under a load of about 5,000 reads a
     second (wrk paced by paced.lua): up to 200 posts in 8 s, one after another, each
     timed from the request to the 202 (p50, p99, max);
  3. flights verified per second: the three kept flights (real checks of whole flights),
     then 40 cut-off ones (the check refuses them early).
Usage: python3 board/bench/board_bench.py ORVENDALE_BOARD ORVENDALE_CHECK GAME_DATA_DIR GAME_REPLAYS_DIR"""
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from boardlib import *  # noqa: E402

program, check, game_data, replays = args()
root = scratch("bench")
board = start_board(program, os.path.join(root, "data"), make_site(root), check, game_data, ["--no-rate-limit"])
real = [read(os.path.join(FIXTURES, "flight_%d.orvr" % n)) for n in (1, 2, 3)]

start = time.time()
ids = [board.post_flight(f, "Bench %d" % n)[2]["id"] for n, f in enumerate(real)]
for i in ids:
    expect(board.wait_verdict(i, 60)["state"] == "exact", "a kept flight did not verify")
real_rate = len(ids) / (time.time() - start)
cut = [real[i % 3][:len(real[i % 3]) - 50 - 41 * i] for i in range(40)]
start = time.time()
cut_ids = [board.post_flight(f, "Cut %d" % n)[2]["id"] for n, f in enumerate(cut)]
for i in cut_ids:
    board.wait_verdict(i, 120)
cut_rate = len(cut_ids) / (time.time() - start)

def wrk(*extra):
    r = subprocess.run(["wrk", "-t2", "-c32", "-d10s", "--latency"] + list(extra)
                       + ["http://127.0.0.1:%d/api/board" % board.port], capture_output=True, text=True, timeout=60)
    return r.stdout + r.stderr
def reads_per_second(text):
    lines = [l for l in text.splitlines() if l.startswith("Requests/sec")]
    return lines[0].split()[-1] if lines else "(wrk said nothing)"
flat_out = wrk()
print(flat_out)
wrk_out = {}
def run_wrk():
    wrk_out["text"] = wrk("-s", os.path.join(os.path.dirname(os.path.abspath(__file__)), "paced.lua"))
load = threading.Thread(target=run_wrk)
load.start()
time.sleep(1)  # let the load start
latencies = []
deadline = time.time() + 8
for n in range(200):
    if time.time() > deadline:
        break
    t = time.perf_counter()
    status, _, answer = board.post_flight(b"not a replay, bench %d %f" % (n, t), "Poster %d" % n)
    latencies.append(time.perf_counter() - t)
    expect(status == 202, "a post under load: %d %r" % (status, answer))
load.join()
latencies.sort()
pct = lambda p: latencies[min(len(latencies) - 1, int(p * len(latencies)))] * 1000
print(wrk_out["text"])
print("== GET /api/board: %s reads/s as fast as wrk can" % reads_per_second(flat_out))
print("== POST /api/flights while wrk reads %s a second: %d posts, p50 %.1f ms, p99 %.1f ms, max %.1f ms"
      % (reads_per_second(wrk_out["text"]), len(latencies), pct(0.50), pct(0.99), latencies[-1] * 1000))
print("== verified: %.1f whole flights/s, %.1f cut-off flights/s" % (real_rate, cut_rate))
# The machine's other work moves these figures: say how busy it was.
print("== load average over the last minute at the end: %.1f on %d cores" % (os.getloadavg()[0], os.cpu_count()))
board.stop()
