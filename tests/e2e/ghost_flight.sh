#!/usr/bin/env bash
# A flight flown with a ghost beside it (--ghost FILE, a kept flight's own recording) is
# the same game: its recording checks exact by the rules alone with the ghost's file there
# and with it gone, also when the options turned the ghost off in the middle of it. A ghost that cannot fly (a damaged file) costs one line on the
# terminal, and the flight plays without it.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
e2e_xserver 640 480
replays="$(cd "$(dirname "$0")/../replays" && pwd)"

cp "$replays/game_over_flight.orvr" "$E2E_WORK/ghost.orvr"
head -c 3000 "$E2E_WORK/ghost.orvr" >"$E2E_WORK/damaged.orvr"

own_flight() { ls "$E2E_WORK" | grep -E "^flight-[0-9]{8}-[0-9]{6}-$E2E_GPID-1\.orvr$" | head -1; }
flying() {
  local f
  f="$(own_flight)"
  [ -n "$f" ] && e2e_has_frames "$E2E_WORK/$f" "$1"
}

echo "--- a damaged ghost"
e2e_start_game --ghost damaged.orvr
e2e_wait_log "Rendering !" 30 || e2e_fail "with a damaged ghost the game did not reach 'Rendering !'"
e2e_poll 60 flying 30 || e2e_fail "with a damaged ghost the flight did not fly (no 30 frames recorded)"
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" == "0" ] || e2e_fail "Escape in a flight after a damaged ghost: exit code $E2E_RC, expected 0"
lines="$(grep -c 'cannot fly as a ghost' "$E2E_WORK/stderr.txt")"
[ "$lines" == "1" ] || e2e_fail "a damaged ghost is said in $lines lines, expected one"
grep 'cannot fly as a ghost' "$E2E_WORK/stderr.txt"
grep -q '^orvendale: damaged.orvr cannot fly as a ghost: .*cut off.*; the flight goes on without it\.$' \
  "$E2E_WORK/stderr.txt" || e2e_fail "the damaged ghost's line does not say what is wrong with it"

echo "--- a flight flown to its game over with a ghost beside it, steered"
e2e_start_game --ghost ghost.orvr
e2e_wait_log "Rendering !" 30 || e2e_fail "with a ghost the game did not reach 'Rendering !'"
e2e_poll 60 flying 20 || e2e_fail "with a ghost the flight did not fly"
flight="$E2E_WORK/$(own_flight)"
e2e_move "$flight" 10 8
# In the pause, the options' G turns the ghost off: drawing only, kept in Settings.ini, and
# the flight's recording, which holds the press, still checks exact.
e2e_key_recorded "$flight" p 80 30 || e2e_fail "the game did not take P"
e2e_key_recorded "$flight" o 79 30 || e2e_fail "the game did not take O"
e2e_key_recorded "$flight" g 71 30 || e2e_fail "the options did not take G"
e2e_key_recorded "$flight" Escape 27 30 || e2e_fail "the options did not take Escape"
e2e_key_recorded "$flight" p 80 30 || e2e_fail "the game did not take P to fly on"
grep -qx "n_Ghost = 0;" "$E2E_WORK/Settings.ini" || e2e_fail "G on the options did not keep the ghost off: $(cat "$E2E_WORK/Settings.ini")"
e2e_wait_box "Game Over" 120 || e2e_fail "the flight with a ghost came to no Game Over box"
e2e_close_box "Game Over" Return
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" == "0" ] || e2e_fail "Escape from the results: exit code $E2E_RC, expected 0"
! grep 'ghost' "$E2E_WORK/stderr.txt" || e2e_fail "a usable ghost was refused"
[ -f "$E2E_WORK/last_flight.orvr" ] || e2e_fail "the flight with a ghost was not kept"

for there in "the ghost's file there" "the ghost's file gone"; do
  echo "$there:"
  e2e_flight_checks_exact last_flight.orvr "the flight flown with a ghost, with $there"
  rm -f "$E2E_WORK/ghost.orvr" "$E2E_WORK/damaged.orvr"
done
echo "PASS"
