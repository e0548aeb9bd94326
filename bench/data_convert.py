#!/usr/bin/python3
"""The reference for data_bench: OVERVIEW.DAT to CSV or JSON and back with
Python's csv, json and struct modules, doing the work parvella-data does with
the same file and writing the same bytes: every field decoded (texts from the
PC character set, code page 437, with the control codes as the pictures the
screen shows; 16-bit integers; 6-byte reals as the shortest decimal that
gives their six bytes back), and on the way in every value checked and the
new file written beside the old one, synced and renamed over it.

    data_convert.py export csv|json DATABASE OUT
    data_convert.py import csv|json IN DATABASE
"""
import csv
import json
import math
import os
import re
import struct
import sys
from fractions import Fraction

TEXTS = [("course_name", 50), ("pro_shop", 12), ("club_house", 12)]
RATES = ["week_day_rate_9", "week_day_rate_18", "weekend_rate_9", "weekend_rate_18",
         "power_cart_rate_9", "power_cart_rate_18", "pull_cart_rate_9", "pull_cart_rate_18"]
COMMENTS = [("comments_%d" % n, 65) for n in range(1, 5)]
COLUMNS = [n for n, _ in TEXTS] + RATES + ["par", "yardage"] + [n for n, _ in COMMENTS] + ["deleted"]
KINDS = ["text"] * 3 + ["number"] * 10 + ["text"] * 4 + ["bool"]
RECORD = struct.Struct("<51s13s13s" + "6s" * 8 + "hh" + "66s" * 4)
assert RECORD.size == 393

# Code page 437 as the screen shows it: 0 as the symbol for null, 1..31 and
# 127 as their pictures, the rest as Python's cp437 codec has them.
PICTURES = "\u2400\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
           "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"
DECODE = list(PICTURES) + [chr(c) for c in range(32, 127)] + ["\u2302"] + list(bytes(range(128, 256)).decode("cp437"))
ENCODE = {u: c for c, u in enumerate(DECODE)}
# Look-alikes typed for characters of the set.
ENCODE.update({"\u03b2": 225, "\u03bc": 230, "\u2126": 234, "\u2211": 228, "\u2208": 238})
NUMBER = re.compile(r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\Z")
FRACTION_BITS = 39
HIDDEN = 1 << FRACTION_BITS


def text_of(field, capacity):
    return "".join(DECODE[b] for b in field[1:1 + min(field[0], capacity)])


def value_of(b):
    """The 6-byte real's value, exactly, as a double (40 bits)."""
    if b[0] == 0:
        return 0.0
    fraction = int.from_bytes(b[1:6], "little") & ((1 << 39) - 1)
    value = math.ldexp(HIDDEN + fraction, b[0] - 129 - FRACTION_BITS)
    return -value if b[5] & 0x80 else value


def pack(negative, mantissa, exponent):
    if exponent > 255:
        raise ValueError("outside the range of a 6-byte real")
    if exponent < 1:
        return bytes(6)
    out = bytearray([exponent]) + (mantissa - HIDDEN).to_bytes(5, "little")
    if negative:
        out[5] |= 0x80
    return bytes(out)


def bytes_of_double(value):
    """The nearest 6-byte real to a double, halves to even."""
    if value == 0:
        return bytes(6)
    m, exponent = math.frexp(abs(value))
    mantissa = round(math.ldexp(m, FRACTION_BITS + 1))  # exact, half to even
    if mantissa == 2 * HIDDEN:
        mantissa, exponent = HIDDEN, exponent + 1
    return pack(value < 0, mantissa, exponent - 1 + 129)


def bytes_of_fraction(value):
    """The nearest 6-byte real to an exact number, halves to even."""
    if value == 0:
        return bytes(6)
    a = abs(value)
    exponent = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** exponent > a:
        exponent -= 1
    # a = q * 2^(exponent - 39), q in [2^39, 2^40)
    scaled = a / Fraction(2) ** (exponent - FRACTION_BITS)
    mantissa = round(scaled)  # half to even
    if mantissa == 2 * HIDDEN:
        mantissa, exponent = HIDDEN, exponent + 1
    return pack(value < 0, mantissa, exponent + 129)


def real_bytes(text):
    """A decimal text's nearest 6-byte real: through its double when that is
    sure to be the same (the double not on a halfway point), else exactly."""
    if not NUMBER.match(text):
        raise ValueError("not a number: " + text)
    d = float(text)
    if d != 0 and not math.isinf(d):
        m, e = math.frexp(abs(d))
        if -120 <= e <= 120 and int(math.ldexp(m, 53)) & 0x1FFF != 0x1000:
            return bytes_of_double(d)
    return bytes_of_fraction(Fraction(text))


def decimal_text(scientific):
    """'%.Ne' output as plain digits while they stay short, else with an exponent."""
    mantissa, _, power = scientific.partition("e")
    power = int(power)
    negative = mantissa.startswith("-")
    digits = mantissa.lstrip("-").replace(".", "").rstrip("0") or "0"
    sign = "-" if negative else ""
    if power < -7 or power >= 21:
        return sign + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + \
            ("e-%d" % -power if power < 0 else "e+%d" % power)
    if power < 0:
        return sign + "0." + "0" * (-power - 1) + digits
    if len(digits) <= power + 1:
        return sign + digits + "0" * (power + 1 - len(digits))
    return sign + digits[:power + 1] + "." + digits[power + 1:]


def gives_back(text, b):
    try:
        return real_bytes(text) == b
    except ValueError:  # rounded beyond the largest real
        return False


def shortest(b):
    """The shortest decimal that gives the real's six bytes back."""
    if b[0] == 0:
        return "0"
    v = value_of(b)
    for digits in range(1, 18):
        text = "%.*e" % (digits - 1, v)
        if digits == 17 or gives_back(text, b):
            return decimal_text(text)


def counted(text, capacity, name):
    codes = [ENCODE.get(u, -1) if u >= " " and u != "\x7f" else -1 for u in text]
    if -1 in codes:
        raise ValueError("%s: a character code page 437 cannot hold, or a control character" % name)
    b = bytes(codes)
    if len(b) > capacity:
        raise ValueError("%s: longer than %d" % (name, capacity))
    return bytes([len(b)]) + b


def rows_of(data):
    """Each record as its cells' texts, numbers written as they go out."""
    for at in range(0, len(data) - len(data) % RECORD.size, RECORD.size):
        f = RECORD.unpack_from(data, at)
        texts = [text_of(f[i], c) for i, (_, c) in enumerate(TEXTS)]
        comments = [text_of(f[13 + i], 65) for i in range(4)]
        deleted = all(t == " " for t in texts + comments)
        yield texts + [shortest(b) for b in f[3:11]] + [str(f[11]), str(f[12])] + comments + \
            ["true" if deleted else "false"]


def whole(text, name):
    if not NUMBER.match(text) or Fraction(text).denominator != 1:
        raise ValueError("%s: not a whole number" % name)
    n = int(Fraction(text))
    if not -32768 <= n <= 32767:
        raise ValueError("%s: outside 16 bits" % name)
    return n


def record_of(row):
    for name in row:
        if name not in COLUMNS:
            raise ValueError("unknown column " + name)
    for name in COLUMNS[:-1]:
        if name not in row:
            raise ValueError("missing column " + name)
    texts = [counted(row[n], c, n) for n, c in TEXTS]
    rates = [real_bytes(row[n]) for n in RATES]
    numbers = [whole(row["par"], "par"), whole(row["yardage"], "yardage")]
    comments = [counted(row[n], c, n) for n, c in COMMENTS]
    if "deleted" in row:
        deleted = all(row[n] == " " for n, _ in TEXTS + COMMENTS)
        if row["deleted"] not in ("true", "false") or (row["deleted"] == "true") != deleted:
            raise ValueError("deleted: not what the texts give")
    return RECORD.pack(*texts, *rates, *numbers, *comments)


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def export(kind, database, out):
    with open(database, "rb") as f:
        data = f.read()
    with open(out, "w", encoding="utf-8", newline="") as f:
        if kind == "csv":
            f.write(",".join(quoted(n) for n in COLUMNS) + "\r\n")
            for r in rows_of(data):
                f.write(",".join(quoted(c) if k == "text" else c for c, k in zip(r, KINDS)) + "\r\n")
        else:
            objects = ("  {" + ", ".join("%s: %s" % (json.dumps(n, ensure_ascii=False),
                                                     json.dumps(c, ensure_ascii=False) if k == "text" else c)
                                         for n, c, k in zip(COLUMNS, r, KINDS)) + "}" for r in rows_of(data))
            body = ",\n".join(objects)
            f.write("[\n" + body + "\n]\n" if body else "[]\n")


def import_(kind, source, database):
    with open(source, encoding="utf-8-sig", newline="") as f:
        if kind == "csv":
            rows = list(csv.DictReader(f))
        else:
            # Numbers as their texts, so each converts exactly as written.
            rows = json.load(f, parse_float=str, parse_int=str,
                             parse_constant=lambda c: (_ for _ in ()).throw(ValueError(c)))
            for r in rows:
                for n, v in r.items():
                    if isinstance(v, bool):
                        r[n] = "true" if v else "false"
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
