#!/usr/bin/env bash
# Builds the 64-bit target and runs the amplifier control program on the demo amplifier; the
# control program starts the scope monitor, on a simulated scope device, as it does in use: F11
# (Monitor Scope) is pressed in it once it runs. Both run from a demo folder in the build folder:
# the control program with its libraries, the monitor with the display library, its driver and
# the simulated USB kit in place of the shipped one, and a scenario with one scope device giving
# a sine. They run in a Wine prefix of the demo's own, with their settings under a registry root
# of its own, emptied at each start, so that each demo starts as a first run: the control program
# places the monitor beside itself.
# With a DISPLAY both run until you close the control program. With none they run under Xvfb, a
# screenshot is left in build/demo.png (or $BUILD_ROOT/demo.png) once the monitor counts its
# sweeps, and both are closed.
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
# The simulated kit logs every transfer; kept in the monitor's memory, its lines would grow it by
# some 27 MB in the first half hour. They go to a file of the demo's instead, new at each start,
# some 35 MB an hour: at 4 MB it becomes scope-log.old.txt and a new one starts, so that a demo
# left running holds no more than 8 MB and a line of log.
rm -f "$demo/scope-log.txt" "$demo/scope-log.old.txt"
printf '%s\r\n' \
  "logfile path=Z:${demo//\//\\}\\scope-log.txt;limit=4194304" \
  'add serial=1234;ramware=S3.1.5;maker=Tessel Instruments;product=Corvane 417A Scope;waveform=sine;sinehz=2000;amplitude=4000' \
  > "$demo/scope-scenario.txt"
export TSSIM_SCOPE_SCENARIO='Z:'${demo//\//\\}'\scope-scenario.txt'
# A prefix of the demo's own, so that the demo never stops the tests' session, with a virtual
# desktop as large as the screen: the two windows side by side are wider than the tests' desktop.
export WINEPREFIX=$root/x86_64/demo-prefix WINEDEBUG=-all
export TSU_REGISTRY_ROOT=TesselDemo
wine=$PWD/cmake/wine64.sh   # wine64 with the address layout fixed
wineserver=/usr/lib/wine/wineserver
# The prefix (made on first use as the tests' is: settings, fonts, the virtual desktop), with a
# session of its own on the display the programs will use, and the demo's settings emptied.
start_session() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    cmake -DACTION=start -DWINEPREFIX="$WINEPREFIX" -DWINE=$wine -DWINESERVER=$wineserver \
          -DSETTINGS="$PWD/cmake/wine-settings.reg" -P cmake/wine-session.cmake >/dev/null
  fi
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
  "$wine" reg delete "HKCU\\Software\\$TSU_REGISTRY_ROOT" /f >/dev/null 2>&1 || true
  $wineserver -k 2>/dev/null || true
  $wineserver -w
  $wineserver -p
}
# The scope monitors that run: "pid ppid" of each (Wine's process list, read by its WMI tool).
monitors() {
  "$wine" wmic process get Name,ProcessId,ParentProcessId 2>/dev/null | iconv -f UTF-16 -t UTF-8 | tr -d '\r' |
    awk 'tolower($1) == "qm417scope.exe" { print $3, $2 }'
}
control_program() {
  "$wine" wmic process get Name,ProcessId 2>/dev/null | iconv -f UTF-16 -t UTF-8 | tr -d '\r' |
    awk 'tolower($1) == "corvane.exe" { print $2 }'
}
# F11 as the keyboard sends it, to the window that has the focus: the control program's main
# window once it is up (until then the key finds the splash, which ignores it). The key is pressed
# only while the focus is in the demo's Wine desktop, so that on a person's own display it never
# reaches another program (on the demo's own Xvfb nothing else runs).
press_f11() {
  python3 - <<'PY'
import ctypes, ctypes.util, os
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))

def in_wine_desktop(window):
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.c_void_p(), ctypes.c_uint()
    while window.value > 1:
        name = ctypes.c_char_p()
        if x11.XFetchName(display, window, ctypes.byref(name)) and name.value:
            if b"Wine desktop" in name.value:
                return True
        if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                              ctypes.byref(children), ctypes.byref(count)):
            return False
        window = ctypes.c_ulong(parent.value)
    return False

focus, revert = ctypes.c_ulong(), ctypes.c_int()
x11.XGetInputFocus(display, ctypes.byref(focus), ctypes.byref(revert))
if os.environ.get("DEMO_OWN_DISPLAY") or in_wine_desktop(focus):
    code = x11.XKeysymToKeycode(display, ctypes.c_ulong(0xFFC8))  # XK_F11
    for down in (1, 0):
        xtst.XTestFakeKeyEvent(display, code, down, 0)
        x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}
# The control program, then F11 in it until it has started a monitor (it starts one only).
start_programs() {
  cd "$demo"
  "$wine" Corvane.exe /D &
  corvane=$!
  cd - >/dev/null
  for _ in $(seq 1 60); do
    sleep 2
    [ -n "$(monitors)" ] && return 0
    press_f11
  done
  echo "the control program started no scope monitor" >&2
  return 1
}
if [ -n "${DISPLAY:-}" ]; then
  start_session
  start_programs
  wait "$corvane"
  exit 0
fi

shot=$root/demo.png
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display DEMO_OWN_DISPLAY=1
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
# What runs: exactly one monitor, started by the control program.
read -r -a found <<<"$(monitors | tr '\n' ' ')"
echo "control program: $(control_program); scope monitors (pid parent): ${found[*]:-none}"
if [ "${#found[@]}" -ne 2 ] || [ "${found[1]}" != "$(control_program)" ]; then
  echo "expected one scope monitor, a child of the control program" >&2
  $wineserver -k || true
  exit 1
fi
$wineserver -k || true
