"""The page a board serves sends to that board: the player ticks the checkbox on the cover,
gives a name, flies to game over, and the page shows the board's verdict; the board then
holds the flight under that name, checked exact (tests/web/board_send_test.mjs drives the
page). Run by scripts/test-web.sh, which builds the page and installs the browser driver.
Usage: send_test.py ORVENDALE_BOARD ORVENDALE_CHECK GAME_DATA_DIR GAME_REPLAYS_DIR SITE_DIR"""
import os
import subprocess

from boardlib import *

program, check, game_data, replays = args()
site = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else fail("no SITE_DIR")
root = scratch("send")
board = start_board(program, os.path.join(root, "data"), site, check, game_data, ["--no-rate-limit"])
driver = os.path.join(HERE, "..", "..", "..", "tests", "web", "board_send_test.mjs")
env = dict(os.environ)
env.pop("DISPLAY", None)  # headless chromium; it must not look for GL on an X display
ran = subprocess.run(["node", driver, "http://127.0.0.1:%d" % board.port, "Page Pilot"],
                     env=env, timeout=400, capture_output=True, text=True)
print(ran.stdout, end="")
print(ran.stderr, end="")
expect(ran.returncode == 0, "the page did not send its flight to the board")
status, _, listing = board.request("GET", "/api/board")
expect(status == 200, "GET /api/board: %d" % status)
entries = json.loads(listing)["entries"]
expect(len(entries) == 1 and entries[0]["name"] == "Page Pilot",
       "the board does not hold the page's flight under its name: %r" % entries)
expect("sent: WORLD #1 of 1" in ran.stdout, "the page did not show the board's rank")
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
