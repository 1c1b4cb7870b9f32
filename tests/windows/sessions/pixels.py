#!/usr/bin/env python3
"""Pixels of a screenshot, for the window sessions' checks.

  pixels.py PNG box X Y W H RRGGBB     the bounding box "x y w h" of the pixels of that colour
                                       within the rectangle, or "none"
  pixels.py PNG count X Y W H RRGGBB   how many pixels of that colour the rectangle holds
  pixels.py PNG dark X Y W H           how many of its pixels are dark (every channel below 100)
  pixels.py PNG sum X Y W H            a checksum of the rectangle's pixels
"""
import hashlib
import subprocess
import sys


def main():
    png, what = sys.argv[1], sys.argv[2]
    x, y, w, h = (int(v) for v in sys.argv[3:7])
    raw = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    px = [raw[i:i + 3] for i in range(0, len(raw), 3)]
    if what == "sum":
        print(hashlib.md5(raw).hexdigest())
        return
    if what == "dark":
        print(sum(max(p) < 100 for p in px))
        return
    colour = bytes.fromhex(sys.argv[7])
    if what == "count":
        print(sum(p == colour for p in px))
        return
    # The crop may be smaller than asked at the image's edge: its width from the bytes.
    width = min(w, len(px) // h) if h else 0
    hits = [(i % width, i // width) for i, p in enumerate(px) if p == colour] if width else []
    if not hits:
        print("none")
        return
    xs, ys = [p[0] for p in hits], [p[1] for p in hits]
    print(x + min(xs), y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


if __name__ == "__main__":
    main()
