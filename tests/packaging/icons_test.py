#!/usr/bin/python3
"""Checks the icon's PNG files made at build time: one for each size of the
hicolor theme from 16 to 256 pixels, each a PNG of the size its folder names,
and each the very bytes rsvg-convert makes again from the drawing, so that
two builds put the same icons in the package.

    icons_test.py ICON_DIR RSVG_CONVERT ICON.svg
"""
import os
import struct
import subprocess
import sys

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def main(folder, rsvg, svg):
    problems = []
    for size in SIZES:
        path = os.path.join(folder, "%dx%d" % (size, size), "parvella.png")
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            problems.append("%s: %s" % (path, e.strerror))
            continue
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            problems.append("%s is no PNG" % path)
            continue
        width, height = struct.unpack(">II", data[16:24])
        if (width, height) != (size, size):
            problems.append("%s is %d x %d pixels" % (path, width, height))
        again = subprocess.run([rsvg, "--width", str(size), "--height", str(size), svg], check=True,
                               capture_output=True).stdout
        if again != data:
            problems.append("%s is not what the drawing gives again" % path)
    for p in problems:
        print(p)
    print("icons: %d sizes, %s" % (len(SIZES), "problems" if problems else "clean"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
