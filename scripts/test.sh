#!/usr/bin/env bash
# Builds both targets and runs every test: the 32-bit build's host-side checks (export tables),
# then the 64-bit build's programs under wine64, headless under Xvfb.
# Extra arguments go to the 64-bit ctest run, for example: scripts/test.sh -R util_
# Each phase prints its time, and the run ends with a table of them, so that a CI log shows
# where the minutes go.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${BUILD_ROOT:-build}

phases=()
# phase <name> <command...>: runs the command and records its wall time, failed or not.
phase() {
  local name=$1 start status=0
  shift
  echo "== $name"
  start=${EPOCHREALTIME/./}
  "$@" || status=$?
  local tenths=$(((${EPOCHREALTIME/./} - start) / 100000))
  local seconds=$((tenths / 10)).$((tenths % 10))
  echo "-- $name: $seconds s"
  phases+=("$(printf "%8s s  %s" "$seconds" "$name")")
  return $status
}
summary() {
  echo "== phase times (load $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores)"
  printf '%s\n' "${phases[@]}"
}
trap summary EXIT

phase "set-up" bash scripts/setup.sh
phase "build x86_64" bash scripts/build.sh x86_64
phase "build i686" bash scripts/build.sh i686
phase "tests i686: host-side checks" \
  ctest --test-dir "$root/i686" --output-on-failure --no-tests=ignore
phase "tests x86_64: under wine64" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$root/x86_64" -j"$(nproc)" --timeout 120 --output-on-failure "$@"
