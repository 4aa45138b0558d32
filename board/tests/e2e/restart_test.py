"""A server killed with SIGKILL in the middle of a check comes back with the flight still
waiting and verifies it; one stopped with SIGTERM in the middle of a check stops at once,
leaves the flight waiting, and its successor verifies it."""
import os
import signal

from boardlib import *

program, check, game_data, replays = args()
root = scratch("restart")
marks = os.path.join(root, "marks")
os.makedirs(marks)
data = os.path.join(root, "data")
site = make_site(root)
front = check_in_front(root, check)
slow = dict(os.environ, BOARD_TEST_MARKS=marks, BOARD_TEST_SLOW="30")
quick = dict(os.environ, BOARD_TEST_MARKS=marks)

for n, sig in ((1, signal.SIGKILL), (2, signal.SIGTERM)):
    board = start_board(program, data, site, front, game_data, ["--no-rate-limit"], env=slow)
    status, _, answer = board.post_flight(read(os.path.join(FIXTURES, "flight_%d.orvr" % n)), "Pilot %d" % n)
    expect(status == 202, "flight %d: %d %r" % (n, status, answer))
    wait_for("flight %d's check to start" % n, lambda: len(os.listdir(marks)) == 2 * n - 1, 10)
    expect(board.get_json("/api/flights/%d" % answer["id"])[1]["state"] == "waiting", "not waiting while checked")
    code = board.stop(sig, deadline=5)
    expect(sig == signal.SIGKILL or code == 0, "SIGTERM during a check: exit %r" % code)
    board = start_board(program, data, site, front, game_data, ["--no-rate-limit"], env=quick)
    v = board.wait_verdict(answer["id"], deadline=20)
    expect(v["state"] == "exact", "after %s: %r" % (signal.Signals(sig).name, v))
    expect(len(os.listdir(marks)) == 2 * n, "flight %d checked %d times in all" % (n, len(os.listdir(marks))))
    board.stop()
print("PASS")
