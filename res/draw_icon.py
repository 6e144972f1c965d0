#!/usr/bin/env python3
"""Draws quorvel_config.ico: one 32x32 image, 256-colour palette, with AND mask.

A light-purple disc (transparent outside) bearing the word "Config" in dark violet,
its initial C drawn large. Standard library only: the ICO and BMP bytes are written here,
the letters come from the small bitmap font below.

Run from anywhere: python3 res/draw_icon.py  (writes res/quorvel_config.ico)
"""
import math
import os
import struct

SIZE = 32
CENTRE = 16.0
RADIUS = 15.6

# Palette: 0 transparent (masked), 1 text, 2 text shadow, 3 rim, then the disc shades.
TEXT = (0x3B, 0x0F, 0x66)
SHADOW = (0x9E, 0x7C, 0xC4)
RIM = (0x7E, 0x57, 0xB0)
SHADE_LIGHT = (0xEE, 0xE2, 0xFB)
SHADE_DARK = (0xC0, 0x9C, 0xE6)
SHADES = 64
FIRST_SHADE = 4

# Hand-made bitmap font. The big C stands on the same baseline as the small letters.
BIG_C = [
    "..XXXXX.",
    ".XXXXXXX",
    "XXX...XX",
    "XX.....X",
    "XX......",
    "XX......",
    "XX......",
    "XX......",
    "XX.....X",
    "XXX...XX",
    ".XXXXXXX",
    "..XXXXX.",
]

# Small letters: 2 ascender rows, 5 rows of x-height, 1 descender row.
SMALL = {
    "o": ["...", "...", ".X.", "X.X", "X.X", "X.X", ".X.", "..."],
    "n": ["...", "...", "XX.", "X.X", "X.X", "X.X", "X.X", "..."],
    "f": [".XX", ".X.", "XXX", ".X.", ".X.", ".X.", ".X.", "..."],
    "i": ["X", ".", "X", "X", "X", "X", "X", "."],
    "g": ["...", "...", ".XX", "X.X", "X.X", ".XX", "..X", "XX."],
}

BASELINE = 21  # last row of the x-height, and of the big C
BIG_C_LEFT = 3
WORD_LEFT = 12


def palette():
    colours = [(0, 0, 0), TEXT, SHADOW, RIM]
    for i in range(SHADES):
        t = i / (SHADES - 1)
        colours.append(tuple(round(a + (b - a) * t) for a, b in zip(SHADE_LIGHT, SHADE_DARK)))
    colours += [(0, 0, 0)] * (256 - len(colours))
    return colours


def draw():
    """Returns (pixels, opaque): rows top to bottom of palette indices and of booleans."""
    pixels = [[0] * SIZE for _ in range(SIZE)]
    opaque = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x + 0.5 - CENTRE, y + 0.5 - CENTRE
            d = math.hypot(dx, dy)
            if d > RADIUS:
                continue
            opaque[y][x] = True
            if d > RADIUS - 1.0:
                pixels[y][x] = 3
                continue
            # Light from the upper left: shade by the distance from a point up and left.
            lx, ly = dx + 6.0, dy + 6.0
            t = min(1.0, math.hypot(lx, ly) / 24.0)
            pixels[y][x] = FIRST_SHADE + round(t * (SHADES - 1))

    glyphs = [(BIG_C_LEFT, BASELINE - len(BIG_C) + 1, BIG_C)]
    x = WORD_LEFT
    for ch in "onfig":
        rows = SMALL[ch]
        glyphs.append((x, BASELINE - 6, rows))
        x += len(rows[0]) + 1

    # The big C gets a soft shadow one pixel down and right; the small letters stay
    # plain, a shadow would smear them at this size.
    for colour, off, drawn in ((2, 1, glyphs[:1]), (1, 0, glyphs)):
        for left, top, rows in drawn:
            for gy, row in enumerate(rows):
                for gx, c in enumerate(row):
                    px, py = left + gx + off, top + gy + off
                    if c == "X" and opaque[py][px] and (colour == 1 or pixels[py][px] != 1):
                        pixels[py][px] = colour
    return pixels, opaque


def ico_bytes(pixels, opaque):
    xor_rows = b"".join(bytes(pixels[y]) for y in reversed(range(SIZE)))
    and_rows = b""
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if not opaque[y][x]:
                bits |= 1 << (SIZE - 1 - x)
        and_rows += struct.pack(">I", bits)  # 32 pixels = one DWORD per row, no padding
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0,
                         len(xor_rows) + len(and_rows), 0, 0, 256, 0)
    image = header + colours + xor_rows + and_rows
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 6 + 16)
    return icondir + entry + image


def main():
    pixels, opaque = draw()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "quorvel_config.ico")
    with open(out, "wb") as f:
        f.write(ico_bytes(pixels, opaque))


if __name__ == "__main__":
    main()
