#!/usr/bin/env python3
"""Writes the scope monitor's pictures: the program icon and the three button icons (32 x 32,
32-bit with alpha) and Wait.avi, the wait animation (an uncompressed 8-bit clip of a sweep line
crossing a small screen). Run from this folder: python3 make_resources.py"""
import math
import os
import struct
import sys

# The AVI writer of the control program's animation.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Corvane", "res"))
from make_osc_animation import avi_bytes  # noqa: E402

SIZE = 32
BLACK, GREY, WHITE = (0, 0, 0), (128, 128, 128), (255, 255, 255)
GREEN, BLUE, YELLOW = (0, 180, 0), (0, 0, 200), (230, 190, 0)


def screen(pixels, trace):
    """A monitor frame with a dark screen and the trace function y(x) drawn on it."""
    for y in range(3, 25):
        for x in range(2, 30):
            edge = x in (2, 29) or y in (3, 24)
            pixels[y][x] = GREY if edge else BLACK
    previous = None
    for x in range(4, 28):
        y = max(5, min(22, round(trace(x))))
        low, high = (y, y) if previous is None else (min(y, previous), max(y, previous))
        for row in range(low, high + 1):
            pixels[row][x] = GREEN
        previous = y
    for x in range(10, 22):
        pixels[26][x] = GREY
        pixels[27][x] = GREY


def program_icon(pixels):
    screen(pixels, lambda x: 13.5 - 7 * math.sin(2 * math.pi * (x - 4) / 24))


def persistance_icon(pixels):
    # Several sweeps drawn over each other.
    for phase in (0, 0.8, 1.6):
        screen(pixels, lambda x, p=phase: 13.5 - 6 * math.sin(2 * math.pi * (x - 4) / 24 + p))


def copy_icon(pixels):
    # Two sheets, one over the other.
    for left, top in ((4, 3), (12, 11)):
        for y in range(top, top + 18):
            for x in range(left, left + 15):
                edge = x in (left, left + 14) or y in (top, top + 17)
                pixels[y][x] = BLACK if edge else WHITE
        for y in range(top + 4, top + 15, 3):
            for x in range(left + 3, left + 12):
                pixels[y][x] = BLUE


def autoscale_icon(pixels):
    # A vertical double arrow beside a trace.
    screen(pixels, lambda x: 13.5 - 3 * math.sin(2 * math.pi * (x - 4) / 12))
    for y in range(5, 23):
        pixels[y][24] = YELLOW
    for d in range(4):
        for x in range(24 - d, 25 + d):
            pixels[5 + d][x] = YELLOW
            pixels[22 - d][x] = YELLOW


def icon_bytes(draw):
    pixels = [[None] * SIZE for _ in range(SIZE)]
    draw(pixels)
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        for colour in row:
            data += bytes((0, 0, 0, 0)) if colour is None else bytes((colour[2], colour[1], colour[0], 255))
    mask = bytes(4 * SIZE)  # AND mask, 32-bit rows; alpha decides
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 32, 0, len(data) + len(mask), 0, 0, 0, 0)
    image = header + bytes(data) + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 22) + image


WIDTH, HEIGHT, FRAMES, RATE = 32, 24, 16, 12
PALETTE = [(255, 255, 255), (0, 0, 0), (0, 180, 0), (128, 128, 128)] + [(0, 0, 0)] * 252


def wait_frame(n):
    rows = [[1 if 2 <= x < 30 and 2 <= y < 22 else 0 for x in range(WIDTH)] for y in range(HEIGHT)]
    sweep = 3 + n * 26 // FRAMES
    for x in range(3, sweep + 1):
        y = 12 + round(7 * math.sin(2 * math.pi * (x - 3) / 13))
        rows[y][x] = 2
    for y in range(2, 22):
        rows[y][sweep] = 3
    return bytes(value for row in reversed(rows) for value in row)


def main():
    for name, draw in (('QM417Scope.ico', program_icon), ('Persistance.ico', persistance_icon),
                       ('Copy.ico', copy_icon), ('AutoScale.ico', autoscale_icon)):
        with open(name, 'wb') as out:
            out.write(icon_bytes(draw))
    with open('Wait.avi', 'wb') as out:
        out.write(avi_bytes([wait_frame(n) for n in range(FRAMES)], WIDTH, HEIGHT, RATE, PALETTE))


if __name__ == '__main__':
    main()
