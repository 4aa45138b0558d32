"""A check that crashes or hangs costs its flight "the check did not finish" and nothing
else: the flights after it are verified as ever. The hang is killed at the deadline. A
check the board cannot start costs nothing: the flight waits until it can."""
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
# When the board itself cannot run a check (here: its scratch folder is a file), the
# flight is not refused: it waits, and is verified once the board can run checks again.
scratch_dir = os.path.join(root, "data", "scratch")
os.rmdir(scratch_dir)
open(scratch_dir, "w").close()
_, _, stuck = board.post_flight(read(os.path.join(FIXTURES, "flight_2.orvr")), "Stuck")
state = lambda: board.get_json("/api/flights/%d" % stuck["id"])[1]["state"]
wait_for("the board to try the check", lambda: b"could not be run" in read(board.log_path) or state() != "waiting", 10)
expect(board.get_json("/api/flights/%d" % stuck["id"])[1]["state"] == "waiting",
       "a flight the board could not check was not left waiting")
os.remove(scratch_dir)
v = board.wait_verdict(stuck["id"], deadline=20)
expect(v["state"] == "exact", "once the board can check again: %r" % v)
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
