#!/usr/bin/env bash
# The flight of a given day (--day YYYY-MM-DD), flown to its game over: it enters that day's
# own table, its recording says which day it was and with which state of the catches' kinds,
# and it checks exact by the rules alone, as every flight does.
source "$(dirname "$0")/lib/common.bash"
e2e_init "$@"
e2e_xserver 640 480

e2e_start_game --day 2026-12-13
e2e_wait_log "Rendering !" 30 || e2e_fail "the day's flight did not reach 'Rendering !'"
e2e_wait_box "Game Over" 120 || e2e_fail "the day's flight came to no Game Over box"
e2e_close_box "Game Over" Return
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" == "0" ] || e2e_fail "Escape from the results: exit code $E2E_RC, expected 0"
[ -f "$E2E_WORK/last_flight.orvr" ] || e2e_fail "the day's flight was not kept"
# Its table is the day's, not the all-time one.
[ -f "$E2E_WORK/best_flights-2026-12-13.txt" ] || e2e_fail "the day's flight has no table of its day"
grep -qE '^[0-9]+\.[0-9]{2} ' "$E2E_WORK/best_flights-2026-12-13.txt" ||
  e2e_fail "the day's table holds no flight: $(cat "$E2E_WORK/best_flights-2026-12-13.txt")"
[ ! -e "$E2E_WORK/best_flights.txt" ] || e2e_fail "a day's flight entered the all-time table"

# The header's day part, after the file's, the flight's and the steering's parts.
day="$(python3 - "$E2E_WORK/last_flight.orvr" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
version = struct.unpack_from("<I", data, 8)[0]
flags, day, kinds = struct.unpack_from("<III", data, 32 + 44 + 12) if version >= 5 else (0, 0, 0)
print(version, flags, day, "%08x" % kinds)
PY
)"
echo "version, day flag, day, kinds' state: $day"
[ "$day" == "5 1 20261213 9f203d5f" ] ||
  e2e_fail "the recording does not say it is 13 December 2026's flight with that day's kinds: $day"

e2e_flight_checks_exact last_flight.orvr "the day's flight"
echo "PASS"
