#!/usr/bin/env bash
# Configures (once) and builds one or both targets: scripts/build.sh [x86_64|i686]...
# BUILD_ROOT chooses the build folder (default: build/ in the source tree).
set -euo pipefail
cd "$(dirname "$0")/.."
root=${BUILD_ROOT:-build}
arches=("$@")
((${#arches[@]})) || arches=(x86_64 i686)
for arch in "${arches[@]}"; do
  dir=$root/$arch
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$arch.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  echo "== building $arch in $dir"
  cmake --build "$dir"
done
