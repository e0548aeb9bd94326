#!/usr/bin/env python3
"""The reference for data_bench: OVERVIEW.DAT to CSV or JSON and back with
Python's csv, json and struct modules, doing what parvella-data does with the
same file: every field decoded (texts from code page 437, 16-bit integers,
6-byte reals), and on the way in every value checked and the new file
written beside the old one, synced and renamed over it.

    data_convert.py export csv|json DATABASE OUT
    data_convert.py import csv|json IN DATABASE
"""
import csv
import io
import json
import math
import os
import struct
import sys

TEXTS = [("course_name", 50), ("pro_shop", 12), ("club_house", 12)]
RATES = ["week_day_rate_9", "week_day_rate_18", "weekend_rate_9", "weekend_rate_18",
         "power_cart_rate_9", "power_cart_rate_18", "pull_cart_rate_9", "pull_cart_rate_18"]
COMMENTS = [("comments_%d" % n, 65) for n in range(1, 5)]
COLUMNS = [n for n, _ in TEXTS] + RATES + ["par", "yardage"] + [n for n, _ in COMMENTS] + ["deleted"]
RECORD = struct.Struct("<51s13s13s" + "6s" * 8 + "hh" + "66s" * 4)
assert RECORD.size == 393


def text_of(field, capacity):
    return field[1:1 + min(field[0], capacity)].decode("cp437")


def real_of(b):
    if b[0] == 0:
        return 0.0
    fraction = int.from_bytes(b[1:6], "little") & ((1 << 39) - 1)
    value = math.ldexp(1.0 + fraction / (1 << 39), b[0] - 129)
    return -value if b[5] & 0x80 else value


def real_bytes(value):
    if value == 0:
        return bytes(6)
    mantissa, exponent = math.frexp(abs(value))
    f = round((mantissa * 2 - 1) * (1 << 39))
    if f == 1 << 39:
        f, exponent = 0, exponent + 1
    e = exponent - 1 + 129
    if e > 255:
        raise ValueError("outside the range of a 6-byte real")
    if e < 1:
        return bytes(6)
    out = bytearray([e]) + f.to_bytes(5, "little")
    if value < 0:
        out[5] |= 0x80
    return bytes(out)


def counted(text, capacity):
    b = text.encode("cp437")
    if len(b) > capacity:
        raise ValueError("longer than %d" % capacity)
    return bytes([len(b)]) + b


def rows_of(data):
    for at in range(0, len(data) - len(data) % RECORD.size, RECORD.size):
        f = RECORD.unpack_from(data, at)
        texts = [text_of(f[i], c) for i, (_, c) in enumerate(TEXTS)]
        comments = [text_of(f[13 + i], 65) for i in range(4)]
        deleted = all(t == " " for t in texts + comments)
        yield texts + [real_of(b) for b in f[3:11]] + [f[11], f[12]] + comments + [deleted]


def record_of(row):
    for name, value in row.items():
        if name not in COLUMNS:
            raise ValueError("unknown column " + name)
    texts = [counted(row[n], c) for n, c in TEXTS]
    rates = [real_bytes(float(row[n])) for n in RATES]
    numbers = [int(row["par"]), int(row["yardage"])]
    for n in numbers:
        if not -32768 <= n <= 32767:
            raise ValueError("outside 16 bits")
    comments = [counted(row[n], c) for n, c in COMMENTS]
    return RECORD.pack(*texts, *rates, *numbers, *comments)


def export(kind, database, out):
    with open(database, "rb") as f:
        data = f.read()
    with open(out, "w", encoding="utf-8", newline="") as f:
        if kind == "csv":
            w = csv.writer(f)
            w.writerow(COLUMNS)
            for r in rows_of(data):
                r[-1] = "true" if r[-1] else "false"
                w.writerow(r)
        else:
            json.dump([dict(zip(COLUMNS, r)) for r in rows_of(data)], f, ensure_ascii=False)


def import_(kind, source, database):
    with open(source, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.DictReader(f)) if kind == "csv" else json.load(f)
    records = b"".join(record_of(r) for r in rows)
    work = os.path.splitext(database)[0] + ".$$$"
    with open(work, "wb") as f:
        f.write(records)
        f.flush()
        os.fsync(f.fileno())
    os.replace(work, database)


if __name__ == "__main__":
    action, kind, a, b = sys.argv[1:5]
    (export if action == "export" else import_)(kind, a, b)
