#!/usr/bin/env bash
# Configures and builds the game, its tests and benchmarks, and the world board's server
# (board/) with its tests, into build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_BOARD=ON >/dev/null
ninja -C "$root/build"
