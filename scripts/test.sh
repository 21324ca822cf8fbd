#!/usr/bin/env bash
# Builds both targets and runs every test: the 32-bit build's host-side checks (export tables),
# then the 64-bit build's programs under wine64, headless under Xvfb.
# Extra arguments go to the 64-bit ctest run, for example: scripts/test.sh -R util_
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64 i686
root=${BUILD_ROOT:-build}

echo "== i686: host-side checks"
ctest --test-dir "$root/i686" --output-on-failure --no-tests=ignore

echo "== x86_64: tests under wine64"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$root/x86_64" -j"$(nproc)" --timeout 120 --output-on-failure "$@"
