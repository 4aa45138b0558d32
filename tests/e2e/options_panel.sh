#!/usr/bin/env bash
# The options panel as a player uses it, with the keys: in the pause, O opens it, Left
# three times turns the volume from 10 to 7, Down twice and Enter turn the vertical
# steering over, Escape closes it and P flies on. The recording shows the steering turned
# over (the mouse moving up moves the world the other way than before), the sound heard
# through SDL's disk writer is quieter, Settings.ini holds the new values under the
# player's comments, which stay byte for byte, and the next start reads them: its mouse
# steers inverted from the first frame and its sound is as quiet. The test waits for what
# the game recorded, never for the clock.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
e2e_xserver 640 480
first="$E2E_WORK/first.orvr"
second="$E2E_WORK/second.orvr"
cp "$E2E_WORK/Settings.ini" "$E2E_WORK/Settings.ini.before"

# play REC RAW: starts the game recording REC, its sound written to RAW.
play() {
  rm -f "$E2E_WORK/Engine.log"
  (cd "$E2E_WORK" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" \
     exec setpriv --pdeathsig KILL "$E2E_BIN" --record "$1" >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt") &
  E2E_GPID=$!
  e2e_wait_log "Rendering !" 30 || e2e_fail "the game did not start"
  e2e_wait_frames "$1" 1 30 || e2e_fail "the game records no frames"
}

# up REC WHAT: moves the pointer up 40 pixels five times, each after a recorded frame,
# then waits for 15 frames and 0.3 s; sets UP_DY to how far the world moved up and down.
UP_DY=""
up() {
  local from i at
  from="$(e2e_frame_count "$1")"
  for i in 1 2 3 4 5; do
    at="$(e2e_frame_count "$1")"
    xdotool mousemove_relative -- 0 -40
    e2e_wait_settled "$1" "$at" 1 0.033 30 || e2e_fail "$2: the game stopped recording"
  done
  e2e_wait_settled "$1" "$(e2e_frame_count "$1")" 15 0.3 60 || e2e_fail "$2: the game stopped recording"
  read -r _ UP_DY _ <<<"$(e2e_world_moves "$1" "$from" "$E2E_UNTIL")"
}

# level RAW: the root mean square of 1.5 s of 16-bit stereo sound at 44100 Hz from the
# first sound heard (the countdown's first tick and the drone, the same in every flight;
# the silence before the device opened is left out, as it differs from start to start).
level() {
  python3 -c '
import sys, struct, math
data = open(sys.argv[1], "rb").read()
n = len(data) // 2
s = struct.unpack("<%dh" % n, data[:2 * n])
first = next((i for i, v in enumerate(s) if v != 0), n) & ~1
s = s[first:first + 44100 * 3]
if len(s) < 44100 * 3: sys.exit("only %d samples of sound" % len(s))
print("%.1f" % math.sqrt(sum(v * v for v in s) / len(s)))' "$1" 2>&1
}

# heard RAW: waits until RAW holds those 1.5 s of sound. SDL's disk writer writes at the
# sound's own pace, so a short run may end before it has them.
heard() {
  e2e_poll 30 level "$1" >/dev/null || e2e_fail "no sound heard: $(level "$1")"
}

xdotool mousemove 320 240
play "$first" "$E2E_WORK/first.raw"
up "$first" "before the pause"
normal="$UP_DY"
e2e_key_recorded "$first" p 80 30 || e2e_fail "the game did not take P"
e2e_key_recorded "$first" o 79 30 || e2e_fail "the game did not take O"
# Each press is waited for in the recording: the game woke for it and took it.
for k in Left:37 Left:37 Left:37 Down:40 Down:40 Return:13; do
  e2e_key_recorded "$first" "${k%%:*}" "${k#*:}" 30 || e2e_fail "the panel did not take ${k%%:*}"
done
e2e_screenshot "$E2E_WORK/panel.png"
e2e_key_recorded "$first" Escape 27 30 || e2e_fail "the panel did not take Escape"
kill -0 "$E2E_GPID" 2>/dev/null || e2e_fail "Escape on the panel ended the game instead of closing it"
paused_at="$(e2e_frame_count "$first")"
e2e_key_recorded "$first" p 80 30 || e2e_fail "the game did not take P to fly on"
e2e_wait_frames "$first" $((paused_at + 2)) 30 || e2e_fail "the game did not fly on after the panel"
up "$first" "after the panel"
turned="$UP_DY"
echo "moving the mouse up moved the world $normal before the panel and $turned after it"
e2e_check "$normal * $turned < 0" "the panel turned the vertical steering over (world y $normal, then $turned)"
heard "$E2E_WORK/first.raw"
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" == "0" ] || e2e_fail "exit code $E2E_RC, expected 0"

# The file: the player's text as it was, the two new keys added under comments.
before_size="$(stat -c %s "$E2E_WORK/Settings.ini.before")"
cmp -s <(head -c "$before_size" "$E2E_WORK/Settings.ini") "$E2E_WORK/Settings.ini.before" ||
  e2e_fail "Settings.ini lost what the player wrote: $(diff "$E2E_WORK/Settings.ini.before" "$E2E_WORK/Settings.ini")"
grep -qx "n_Volume = 7;" "$E2E_WORK/Settings.ini" || e2e_fail "Settings.ini holds no volume 7: $(cat "$E2E_WORK/Settings.ini")"
grep -qx "n_InvertY = 1;" "$E2E_WORK/Settings.ini" || e2e_fail "Settings.ini holds no inversion: $(cat "$E2E_WORK/Settings.ini")"
[ "$(grep -c '^//' "$E2E_WORK/Settings.ini")" -gt "$(grep -c '^//' "$E2E_WORK/Settings.ini.before")" ] ||
  e2e_fail "the keys were added without a comment"
ls "$E2E_WORK" | grep -q '\.tmp$' && e2e_fail "a temporary file was left: $(ls "$E2E_WORK")"

# The next start reads them: inverted from the start, and quieter from the first sound.
xdotool mousemove 320 240
play "$second" "$E2E_WORK/second.raw"
up "$second" "at the next start"
again="$UP_DY"
heard "$E2E_WORK/second.raw"
e2e_key Escape
e2e_wait_exit 15
echo "at the next start moving the mouse up moved the world $again"
e2e_check "$normal * $again < 0" "the next start steers inverted (world y $again)"
level "$E2E_WORK/first.raw" >"$E2E_WORK/level1.txt" || e2e_fail "no sound heard: $(cat "$E2E_WORK/level1.txt")"
level "$E2E_WORK/second.raw" >"$E2E_WORK/level2.txt" || e2e_fail "no sound heard: $(cat "$E2E_WORK/level2.txt")"
loud="$(cat "$E2E_WORK/level1.txt")"
quiet="$(cat "$E2E_WORK/level2.txt")"
echo "the first 1.5 s of sound: level $loud at volume 10, $quiet at volume 7"
# Volume 7 is 0.7 squared of the amplitude, 0.49.
e2e_check "$quiet < 0.6 * $loud && $quiet > 0.38 * $loud" "volume 7 plays at about half the level of 10 ($quiet of $loud)"
echo "PASS"
