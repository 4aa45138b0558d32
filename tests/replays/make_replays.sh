#!/usr/bin/env bash
# Remakes the replays kept here with the game itself: the bot (replay_bot.cpp) plays each
# scripted game through the real start-up and loop in a private X server of 640 x 480,
# recording with --record, and each new file must then pass --check. Run after a change
# that rightly changes what the game does; commit the new files with it.
# collect_each, game_over and focus_lost are of format version 2, made before pads were
# recorded, and show that such files still play: remaking them makes them version 3, so
# name only the replays a change concerns. game_over_flight is the game-over game's flight
# as the game keeps it on its own (last_flight.orvr): a recording that starts at the
# flight's first frame and ends at its game over, as the world board receives them.
# options_flight and options_pad_flight (version 4) change the steering on the options
# panel in the pause, with the keys and with the pad; options_flight is recorded where
# Settings.ini sets the sensitivity to 150, so that its check elsewhere shows that a
# replay steers with its own settings, not the checking machine's.
#
#   bash tests/replays/make_replays.sh [BUILD_DIR [NAME...]]   (NAME: collect_each,
#   game_over, game_over_flight, focus_lost, pad_flight, options_flight,
#   options_pad_flight; all without)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(readlink -f "${1:-$root/build}")"
ninja -C "$build" replay_bot orvendale
work="$(mktemp -d /tmp/orvendale-replays.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cp -r "$root/data/." "$work/"
cd "$work"
wanted=("${@:2}")
wants() { [ "${#wanted[@]}" -eq 0 ] || [[ " ${wanted[*]} " == *" $1 "* ]]; }
for pair in collect:collect_each gameover:game_over focus:focus_lost pad:pad_flight \
  options:options_flight options_pad:options_pad_flight; do
  scenario="${pair%%:*}"
  name="${pair#*:}"
  flight=""
  [ "$name" = game_over ] && wants game_over_flight && flight=game_over_flight
  if ! wants "$name" && [ -z "$flight" ]; then continue; fi
  rm -f "$work/last_flight.orvr"
  # The options games write their changes into Settings.ini: each game starts from the
  # shipped one.
  cp "$root/data/Settings.ini" "$work/Settings.ini"
  if [ "$name" = options_flight ]; then
    printf '\n// the recording machine steers at 150\nn_Sensitivity = 150;\n' >>"$work/Settings.ini"
  fi
  xvfb-run -a -s "-screen 0 640x480x24" "$build/tests/replay_bot" record "$scenario" "$work/$name.orvr"
  xvfb-run -a -s "-screen 0 640x480x24" "$build/orvendale" --replay "$work/$name.orvr" --check
  if wants "$name"; then cp "$work/$name.orvr" "$root/tests/replays/$name.orvr"; fi
  if [ -n "$flight" ]; then
    xvfb-run -a -s "-screen 0 640x480x24" "$build/orvendale" --replay "$work/last_flight.orvr" --check
    cp "$work/last_flight.orvr" "$root/tests/replays/$flight.orvr"
  fi
done
