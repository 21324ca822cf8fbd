"""Test fixtures that run as daemons beside a ctest run, each with a folder of its own.

The folder holds the daemon's "pid" file while it runs, and its "ready" file once it serves (the
daemon writes it). `start` forks the daemon, off ctest's pipes, and returns once it is ready;
`stop` ends it (a pid file left by an interrupted run may name another process: only a process
running the same script is stopped)."""

import os
import signal
import sys
import time


def write_atomically(path, text):
    temp = path + ".new"
    with open(temp, "w") as f:
        f.write(text)
    os.replace(temp, path)


def read_pid(directory):
    try:
        with open(os.path.join(directory, "pid")) as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def alive(pid, script):
    """Whether pid is still a process of the script."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            return os.path.basename(script).encode() in f.read()
    except OSError:
        return False


def stop(directory, script, label):
    pid = read_pid(directory)
    if pid is None or not alive(pid, script):
        return 0
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 10
    while alive(pid, script) and time.monotonic() < deadline:
        time.sleep(0.05)
    if alive(pid, script):
        os.kill(pid, signal.SIGKILL)
        print("%s: killed %d" % (label, pid))
    return 0


def start(directory, script, label, run, log_path, prepare=None):
    """Forks run() as the daemon, its output going to log_path; prepare(log), when given, runs
    first in the foreground. Exits with the log's end when the daemon does not get ready."""
    # A daemon left over from an interrupted run gives way to the new one.
    stop(directory, script, label)
    ready = os.path.join(directory, "ready")
    if os.path.exists(ready):
        os.unlink(ready)
    log = open(log_path, "a")
    if prepare is not None:
        prepare(log)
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
            run()
        except BaseException as e:   # noqa: B902 - reported in the log, the parent sees no ready file
            print("%s failed: %r" % (label, e), file=sys.stderr, flush=True)
            code = 1
        os._exit(code)
    write_atomically(os.path.join(directory, "pid"), "%d\n" % pid)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if os.path.exists(ready):
            print("%s ready (pid %d)" % (label, pid))
            return 0
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        time.sleep(0.05)
    stop(directory, script, label)
    with open(log_path) as f:
        sys.stderr.write(f.read()[-2000:])
    sys.exit("%s did not start" % label)
