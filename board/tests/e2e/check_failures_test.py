"""A check that crashes or hangs costs its flight "the check did not finish" and nothing
else: the flights after it are verified as ever. The hang is killed at the deadline."""
import os
import time

from boardlib import *

program, check, game_data, replays = args()
root = scratch("check-failures")
marks = os.path.join(root, "marks")
os.makedirs(marks)
env = dict(os.environ, BOARD_TEST_MARKS=marks)
board = start_board(program, os.path.join(root, "data"), make_site(root), check_in_front(root, check), game_data,
                    ["--no-rate-limit", "--check-seconds", "2"], env=env)

_, _, crash = board.post_flight(b"CRSH and then some bytes", "Crash")
_, _, hang = board.post_flight(b"HANG and then some bytes", "Hang")
_, _, good = board.post_flight(read(os.path.join(FIXTURES, "flight_1.orvr")), "Good")
start = time.time()
for flight in (crash, hang):
    v = board.wait_verdict(flight["id"], deadline=20)
    expect(v["state"] == "refused" and v["reason"] == "the check did not finish", "%r" % v)
v = board.wait_verdict(good["id"], deadline=20)
expect(v["state"] == "exact", "the flight after a crash and a hang: %r" % v)
expect(time.time() - start < 15, "the hang was not killed at its 2 s deadline")
expect(len(os.listdir(marks)) == 3, "each flight checked once: %r" % os.listdir(marks))
expect(os.listdir(os.path.join(root, "data", "scratch")) == [], "a check's folder was left behind")
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
