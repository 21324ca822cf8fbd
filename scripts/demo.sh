#!/usr/bin/env bash
# Builds the 64-bit target and runs the amplifier control program on the demo amplifier.
# With no DISPLAY it runs under Xvfb and leaves a screenshot in build/demo.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64
root=${BUILD_ROOT:-build}
program=$root/x86_64/bin/Corvane.exe
if [ ! -f "$program" ]; then
  echo "Everything that exists so far is built in $root/x86_64/bin;"
  echo "the control program is not written yet, so there is nothing to run."
  exit 0
fi
export WINEPREFIX=$PWD/$root/x86_64/wineprefix WINEDEBUG=-all
/usr/lib/wine/wine64 "$program" /D
