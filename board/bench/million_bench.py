"""The board at a million flights (not a test: it judges nothing, it measures), on SQLite
and on a private PostgreSQL:
  1. a board of FLIGHTS exact flights by NAMES names (1,000,000 by 200,000 unless told),
     written by orvendale-board-store-bench as a first-version board and brought to the
     current schema by the store's own start-up upgrade (every flight shares the same 200
     replay bytes, each with its own hash), then a day's board beside it (FLIGHTS/50
     flights of the day by NAMES/20 names, through the store); the time of each is printed;
  2. each read timed inside the store, without HTTP (the server's own time): a flight's
     status, a name's view, the first page, a random page, the board's size; on the
     all-time board and on the day's; twice, straight after the fill and again;
  3. each read through the real server by wrk (2 threads, 16 connections, 10 s, random
     flights, names and pages over the whole board; random_reads.lua): reads a second and
     wrk's latency percentiles;
  4. writes through the store: posts, claims and verdicts (a third of them moving a
     name's best up), p50 and p99 of each.
The load average is printed beside each part: the machine's other work moves the figures.
Usage: python3 board/bench/million_bench.py ORVENDALE_BOARD ORVENDALE_BOARD_STORE_BENCH
           [--flights N] [--names N] [--engines sqlite,postgres] [--seconds S]"""
import argparse
import os
import re
import stat
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, HERE)
from boardlib import scratch, make_site, start_board  # noqa: E402
from private_postgres import PrivatePostgres  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("board")
parser.add_argument("store_bench")
parser.add_argument("--flights", type=int, default=1000000)
parser.add_argument("--names", type=int, default=200000)
parser.add_argument("--engines", default="sqlite,postgres")
parser.add_argument("--seconds", type=int, default=10)
parser.add_argument("--reads", type=int, default=3000, help="reads of each kind timed in the store")
parser.add_argument("--writes", type=int, default=1500)
o = parser.parse_args()
board_program, store_bench = os.path.abspath(o.board), os.path.abspath(o.store_bench)
root = scratch("million")


def load():
    return "load average %.1f on %d cores" % (os.getloadavg()[0], os.cpu_count())


def run(*command):
    print("$ " + " ".join(command), flush=True)
    r = subprocess.run(command, capture_output=True, text=True)
    sys.stdout.write(r.stdout)
    if r.returncode != 0:
        raise SystemExit("failed: %s\n%s" % (" ".join(command), r.stderr))
    print("(" + load() + ")", flush=True)


# The server wants a check to serve; no flight is posted here, so a stand-in that only
# answers --data-hash does.
stand_in = os.path.join(root, "check-stand-in")
with open(stand_in, "w") as f:
    f.write("#!/bin/sh\necho 0123456789abcdef\n")
os.chmod(stand_in, os.stat(stand_in).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
game_data = os.path.join(root, "game-data")
os.makedirs(game_data)
site = make_site(os.path.join(root, "web"))


def wrk(port, kind):
    env = dict(os.environ, BENCH_READ=kind, BENCH_FLIGHTS=str(o.flights), BENCH_NAMES=str(o.names),
               BENCH_PAGES=str((o.names + 99) // 100))
    r = subprocess.run(["nice", "-n", "5", "wrk", "-t2", "-c16", "-d%ds" % o.seconds, "--latency", "-s",
                        os.path.join(HERE, "random_reads.lua"), "http://127.0.0.1:%d/" % port],
                       capture_output=True, text=True, env=env, timeout=o.seconds + 60)
    text = r.stdout + r.stderr
    rate = re.search(r"Requests/sec:\s+([0-9.]+)", text)
    pct = dict(re.findall(r"^\s+(50|90|99)%\s+(\S+)", text, re.M))
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", text)
    print("wrk %-7s %10s reads/s   p50 %-9s p90 %-9s p99 %-9s %s  (%s)"
          % (kind, rate.group(1) if rate else "?", pct.get("50", "?"), pct.get("90", "?"), pct.get("99", "?"),
             "errors: " + errors.group(1) if errors else "", load()), flush=True)


for engine in o.engines.split(","):
    print("\n=== %s: %d flights by %d names" % (engine, o.flights, o.names), flush=True)
    data = os.path.join(root, engine)
    os.makedirs(data)
    extra = ["--no-rate-limit"]
    if engine == "postgres":
        pg = PrivatePostgres(["fsync=off", "shared_buffers=256MB"])
        location = pg.address
        extra += ["--database", location]
    else:
        location = data
    start = time.time()
    run(store_bench, "fill", location, str(o.flights), str(o.names))
    print("filled in %.0f s" % (time.time() - start))
    # Twice: first straight after the fill, its pages still on their way from the disk;
    # then as a board that has been serving, its pages in memory.
    for when in ("straight after the fill", "again, as a serving board"):
        print("reads %s:" % when, flush=True)
        run(store_bench, "reads", location, str(o.reads))
    board = start_board(board_program, data, site, stand_in, game_data, extra, env=None)
    for kind in ("status", "name", "page", "first"):
        wrk(board.port, kind)
    with open("/proc/%d/status" % board.proc.pid) as f:
        print("the serving board's " + next(l for l in f if l.startswith("VmRSS")).strip(), flush=True)
    board.stop()
    run(store_bench, "writes", location, str(o.writes))
    if engine == "postgres":
        pg.stop()
