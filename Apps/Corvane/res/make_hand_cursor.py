#!/usr/bin/env python3
"""Writes Hand.cur: the link cursor, a pointing hand (32x32, black outline on white, transparent
around it) with its hot spot at the tip of the index finger. Run it from this folder:
python3 make_hand_cursor.py"""
import struct

# '#' outline (black), '.' inside (white), anything else transparent. Top row first.
HAND = """
      ##
     #..#
     #..#
     #..#
     #..#
     #..###
     #..#..###
     #..#..#..##
  ## #..#..#..#.#
 #..##........#..#
 #...#...........#
  #..............#
   #.............#
   #............#
    #...........#
    #..........#
     #.........#
     #........#
      #.......#
      #########
"""
HOT_SPOT = (6, 0)
SIZE = 32


def rows():
    lines = HAND.strip("\n").split("\n")
    grid = [line.ljust(SIZE)[:SIZE] for line in lines]
    return grid + [" " * SIZE] * (SIZE - len(grid))


def mask_bytes(grid, test):
    # 1 bit a pixel, bottom row first, rows of 4 bytes.
    out = b""
    for line in reversed(grid):
        bits = 0
        for x, c in enumerate(line):
            if test(c):
                bits |= 1 << (31 - x)
        out += struct.pack(">I", bits)
    return out


def main():
    grid = rows()
    xor = mask_bytes(grid, lambda c: c == ".")            # white inside
    and_ = mask_bytes(grid, lambda c: c not in "#.")      # transparent outside
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    palette = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    image = header + palette + xor + and_
    directory = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, HOT_SPOT[0],
                                                             HOT_SPOT[1], len(image), 22)
    with open("Hand.cur", "wb") as out:
        out.write(directory + image)


if __name__ == "__main__":
    main()
