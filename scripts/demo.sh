#!/usr/bin/env bash
# Builds the 64-bit target and runs the amplifier control program on the demo amplifier.
# With a DISPLAY it runs until you close it. With none it runs under Xvfb, leaves a screenshot in
# build/demo.png (or $BUILD_ROOT/demo.png) and closes the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64
root=${BUILD_ROOT:-build}
[[ $root == /* ]] || root=$PWD/$root
program=$root/x86_64/bin/Corvane.exe
export WINEPREFIX=$root/x86_64/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# The prefix the tests use (made on first use: settings, fonts, the virtual desktop), with a
# session of its own on the display the program will use.
start_session() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    cmake -DACTION=start -DWINEPREFIX="$WINEPREFIX" -DWINE=$wine -DWINESERVER=$wineserver \
          -DSETTINGS="$PWD/cmake/wine-settings.reg" -P cmake/wine-session.cmake >/dev/null
  fi
  $wineserver -k 2>/dev/null || true
  $wineserver -p
}
if [ -n "${DISPLAY:-}" ]; then
  start_session
  exec "$wine" "$program" /D
fi

shot=$root/demo.png
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
start_session
"$wine" "$program" /D &
sleep "${DEMO_SECONDS:-10}"
import -window root "$shot"
echo "screenshot: $shot"
$wineserver -k || true
