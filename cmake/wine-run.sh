#!/bin/sh
# Runs a test program under Wine:  wine-run.sh PREFIX WINE PROGRAM [ARGUMENTS...]
# A test that needs the desktop to itself names its seat's folder in TS_SEAT_DIR (see
# wine-seat.cmake): it runs in that seat's prefix and on that seat's display instead, and on the
# seat's core if it has one.
prefix=$1
wine=$2
shift 2
if [ -n "${TS_SEAT_DIR:-}" ]; then
  prefix=$TS_SEAT_DIR/wineprefix
  DISPLAY=$(cat "$TS_SEAT_DIR/display" 2>/dev/null)
  if [ -z "$DISPLAY" ]; then
    echo "wine-run.sh: the seat $TS_SEAT_DIR has no display (is its fixture running?)" >&2
    exit 1
  fi
  export DISPLAY
fi
# Wine's error lines stay on (its fixme lines not): a passing run prints hardly any, and a program
# that Wine fails to load or start leaves Wine's reason in the test's output.
export WINEPREFIX="$prefix" WINEDEBUG=fixme-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
set -- "$wine" "$@"
if [ -n "${TS_SEAT_DIR:-}" ] && [ -f "$TS_SEAT_DIR/core" ]; then
  set -- taskset -c "$(cat "$TS_SEAT_DIR/core")" "$@"
fi
# TS_HOST_LOCK: a lock file of the host's. The test waits until no test of another run on this
# machine holds it; flock holds it (-o: not the programs) until the test's program ends.
if [ -n "${TS_HOST_LOCK:-}" ]; then
  set -- flock -o "$TS_HOST_LOCK" "$@"
fi
exec "$@"
