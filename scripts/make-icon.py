#!/usr/bin/env python3
"""Draws the tool's icon and writes it as src/front/w326.ico (16, 24, 32, 48 and 256 pixels).

A sheet in the window's green with a circle about a point and an endless construction line
through it. Standard library only; run it again after changing the drawing:
  scripts/make-icon.py [OUTPUT]
"""
import math
import os
import struct
import sys
import zlib

SHEET = (192, 220, 192)
EDGE = (60, 110, 60)
LINE = (200, 40, 40)
CIRCLE = (30, 70, 170)
POINT = (20, 20, 20)


def coverage(inside, x, y, n=4):
    """Share of the pixel (x, y) for which inside(u, v) holds, u and v in 0..1 of the icon."""
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def draw(size):
    """Returns rows of (r, g, b, a), top row first."""
    s = float(size)

    def sheet(u, v):
        # A rounded square a little inside the icon.
        m, r = 0.04 * s, 0.16 * s
        x, y = min(max(u, m + r), s - m - r), min(max(v, m + r), s - m - r)
        return (u - x) ** 2 + (v - y) ** 2 <= r * r and m <= u <= s - m and m <= v <= s - m

    def inner(u, v):
        w = max(1.0, 0.05 * s)
        m, r = 0.04 * s + w, 0.16 * s - w
        x, y = min(max(u, m + r), s - m - r), min(max(v, m + r), s - m - r)
        return (u - x) ** 2 + (v - y) ** 2 <= r * r and m <= u <= s - m and m <= v <= s - m

    cx, cy, cr = 0.46 * s, 0.54 * s, 0.27 * s
    ring = max(1.0, 0.055 * s)

    def circle(u, v):
        return abs(math.hypot(u - cx, v - cy) - cr) <= ring / 2

    ang = math.radians(-35)
    dx, dy = math.cos(ang), math.sin(ang)
    half = max(0.8, 0.04 * s)
    dash = 0.16 * s

    def line(u, v):
        # Dashed, through the centre of the circle; solid when the icon is too small for dashes.
        t = (u - cx) * dx + (v - cy) * dy
        d = abs(-(u - cx) * dy + (v - cy) * dx)
        if d > half or not inner(u, v):
            return False
        return size < 32 or (t % dash) < 0.68 * dash

    pr = max(1.2, 0.07 * s)

    def point(u, v):
        return math.hypot(u - cx, v - cy) <= pr

    layers = [(sheet, EDGE), (inner, SHEET), (circle, CIRCLE), (line, LINE), (point, POINT)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for shape, colour in layers:
                c = coverage(shape, x, y)
                if c == 0:
                    continue
                r = r * (1 - c) + colour[0] * c
                g = g * (1 - c) + colour[1] * c
                b = b * (1 - c) + colour[2] * c
                a = a * (1 - c) + 255 * c
            if a > 0:  # the colours above were mixed against transparent black
                k = 255 / a
                r, g, b = r * k, g * k, b * k
            row.append(tuple(min(255, int(round(v))) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def bmp_entry(rows):
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # alpha decides; the AND mask stays clear
    return header + pixels + mask


def png_entry(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "front", "w326.ico")
    sizes = [16, 24, 32, 48, 256]
    images = [png_entry(draw(n)) if n == 256 else bmp_entry(draw(n)) for n in sizes]
    data = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, img in zip(sizes, images):
        dim = 0 if n == 256 else n
        data += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b"".join(images)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
