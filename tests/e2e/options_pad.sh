#!/usr/bin/env bash
# The options panel worked with a pad, and the next start reading what it kept: the bot
# (tests/replays/replay_bot.cpp) plays the real game with SDL's virtual pad: it steers up,
# pauses with Start, opens the options with X, goes down to the sensitivity with the d-pad
# and right twice (100 to 125 to 150), down to the inversion, turns it on with A, closes
# the panel with B, flies on with Start and steers up again.
# The recording shows the vertical steering turned over and stronger; Settings.ini holds
# both values under the shipped comments. Then the keys game starts in the same folder:
# from its first frame it steers inverted and at 150, and its own changes on the panel
# (two steps up, the inversion off) are kept in turn. The bot's clocks run a frame every
# 1/64 s whatever the machine does, so nothing here waits on the wall clock.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
bot="$(dirname "$E2E_BIN")/tests/replay_bot"
[ -x "$bot" ] || e2e_fail "no replay_bot beside $E2E_BIN"
e2e_xserver 640 480
cp "$E2E_WORK/Settings.ini" "$E2E_WORK/Settings.ini.shipped"

# bot SCENARIO REC: the bot plays SCENARIO in the scratch folder, recording REC.
bot() {
  (cd "$E2E_WORK" && timeout 120 "$bot" record "$1" "$2" >"$E2E_WORK/bot.txt" 2>&1) ||
    e2e_fail "the bot's $1 game failed: $(cat "$E2E_WORK/bot.txt")"
}
# dy REC FROM TO: how far the world moved up or down over frames FROM to TO.
dy() { e2e_world_moves "$1" "$2" "$3" | awk '{ print $2 }'; }
# holds KEY VALUE: Settings.ini sets KEY to VALUE, after the shipped text kept byte for byte.
holds() {
  grep -qx "$1 = $2;" "$E2E_WORK/Settings.ini" ||
    e2e_fail "Settings.ini does not set $1 to $2: $(cat "$E2E_WORK/Settings.ini")"
  cmp -s <(head -c "$(stat -c %s "$E2E_WORK/Settings.ini.shipped")" "$E2E_WORK/Settings.ini") \
    "$E2E_WORK/Settings.ini.shipped" || e2e_fail "Settings.ini lost the shipped text"
}

# The bot steers up over frames 20 to 84 and 130 to 194, the pause between them.
bot options_pad "$E2E_WORK/pad.orvr"
before="$(dy "$E2E_WORK/pad.orvr" 20 90)"
after="$(dy "$E2E_WORK/pad.orvr" 130 200)"
echo "the pad's game: steering up moved the world $before before the panel, $after after it"
e2e_check "$before < -1 && $after > 0" "the pad turned the vertical steering over"
e2e_check "$after > 0 - ($before)" "the pad raised the sensitivity ($after against $before)"
holds n_Sensitivity 150
holds n_InvertY 1

bot options "$E2E_WORK/keys.orvr"
first="$(dy "$E2E_WORK/keys.orvr" 20 90)"
echo "at the next start: steering up moved the world $first"
e2e_check "$first > 0" "the next start steers inverted from its first frame"
e2e_check "$first > (0 - ($before)) * 1.2" "the next start steers at 150 ($first against $before at 100)"
later="$(dy "$E2E_WORK/keys.orvr" 130 200)"
e2e_check "$later < 0" "the keys turned the inversion off again ($later)"
holds n_Sensitivity 300
holds n_InvertY 0
echo "PASS"
