#!/usr/bin/env python3
"""Machine stalls beside a long benchmark.

    chrt -f 50 python3 scripts/stall-probe.py [seconds] [period ms]

A plain Linux thread wakes at every multiple of the period (8 ms, the scope monitor's tick) for
the given time (600 s) and reports each wake-up that came a whole period or more late: a tick that
any program, not only the one measured, would have missed. Run at a real-time priority (chrt), so
that nothing on its own core can delay it, a late wake-up is the machine's (its host or kernel
stopping every core), and the instants show which of a benchmark's missed ticks fall on one.
Prints a row per minute (late wake-ups, longest delay) and each stall's wall time (UTC).
"""
import sys
import time


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 600.0
    period = (float(sys.argv[2]) if len(sys.argv) > 2 else 8.0) / 1000.0
    print(f"-- stall probe: {seconds:.0f} s of {period * 1000:.0f} ms wake-ups", flush=True)
    print(f"{'minute':>7} {'late':>6} {'longest ms':>11}", flush=True)
    start = time.monotonic()
    deadline = start
    minute_end = start + 60.0
    minute, late, longest = 0, 0, 0.0
    total_late, stalls = 0, []
    stall_open = False
    while deadline - start < seconds:
        deadline += period
        pause = deadline - time.monotonic()
        if pause > 0:
            time.sleep(pause)
        delay = time.monotonic() - deadline
        if delay >= period:
            late += 1
            longest = max(longest, delay)
            # Wake-ups that catch up after one stall belong to it.
            if not stall_open:
                stalls.append((time.time(), delay))
            stall_open = True
        else:
            stall_open = False
        if deadline >= minute_end or deadline - start >= seconds:
            minute += 1
            print(f"{minute:>7} {late:>6} {longest * 1000:>11.1f}", flush=True)
            total_late += late
            late, longest = 0, 0.0
            minute_end += 60.0
    print(f"total: {total_late} late wake-ups in {len(stalls)} stalls", flush=True)
    for when, delay in stalls:
        stamp = time.strftime("%H:%M:%S", time.gmtime(when)) + f".{int(when * 1000) % 1000:03d}"
        print(f"  stall at {stamp}, first wake-up {delay * 1000:.1f} ms late", flush=True)


if __name__ == "__main__":
    main()
