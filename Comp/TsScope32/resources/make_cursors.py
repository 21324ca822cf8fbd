#!/usr/bin/env python3
"""Writes the display's drag and hover cursors as 32 x 32 monochrome .cur files.

Each shape is drawn in black with a white outline, so that it shows on any background:
    make_cursors.py <folder>
"""
import struct
import sys

SIZE = 32


def line(points, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        points.add((round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)))


def arrow_head(points, x, y, dx, dy, length=4):
    """A filled head at (x, y) pointing along (dx, dy)."""
    for i in range(length + 1):
        cx, cy = x - dx * i, y - dy * i
        line(points, cx - dy * i, cy - dx * i, cx + dy * i, cy + dx * i)


def double_arrow(horizontal, bar=False):
    p = set()
    c = SIZE // 2
    if horizontal:
        line(p, 6, c, 25, c)
        arrow_head(p, 5, c, -1, 0)
        arrow_head(p, 26, c, 1, 0)
        if bar:
            line(p, c, 8, c, 23)
    else:
        line(p, c, 6, c, 25)
        arrow_head(p, c, 5, 0, -1)
        arrow_head(p, c, 26, 0, 1)
        if bar:
            line(p, 8, c, 23, c)
    return p


def crosshair():
    p = set()
    c = SIZE // 2
    line(p, c, 4, c, 13)
    line(p, c, 19, c, 28)
    line(p, 4, c, 13, c)
    line(p, 19, c, 28, c)
    return p


def four_way():
    return double_arrow(True) | double_arrow(False)


def circle(radius, handle=False):
    import math
    p = set()
    c = 13
    for a in range(0, 360, 3):
        p.add((round(c + radius * math.cos(math.radians(a))), round(c + radius * math.sin(math.radians(a)))))
    if handle:
        line(p, 19, 19, 27, 27)
        line(p, 20, 19, 27, 26)
    return p


def marker(direction):
    """A short vertical line with a triangle above or below: the cursor markers' drag."""
    p = set()
    c = SIZE // 2
    line(p, c, 4, c, 27)
    y = 8 if direction < 0 else 23
    arrow_head(p, c, y + 4 * direction, 0, direction, 5)
    return p


SHAPES = {
    101: (double_arrow(True), (16, 16)),
    102: (double_arrow(False), (16, 16)),
    103: (crosshair(), (16, 16)),
    104: (four_way(), (16, 16)),
    111: (double_arrow(True, bar=True), (16, 16)),
    112: (double_arrow(False, bar=True), (16, 16)),
    113: (marker(-1), (16, 16)),
    114: (marker(1), (16, 16)),
    116: (circle(8, handle=True), (13, 13)),
    118: (circle(5), (13, 13)),
    119: (marker(-1) | double_arrow(True), (16, 16)),
}


def cursor_file(black, hotspot):
    outline = set()
    for x, y in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                q = (x + dx, y + dy)
                if q not in black:
                    outline.add(q)
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if (x, y) in black:
                pass
            elif (x, y) in outline:
                xor_bits |= bit
            else:
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    folder = sys.argv[1]
    for resource_id, (shape, hotspot) in SHAPES.items():
        clipped = {(x, y) for x, y in shape if 0 <= x < SIZE and 0 <= y < SIZE}
        with open("%s/cursor%d.cur" % (folder, resource_id), "wb") as f:
            f.write(cursor_file(clipped, hotspot))


if __name__ == "__main__":
    main()
