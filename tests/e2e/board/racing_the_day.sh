#!/usr/bin/env bash
# Two players race today's flight on the real board, each in a folder of their own:
#   1. Ada, with a board set, flies today's flight (--day), steered, to its game over: a new best of
#      the day's table, sent to the board, which re-flies it and ranks it on today's board;
#      the game says "TODAY #1 of 1", and the board's day holds her, its all-time board
#      nothing;
#   2. Bob flies today's flight too, and on its results presses G: the game fetches the
#      day's best (Ada's) and says so; Space flies the day again with her flight beside
#      his as a ghost ("flies beside you as a ghost (Ada L ...)"); his flight, flown with
#      the ghost, checks exact by the rules alone; the day's board lists two players.
# Usage: racing_the_day.sh ORVENDALE DATA_DIR RECORDED_FRAMES ORVENDALE_BOARD
source "$(dirname "$0")/../lib/common.bash"
e2e_init "$@"
board_bin="$(readlink -f "$4")"
check_bin="$(dirname "$E2E_BIN")/orvendale-check"
e2e_xserver 640 480

e2e_owned_folder board
board_dir="$E2E_FOLDER"
mkdir -p "$board_dir/data" "$board_dir/site"
setpriv --pdeathsig KILL "$board_bin" --data "$board_dir/data" --site "$board_dir/site" \
  --check "$check_bin" --game-data "$E2E_DATA" --port 0 >"$board_dir/log" 2>&1 &
E2E_HELPERS+=("$!")
listening() { grep -q "listening on http://127.0.0.1:" "$board_dir/log"; }
e2e_poll 20 listening || { cat "$board_dir/log"; e2e_fail "the board did not start"; }
board="http://127.0.0.1:$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$board_dir/log")"
get() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "$board$1"; }
said() { grep -qF -- "$1" "$E2E_WORK/stderr.txt"; }
printed() { grep -qF -- "$1" "$E2E_WORK/stdout.txt"; }
# A steered flight catches its way to two minutes of flight time or more, and a busy
# machine's slower frames stretch that further: its box is waited for accordingly.
fly_to_results() {
  e2e_wait_log "Rendering !" 30 || e2e_fail "$1: the game did not reach 'Rendering !'"
  e2e_wait_box "Game Over" 300 || e2e_fail "$1: no Game Over box"
  e2e_close_box "Game Over" Return
}
end_game() {
  e2e_key Escape
  e2e_wait_exit 15
  [ "$E2E_RC" == "0" ] || e2e_fail "Escape: exit code $E2E_RC, expected 0"
}
# The day the game flies is its UTC date when it starts; a test run across midnight UTC
# would race two days, so it waits for the next day's first minute instead.
[ "$(date -u +%H%M)" == "2359" ] && sleep 61
today="$(date -u +%Y-%m-%d)"

# own_flight N: the file of the game's N-th flight's recording; flying N: it holds 20 frames.
own_flight() { ls "$E2E_WORK" | grep -E "^flight-[0-9]{8}-[0-9]{6}-$E2E_GPID-$1\.orvr$" | head -1; }
flying() {
  local f
  f="$(own_flight "$1")"
  [ -n "$f" ] && e2e_has_frames "$E2E_WORK/$f" 20
}

# --- 1. Ada flies today's flight, steered into a few catches: a flight left to itself
# catches nothing and is over in seconds, as Bob's first will be, so that hers is the day's
# best whatever the frames' timing.
e2e_start_game --board "$board" --name "Ada L" --day
e2e_wait_log "Rendering !" 30 || e2e_fail "Ada: the game did not reach 'Rendering !'"
e2e_poll 60 flying 1 || e2e_fail "Ada's flight is not being recorded"
e2e_move "$E2E_WORK/$(own_flight 1)" 14 10
fly_to_results "Ada"
e2e_poll 90 said "orvendale: world board: TODAY #1 of 1" ||
  { cat "$E2E_WORK/stderr.txt" "$board_dir/log"; e2e_fail "Ada's day flight was not ranked first of one on today's board"; }
end_game
[ -f "$E2E_WORK/best_flights-$today.txt" ] || e2e_fail "Ada's flight is not in her table of $today"
day_json="$(get "/api/board?day=$today")"
echo "today's board: $day_json"
python3 -c '
import json, sys
b = json.loads(sys.argv[1])
assert b["total"] == 1 and b["entries"][0]["name"] == "Ada L", "today'"'"'s board does not hold Ada alone: %s" % sys.argv[1]
a = json.loads(sys.argv[2])
assert a["total"] == 0, "the all-time board holds a day'"'"'s flight: %s" % sys.argv[2]
' "$day_json" "$(get /api/board)" || e2e_fail "the boards do not hold Ada's flight where it belongs"

# --- 2. Bob, on a machine of his own, races her
# Ada's folder goes at the end; Bob's is the scratch folder now (kept with E2E_KEEP=1).
E2E_REMOVE+=("$E2E_WORK")
E2E_WORK="$(mktemp -d /tmp/orvendale-e2e.XXXXXX)"
echo "$$" >"$E2E_WORK/.owner"
cp -r "$E2E_DATA"/. "$E2E_WORK"/
rm -f "$E2E_WORK/Engine.log"
e2e_start_game --board "$board" --name "Bob" --day
fly_to_results "Bob's first flight"
e2e_poll 90 said "orvendale: world board: TODAY #" ||
  { cat "$E2E_WORK/stderr.txt" "$board_dir/log"; e2e_fail "Bob's day flight was not ranked on today's board"; }
grep -E "orvendale: world board: TODAY #[12] of 2 " "$E2E_WORK/stderr.txt" ||
  e2e_fail "Bob's flight is not ranked among today's two players: $(grep 'world board' "$E2E_WORK/stderr.txt")"
e2e_key g
e2e_poll 30 said "orvendale: world board: the next flight races Ada L's " ||
  { cat "$E2E_WORK/stderr.txt"; e2e_fail "G on the day's results did not fetch the day's best"; }
e2e_key space
e2e_poll 30 printed "flies beside you as a ghost (Ada L " ||
  { cat "$E2E_WORK/stdout.txt" "$E2E_WORK/stderr.txt"; e2e_fail "Bob's next flight has no ghost of Ada's"; }
# Steered the other way, so that the picture (racing.png, kept with E2E_KEEP=1) shows her
# ship beside his rather than under it.
e2e_poll 60 flying 2 || e2e_fail "Bob's flight with the ghost is not being recorded"
e2e_move "$E2E_WORK/$(own_flight 2)" -14 4 && e2e_screenshot "$E2E_WORK/racing.png"
fly_to_results "Bob's flight with the ghost"
end_game
day="$(python3 - "$E2E_WORK/last_flight.orvr" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
print(struct.unpack_from("<II", data, 32 + 44 + 12)[1])
PY
)"
[ "$day" == "${today//-/}" ] || e2e_fail "Bob's flight with the ghost is not today's flight (its day: $day)"
e2e_flight_checks_exact last_flight.orvr "Bob's day flight flown with Ada's ghost"
two() { get "/api/board?day=$today" | python3 -c 'import json, sys; sys.exit(json.load(sys.stdin)["total"] != 2)'; }
e2e_poll 30 two || e2e_fail "today's board does not list two players: $(get "/api/board?day=$today")"
echo "today's board: $(get "/api/board?day=$today")"
echo "PASS"
