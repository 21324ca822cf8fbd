#!/usr/bin/env python3
"""HEX fixtures for the RAMware parser tests: binaries this script writes, their Intel HEX written
by the toolchain's objcopy, and variants derived line by line from objcopy's output.

  make_hex_fixtures.py OBJCOPY OUTDIR

Each NAME.hex has its NAME.bin (the data, from address BASE.txt) beside it where the data matters.
"""
import os
import subprocess
import sys


def pattern(size, seed=7):
    return bytes((i * seed + i // 256) & 0xFF for i in range(size))


def objcopy_hex(objcopy, out, name, data, base=0):
    bin_path = os.path.join(out, name + ".bin")
    hex_path = os.path.join(out, name + ".hex")
    with open(bin_path, "wb") as f:
        f.write(data)
    subprocess.check_call([objcopy, "-I", "binary", "-O", "ihex", "--change-addresses", str(base),
                           bin_path, hex_path])
    with open(hex_path, "r", newline="") as f:
        return f.read().splitlines()


def write(out, name, lines):
    with open(os.path.join(out, name + ".hex"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def blank_form(line):
    """The blank-separated form: a blank before every field and every data byte."""
    body = line[1:]
    count = int(body[0:2], 16)
    fields = [body[0:2], body[2:6], body[6:8]] + [body[8 + 2 * i:10 + 2 * i] for i in range(count)]
    fields.append(body[8 + 2 * count:10 + 2 * count])
    return ":" + "".join(" " + field for field in fields)


def main():
    objcopy, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for size in (1023, 1024, 16384, 5000):
        objcopy_hex(objcopy, out, "total%d" % size, pattern(size))
    lines = objcopy_hex(objcopy, out, "total16384", pattern(16384))
    write(out, "total16385", lines[:5] + [lines[5]] + lines[5:])   # one record twice
    objcopy_hex(objcopy, out, "at4000", pattern(16), 0x4000)
    objcopy_hex(objcopy, out, "at3FF8", pattern(16), 0x3FF8)
    base = objcopy_hex(objcopy, out, "total1024", pattern(1024))
    write(out, "blanks", [blank_form(line) for line in base])
    write(out, "noend", base[:-1])
    write(out, "nocolon", base[:3] + [base[3][1:]] + base[4:])
    write(out, "shortline", base[:3] + [base[3][:-6]] + base[4:])
    bad = base[3][:-2] + "%02X" % ((int(base[3][-2:], 16) + 1) & 0xFF)
    write(out, "badchecksum", base[:3] + [bad] + base[4:])
    write(out, "type2", [":020000021000EC"] + base)


if __name__ == "__main__":
    main()
