#!/usr/bin/env bash
# The game sends its new best flights to a world board, as a player who opted in sees it:
#   1. `--board URL --name NAME` keeps both in Settings.ini (the player's lines kept);
#      the flight, flown without steering to game over, is a new best: the game sends it
#      on its own thread, the board re-flies it and ranks it, and the game says "WORLD #1
#      of 1"; the board holds it with the score the table holds, and the name's token is
#      kept in board_token.txt;
#   2. with the board down, the next new best is kept to send later (board-unsent-*.orvr)
#      and the game says so;
#   3. at the next start, with the board back, the kept flight goes first, under the
#      name's token, and the board holds both;
#   4. `orvendale --send FILE` by hand: a flight the board has already answers with its
#      rank (0); the flight ended by Escape above (kept as the last flight) and a file that
#      is no flight are refused with the board's reasons (1); with the board down it says
#      so (2).
# Usage: sending.sh ORVENDALE DATA_DIR RECORDED_FRAMES ORVENDALE_BOARD
source "$(dirname "$0")/../lib/common.bash"
e2e_init "$@"
board_bin="$(readlink -f "$4")"
check_bin="$(dirname "$E2E_BIN")/orvendale-check"
e2e_xserver 640 480

e2e_owned_folder board
board_dir="$E2E_FOLDER"
mkdir -p "$board_dir/data" "$board_dir/site"
# The board's check, three seconds late: long enough to see the results say "sending..."
# before they say the board's verdict.
printf '#!/bin/sh\nsleep 3\nexec "%s" "$@"\n' "$check_bin" >"$board_dir/late_check"
chmod +x "$board_dir/late_check"
BOARD_PID=""
# start_board [PORT]: the real board on loopback (a free port without one); sets BOARD_PORT.
start_board() {
  : >"$board_dir/log"
  setpriv --pdeathsig KILL "$board_bin" --data "$board_dir/data" --site "$board_dir/site" \
    --check "$board_dir/late_check" --game-data "$E2E_DATA" --port "${1:-0}" >>"$board_dir/log" 2>&1 &
  BOARD_PID=$!
  E2E_HELPERS+=("$BOARD_PID")
  listening() { grep -q "listening on http://127.0.0.1:" "$board_dir/log"; }
  e2e_poll 20 listening || { cat "$board_dir/log"; e2e_fail "the board did not start"; }
  BOARD_PORT="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$board_dir/log")"
}
stop_board() {
  kill "$BOARD_PID" && wait "$BOARD_PID" 2>/dev/null
  BOARD_PID=""
}
board_json() {
  python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' \
    "http://127.0.0.1:$BOARD_PORT/api/board"
}
said() { grep -qF -- "$1" "$E2E_WORK/stderr.txt"; }
# fly_to_results: the flight runs out of energy; its box is confirmed.
fly_to_results() {
  e2e_wait_log "Rendering !" 30 || e2e_fail "the game did not reach 'Rendering !'"
  e2e_wait_box "Game Over" 120 || e2e_fail "no Game Over box"
  e2e_close_box "Game Over" Return
}
# end_game: Escape, and the game ends with 0.
end_game() {
  e2e_key Escape
  e2e_wait_exit 15
  [ "$E2E_RC" == "0" ] || e2e_fail "Escape: exit code $E2E_RC, expected 0"
}
table_score() { awk '/^[0-9]/ { print $1; exit }' "$E2E_WORK/best_flights.txt"; }

# --- 1. opted in, the board up
start_board
printf '// my own settings\nn_Width = 640; // as wide as the screen\nn_Height = 480;\n' >"$E2E_WORK/Settings.ini"
e2e_start_game --board "http://127.0.0.1:$BOARD_PORT" --name "Ada L"
fly_to_results
# The results show the board's line beside the score: cyan text over the panel's dark band,
# which leaves nothing of the picture behind that bright. First "sending...", then the rank.
line_shown() {
  e2e_screenshot "$board_dir/$1.png"
  convert "$board_dir/$1.png" -crop 280x30+320+70 +repage "$board_dir/$1_line.png"
  [ "$(e2e_count_pixels "$board_dir/$1_line.png" 0 0 280 30 'g > 150 && b > 150 && g > r + 40')" -gt 40 ]
}
e2e_poll 3 line_shown sending || e2e_fail "the results do not say that the flight is being sent"
said "WORLD" && e2e_fail "the board's verdict came before its late check could have ended"
e2e_poll 60 said "orvendale: world board: WORLD #1 of 1" ||
  { cat "$E2E_WORK/stderr.txt" "$board_dir/log"; e2e_fail "the game did not say its flight's world rank"; }
rank_shown() {
  line_shown rank &&
    [ "$(compare -metric AE "$board_dir/sending_line.png" "$board_dir/rank_line.png" null: 2>&1)" -gt 40 ]
}
e2e_poll 5 rank_shown || e2e_fail "the results do not show the world rank beside the score"
end_game
grep -qxF "// my own settings" "$E2E_WORK/Settings.ini" || e2e_fail "the player's comment is gone from Settings.ini"
grep -qE '^n_Width = 640; // as wide as the screen' "$E2E_WORK/Settings.ini" || e2e_fail "the player's line changed"
for line in 's_BoardHost = "127.0.0.1";' "n_BoardPort = $BOARD_PORT;" 'n_BoardTls = 0;' 's_BoardName = "Ada L";'; do
  grep -qxF "$line" "$E2E_WORK/Settings.ini" || { cat "$E2E_WORK/Settings.ini"; e2e_fail "Settings.ini lacks: $line"; }
done
score="$(table_score)"
json="$(board_json)"
echo "board: $json"
echo "$json" | python3 -c '
import json, sys
b = json.load(sys.stdin); score = sys.argv[1]
e = b["entries"]
assert b["flights"] == 1 and b["total"] == 1, "the board holds %d flights of %d players, not 1" % (b["flights"], b["total"])
assert e[0]["name"] == "Ada L", "the name on the board: %r" % e[0]["name"]
shown = e[0]["seconds"]
assert shown == score, "the board has the score %s, the table %s" % (shown, score)
' "$score" || e2e_fail "the board does not hold the flight as flown"
grep -qE "^http://127\.0\.0\.1:$BOARD_PORT	Ada L	[0-9a-f]{64}$" "$E2E_WORK/board_token.txt" ||
  e2e_fail "the name's token is not kept in board_token.txt"
ls "$E2E_WORK" | grep -q '^board-unsent-' && e2e_fail "a sent flight is still waiting to be sent"

# --- 2. the board down: the next new best waits in the player's folder
stop_board
rm -f "$E2E_WORK/best_flights.txt" "$E2E_WORK"/flight-*.orvr "$E2E_WORK/Engine.log"
: >"$E2E_WORK/stderr.txt"
e2e_start_game
fly_to_results
e2e_poll 60 said "orvendale: world board: not reached: kept to send later" ||
  { cat "$E2E_WORK/stderr.txt"; e2e_fail "the game did not say the board was not reached"; }
end_game
waiting="$(ls "$E2E_WORK" | grep -E '^board-unsent-.*\.orvr$')"
[ "$(echo "$waiting" | grep -c .)" == "1" ] || e2e_fail "not one flight waits to be sent: $waiting"
cmp -s "$E2E_WORK/$waiting" "$E2E_WORK/last_flight.orvr" || e2e_fail "the flight waiting is not the one flown"

# --- 3. the board back: the waiting flight goes at the next start
start_board "$BOARD_PORT"
: >"$E2E_WORK/stderr.txt"
rm -f "$E2E_WORK/Engine.log"
e2e_start_game
e2e_poll 60 said "orvendale: world board: sent as flight 2 ($waiting)" ||
  { cat "$E2E_WORK/stderr.txt" "$board_dir/log"; e2e_fail "the waiting flight was not sent at the start"; }
e2e_wait_log "Rendering !" 30 || e2e_fail "the game did not reach 'Rendering !'"
end_game
[ -e "$E2E_WORK/$waiting" ] && e2e_fail "a sent flight is still waiting to be sent"
# Both flights are Ada L's: the board lists the player once.
both() { board_json | python3 -c 'import json, sys; b = json.load(sys.stdin); sys.exit(b["flights"] != 2 or b["total"] != 1)'; }
e2e_poll 30 both || { board_json; e2e_fail "the board does not hold both flights"; }

# --- 4. --send FILE by hand
# send FILE EXPECTED_RC LINE_PATTERN: sends FILE from the player's folder, no display needed.
send() {
  local out rc
  out="$(cd "$E2E_WORK" && env -u DISPLAY timeout 60 "$E2E_BIN" --send "$1" 2>&1)"
  rc=$?
  echo "--send $1: $out (result $rc)"
  [ "$rc" == "$2" ] || e2e_fail "--send $1: result $rc, expected $2: $out"
  grep -qE "$3" <<<"$out" || e2e_fail "--send $1: unexpected line: $out"
}
best="$(awk '/^[0-9]/ { print $7; exit }' "$E2E_WORK/best_flights.txt")"
# Both flights on the board are Ada L's: one player, and either flight ranks first of one.
send "$best" 0 "^$best: WORLD #1 of 1$"
send last_flight.orvr 1 "^last_flight\.orvr: refused by the board: not a flight's own recording to its game over"
head -c 2000 /dev/urandom >"$E2E_WORK/noise.orvr"
send noise.orvr 1 "^noise\.orvr: refused by the board: unusable: "
stop_board
send "$best" 2 "^$best: board not reached \(http://127\.0\.0\.1:$BOARD_PORT\)$"
echo "PASS"
