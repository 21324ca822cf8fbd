#!/usr/bin/env bash
# Installs, only when missing, what the build and the tests need on a Debian 12 machine.
set -euo pipefail

packages=(
  cmake ninja-build googletest python3
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix   # both targets, posix thread model
  wine64 fonts-wine                                     # 64-bit Wine only: the 32-bit build cannot run here
  xvfb xauth imagemagick socat libxtst6                 # libxtst6: the demo presses a key through X
)

missing_packages() {
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
  done
}

missing_packages
if ((${#missing[@]})); then
  # Two runs started together on a new machine would both install, and the second apt-get fails
  # on the first one's lock; so one installs at a time, and the next looks again once it may go.
  exec 9>>"${TMPDIR:-/tmp}/corvane-setup.lock"
  flock 9
  missing_packages
fi
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
