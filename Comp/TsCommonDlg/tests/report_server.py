#!/usr/bin/env python3
"""The error-report server of the tests: plain HTTP on port 80 of a loopback address.

  report_server.py start --dir DIR --address 127.X.Y.Z   (a daemon; returns once it listens)
  report_server.py stop --dir DIR
  report_server.py run --dir DIR --address 127.X.Y.Z     (the same as start, in the foreground)

Each build folder has an address of its own, so that two test runs on one machine can each
have their server.

What it answers is told by DIR/reply, which a test writes whole (then renames into place):
    id 7                 the reply's number, echoed in DIR/state once it is in force
    status 200           the status line's code (200 when missing)
    piece 73756363 [N]   body bytes in hex, sent N times (once when missing)
    pause 300            milliseconds to wait before the next piece is sent
    delay 3000           milliseconds to wait after reading the request before answering at
                         all; a client that hangs up meanwhile ends the wait (and gets nothing)
    length 20            the Content-Length announced (the pieces' total when missing): more
                         than is sent makes a body cut short
    chunked              the body in chunks, one a piece, ended by the last (empty) chunk, to a
                         request of HTTP/1.1; a request of HTTP/1.0, which may not be answered
                         in chunks, gets the Content-Length as usual
    cut 15               close the connection once 15 bytes of the body are sent: inside a chunk
                         (whose size says the whole piece) or after one, without the last chunk;
                         short of the Content-Length (the pieces' total) without chunks
    raw                  the pieces are the whole answer, without the server's status line and
                         headers (an answer that is no HTTP, or a head of the test's own)
    hangup               read the request, then close without a reply
    closed               stop listening: connections are refused until a reply says otherwise
    unaccepted           listen, but never accept: the queue of the listening socket is kept
                         full, so that a client's connect never completes
The body is announced with its length (Content-Length) and sent piece by piece; the connection
is closed after the last piece. Each
connection is answered on a thread of its own, so that a delayed answer holds up no other.

DIR/state reads "applied <id>" once the reply file with that id is in force. Every request is
appended to DIR/log before it is answered, as a block of lines (texts in hex, Latin-1 bytes):
    request <n> reply <id>
    line <request line>
    header <name> <value>
    body <bytes>
    field <name> <value>    (the form as urllib.parse.parse_qsl decodes it, in order)
    end
"""

import argparse
import os
import select
import signal
import socket
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "Simulated", "common"))
import fixture_daemon  # noqa: E402
from fixture_daemon import write_atomically  # noqa: E402

PORT = 80
POLL_SECONDS = 0.01
MAX_REQUEST = 1 << 20


def read_reply(path):
    """The reply file as a dict; None while there is none."""
    try:
        with open(path) as f:
            lines = f.read().splitlines()
    except OSError:
        return None
    reply = {"id": None, "status": 200, "steps": [], "delay": 0.0, "length": None, "hangup": False,
             "closed": False, "raw": False, "unaccepted": False, "chunked": False, "cut": None}
    for line in lines:
        words = line.split()
        if not words:
            continue
        verb = words[0]
        if verb == "id":
            reply["id"] = words[1]
        elif verb == "status":
            reply["status"] = int(words[1])
        elif verb == "piece":
            count = int(words[2]) if len(words) > 2 else 1
            data = bytes.fromhex(words[1]) if len(words) > 1 else b""
            reply["steps"].append(("piece", data * count))
        elif verb == "pause":
            reply["steps"].append(("pause", int(words[1]) / 1000.0))
        elif verb == "delay":
            reply["delay"] = int(words[1]) / 1000.0
        elif verb in ("length", "cut"):
            reply[verb] = int(words[1])
        elif verb in ("hangup", "closed", "raw", "unaccepted", "chunked"):
            reply[verb] = True
        else:
            raise ValueError("unknown reply line %r" % line)
    return reply


def read_request(conn):
    """The request line, headers and body; None when the peer closed first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        data += chunk
        if len(data) > MAX_REQUEST:
            return None
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append((name.strip(), value.strip()))
    length = 0
    for name, value in headers:
        if name.lower() == "content-length":
            length = int(value)
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return lines[0], headers, body[:length]


def hexed(text):
    return text.encode("latin-1").hex() if isinstance(text, str) else text.hex()


LOG_LOCK = threading.Lock()


def log_request(log_path, number, reply_id, request):
    line, headers, body = request
    out = ["request %d reply %s" % (number, reply_id), "line " + hexed(line)]
    out += ["header %s %s" % (name, hexed(value)) for name, value in headers]
    out.append("body " + hexed(body))
    fields = urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True, encoding="latin-1")
    out += ["field %s %s" % (hexed(name), hexed(value)) for name, value in fields]
    out.append("end")
    with LOG_LOCK, open(log_path, "a") as f:
        f.write("\n".join(out) + "\n")
        f.flush()
        os.fsync(f.fileno())


def client_stayed(conn, seconds):
    """Waits up to `seconds`; False as soon as the client closes its end."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return True
        ready, _, _ = select.select([conn], [], [], left)
        if ready and not conn.recv(65536, socket.MSG_PEEK):
            return False


def answer(conn, reply, request_line):
    if reply is None or reply["hangup"]:
        return
    if reply["delay"] and not client_stayed(conn, reply["delay"]):
        print("the client hung up during the delay", flush=True)
        return
    chunked = reply["chunked"] and request_line.endswith(" HTTP/1.1")
    total = sum(len(data) for kind, data in reply["steps"] if kind == "piece")
    if reply["length"] is not None:
        total = reply["length"]
    framing = "Transfer-Encoding: chunked" if chunked else "Content-Length: %d" % total
    head = ("HTTP/1.1 %d %s\r\nContent-Type: text/plain\r\n%s\r\nConnection: close\r\n\r\n"
            % (reply["status"], "OK" if reply["status"] == 200 else "Status", framing))
    if not reply["raw"]:
        conn.sendall(head.encode("latin-1"))
    cut, sent = reply["cut"], 0
    for kind, value in reply["steps"]:
        if kind == "pause":
            time.sleep(value)
            continue
        part = value[:max(0, cut - sent)] if cut is not None else value
        sent += len(part)
        if chunked and value:
            part = b"%x\r\n" % len(value) + part + (b"\r\n" if len(part) == len(value) else b"")
        conn.sendall(part)
        if cut is not None and sent >= cut:
            return
    if chunked:
        conn.sendall(b"0\r\n\r\n")


def serve(conn, log_path, number, reply_id, reply):
    """One connection: the request logged, then the reply in force when it came."""
    with conn:
        conn.settimeout(30)
        try:
            request = read_request(conn)
            if request is None:
                return
            log_request(log_path, number, reply_id, request)
            answer(conn, reply, request[0])
        except OSError as e:
            print("connection failed: %r" % e, flush=True)


def listen(address, backlog=8):
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((address, PORT))
    server.listen(backlog)
    return server


def fill_queue(address):
    """A listening socket whose queue is full, and the connections that fill it (to be closed
    together): the system answers no further connect."""
    listener = listen(address, backlog=0)
    held = [listener]
    for _ in range(8):
        filler = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        filler.setblocking(False)
        filler.connect_ex((address, PORT))
        held.append(filler)
        _, done, _ = select.select([], [filler], [], 0.2)
        if not done:
            return held
    raise RuntimeError("the listening queue of %s does not fill" % address)


def run(args):
    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    reply_path = os.path.join(args.dir, "reply")
    state_path = os.path.join(args.dir, "state")
    log_path = os.path.join(args.dir, "log")
    for name in ("reply", "state", "log"):
        if os.path.exists(os.path.join(args.dir, name)):
            os.unlink(os.path.join(args.dir, name))
    server = listen(args.address)
    write_atomically(os.path.join(args.dir, "ready"), "%d\n" % os.getpid())
    print("listening on %s:%d" % (args.address, PORT), flush=True)
    reply, applied, number, held = None, None, 0, []
    try:
        while not stopping:
            current = read_reply(reply_path)
            if current is not None and current["id"] != applied:
                reply = current
                for sock in held:
                    sock.close()
                held = []
                if (reply["closed"] or reply["unaccepted"]) and server is not None:
                    server.close()
                    server = None
                if reply["unaccepted"]:
                    held = fill_queue(args.address)
                elif not reply["closed"] and server is None:
                    server = listen(args.address)
                applied = reply["id"]
                write_atomically(state_path, "applied %s\n" % applied)
            if server is None:
                time.sleep(POLL_SECONDS)
                continue
            ready, _, _ = select.select([server], [], [], POLL_SECONDS)
            if not ready:
                continue
            conn, _ = server.accept()
            number += 1
            threading.Thread(target=serve, args=(conn, log_path, number, applied, reply), daemon=True).start()
    finally:
        for sock in held + ([server] if server is not None else []):
            sock.close()
        for name in ("ready", "pid"):
            try:
                os.unlink(os.path.join(args.dir, name))
            except OSError:
                pass
    return 0


def stop(args):
    return fixture_daemon.stop(args.dir, __file__, "report server")


def start(args):
    return fixture_daemon.start(args.dir, __file__, "report server", lambda: run(args),
                                os.path.join(args.dir, "server.log"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("action", choices=("start", "stop", "run"))
    parser.add_argument("--dir", required=True, help="folder of the reply, state, log and pid files")
    parser.add_argument("--address", help="the loopback address to listen on (start and run)")
    args = parser.parse_args()
    if args.action != "stop" and not args.address:
        parser.error("start and run need --address")
    os.makedirs(args.dir, exist_ok=True)
    args.dir = os.path.abspath(args.dir)
    if args.action == "stop":
        return stop(args)
    if args.action == "start":
        return start(args)
    write_atomically(os.path.join(args.dir, "pid"), "%d\n" % os.getpid())
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
