#!/usr/bin/env bash
# The browser build, tested: builds the page (scripts/build-web.sh), then drives Debian's
# chromium through it with playwright-core (tests/web/browser_test.mjs). The page must
# print, for every kept replay, the line the desktop program prints checking it, its
# picture of a replay's frame must show what the desktop's shows, and a flight played in
# the page must check exact on the desktop; so this needs the desktop build too
# (scripts/build.sh, build/ by default). Last, the world board serves the page: a flight
# that the page plays from its Watch link (board/tests/e2e/watch_test.py), and a flight
# flown in the page and sent to the board with the player's consent (send_test.py), and
# today's flight sent to the board's day and raced there by a second player (day_page_test.py).
#   scripts/test-web.sh [DESKTOP_BUILD_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DESKTOP="${1:-$ROOT/build}"
source "$ROOT/scripts/lib/packages.sh"
source "$ROOT/scripts/lib/xserver.sh"
# Debian's chromium and node; npm only where no node brings its own.
install_missing chromium nodejs imagemagick xvfb
command -v npm >/dev/null || install_missing npm

bash "$ROOT/scripts/build-web.sh"
SITE="$ROOT/build-web/site"

echo "== The test's browser driver (npm: playwright-core, pointed at Debian's chromium)"
(cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

work="$(mktemp -d /tmp/orvendale-web.XXXXXX)"
trap 'stop_xvfb || true; rm -rf "$work"' EXIT
echo "== What the desktop program says and shows of the kept replays"
[ -x "$DESKTOP/orvendale-check" ] && [ -x "$DESKTOP/tests/replay_bot" ] ||
  { echo "no desktop build in $DESKTOP (scripts/build.sh makes it)"; exit 1; }
mkdir -p "$work/play/replays" "$work/expect" "$work/shots"
cp "$ROOT"/data/* "$work/play/"
cp "$ROOT"/tests/replays/*.orvr "$work/play/replays/"
for f in "$work"/play/replays/*.orvr; do
  name="$(basename "$f")"
  (cd "$work/play" && "$DESKTOP/orvendale-check" "replays/$name") \
    >"$work/expect/$name.txt" 2>"$work/expect/$name.err" || true
  echo "  desktop: $(cat "$work/expect/$name.txt")"
done
start_xvfb 1024 768
(cd "$work/play" && "$DESKTOP/tests/replay_bot" replay replays/focus_lost.orvr "$work/shots") \
  >"$work/bot.txt" 2>&1 || { echo "replay_bot failed:"; cat "$work/bot.txt"; exit 1; }
stop_xvfb || true
convert "$work/shots/shot_150.ppm" "$work/desktop_150.png"

echo "== The page in headless chromium"
# Headless: no X display (the one above is gone, and chromium would look for its GL there).
env -u DISPLAY node "$ROOT/tests/web/browser_test.mjs" "$SITE" --expect "$work/expect" \
  --desktop-shot "$work/desktop_150.png" --shot-frame 150 --side-by-side "$work/web_150.png" \
  --page-flight "$work/page_flight.orvr" --page-day-flight "$work/page_day_flight.orvr"

echo "== The flight played in the page, checked on the desktop"
line="$(cd "$work/play" && "$DESKTOP/orvendale-check" "$work/page_flight.orvr")" || {
  echo "FAIL: the page's flight does not check exact on the desktop: $line"; exit 1; }
echo "$line"
grep -qE ": exact, [0-9]+ frames; score [0-9.]+, caught [0-9]+/[0-9]+/[0-9]+$" <<<"$line" ||
  { echo "FAIL: the page's flight is not a whole flight to its game over: $line"; exit 1; }
line="$(cd "$work/play" && "$DESKTOP/orvendale-check" "$work/page_day_flight.orvr")" || {
  echo "FAIL: the page's flight of the day does not check exact on the desktop: $line"; exit 1; }
echo "$line"
# The two pictures side by side, for whoever looks at the run.
convert "$work/desktop_150.png" "$work/web_150.png" +append "$ROOT/build-web/desktop-and-page.png" || true
echo "The desktop's frame 150 of focus_lost.orvr beside the page's: build-web/desktop-and-page.png"

echo "== A flight on the world board, watched in the page the board serves"
[ -x "$DESKTOP/board/orvendale-board" ] ||
  { echo "no world board in $DESKTOP (scripts/build.sh makes it)"; exit 1; }
python3 "$ROOT/board/tests/e2e/watch_test.py" "$DESKTOP/board/orvendale-board" "$DESKTOP/orvendale-check" \
  "$ROOT/data" "$ROOT/tests/replays" "$SITE"

echo "== A flight flown in the page the world board serves, sent to that board"
python3 "$ROOT/board/tests/e2e/send_test.py" "$DESKTOP/board/orvendale-board" "$DESKTOP/orvendale-check" \
  "$ROOT/data" "$ROOT/tests/replays" "$SITE"

echo "== Today's flight flown in the page and sent to the board's day, then raced by another player"
python3 "$ROOT/board/tests/e2e/day_page_test.py" "$DESKTOP/board/orvendale-board" "$DESKTOP/orvendale-check" \
  "$ROOT/data" "$ROOT/tests/replays" "$SITE"
