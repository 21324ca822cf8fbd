#!/usr/bin/env python3
"""Writes OscWarning.avi: the oscillation warning's animation, a 32x32 clip of 44 frames that
shows a sine trace swelling and dying away, as an uncompressed 8-bit AVI that the common
animation control plays. Run it from this folder: python3 make_osc_animation.py"""
import math
import struct

WIDTH, HEIGHT, FRAMES, RATE = 32, 32, 44, 15
BACKGROUND, TRACE, AXIS = 0, 1, 2
PALETTE = [(255, 255, 255), (220, 0, 0), (160, 160, 160)] + [(0, 0, 0)] * 253


def frame(n):
    # Rows bottom-up, as DIBs store them; each row padded to 4 bytes (32 already is).
    pixels = [[BACKGROUND] * WIDTH for _ in range(HEIGHT)]
    for x in range(WIDTH):
        pixels[HEIGHT // 2][x] = AXIS
    amplitude = 13 * math.sin(math.pi * n / FRAMES)
    previous = None
    for x in range(WIDTH):
        y = HEIGHT // 2 + round(amplitude * math.sin(2 * math.pi * (x / 10.0 + n / 11.0)))
        y = min(HEIGHT - 1, max(0, y))
        low, high = (y, y) if previous is None else (min(y, previous), max(y, previous))
        for row in range(low, high + 1):
            pixels[row][x] = TRACE
        previous = y
    return bytes(value for row in pixels for value in row)


def chunk(fourcc, data):
    padded = data + (b"\0" if len(data) % 2 else b"")
    return fourcc + struct.pack("<I", len(data)) + padded


def riff_list(kind, fourcc, body):
    return kind + struct.pack("<I", len(body) + 4) + fourcc + body


def avi_bytes(frames, width, height, rate, colours):
    """An uncompressed 8-bit AVI of the frames (bottom-up rows, width a multiple of 4) with the
    palette of 256 (r, g, b) colours; the scope monitor's wait animation is written by it too."""
    size = width * height
    count = len(frames)
    avih = struct.pack("<IIIIIIIIII4I", 1000000 // rate, size * rate, 0, 0x10, count, 0, 1, size,
                       width, height, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, 1, rate, 0, count,
                       size, 0xFFFFFFFF, 0, 0, 0, width, height)
    bitmap = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, size, 0, 0, 256, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    strl = riff_list(b"LIST", b"strl", chunk(b"strh", strh) + chunk(b"strf", bitmap + palette))
    hdrl = riff_list(b"LIST", b"hdrl", chunk(b"avih", avih) + strl)

    movi_body = b""
    index = b""
    for data in frames:
        offset = 4 + len(movi_body)   # from the "movi" type code
        movi_body += chunk(b"00db", data)
        index += struct.pack("<4sIII", b"00db", 0x10, offset, len(data))
    movi = riff_list(b"LIST", b"movi", movi_body)
    return riff_list(b"RIFF", b"AVI ", hdrl + movi + chunk(b"idx1", index))


def main():
    avi = avi_bytes([frame(n) for n in range(FRAMES)], WIDTH, HEIGHT, RATE, PALETTE)
    with open("OscWarning.avi", "wb") as out:
        out.write(avi)


if __name__ == "__main__":
    main()
