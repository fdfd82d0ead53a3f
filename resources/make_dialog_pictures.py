#!/usr/bin/env python3
"""Draws the settings dialog's built-in pictures and writes them beside this script:

  tile.bmp    556 x 20, 24-bit: a light grey texture with soft diagonal streaks. Every streak
              wraps around both edges, so the tile repeats without a seam.
  hand_a.cur  32 x 32, 16 colours, hot spot 12, 1: a shaded pointing hand, the fingertip on top.
  hand_b.cur  32 x 32, 2 colours, hot spot 12, 10: the same hand in black and white, lower.

Deterministic: the same bytes on every run. Run from anywhere.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

TILE_W, TILE_H = 556, 20


def lcg(seed):
    """A small fixed pseudo-random sequence in [0, 1)."""
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state / 0x80000000


def tile_pixels():
    rnd = lcg(20240601)
    # Streaks climb by whole tile heights over the tile's width, so each meets itself again at
    # the left and right edges; along their length their strength swells a whole number of times.
    streaks = []
    for _ in range(30):
        start = next(rnd) * TILE_H
        climb = TILE_H * (1 + int(next(rnd) * 3)) * (1 if next(rnd) < 0.5 else -1)
        depth = 5 + next(rnd) * 9
        width = 0.6 + next(rnd) * 1.6
        swells = 1 + int(next(rnd) * 5)
        phase = next(rnd) * 2 * math.pi
        streaks.append((start, climb, depth, width, swells, phase))
    grain = [[(next(rnd) - 0.5) * 7 for _ in range(TILE_W)] for _ in range(TILE_H)]
    rows = []
    for y in range(TILE_H):
        row = []
        for x in range(TILE_W):
            value = 222.0 + grain[y][x]
            for start, climb, depth, width, swells, phase in streaks:
                centre = (start + climb * x / TILE_W) % TILE_H
                distance = min(abs(y - centre), TILE_H - abs(y - centre))
                strength = 0.5 + 0.5 * math.sin(2 * math.pi * swells * x / TILE_W + phase)
                value -= depth * strength * math.exp(-(distance / width) ** 2)
            grey = max(150, min(240, int(round(value))))
            # A faint warm cast keeps it from looking like a flat screen grey.
            row.append((grey, grey, min(255, grey + 2)))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as out:
        out.write(file_header + header + pixels)


# The hand, drawn with the fingertip's outline at column 6 of row 0.
#   .  transparent   K  outline   S  skin   D  skin in shade   W  highlight   C  cuff   B  cuff dark
HAND = [
    "......KK..........",
    ".....KWSK.........",
    ".....KWSK.........",
    ".....KWSK.........",
    ".....KWSK.........",
    ".....KWSKKK.......",
    ".....KWSKWSKKK....",
    ".KK..KWSKWSKWSKK..",
    "KWSK.KWSKWSKWSKSK.",
    "KWSSKKSSSSSSSSSDK.",
    ".KSSSKSSSSSSSSSDK.",
    ".KSSSSSSSSSSSSSDK.",
    "..KSSSSSSSSSSSSDK.",
    "..KSSSSSSSSSSSDK..",
    "...KSSSSSSSSSSDK..",
    "...KSSSSSSSSSDK...",
    "...KCCCCCCCCCBK...",
    "...KCCCCCCCCCBK...",
    "...KKKKKKKKKKKK...",
]
TIP_COLUMN = 6

PALETTE_16 = {
    "K": (0, 0, 0),
    "S": (250, 214, 176),
    "D": (206, 156, 118),
    "W": (255, 246, 232),
    "C": (72, 112, 200),
    "B": (36, 60, 128),
}


def cursor_bytes(hot_x, hot_y, colours):
    """A .cur file of one 32 x 32 image: `colours` is 16 (shaded) or 2 (black and white)."""
    size = 32
    palette = [(0, 0, 0)] * colours
    if colours == 16:
        for i, key in enumerate("KSDWCB"):
            palette[i] = PALETTE_16[key]
        index_of = {key: i for i, key in enumerate("KSDWCB")}
    else:
        palette[1] = (255, 255, 255)
        index_of = {"K": 0, "S": 1, "D": 1, "W": 1, "C": 1, "B": 1}
    bits = 4 if colours == 16 else 1
    left, top = hot_x - TIP_COLUMN, hot_y
    colour = [[0] * size for _ in range(size)]
    opaque = [[False] * size for _ in range(size)]
    for row, line in enumerate(HAND):
        for column, key in enumerate(line):
            if key == ".":
                continue
            colour[top + row][left + column] = index_of[key]
            opaque[top + row][left + column] = True

    def packed(values, depth):
        stride = ((size * depth + 31) // 32) * 4
        data = bytearray()
        for y in reversed(range(size)):  # bottom-up
            line = bytearray(stride)
            for x in range(size):
                v = values[y][x]
                bit = x * depth
                line[bit // 8] |= v << (8 - depth - bit % 8)
            data += line
        return data

    xor = packed(colour, bits)
    mask = packed([[0 if opaque[y][x] else 1 for x in range(size)] for y in range(size)], 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(xor) + len(mask),
                         0, 0, colours, 0)
    quads = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    image = header + quads + xor + mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, colours if colours < 256 else 0, 0, hot_x, hot_y,
                        len(image), 6 + 16)
    return directory + entry + image


def main():
    write_bmp(os.path.join(HERE, "tile.bmp"), tile_pixels())
    with open(os.path.join(HERE, "hand_a.cur"), "wb") as out:
        out.write(cursor_bytes(12, 1, 16))
    with open(os.path.join(HERE, "hand_b.cur"), "wb") as out:
        out.write(cursor_bytes(12, 10, 2))


if __name__ == "__main__":
    main()
