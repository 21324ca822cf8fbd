#!/usr/bin/env bash
# Builds the 64-bit target and runs the amplifier control program on the demo amplifier beside
# the scope monitor on a simulated scope device. Both run from a demo folder in the build folder:
# the control program with its libraries, the monitor with the display library, its driver and
# the simulated USB kit in place of the shipped one, and a scenario with one scope device giving
# a sine. F11 in the control program starts a monitor from the same folder.
# With a DISPLAY both run until you close them. With none they run under Xvfb, a screenshot is
# left in build/demo.png (or $BUILD_ROOT/demo.png) once the monitor counts its sweeps, and both
# are closed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64
root=${BUILD_ROOT:-build}
[[ $root == /* ]] || root=$PWD/$root
bin=$root/x86_64/bin
demo=$root/x86_64/demo
mkdir -p "$demo"
cp "$bin"/Corvane.exe "$bin"/CorvaneDriver.dll "$bin"/TsHIDManager.dll "$bin"/TsHWControlPanel.dll \
   "$bin"/TsHWControlPanel_UI.dll "$bin"/TsSerialManager32.dll "$demo"/
cp "$bin"/QM417Scope.exe "$bin"/TsScope32.dll "$bin"/TsQM417Scope.dll "$demo"/
cp "$bin"/simscope/TsUsbKit.dll "$demo"/
printf '%s\r\n' \
  'add serial=1234;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine;sinehz=2000;amplitude=4000' \
  > "$demo/scope-scenario.txt"
export TSSIM_SCOPE_SCENARIO='Z:'${demo//\//\\}'\scope-scenario.txt'
export WINEPREFIX=$root/x86_64/wineprefix WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# The prefix the tests use (made on first use: settings, fonts, the virtual desktop), with a
# session of its own on the display the programs will use.
start_session() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    cmake -DACTION=start -DWINEPREFIX="$WINEPREFIX" -DWINE=$wine -DWINESERVER=$wineserver \
          -DSETTINGS="$PWD/cmake/wine-settings.reg" -P cmake/wine-session.cmake >/dev/null
  fi
  $wineserver -k 2>/dev/null || true
  $wineserver -w
  $wineserver -p
}
start_programs() {
  cd "$demo"
  "$wine" Corvane.exe /D &
  corvane=$!
  "$wine" QM417Scope.exe '/t"Electrode Voltage Monitor"' &
  monitor=$!
  cd - >/dev/null
}
if [ -n "${DISPLAY:-}" ]; then
  start_session
  start_programs
  wait
  exit 0
fi

shot=$root/demo.png
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
start_session
start_programs
# The shot once the monitor shows its sweeps per second ("N/s"), or after a minute.
for _ in $(seq 1 120); do
  if "$wine" "$bin/simscope/qm417scope_shows_sweeps.exe" >/dev/null 2>&1; then break; fi
  sleep 0.5
done
sleep "${DEMO_SECONDS:-2}"
import -window root "$shot"
echo "screenshot: $shot"
$wineserver -k || true
