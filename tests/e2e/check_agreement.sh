#!/usr/bin/env bash
# The check by the rules alone (orvendale-check, with no display at all) and the check
# that draws every frame (orvendale --replay FILE --check, under an X server) give the
# same verdict, to the letter, on every kept replay and on damaged and forged copies of a
# flight: exact for the good ones, the same frame and field for a forged digest, cut-out
# frames and a changed window size, the same reason for a file refused before it plays.
# Several files in one call give one line each, in order, and the worst result; the check
# by the rules leaves its folder as it found it. A flight whose steering was changed on the
# options panel checks exact on a machine whose Settings.ini steers otherwise: the replay
# steers with what it recorded.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
check_bin="$(dirname "$E2E_BIN")/orvendale-check"
[ -x "$check_bin" ] || e2e_fail "no orvendale-check beside $E2E_BIN"
replays="$(cd "$(dirname "$0")/../replays" && pwd)"
tools="$(cd "$(dirname "$0")/tools" && pwd)"

e2e_owned_folder forged
forged="$E2E_FOLDER"
python3 "$tools/forge_replay.py" "$replays/game_over_flight.orvr" "$forged" ||
  e2e_fail "could not forge the flights"
# Past the size limit: the check must refuse it before reading it.
head -c 76 "$replays/game_over_flight.orvr" >"$forged/oversize.orvr"
truncate -s 101M "$forged/oversize.orvr"

# FILE RESULT PATTERN: what both checks must say of FILE (after "FILE: ").
cases=(
  "$replays/collect_each.orvr|0|exact, 813 frames"
  "$replays/focus_lost.orvr|0|exact, 280 frames"
  "$replays/game_over.orvr|0|exact, 679 frames"
  "$replays/pad_flight.orvr|0|exact, 911 frames"
  "$replays/options_flight.orvr|0|exact, 230 frames"
  "$replays/options_pad_flight.orvr|0|exact, 230 frames"
  "$replays/game_over_flight.orvr|0|exact, 679 frames; score 7\.59, caught 0/0/0"
  "$forged/digest_bit.orvr|1|frame 301 differs in energy \(recorded [0-9.]+, replayed [0-9.]+\)"
  "$forged/frames_cut.orvr|1|frame 201 differs in "
  "$forged/size_changed.orvr|1|frame [0-9]+ differs in world offset x "
  "$forged/too_long.orvr|2|unusable: refused: a flight longer than 3600 seconds of game time"
  "$forged/oversize.orvr|2|unusable: refused: larger than 100 MiB"
  "$forged/truncated.orvr|2|unusable: truncated: the last block is cut off at byte [0-9]+"
  "$forged/body_flip.orvr|2|unusable: corrupted: a block's checksum does not match"
  "$forged/newer.orvr|2|unusable: made by a newer game \(format version 99"
)

# fast FILE...: orvendale-check in the scratch folder without any display; its output in
# fast.txt, its warnings in fast_err.txt, its result in FAST_RC.
FAST_RC=""
fast() {
  (cd "$E2E_WORK" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY timeout 60 \
     "$check_bin" "$@" >"$E2E_WORK/fast.txt" 2>"$E2E_WORK/fast_err.txt")
  FAST_RC=$?
  [ "$FAST_RC" != 124 ] || e2e_fail "orvendale-check $* did not end within 60 s"
}

e2e_xserver 640 480
files=()
worst=0
for c in "${cases[@]}"; do
  IFS='|' read -r file result pattern <<<"$c"
  files+=("$file")
  [ "$result" -gt "$worst" ] && worst="$result"
  name="$(basename "$file")"

  e2e_run_game --replay "$file" --check
  e2e_wait_exit 120
  [ "$E2E_RC" != "timeout" ] || e2e_fail "$name: the drawing check did not end within 120 s"
  drawn="$(cat "$E2E_WORK/stdout.txt")"
  drawn_rc="$E2E_RC"

  before="$(ls -A "$E2E_WORK" | grep -v -e '^stdout.txt$' -e '^stderr.txt$' | sort)"
  fast "$file"
  ruled="$(cat "$E2E_WORK/fast.txt")"
  after="$(ls -A "$E2E_WORK" | grep -v -e '^stdout.txt$' -e '^stderr.txt$' -e '^fast' | sort)"

  echo "$name: drawn \"$drawn\" ($drawn_rc), by the rules \"$ruled\" ($FAST_RC)"
  [ "$ruled" == "$drawn" ] || e2e_fail "$name: the checks disagree: drawn \"$drawn\", by the rules \"$ruled\""
  [ "$FAST_RC" == "$drawn_rc" ] || e2e_fail "$name: results differ: drawn $drawn_rc, by the rules $FAST_RC"
  [ "$FAST_RC" == "$result" ] || e2e_fail "$name: result $FAST_RC, expected $result"
  grep -qE "^$file: $pattern" <<<"$ruled" || e2e_fail "$name: \"$ruled\" does not say \"$pattern\""
  [ "$after" == "$(grep -v '^fast' <<<"$before")" ] ||
    e2e_fail "$name: the check by the rules changed its folder: $(diff <(echo "$before") <(echo "$after"))"
done

# A replay of other data files is still checked, with a warning that names it.
fast "$forged/other_data.orvr"
[ "$FAST_RC" == 0 ] && grep -qE "^$forged/other_data.orvr: exact, 679 frames; score 7\.59, caught 0/0/0$" \
  "$E2E_WORK/fast.txt" || e2e_fail "a replay of other data files: $(cat "$E2E_WORK/fast.txt")"
grep -q "other_data.orvr was recorded with other data files" "$E2E_WORK/fast_err.txt" ||
  e2e_fail "no warning for a replay of other data files: $(cat "$E2E_WORK/fast_err.txt")"

# All of them in one call: one line a file, in order, each as on its own; the worst result.
singles=()
for file in "${files[@]}"; do
  fast "$file"
  singles+=("$(cat "$E2E_WORK/fast.txt")")
done
fast "${files[@]}"
[ "$FAST_RC" == "$worst" ] || e2e_fail "all files at once: result $FAST_RC, expected $worst"
mapfile -t together <"$E2E_WORK/fast.txt"
[ "${#together[@]}" == "${#files[@]}" ] ||
  e2e_fail "all files at once: ${#together[@]} lines for ${#files[@]} files: $(cat "$E2E_WORK/fast.txt")"
for i in "${!files[@]}"; do
  [ "${together[$i]}" == "${singles[$i]}" ] ||
    e2e_fail "all files at once, line $((i + 1)): \"${together[$i]}\", alone \"${singles[$i]}\""
done

# The game's own --check FILE hands over to the check beside it: no display needed.
line="$(cd "$E2E_WORK" && env -u DISPLAY timeout 60 "$E2E_BIN" --check "$replays/game_over_flight.orvr")" ||
  e2e_fail "orvendale --check FILE: $line"
[ "$line" == "$replays/game_over_flight.orvr: exact, 679 frames; score 7.59, caught 0/0/0" ] ||
  e2e_fail "orvendale --check FILE without a display: $line"

# The data files of another folder: the files are named by their whole paths.
line="$(cd / && env -u DISPLAY timeout 60 "$check_bin" --data "$E2E_WORK" "$replays/game_over_flight.orvr")" ||
  e2e_fail "--data: $line"
[ "$line" == "$replays/game_over_flight.orvr: exact, 679 frames; score 7.59, caught 0/0/0" ] ||
  e2e_fail "--data: $line"
(cd / && timeout 60 "$check_bin" --data /nonexistent "$replays/game_over.orvr" 2>/dev/null)
[ $? == 2 ] || e2e_fail "--data with no such folder is not refused"

# Another machine's steering: both checks of the flights whose settings changed in the pause
# are still exact (the first was recorded at sensitivity 150, the second at 100).
cp "$E2E_WORK/Settings.ini" "$E2E_WORK/Settings.ini.kept"
printf 'n_Sensitivity = 1000;\nn_InvertY = 1;\nn_Volume = 0;\n' >>"$E2E_WORK/Settings.ini"
for name in options_flight options_pad_flight; do
  want="$replays/$name.orvr: exact, 230 frames"
  fast "$replays/$name.orvr"
  [ "$(cat "$E2E_WORK/fast.txt")" == "$want" ] ||
    e2e_fail "$name by the rules, under other settings: $(cat "$E2E_WORK/fast.txt")"
  e2e_run_game --replay "$replays/$name.orvr" --check
  e2e_wait_exit 120
  [ "$(cat "$E2E_WORK/stdout.txt")" == "$want" ] ||
    e2e_fail "$name drawn, under other settings: $(cat "$E2E_WORK/stdout.txt")"
  cmp -s "$E2E_WORK/Settings.ini" <(cat "$E2E_WORK/Settings.ini.kept"; printf 'n_Sensitivity = 1000;\nn_InvertY = 1;\nn_Volume = 0;\n') ||
    e2e_fail "$name: a check changed Settings.ini"
done
mv "$E2E_WORK/Settings.ini.kept" "$E2E_WORK/Settings.ini"

# The usage, and the data files' hash a board compares a flight's header with.
fast
[ "$FAST_RC" == 2 ] && grep -q "^usage: orvendale-check" "$E2E_WORK/fast_err.txt" ||
  e2e_fail "orvendale-check without files: result $FAST_RC, $(cat "$E2E_WORK/fast_err.txt")"
fast --data-hash
recorded="$(od -An -tx8 -j20 -N8 "$replays/game_over_flight.orvr" | tr -d ' ')"
[ "$FAST_RC" == 0 ] && [ "$(cat "$E2E_WORK/fast.txt")" == "$recorded" ] ||
  e2e_fail "--data-hash printed \"$(cat "$E2E_WORK/fast.txt")\" ($FAST_RC), the flight holds $recorded"
echo "PASS"
