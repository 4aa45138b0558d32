#!/usr/bin/env bash
# The check's speed and memory, beside the drawing check's: makes a recording ten times as
# long as the game-over game (the bot flies it ten times in a row), then runs bench_check
# over the kept replays and that one, under a private X server for the drawing check.
#   bash bench/check_speed.sh [BUILD_DIR] [BENCHMARK_OPTION...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(readlink -f "${1:-$root/build}")"
shift || true
source "$root/scripts/lib/xserver.sh"
ninja -C "$build" bench_check replay_bot orvendale orvendale-check
work="$(mktemp -d /tmp/orvendale-check-speed.XXXXXX)"
trap 'stop_xvfb || true; rm -rf "$work"' EXIT
cp -r "$root/data/." "$work/"
start_xvfb 640 480
(cd "$work" && "$build/tests/replay_bot" record long "$work/long.orvr" >/dev/null 2>&1) ||
  { echo "the bot could not fly the long game"; exit 1; }
ORV_LONG_REPLAY="$work/long.orvr" "$build/bench/bench_check" "$@"
