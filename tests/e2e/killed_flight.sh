#!/usr/bin/env bash
# A game killed in the middle of a flight (kill -9) leaves that flight's recording unnamed
# in the game's folder; the next start removes it, and leaves alone the recording of a
# game still running beside it. Judged from the folder: once the second game has ended
# (Escape in flight), it holds what it held before the first started, the last flight (the
# second game's), the running game's recording, and nothing more.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
e2e_xserver 640 480

# The folder's files, but for the logs the game and this test write.
listing() { (cd "$E2E_WORK" && ls -A | grep -vxE 'Engine\.log|stdout\.txt|stderr\.txt' | sort); }
# own_flight N: the recording of flight N of the game running now.
own_flight() { ls "$E2E_WORK" | grep -E "^flight-[0-9]{8}-[0-9]{6}-$E2E_GPID-$1\.orvr$" | head -1; }
# flying FRAMES: the running game's first flight has recorded that many frames.
flying() {
  local f
  f="$(own_flight 1)"
  [ -n "$f" ] && e2e_has_frames "$E2E_WORK/$f" "$1"
}
before="$(listing)"

e2e_start_game
e2e_wait_log "Rendering !" 30 || e2e_fail "the first game did not reach 'Rendering !'"
e2e_poll 60 flying 30 || e2e_fail "the first game's flight recorded no 30 frames"
killed="$(own_flight 1)"
kill -9 "$E2E_GPID"
wait "$E2E_GPID" 2>/dev/null
E2E_GPID=""
[ -f "$E2E_WORK/$killed" ] || e2e_fail "the killed game left no recording of its flight: nothing to clear"
echo "the killed game left $killed"

# A game still flying beside the next one: its recording carries a PID that is alive.
e2e_helper sleep 600
running="flight-20261212-101500-$E2E_HELPER_PID-1.orvr"
cp "$E2E_WORK/$killed" "$E2E_WORK/$running"

e2e_start_game
e2e_wait_log "Rendering !" 30 || e2e_fail "the second game did not reach 'Rendering !'"
# Its own flight's recording begins after the start has cleared the folder.
e2e_poll 60 flying 5 || e2e_fail "the second game's flight recorded no 5 frames"
[ ! -e "$E2E_WORK/$killed" ] || e2e_fail "the killed game's unfinished flight $killed is still there after the next start"
[ -f "$E2E_WORK/$running" ] || e2e_fail "the next start removed $running, the recording of a game still running"
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" == "0" ] || e2e_fail "Escape in flight: exit code $E2E_RC, expected 0"

expected="$(printf '%s\n' "$before" last_flight.orvr "$running" | sort)"
after="$(listing)"
[ "$after" == "$expected" ] || e2e_fail "the folder holds more or less than it should; expected:
$expected
it holds:
$after"
echo "PASS"
