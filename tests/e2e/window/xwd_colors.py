#!/usr/bin/env python3
"""Prints the colour of pixels of an X window dump (xwd) read from standard
input: one "R,G,B" line for each X,Y given as an argument."""
import struct
import sys


def main():
    data = sys.stdin.buffer.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    pixels = data[header_size + 12 * ncolors:]
    order = "<" if byte_order == 0 else ">"
    size = bits_per_pixel // 8
    for arg in sys.argv[1:]:
        x, y = (int(v) for v in arg.split(","))
        if not (0 <= x < width and 0 <= y < height):
            print("outside")
            continue
        at = y * bytes_per_line + x * size
        raw = pixels[at:at + size] + b"\0" * (4 - size)
        value = struct.unpack(order + "I", raw if order == "<" else b"\0" * (4 - size) + pixels[at:at + size])[0]
        channels = []
        for mask in masks:
            shift = (mask & -mask).bit_length() - 1
            channels.append(str((value & mask) >> shift))
        print(",".join(channels))


if __name__ == "__main__":
    main()
