#!/usr/bin/python3
"""Holds bench/data_convert.py to parvella-data: the same overview file,
exported by both to CSV and to JSON, gives the same bytes, and each export
imported by both gives the same database. The file is random, with what is
hard to get right: every byte in the texts (control codes, the upper half),
a length byte over its field's capacity, 6-byte reals of every exponent and
sign, the 16-bit integers' ends, deleted records.

    data_convert_test.py PARVELLA_DATA DATA_CONVERT SCRATCH
"""
import os
import random
import shutil
import struct
import subprocess
import sys

CAPACITIES = [50, 12, 12] + [65] * 4


def counted(rnd, capacity):
    n = rnd.choice([0, 1, capacity, capacity + 3]) if rnd.random() < 0.2 else rnd.randint(0, capacity)
    body = bytes(rnd.choice([rnd.randrange(256), rnd.randint(32, 126)]) for _ in range(min(n, capacity)))
    return bytes([n]) + body + bytes(capacity - len(body))


def blank(capacity):
    return b"\x01 " + bytes(capacity - 1)


def real(rnd):
    exponent = rnd.choice([0, 1, 2, 100, 129, 130, 140, 200, 254, 255, rnd.randrange(256)])
    return bytes([exponent]) + bytes(rnd.randrange(256) for _ in range(5))


def cents(rnd):
    whole, cent = rnd.randrange(200), rnd.randrange(100)
    return "%d.%02d" % (whole, cent)


def record(rnd, i):
    if i % 23 == 5:
        texts = [blank(c) for c in CAPACITIES]
    else:
        texts = [counted(rnd, c) for c in CAPACITIES]
    rates = [real(rnd) for _ in range(8)]
    numbers = [rnd.choice([-32768, -1, 0, 32767, rnd.randint(-32768, 32767)]) for _ in range(2)]
    return b"".join(texts[:3]) + b"".join(rates) + struct.pack("<hh", *numbers) + b"".join(texts[3:])


def run(*args):
    return subprocess.run(args, capture_output=True)


def main(command, script, scratch):
    problems = []
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    rnd = random.Random(27)
    data = b"".join(record(rnd, i) for i in range(600))
    assert len(data) == 600 * 393
    database = os.path.join(scratch, "OVERVIEW.DAT")
    with open(database, "wb") as f:
        f.write(data)
    for kind in ("csv", "json"):
        ours, theirs = os.path.join(scratch, "ours." + kind), os.path.join(scratch, "theirs." + kind)
        a = run(command, "--data", scratch, "export", "overview", "--format", kind, "-o", ours)
        b = run("/usr/bin/python3", script, "export", kind, database, theirs)
        if a.returncode or b.returncode:
            problems.append("%s export failed: %s %s" % (kind, a.stderr.decode()[-300:], b.stderr.decode()[-300:]))
            continue
        with open(ours, "rb") as f, open(theirs, "rb") as g:
            mine, reference = f.read(), g.read()
        if mine != reference:
            at = next(i for i in range(min(len(mine), len(reference)) + 1) if mine[i:i + 1] != reference[i:i + 1])
            problems.append("%s export: %d bytes against %d, first apart at %d: %r / %r" % (
                kind, len(mine), len(reference), at, mine[max(0, at - 40):at + 40], reference[max(0, at - 40):at + 40]))
            continue
        # Both take the export back in; both must write the same database.
        folder = os.path.join(scratch, "import-" + kind)
        os.makedirs(folder)
        a = run(command, "--data", folder, "import", "overview", ours, "--replace")
        back = os.path.join(folder, "OVERVIEW.DAT")
        python_back = os.path.join(scratch, "PYTHON.DAT")
        b = run("/usr/bin/python3", script, "import", kind, ours, python_back)
        if a.returncode or b.returncode:
            problems.append("%s import failed: %s %s" % (kind, a.stderr.decode()[-300:], b.stderr.decode()[-300:]))
            continue
        with open(back, "rb") as f, open(python_back, "rb") as g:
            if f.read() != g.read():
                problems.append("%s import: the two databases differ" % kind)
    for p in problems:
        print(p)
    print("data_convert.py against parvella-data: %s" % ("problems" if problems else "the same bytes"))
    shutil.rmtree(scratch, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
