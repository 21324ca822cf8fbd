#!/usr/bin/env bash
# Builds the 64-bit target and runs the benchmark programs under wine64; each prints its figures.
# Not part of the tests: run by hand on a quiet machine (scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh x86_64
root=$(realpath "${BUILD_ROOT:-build}")
bin=$root/x86_64/bin
export WINEPREFIX=$root/x86_64/wineprefix WINEDEBUG=-all \
       WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
wine=$PWD/cmake/wine64.sh   # wine64 with the address layout fixed
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"   # the figures depend on it

# --long [seconds]: the long runs (600 s) of the 8 ms timer loops, the scope display's replay and
# then the scope monitor, each beside scripts/stall-probe.py: its stalls, laid beside the instants
# of the missed ticks that the benchmark prints, show which misses were the machine's.
if [ "${1:-}" = "--long" ]; then
  seconds=${2:-600}
  rt=""
  chrt -f 50 true 2>/dev/null && rt="chrt -f 50"   # real-time where allowed
  probe=$(mktemp)
  for entry in "scope_sweep_bench.exe --long $seconds" "simscope/qm417scope_bench.exe $seconds"; do
    read -r program args <<<"$entry"
    echo "== $program $args, beside the stall probe"
    $rt python3 scripts/stall-probe.py "$seconds" >"$probe" &
    # shellcheck disable=SC2086
    setsid -w xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$bin/$program" $args </dev/null
    wait
    cat "$probe"
  done
  rm -f "$probe"
  /usr/lib/wine/wineserver -k || true
  exit 0
fi

# The Wine process (Linux pid) of the program named, among those with the given environment
# line and not among the pids given after it: waits up to the seconds given for it to start.
wine_process() {
  local name=$1 env_line=$2 seconds=$3 pid=""
  local -a older=("${@:4}")
  for _ in $(seq $((seconds * 5))); do
    for candidate in $(pgrep -x "$name" || true); do
      [[ " ${older[*]} " == *" $candidate "* ]] && continue
      tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qx "$env_line" && pid=$candidate
    done
    [ -n "$pid" ] && break
    sleep 0.2
  done
  echo "$pid"
}
# The resident memory of a process from /proc every minute, for the seconds given.
rss_every_minute() {
  local pid=$1 seconds=$2 minute rss
  echo "minute  VmRSS_kB  load"
  for ((minute = 0; minute * 60 <= seconds; ++minute)); do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo ended)
    echo "$minute  $rss  $(cut -d' ' -f1-3 /proc/loadavg)"
    ((minute * 60 < seconds)) && sleep 60
  done
}

# --rss [seconds]: QM417Scope.exe itself on a simulated device (the kit's log in a file, as the
# tests run it) for the time (600 s), with the resident memory of its Wine process from /proc
# every minute: what an hour's run would grow by.
if [ "${1:-}" = "--rss" ]; then
  seconds=${2:-600}
  run=$(mktemp -d)
  printf '%s\r\n' "logfile path=Z:${run//\//\\}\\scope-log.txt" \
    'add serial=1234;ramware=S3.1.5;waveform=sine;sinehz=2000;amplitude=4000' >"$run/scenario.txt"
  root=QM417ScopeRss$$   # tells this run's monitor from any other
  export TSSIM_SCOPE_SCENARIO="Z:${run//\//\\}\\scenario.txt" TSU_REGISTRY_ROOT=$root
  xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$bin/simscope/QM417Scope.exe" </dev/null &
  pid=$(wine_process QM417Scope.exe "TSU_REGISTRY_ROOT=$root" 30)
  echo "the monitor's process: ${pid:-not found}"
  rss_every_minute "$pid" "$seconds"
  kill "$pid" 2>/dev/null || true
  wait || true
  rm -rf "$run"
  exit 0
fi

# --demo-rss [seconds]: the demo (scripts/demo.sh, headless) for the time (1200 s) from the moment
# its control program has started the scope monitor, with the monitor's resident memory every
# minute.
if [ "${1:-}" = "--demo-rss" ]; then
  seconds=${2:-1200}
  unset DISPLAY
  read -r -a older <<<"$(pgrep -x QM417Scope.exe | tr '\n' ' ')"   # an earlier demo's, ending
  DEMO_SECONDS=$((seconds + 120)) bash scripts/demo.sh >/dev/null &
  demo=$!
  pid=$(wine_process QM417Scope.exe "WINEPREFIX=$root/x86_64/demo-prefix" 300 "${older[@]}")
  echo "the demo's monitor: ${pid:-not found}"
  [ -n "$pid" ] && rss_every_minute "$pid" "$seconds"
  wait "$demo" || true
  exit 0
fi

# program (relative to bin/) and its arguments
benchmarks=(
  "settings_benchmark.exe 5"         # all settings of the demo amplifier: file and registry, load and save
  "simamp/command_benchmark.exe 2000" # CPU time per sent command on the simulated amplifier
  "simscope/qm417_reader_bench.exe"  # acquisition reader on the simulated scope device
  "corvane_poll_bench.exe 5"         # control program's CPU time (and its Wine server's) per poll period
  "corvane_soak_bench.exe 5"         # control program's memory, handles, GDI objects, windows (60: long run)
  "corvane_startup_bench.exe 10"     # start to an answering main window against an empty program, registry keys opened
  "simscope/qm417scope_bench.exe 60" # scope monitor: WM_TIMER handling, ticks, sweeps, resources (600: long run)
  "corvane_fuzz_bench.exe 10000"     # random messages from another program (1000000: long run)
  "scope_mapper_bench.exe 2000"      # scope display: ns per sample of the mappers, us per axis Recalc
  "scope_draw_bench.exe 400"         # scope display: ms per continuous and rolling DrawData, skip and redraw
  "scope_sweep_bench.exe 400"        # scope display: the monitor's read + draw per tick, redraw (--long 600 [--toggle]: long runs)
  "scope_replace_bench.exe 10000"    # scope display: commit, heap, GDI objects, handles per 1,000 object replacements
)
for entry in "${benchmarks[@]}"; do
  read -r program args <<<"$entry"
  echo "== $program $args"
  # The control program's benchmarks run it with its window: a display is needed. Each runs in a
  # session of its own, which Linux schedules as a group, as Wine does the programs it starts.
  # shellcheck disable=SC2086
  setsid -w xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$bin/$program" $args </dev/null
done
# Registry keys that one start and close opens (created or opened), from Wine's registry trace:
# the start-up benchmark starts each program once and names its process.
trace=$(mktemp)
echo "== registry keys opened by one start and close"
WINEDEBUG=+pid,+reg xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$bin/corvane_startup_bench.exe" \
  --count-opens </dev/null 2>"$trace" | tr -d '\r' | while read -r name pid; do
  opens=$(grep -c "^$pid:[0-9a-f]*:trace:reg:Nt\(CreateKey\|OpenKeyEx\) (" "$trace" || true)
  verdict=""
  [ "$name" = control ] && { ((opens <= 1000)) && verdict=" (target 1000: met)" || verdict=" (target 1000: NOT met)"; }
  echo "$name program: $opens$verdict"
done
rm -f "$trace"
/usr/lib/wine/wineserver -k || true
