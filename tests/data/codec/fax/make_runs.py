#!/usr/bin/env python3
"""Writes an uncompressed bilevel TIFF (min-is-white: 1 bits are black) whose
rows exercise long runs (make-up and extended make-up codes), single-pixel
runs and edges that shift a little from row to row."""
import random
import struct
import sys

WIDTH, HEIGHT = 2900, 40
rng = random.Random(1117)


def row_from_runs(runs):
    pixels, black = [], False
    for r in runs:
        pixels += [1 if black else 0] * r
        black = not black
    pixels = (pixels + [1 if black else 0] * WIDTH)[:WIDTH]
    return pixels


def random_runs():
    runs, total = [], 0
    while total < WIDTH:
        kind = rng.random()
        if kind < 0.4:
            r = rng.randint(1, 8)
        elif kind < 0.7:
            r = rng.randint(55, 140)
        elif kind < 0.9:
            r = rng.randint(1700, 2700)
        else:
            r = rng.randint(9, 54)
        runs.append(r)
        total += r
    return runs


def shifted(prev):
    """Moves every edge of the previous row by -3..3 pixels (vertical modes),
    drops some edges (pass modes) and adds a few new ones."""
    edges = [x for x in range(1, WIDTH) if prev[x] != prev[x - 1]]
    out = []
    for e in edges:
        if rng.random() < 0.1:
            continue
        out.append(min(max(e + rng.randint(-3, 3), 1), WIDTH - 1))
    for _ in range(rng.randint(0, 4)):
        out.append(rng.randint(1, WIDTH - 1))
    out = sorted(set(out))
    pixels, black, last = [], prev[0] == 1 and rng.random() < 0.5, 0
    for e in out + [WIDTH]:
        pixels += [1 if black else 0] * (e - last)
        black, last = not black, e
    return pixels


rows = [
    [0] * WIDTH,
    [1] * WIDTH,
    row_from_runs([0, 2600]),
    row_from_runs([1, 2899]),
    row_from_runs([2560, 64, 1, 63]),
    row_from_runs([1] * WIDTH),
    row_from_runs(list(range(0, 76))),
    row_from_runs([1792, 1856 - 1792 + 1, 1]),
]
while len(rows) < HEIGHT:
    rows.append(shifted(rows[-1]) if rng.random() < 0.6 else row_from_runs(random_runs()))

stride = (WIDTH + 7) // 8
data = bytearray()
for r in rows:
    for i in range(stride):
        b = 0
        for k in range(8):
            x = i * 8 + k
            if x < WIDTH and r[x]:
                b |= 0x80 >> k
        data.append(b)

entries = [
    (256, 3, 1, WIDTH), (257, 3, 1, HEIGHT), (258, 3, 1, 1), (259, 3, 1, 1),
    (262, 3, 1, 0), (273, 4, 1, 0), (277, 3, 1, 1), (278, 3, 1, HEIGHT),
    (279, 4, 1, len(data)),
]
ifd_offset = 8
data_offset = ifd_offset + 2 + 12 * len(entries) + 4
out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
out += struct.pack("<H", len(entries))
for tag, kind, count, value in entries:
    if tag == 273:
        value = data_offset
    if kind == 3:
        out += struct.pack("<HHIHH", tag, kind, count, value, 0)
    else:
        out += struct.pack("<HHII", tag, kind, count, value)
out += struct.pack("<I", 0)
out += data
open(sys.argv[1], "wb").write(out)
