#!/usr/bin/env bash
# A check that dies of a signal is never a pass: orvendale-check runs each file's check in
# a child process, and a child killed (a crash in the rules, an out-of-memory kill, a
# signal from outside) must make that file "the check did not finish" and the result 2,
# unusable, while the other files are still checked. The child is made to wait, reading a
# named pipe no one writes to, and is sent SIGSEGV there, as a crash would.
#   check_killed_by_signal.sh ORVENDALE_CHECK DATA_DIR EXACT_REPLAY
set -uo pipefail
check="$1"
data="$2"
exact="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d /tmp/orvendale-check-killed.XXXXXX)"
trap 'rm -rf "$work"' EXIT

cp "$data"/crfighter.3ds "$data"/font.txt "$data"/font_tech.tga "$data"/font_vimra.tga "$work/"
mkfifo "$work/stalls.orvr"
(cd "$work" && exec env -u DISPLAY timeout 60 "$check" stalls.orvr "$exact" >"$work/out" 2>&1) &
runner=$!

# The check itself is the runner's child (timeout's); the file's check is its child.
child=""
for _ in $(seq 1 100); do
  checker="$(pgrep -P "$runner" -x orvendale-check || pgrep -P "$(pgrep -P "$runner" | head -1)" -x orvendale-check)"
  [ -n "$checker" ] && child="$(pgrep -P "$checker" | head -1)"
  [ -n "$child" ] && break
  sleep 0.1
done
[ -n "$child" ] || { kill "$runner" 2>/dev/null; fail "no check of stalls.orvr started within 10 s: $(cat "$work/out")"; }
# Waiting on the pipe, it has not checked anything yet.
sleep 0.3
kill -SEGV "$child"
exec 3<>"$work/stalls.orvr"   # a later reader of the pipe would not wait for ever
wait "$runner"
rc=$?
exec 3>&-
out="$(cat "$work/out")"
echo "$out"

[ "$rc" != 124 ] || fail "the check was still running after 60 s: $out"
[ "$rc" == 2 ] || fail "a check killed by SIGSEGV gave result $rc, not 2 (unusable): $out"
grep -q "^stalls.orvr: the check did not finish (Segmentation fault)" <<<"$out" ||
  fail "the killed check is not reported as one that did not finish: $out"
grep -qE "^$exact: exact, [0-9]+ frames" <<<"$out" ||
  fail "the file after the killed one was not checked exact: $out"
echo "PASS"
