"""Today's flight in the page a board serves: a player flies it with the box ticked and the
page shows "TODAY #1 of 1"; a second player races it from /?race=ID as a ghost on the same
day's catches (tests/web/board_day_test.mjs drives the page). The board's day then holds the
first player, and its all-time board nothing. Run by scripts/test-web.sh, which builds the
page and installs the browser driver.
Usage: day_page_test.py ORVENDALE_BOARD ORVENDALE_CHECK GAME_DATA_DIR GAME_REPLAYS_DIR SITE_DIR"""
import datetime
import os
import subprocess
import time

from boardlib import *

program, check, game_data, replays = args()
site = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else fail("no SITE_DIR")
root = scratch("day-page")
board = start_board(program, os.path.join(root, "data"), site, check, game_data, ["--no-rate-limit"])
# The page flies the UTC date it starts on: a run across midnight UTC would race two days.
now = datetime.datetime.now(datetime.timezone.utc)
if now.hour == 23 and now.minute >= 55:
    time.sleep(60 * (60 - now.minute) + 5)
today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
driver = os.path.join(HERE, "..", "..", "..", "tests", "web", "board_day_test.mjs")
env = dict(os.environ)
env.pop("DISPLAY", None)  # headless chromium; it must not look for GL on an X display
ran = subprocess.run(["node", driver, "http://127.0.0.1:%d" % board.port, "Page Ada", today],
                     env=env, timeout=600, capture_output=True, text=True)
print(ran.stdout, end="")
print(ran.stderr, end="")
expect(ran.returncode == 0, "the page did not fly and race today's flight on the board")
status, _, listing = board.request("GET", "/api/board?day=" + today)
expect(status == 200, "GET /api/board?day=%s: %d" % (today, status))
entries = json.loads(listing)["entries"]
expect(len(entries) == 1 and entries[0]["name"] == "Page Ada",
       "today's board does not hold the page's flight under its name: %r" % entries)
status, _, listing = board.request("GET", "/api/board")
expect(json.loads(listing)["total"] == 0, "the all-time board holds a day's flight: %s" % listing)
expect(board.stop() == 0, "SIGTERM: the server did not exit with 0")
print("PASS")
