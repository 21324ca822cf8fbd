#!/usr/bin/env python3
"""The simulated ports' own checks, on a pseudo-terminal of their own (no Wine needed).

  test_serial_ports.py <path of serial_ports.py>
"""

import importlib.util
import os
import select
import sys
import tempfile
import unittest

PORTS = None


class Reset(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.folder.name, "ports"))
        self.port = PORTS.PtyPort(3, self.folder.name, {"HOLD": {"reply": "HELD\r", "then": "hold"}})
        self.poller = select.poll()

    def tearDown(self):
        self.port.close()
        self.folder.cleanup()

    def poll(self):
        self.poller.register(self.port.master, self.port.poll_events())
        self.port.handle(dict(self.poller.poll(0)).get(self.port.master, 0))

    def open(self):
        return os.open(self.port.slave_path, os.O_RDWR | os.O_NOCTTY)

    def log(self):
        with open(self.port.log_path) as f:
            return f.read()

    def test_a_holder_gone_between_two_polls_leaves_nothing_after_a_reset(self):
        # The old holder writes and closes, the new one opens, with no poll between: no hang-up
        # is seen, so only the reset stands between the old command and the new holder's log.
        old = self.open()
        self.poll()
        os.write(old, b"AT9S\r")
        os.close(old)
        new = self.open()
        self.port.control("reset", "")
        self.poll()
        os.write(new, b"AT9B\r")
        self.poll()
        os.close(new)
        self.assertEqual(["AT9B"], [line.split(" ", 1)[1] for line in self.log().splitlines()])

    def test_a_reset_ends_a_hold(self):
        holder = self.open()
        os.write(holder, b"HOLD\r")
        self.poll()
        self.assertTrue(self.port.holding)
        self.port.control("reset", "")
        os.write(holder, b"AT9S\r")
        self.poll()
        os.close(holder)
        self.assertFalse(self.port.holding)
        self.assertIn("AT9S", self.log())


if __name__ == "__main__":
    spec = importlib.util.spec_from_file_location("serial_ports", sys.argv.pop(1))
    PORTS = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(PORTS)
    unittest.main()
