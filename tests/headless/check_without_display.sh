#!/usr/bin/env bash
# orvendale-check on a machine with no display at all: no X server or Wayland to find
# (DISPLAY, WAYLAND_DISPLAY and XAUTHORITY unset, and no X server started for it), no
# display libraries linked (no SDL, no GL, no X, no sound library), and every kept replay
# still checks exact, in a folder holding only the data files, which it leaves as it was.
#   check_without_display.sh ORVENDALE_CHECK DATA_DIR REPLAYS_DIR
set -uo pipefail
check="$1"
data="$2"
replays="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d /tmp/orvendale-headless.XXXXXX)"
errors="$(mktemp /tmp/orvendale-headless-err.XXXXXX)"
trap 'rm -rf "$work" "$errors"' EXIT

linked="$(ldd "$check")" || fail "ldd cannot read $check"
for lib in libSDL2 libGL libGLU libGLX libEGL libX11 libwayland libasound libpulse libcurl; do
  grep -q "$lib" <<<"$linked" && fail "orvendale-check links $lib:
$linked"
done

cp "$data"/crfighter.3ds "$data"/font.txt "$data"/font_tech.tga "$data"/font_vimra.tga "$work/"
before="$(ls -A "$work")"
out="$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY -u SDL_VIDEODRIVER \
  timeout 60 "$check" "$replays"/*.orvr 2>"$errors")"
rc=$?
err="$(cat "$errors")"
echo "$out"
[ "$rc" == 0 ] || fail "result $rc: $out $err"
[ -z "$err" ] || fail "it said on its standard error: $err"
n=0
for r in "$replays"/*.orvr; do
  grep -qE "^$r: exact, [0-9]+ frames" <<<"$out" || fail "$r is not exact: $out"
  n=$((n + 1))
done
[ "$(wc -l <<<"$out")" == "$n" ] || fail "$n files, but: $out"
[ "$(ls -A "$work")" == "$before" ] || fail "the check wrote into its folder: $(ls -A "$work")"
echo "PASS"
