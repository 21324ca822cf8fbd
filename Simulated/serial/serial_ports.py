#!/usr/bin/env python3
"""Simulated COM ports for the Wine prefix of the tests.

  serial_ports.py start --dir DIR --prefix WINEPREFIX [--script answers.json]
  serial_ports.py stop --dir DIR
  serial_ports.py run ...     (the same as start, in the foreground)

Each answering port is one pseudo-terminal: its slave, set raw, is what Wine opens through the link
$WINEPREFIX/dosdevices/comN; the master answers commands (text up to a carriage return) from the
script. COM15 links to a null device (it opens, but is no serial line) and COM5 to a missing path.

DIR/state tells who holds each port, rewritten on every observation:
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
import sys
import termios
import time
import tty

ANSWERING = (3, 16)
NULL_PORT = 15
MISSING_PORT = 5
POLL_SECONDS = 0.01
OBSERVE_EVERY = 5          # polls per observation written to the state file
MAX_COMMAND = 4096


def link(prefix, port, target):
    path = os.path.join(prefix, "dosdevices", "com%d" % port)
    temp = path + ".new"
    if os.path.lexists(temp):
        os.unlink(temp)
    os.symlink(target, temp)
    os.replace(temp, path)
    return path


class PtyPort:
    def __init__(self, number, prefix, script):
        self.number = number
        self.script = script
        self.master, slave = pty.openpty()
        # TCSANOW: the default TCSAFLUSH would drop bytes that arrive first.
        tty.setraw(slave, termios.TCSANOW)
        self.slave_path = os.ttyname(slave)
        # The fixture must not hold the slave itself, or the port would always look held.
        os.close(slave)
        os.set_blocking(self.master, False)
        self.link = link(prefix, number, self.slave_path)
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
        """The last holder has gone: forget its half-read command and whatever it left behind."""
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
        entry = self.script.get(command)
        if entry is None:
            return
        self.pending += entry.get("reply", "").encode("latin-1")
        if entry.get("then") == "hold":
            self.holding = True
        self.send()

    def send(self):
        try:
            n = os.write(self.master, self.pending)
            self.pending = self.pending[n:]
        except OSError as e:
            if e.errno not in (errno.EAGAIN, errno.EIO):
                raise

    def close(self):
        os.close(self.master)


class NullPort:
    """A null device of its own, so that its holders can be told apart from every other user of
    /dev/null: inotify counts the opens and closes of the node (making the node needs root;
    without it the port links to /dev/null, holder unknown)."""

    IN_OPEN, IN_CLOSE = 0x20, 0x08 | 0x10
    EVENT = struct.Struct("iIII")

    def __init__(self, number, prefix, directory):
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
        self.link = link(prefix, number, self.node or "/dev/null")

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


def write_atomically(path, text):
    temp = path + ".new"
    with open(temp, "w") as f:
        f.write(text)
    os.replace(temp, path)


def run(args):
    dosdevices = os.path.join(args.prefix, "dosdevices")
    if not os.path.isdir(dosdevices):
        sys.exit("no Wine prefix at %s" % args.prefix)
    with open(args.script) as f:
        script = {k: v for k, v in json.load(f).items() if not k.startswith("_")}

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(1))

    ptys = [PtyPort(n, args.prefix, script) for n in ANSWERING]
    null = NullPort(NULL_PORT, args.prefix, args.dir)
    missing = link(args.prefix, MISSING_PORT, os.path.join(args.dir, "com%d-missing" % MISSING_PORT))
    links = [(p.link, p.slave_path) for p in ptys] + [(null.link, os.readlink(null.link)),
                                                     (missing, os.readlink(missing))]
    state_path = os.path.join(args.dir, "state")
    poller = select.poll()
    generation = 0
    try:
        polls = 0
        while not stopping:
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
        for name in ("state", "ready", "pid"):
            try:
                os.unlink(os.path.join(args.dir, name))
            except OSError:
                pass


def read_pid(directory):
    try:
        with open(os.path.join(directory, "pid")) as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def alive(pid):
    """Whether pid is still this fixture (a pid file from an old run may name another process)."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return os.path.basename(__file__).encode() in f.read()
    except OSError:
        return False


def stop(args):
    pid = read_pid(args.dir)
    if pid is None or not alive(pid):
        return 0
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 10
    while alive(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if alive(pid):
        os.kill(pid, signal.SIGKILL)
        print("serial ports: killed %d" % pid)
    return 0


def start(args):
    # A fixture left over from an interrupted run gives way to the new one.
    stop(args)
    ready = os.path.join(args.dir, "ready")
    if os.path.exists(ready):
        os.unlink(ready)
    log = open(os.path.join(args.dir, "log"), "a")
    pid = os.fork()
    if pid == 0:
        # The daemon must not keep ctest's pipes, or ctest waits for it to end.
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDONLY)
        os.dup2(devnull, 0)
        os.dup2(log.fileno(), 1)
        os.dup2(log.fileno(), 2)
        code = 0
        try:
            run(args)
        except BaseException as e:   # noqa: B902 - reported in the log, the parent sees no ready file
            print("serial ports failed: %r" % e, file=sys.stderr, flush=True)
            code = 1
        os._exit(code)
    write_atomically(os.path.join(args.dir, "pid"), "%d\n" % pid)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if os.path.exists(ready):
            print("serial ports ready (pid %d)" % pid)
            return 0
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.05)
    stop(args)
    with open(os.path.join(args.dir, "log")) as f:
        sys.stderr.write(f.read()[-2000:])
    sys.exit("serial ports did not start")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("start", "stop", "run"))
    parser.add_argument("--dir", required=True, help="folder of the pid, ready, state and log files")
    parser.add_argument("--prefix", help="the Wine prefix")
    parser.add_argument("--script", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         "answers.json"))
    args = parser.parse_args()
    os.makedirs(args.dir, exist_ok=True)
    args.dir = os.path.abspath(args.dir)
    if args.action != "stop" and not args.prefix:
        parser.error("--prefix is needed")
    if args.action == "stop":
        return stop(args)
    if args.action == "start":
        return start(args)
    write_atomically(os.path.join(args.dir, "pid"), "%d\n" % os.getpid())
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
