"""The Watch and Race links: a board serving the game's built page (build-web/site) lists a
flight with a Watch link to /?watch=ID, and the page in chromium plays that flight, fetched
from the board (tests/web/board_watch_test.mjs drives it); at /?race=ID the player flies
with that flight beside them as a ghost (tests/web/board_race_test.mjs). Run by scripts/test-web.sh, which
builds the page and installs the browser driver.
Usage: watch_test.py ORVENDALE_BOARD ORVENDALE_CHECK GAME_DATA_DIR GAME_REPLAYS_DIR SITE_DIR"""
import os
import subprocess

from boardlib import *

program, check, game_data, replays = args()
site = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else fail("no SITE_DIR")
root = scratch("watch")
board = start_board(program, os.path.join(root, "data"), site, check, game_data, ["--no-rate-limit"])
status, _, answer = board.post_flight(read(os.path.join(replays, "game_over_flight.orvr")), "Watcher")
expect(status == 202, "the flight: %d %r" % (status, answer))
expect(board.wait_verdict(answer["id"])["state"] == "exact", "the flight is not on the board")
status, _, html = board.request("GET", "/board")
expect(('href="/?watch=%d"' % answer["id"]).encode() in html, "the board has no Watch link for the flight")
expect(('href="/?race=%d"' % answer["id"]).encode() in html, "the board has no Race link for the flight")
driver = os.path.join(HERE, "..", "..", "..", "tests", "web", "board_watch_test.mjs")
env = dict(os.environ)
env.pop("DISPLAY", None)  # headless chromium; it must not look for GL on an X display
# What the desktop recorded of the flight, frame by frame, for the page's state to match.
frames = os.path.join(root, "frames.txt")
with open(frames, "w") as f:
    subprocess.run([os.path.join(os.path.dirname(check), "tests", "recorded_frames"),
                    os.path.join(replays, "game_over_flight.orvr")], stdout=f, check=True, timeout=60)
ran = subprocess.run(["node", driver, "http://127.0.0.1:%d" % board.port, str(answer["id"]), frames],
                     env=env, timeout=240)
expect(ran.returncode == 0, "the page did not play the flight from the board")
# The same flight raced: the page flies the player with it beside them as a ghost.
race_driver = os.path.join(HERE, "..", "..", "..", "tests", "web", "board_race_test.mjs")
ran = subprocess.run(["node", race_driver, "http://127.0.0.1:%d" % board.port, str(answer["id"]), "7.59"],
                     env=env, timeout=240)
expect(ran.returncode == 0, "the page did not race the flight from the board")
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
