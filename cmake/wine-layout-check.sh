#!/bin/sh
# Prints the personality of a program that a Wine program starts:
#   wine-layout-check.sh PREFIX WINE PROGRAM
# cmd.exe (run as the tests run theirs, through wine-run.sh) starts PROGRAM, which must stay until
# it is killed; its Unix process is found by a mark on its command line. (Windows code cannot read
# its own /proc/self: Wine's server opens files, so that would be the server's.)
prefix=$1
wine=$2
program=$3
mark=layout-check-$$
windows_path="Z:$(echo "$program" | tr / '\\')"
sh "$(dirname "$0")/wine-run.sh" "$prefix" "$wine" cmd.exe /c start /b "$windows_path" "$mark"
# The program's own command line begins with its path; cmd's names it further on.
pid=
for tenth in $(seq 300); do
  pid=$(pgrep -f -- "^[^ ]*$(basename "$program") $mark" | head -n 1)
  [ -n "$pid" ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  echo "the program started by cmd.exe did not come up within 30 s"
  exit 1
fi
echo "personality $(cat /proc/"$pid"/personality)"
kill -9 "$pid"
