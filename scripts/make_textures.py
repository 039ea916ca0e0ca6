#!/usr/bin/env python3
"""Generates the placeholder sprite sheets: one PNG per atlas in assets/Atlases/ (its "texture" path under assets/),
each sprite's rectangle filled with its own picture.

A sprite's look comes from its name, so it is the same on every run and two sprites of one sheet never look alike:
the family (the part of the name before the first "_": card, fragment, box, job, ...) picks the shape, a hash of
the whole name the colour, and the first letters of the rest of the name are stamped in the middle. Sprite
rectangles count from the bottom-left pixel, as the engine's texture coordinates do; PNG rows run top down.

    python3 scripts/make_textures.py          # writes the files
    python3 scripts/make_textures.py --check  # fails when a committed file's pixels differ from what the script makes
"""
import colorsys
import json
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
ATLASES = os.path.join(ROOT, "Atlases")
# Atlases whose sheet another generator draws with its own pictures (the guide's hand, arrows and frames).
DRAWN_ELSEWHERE = {"Guide.json"}  # scripts/make_guide_assets.py

# 5x7 capitals and digits, one string of five bits per row, top row first.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}

# The family's shape: the first part of the sprite name.
SHAPES = {
    "card": "card",
    "fragment": "diamond",
    "box": "box",
    "job": "circle",
    "gold": "circle",
    "diamond": "diamond",
    "exp": "star",
}


def colour_of(name):
    h = zlib.crc32(name.encode("utf-8"))
    hue = (h % 360) / 360.0
    sat = 0.55 + ((h >> 9) % 30) / 100.0
    val = 0.70 + ((h >> 17) % 25) / 100.0
    r, g, b = colorsys.hsv_to_rgb(hue, sat, val)
    return (round(r * 255), round(g * 255), round(b * 255))


def initials(name):
    parts = name.split("_")
    rest = "".join(parts[1:]) if len(parts) > 1 else parts[0]
    letters = [c for c in rest.upper() if c in FONT]
    # Two letters, the second the last of the word when it ends in a digit (card_basepurple1 -> B1).
    if not letters:
        return ""
    if letters[-1].isdigit() and len(letters) > 1:
        return letters[0] + letters[-1]
    return "".join(letters[:2])


def inside(shape, u, v):
    """Whether the point (u, v) in -1..1 (v up) lies inside the shape."""
    if shape == "circle":
        return u * u + v * v <= 0.9 * 0.9
    if shape == "diamond":
        return abs(u) + abs(v) <= 0.95
    if shape == "star":
        import math
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        return r <= 0.55 + 0.35 * abs(math.cos(2.5 * a))
    if shape == "box":
        return abs(u) <= 0.85 and -0.8 <= v <= 0.6 or (abs(u) <= 0.92 and 0.6 < v <= 0.85)
    if shape == "card":
        # A rounded portrait card.
        du, dv = max(0.0, abs(u) - 0.62), max(0.0, abs(v) - 0.78)
        return abs(u) <= 0.8 and abs(v) <= 0.96 and du * du + dv * dv <= 0.18 * 0.18
    du, dv = max(0.0, abs(u) - 0.7), max(0.0, abs(v) - 0.7)
    return du * du + dv * dv <= 0.22 * 0.22


def sprite_pixels(name, w, h):
    """Rows top down of (r, g, b, a) for one sprite."""
    shape = SHAPES.get(name.split("_")[0], "rounded")
    base = colour_of(name)
    dark = tuple(c * 45 // 100 for c in base)
    light = tuple(min(255, c + (255 - c) * 45 // 100) for c in base)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            u = (2 * (x + 0.5) / w) - 1
            v = 1 - (2 * (y + 0.5) / h)
            if not inside(shape, u, v):
                row.append((0, 0, 0, 0))
            elif not inside(shape, u / 0.86, v / 0.86):
                row.append(dark + (255,))  # the rim
            else:
                shade = light if v > 0.35 else base
                row.append(shade + (255,))
        rows.append(row)
    # The initials, as large as the cell allows, centred.
    text = initials(name)
    if text:
        scale = max(1, min(w // (6 * len(text) + 2), h // 10))
        tw, th = (6 * len(text) - 1) * scale, 7 * scale
        x0, y0 = (w - tw) // 2, (h - th) // 2
        for k, ch in enumerate(text):
            for gy, bits in enumerate(FONT[ch]):
                for gx, bit in enumerate(bits):
                    if bit != "1":
                        continue
                    for sy in range(scale):
                        for sx in range(scale):
                            px = x0 + (6 * k + gx) * scale + sx
                            py = y0 + gy * scale + sy
                            if 0 <= px < w and 0 <= py < h and rows[py][px][3]:
                                rows[py][px] = (255, 255, 255, 255)
    return rows


def sheet(atlas):
    sprites = atlas["sprites"]
    width = max(r[0] + r[2] for r in sprites.values())
    height = max(r[1] + r[3] for r in sprites.values())
    image = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for name in sorted(sprites):
        x, y, w, h = sprites[name][:4]
        pic = sprite_pixels(name, w, h)
        top = height - y - h  # bottom-left rectangles, top-down rows
        for j in range(h):
            image[top + j][x:x + w] = pic[j]
    return width, height, image


def raw_rows(width, image):
    out = bytearray()
    for row in image:
        out.append(0)  # no filter
        for px in row:
            out.extend(px)
    return bytes(out)


def png(width, height, image):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw_rows(width, image), 9))
            + chunk(b"IEND", b""))


def read_png_rows(path):
    """(width, height, unfiltered raw rows) of a PNG this script wrote (filter 0 on every row)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return width, height, zlib.decompress(idat)


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file in sorted(os.listdir(ATLASES)):
        if not file.endswith(".json") or file in DRAWN_ELSEWHERE:
            continue
        with open(os.path.join(ATLASES, file), encoding="utf-8") as f:
            atlas = json.load(f)
        if atlas.get("type") != "SpriteAtlas" or not atlas.get("sprites"):
            continue
        out = os.path.join(ROOT, atlas["texture"])
        width, height, image = sheet(atlas)
        if check:
            got = read_png_rows(out) if os.path.exists(out) else None
            if got != (width, height, raw_rows(width, image)):
                stale.append(os.path.relpath(out, ROOT))
            continue
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "wb") as f:
            f.write(png(width, height, image))
    if stale:
        print("make_textures: out of date (run python3 scripts/make_textures.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
