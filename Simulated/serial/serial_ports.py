#!/usr/bin/env python3
"""Simulated COM ports for the Wine prefix of the tests.

  serial_ports.py start --dir DIR --prefix WINEPREFIX [--seat-prefix PREFIX...] [--live-dir LIVE]
                        [--script answers.json]
  serial_ports.py stop --dir DIR
  serial_ports.py run ...     (the same as start, in the foreground)
  serial_ports.py regfile --dir DIR --out FILE   (the registry file that pins the ports)

The ports are pinned, so that Wine never maps a host serial line where a test expects its own: every
COM number up to 16 but two is a value under HKLM\\Software\\Wine\\Ports naming DIR/ports/comN (read
when a Wine session starts; the prefix is made with them, see "regfile"), and $WINEPREFIX/dosdevices/comN
links there too (which takes effect at once). The test seats' prefixes (--seat-prefix), copies of
WINEPREFIX made with the same values, get the links. Wine gives the first number left undefined, COM13, to the
host's serial line: no test opens it for writing. COM14 stays undefined and unlinked: a missing port
(Wine makes a device for every defined number, so a defined port always opens).
DIR/ports/comN links to what serves the port:
- a pseudo-terminal for most ports: its slave, set raw, is what Wine opens; the master answers
  commands (text up to a carriage return) from the script, and commands beginning "AT9" as a
  Dialbank knob panel would (see Panel);
- COM15 a null device (it opens, but is no serial line).

Every command a pseudo-terminal receives is appended to LIVE/log-comN.txt as "<ms> <command>", the time
on the fixture's monotonic clock. Tests steer the ports through LIVE/control, lines of
"COMn <verb> [argument]" that the fixture applies and then deletes (see Panel.control).
LIVE is DIR unless --live-dir names a folder in memory: these files are written and read between a
command and its answer, and on a busy disk a write can wait behind the file system's journal for
longer than a driver waits for an answer (over half a second has been seen).

LIVE/state tells who holds each port, rewritten on every observation:
    generation 42
    COM3 held
    COM15 free
    COM16 free
A pty is held while its master shows no hang-up, that is while any process has the slave open; the
null device is held from an open to its close. A reader waits for the generation to move on
by two to see the ports as they are after its last action.
"""

import argparse
import ctypes
import errno
import json
import os
import pty
import select
import signal
import stat
import struct
import subprocess
import sys
import termios
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import fixture_daemon  # noqa: E402
from fixture_daemon import write_atomically  # noqa: E402

PORT_COUNT = 16
NULL_PORT = 15
HOST_PORT = 13      # left to Wine for the host's serial line
MISSING_PORT = 14
PINNED = [n for n in range(1, PORT_COUNT + 1) if n not in (HOST_PORT, MISSING_PORT)]
# What the AT9 commands find on each pseudo-terminal at the start and after a reset.
PANEL_ROLES = {3: "panel", 4: "wrong", 12: "panel"}
POLL_SECONDS = 0.01
OBSERVE_EVERY = 5          # polls per observation written to the state file
MAX_COMMAND = 4096


def relink(path, target):
    temp = path + ".new"
    if os.path.lexists(temp):
        os.unlink(temp)
    os.symlink(target, temp)
    os.replace(temp, path)
    return path


def port_path(directory, port):
    return os.path.join(directory, "ports", "com%d" % port)


def link(directory, port, target):
    """Points the port's stable path at its server; returns that path."""
    return relink(port_path(directory, port), target)


def registry_text(directory):
    lines = ["REGEDIT4", "", "[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]"]
    for port in range(1, PORT_COUNT + 1):
        if port in PINNED:
            lines.append('"COM%d"="%s"' % (port, port_path(directory, port)))
        else:
            lines.append('"COM%d"=-' % port)
    return "\r\n".join(lines) + "\r\n"


def link_ports(directory, prefix):
    """Links the prefix's COM devices to the ports, for the session that runs now."""
    for port in range(1, PORT_COUNT + 1):
        dosdevice = os.path.join(prefix, "dosdevices", "com%d" % port)
        if port in PINNED:
            relink(dosdevice, port_path(directory, port))
        elif port == MISSING_PORT and os.path.lexists(dosdevice):
            os.unlink(dosdevice)


def pin_ports(directory, prefix, log, seat_prefixes=()):
    """Pins the ports in the prefix: registry values for later sessions, links for this one; and
    links in the seats' prefixes, which were copied with the registry values."""
    os.makedirs(os.path.join(directory, "ports"), exist_ok=True)
    for linked in [prefix] + list(seat_prefixes):
        link_ports(directory, linked)
    reg = os.path.join(directory, "ports.reg")
    with open(reg, "w") as f:
        f.write(registry_text(directory))
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    subprocess.run(["/usr/lib/wine/wine64", "regedit", "/S", "Z:" + reg.replace("/", "\\")],
                   stdin=subprocess.DEVNULL, stdout=log, stderr=log, env=env, check=False)


class Panel:
    """The AT9 side of a pseudo-terminal: a Dialbank knob panel, a port where nothing answers
    ("silent"), or a device that answers with something else ("wrong").

    Control verbs:  role panel|silent|wrong   ident TEXT (the reply to S)   queue B|K TEXT (the
    next reply to that command; otherwise none has news)   mute N (the next N AT9 commands get no
    reply)   reset (the role of the start, no queue, no fault, an empty log, nothing left on the
    line).
    TEXT takes backslash escapes (\\r, \\x3e)."""

    IDENT = "KBP V1.0 Dialbank\r>"
    IDLE = {"B": "B00\r>", "K": "K0\r>", "Q": "Q\r>"}

    def __init__(self, number):
        self.number = number
        self.reset()

    def reset(self):
        self.role = PANEL_ROLES.get(self.number, "silent")
        self.ident = self.IDENT
        self.queues = {"B": [], "K": []}
        self.mute = 0

    def control(self, verb, argument):
        if verb == "role":
            self.role = argument
        elif verb == "ident":
            self.ident = unescape(argument)
        elif verb == "queue":
            letter, _, text = argument.partition(" ")
            self.queues[letter].append(unescape(text))
        elif verb == "mute":
            self.mute = int(argument)
        elif verb == "reset":
            self.reset()
        else:
            raise ValueError("unknown verb %r" % verb)

    def answer(self, letter):
        if self.mute:
            self.mute -= 1
            return None
        if self.role == "silent":
            return None
        if self.role == "wrong":
            return "OK\r>"
        if letter == "S":
            return self.ident
        if letter in self.queues and self.queues[letter]:
            return self.queues[letter].pop(0)
        return self.IDLE.get(letter, "?\r>")


def unescape(text):
    return text.encode("latin-1").decode("unicode_escape")


class PtyPort:
    def __init__(self, number, directory, script, live=None):
        self.number = number
        self.script = script
        self.panel = Panel(number)
        # Not "comN.log": Windows takes that name for the device COMN.
        self.log_path = os.path.join(live or directory, "log-com%d.txt" % number)
        self.log = open(self.log_path, "w")
        self.master, slave = pty.openpty()
        # TCSANOW: the default TCSAFLUSH would drop bytes that arrive first.
        tty.setraw(slave, termios.TCSANOW)
        self.slave_path = os.ttyname(slave)
        # The fixture must not hold the slave itself, or the port would always look held.
        os.close(slave)
        os.set_blocking(self.master, False)
        self.link = link(directory, number, self.slave_path)
        self.command = b""
        self.pending = b""
        self.holding = False   # not reading, so that the line fills up
        self.held = False

    def poll_events(self):
        return select.POLLIN | (select.POLLOUT if self.pending else 0)

    def handle(self, events):
        was_held, self.held = self.held, not (events & select.POLLHUP)
        if not self.held:
            if was_held:
                self.reset()
            return
        if events & select.POLLIN and not self.holding:
            self.receive()
        if self.pending:
            self.send()

    def reset(self):
        """The last holder has gone, or a test starts afresh: forget the half-read command, the
        reply not yet taken, a hold, and whatever is left unread on the line."""
        self.holding = False
        self.command = b""
        self.pending = b""
        try:
            termios.tcflush(self.master, termios.TCIOFLUSH)
        except termios.error:
            pass

    def receive(self):
        try:
            data = os.read(self.master, 4096)
        except OSError as e:
            if e.errno in (errno.EAGAIN, errno.EIO):
                return
            raise
        for byte in data:
            if self.holding:
                break
            if byte == 13:
                self.answer(self.command.decode("latin-1"))
                self.command = b""
            elif len(self.command) < MAX_COMMAND:
                self.command += bytes([byte])

    def answer(self, command):
        self.log.write("%.1f %s\n" % (time.monotonic() * 1000, command.encode("unicode_escape").decode()))
        self.log.flush()
        if command.startswith("AT9"):
            reply = self.panel.answer(command[3:])
            if reply is None:
                return
            self.pending += reply.encode("latin-1")
            self.send()
            return
        entry = self.script.get(command)
        if entry is None:
            return
        self.pending += entry.get("reply", "").encode("latin-1")
        if entry.get("then") == "hold":
            self.holding = True
        self.send()

    def control(self, verb, argument):
        self.panel.control(verb, argument)
        if verb == "reset":
            # A holder that closed and a new one that opened between two polls leave no hang-up
            # to see: what the old one wrote would otherwise be read as the new one's commands.
            self.reset()
            self.log.close()
            self.log = open(self.log_path, "w")

    def send(self):
        try:
            n = os.write(self.master, self.pending)
            self.pending = self.pending[n:]
        except OSError as e:
            if e.errno not in (errno.EAGAIN, errno.EIO):
                raise

    def close(self):
        os.close(self.master)
        self.log.close()


class NullPort:
    """A null device of its own, so that its holders can be told apart from every other user of
    /dev/null: inotify counts the opens and closes of the node (making the node needs root;
    without it the port links to /dev/null, holder unknown)."""

    IN_OPEN, IN_CLOSE = 0x20, 0x08 | 0x10
    EVENT = struct.Struct("iIII")

    def __init__(self, number, directory):
        self.number = number
        self.node = os.path.join(directory, "com%d-null" % number)
        self.holders = 0
        self.watch = -1
        try:
            if os.path.lexists(self.node):
                os.unlink(self.node)
            os.mknod(self.node, stat.S_IFCHR | 0o666, os.makedev(1, 3))
            libc = ctypes.CDLL(None, use_errno=True)
            self.watch = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
            if self.watch < 0 or libc.inotify_add_watch(self.watch, self.node.encode(),
                                                        self.IN_OPEN | self.IN_CLOSE) < 0:
                raise OSError(ctypes.get_errno(), "inotify")
        except OSError as e:
            print("COM%d holders cannot be seen: %s" % (number, e), flush=True)
            if self.watch >= 0:
                os.close(self.watch)
                self.watch = -1
            if os.path.lexists(self.node):
                os.unlink(self.node)
            self.node = None
        self.link = link(directory, number, self.node or "/dev/null")

    def state(self):
        if self.watch < 0:
            return "unknown"
        while True:
            try:
                data = os.read(self.watch, 4096)
            except BlockingIOError:
                break
            at = 0
            while at < len(data):
                _, mask, _, name_length = self.EVENT.unpack_from(data, at)
                at += self.EVENT.size + name_length
                if mask & self.IN_OPEN:
                    self.holders += 1
                elif mask & self.IN_CLOSE:
                    self.holders = max(0, self.holders - 1)
        return "held" if self.holders else "free"

    def close(self):
        if self.watch >= 0:
            os.close(self.watch)
        if self.node:
            os.unlink(self.node)


def apply_control(path, ports):
    with open(path, encoding="latin-1") as f:
        lines = f.read().splitlines()
    for line in lines:
        if not line.strip():
            continue
        name, verb, argument = (line.split(" ", 2) + ["", ""])[:3]
        try:
            ports[name].control(verb, argument)
        except (KeyError, ValueError) as e:
            print("control line %r: %r" % (line, e), flush=True)
    os.unlink(path)


def run(args):
    for prefix in [args.prefix] + args.seat_prefix:
        if not os.path.isdir(os.path.join(prefix, "dosdevices")):
            sys.exit("no Wine prefix at %s" % prefix)
    # The ports stand in for devices that answer in real time, within the drivers' 200 ms, however
    # busy the computer is: ahead of the programs under test where the system allows it.
    try:
        os.nice(-10)
    except OSError:
        pass
    with open(args.script) as f:
        script = {k: v for k, v in json.load(f).items() if not k.startswith("_")}

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(1))

    live = args.live_dir or args.dir
    os.makedirs(live, exist_ok=True)
    ptys = [PtyPort(n, args.dir, script, live) for n in PINNED if n != NULL_PORT]
    null = NullPort(NULL_PORT, args.dir)
    links = [(p.link, p.slave_path) for p in ptys] + [(null.link, os.readlink(null.link))]
    state_path = os.path.join(live, "state")
    control_path = os.path.join(live, "control")
    by_name = {"COM%d" % p.number: p for p in ptys}
    poller = select.poll()
    generation = 0
    try:
        polls = 0
        while not stopping:
            if os.path.exists(control_path):
                apply_control(control_path, by_name)
            for p in ptys:
                poller.register(p.master, p.poll_events())
            events = dict(poller.poll(0))
            for p in ptys:
                p.handle(events.get(p.master, 0))
            polls += 1
            if polls % OBSERVE_EVERY == 1:
                generation += 1
                lines = ["generation %d" % generation]
                lines += ["COM%d %s" % (p.number, "held" if p.held else "free") for p in ptys]
                lines.append("COM%d %s" % (null.number, null.state()))
                write_atomically(state_path, "\n".join(lines) + "\n")
                if generation == 1:
                    write_atomically(os.path.join(args.dir, "ready"), "%d\n" % os.getpid())
                    print("serving %s" % ", ".join("COM%d" % p.number for p in ptys), flush=True)
            time.sleep(POLL_SECONDS)
    finally:
        # Only links that are still ours are removed.
        for path, target in links:
            try:
                if os.readlink(path) == target:
                    os.unlink(path)
            except OSError:
                pass
        for p in ptys:
            p.close()
        null.close()
        for folder, name in ((live, "state"), (live, "control"), (args.dir, "ready"), (args.dir, "pid")):
            try:
                os.unlink(os.path.join(folder, name))
            except OSError:
                pass


def stop(args):
    return fixture_daemon.stop(args.dir, __file__, "serial ports")


def start(args):
    return fixture_daemon.start(args.dir, __file__, "serial ports", lambda: run(args),
                                os.path.join(args.dir, "log"),
                                prepare=lambda log: pin_ports(args.dir, args.prefix, log, args.seat_prefix))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("start", "stop", "run", "regfile"))
    parser.add_argument("--dir", required=True, help="folder of the pid, ready, state and log files")
    parser.add_argument("--prefix", help="the Wine prefix")
    parser.add_argument("--seat-prefix", action="append", default=[],
                        help="a test seat's prefix, which gets the links only")
    parser.add_argument("--live-dir", help="the folder of the port logs, the state and the control "
                        "file (default: --dir); best in memory")
    parser.add_argument("--out", help="regfile: the file to write")
    parser.add_argument("--script", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         "answers.json"))
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    args.dir = os.path.abspath(args.dir)
    if args.live_dir:
        args.live_dir = os.path.abspath(args.live_dir)
    if args.action == "regfile":
        write_atomically(args.out, registry_text(args.dir))
        return 0
    if args.action != "stop" and not args.prefix:
        parser.error("--prefix is needed")
    if args.action == "stop":
        return stop(args)
    if args.action == "start":
        return start(args)
    write_atomically(os.path.join(args.dir, "pid"), "%d\n" % os.getpid())
    pin_ports(args.dir, args.prefix, sys.stdout, args.seat_prefix)
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
