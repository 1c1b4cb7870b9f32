#!/usr/bin/env python3
"""/R29 and /R30 on drawings drafted at random in special positions, held to the models of
make_cases.py (the fillets' loci met in floats, every circle tangent to three solved in
fractions).

The drawings have integer coordinates and lines along the axes or Pythagorean directions, so
that the exact model stays exact; more than half of their entities are placed specially: a
point on a line drawn before, a circle touching a line or a circle drawn before (from outside
or inside). Each answer must have the model's lines, in its order, every number within 1e-9 of
the largest number of its line.

usage: random_tangents.py --bin BUILD [--count N] [--seed S]
"""
import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_cases as model  # noqa: E402

DIRECTIONS = [(1, 0), (0, 1), (3, 4), (4, 3), (-3, 4), (5, 12), (12, 5), (-4, 3), (8, 15),
              (-12, 5), (7, 24)]


def drafted(rng, kinds):
    lines, circles, points = [], [], []
    for k in kinds:
        special = rng.random() < 0.6
        if special and k == "P" and lines:
            x, y, x2, y2 = rng.choice(lines)
            t = rng.randint(-3, 3)
            points.append((x + t * (x2 - x), y + t * (y2 - y)))
            continue
        if special and k == "C" and circles and rng.random() < 0.5:
            cx, cy, r = rng.choice(circles)
            dx, dy = rng.choice(DIRECTIONS)
            length = math.hypot(dx, dy)
            r2 = float(rng.randint(1, 6) * length)
            d = (r + (rng.choice([1, -1]) if r2 < r else 1) * r2) / length
            if d == int(d):
                circles.append((cx + dx * d, cy + dy * d, r2))
                continue
        if special and k == "C" and lines:
            x, y, x2, y2 = rng.choice(lines)
            dx, dy = x2 - x, y2 - y
            length = math.hypot(dx, dy)
            r = float(rng.randint(1, 4) * length)
            s = rng.choice([1, -1])
            circles.append((x - s * dy * r / length, y + s * dx * r / length, r))
            continue
        if k == "L":
            dx, dy = rng.choice(DIRECTIONS)
            s = rng.choice([1, 2, 5, 10])
            x, y = rng.randint(-50, 50), rng.randint(-50, 50)
            lines.append((float(x), float(y), float(x + dx * s), float(y + dy * s)))
        elif k == "C":
            circles.append((float(rng.randint(-50, 50)), float(rng.randint(-50, 50)),
                            float(rng.randint(1, 40))))
        else:
            points.append((float(rng.randint(-50, 50)), float(rng.randint(-50, 50))))
    return lines, circles, points


def run(tool, args, rows, stdin=""):
    work = tempfile.mkdtemp()
    try:
        shutil.copy(tool, work)
        with open(os.path.join(work, "JWC_TEMP.TXT"), "wb") as f:
            f.write(model.crlf(rows))
        subprocess.run([os.path.join(work, os.path.basename(tool))] + args, cwd=work,
                       input=stdin.encode(), stdout=subprocess.DEVNULL, check=True, timeout=60)
        with open(os.path.join(work, "JWC_TEMP.TXT"), encoding="utf-8-sig") as f:
            return [l for l in f.read().splitlines() if l]
    finally:
        shutil.rmtree(work)


def same(got, want):
    if len(got) != len(want):
        return False
    for a, b in zip(got, want):
        ta, tb = a.split(), b.split()
        if ta[0] != tb[0] or len(ta) != len(tb):
            return False
        va, vb = [float(t) for t in ta[1:]], [float(t) for t in tb[1:]]
        size = max([1.0] + [abs(v) for v in va])
        if any(abs(x - y) > 1e-9 * size for x, y in zip(va, vb)):
            return False
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--seed", type=int, default=30)
    a = ap.parse_args()
    tool = os.path.join(a.bin, "w326")
    rng = random.Random(a.seed)
    failures = 0
    for n in range(a.count):
        three = n % 2 == 0
        kinds = [rng.choice("LCP" if three else "LC") for _ in range(3 if three else 2)]
        lines, circles, points = drafted(rng, kinds)
        rows = ["hk 0", "lg2", "ly5", "lc1", "lt1", "lw0"]
        rows += ["hp%d %s" % (i + 1, model.nums(p)) for i, p in enumerate(points)]
        rows += [model.nums(l) for l in lines] + ["ci " + model.nums(c) for c in circles]
        if three:
            want = model.tangent_circles(lines, circles, points)
            got = run(tool, ["/R30"], rows)
        else:
            R = float(rng.choice([5, 10, 20]))
            want = model.fillets(R, lines, circles)
            got = run(tool, ["/R29"], rows, "EditA1=%r\nok\n" % R)
        got = got[len(model.START):]
        if not same(got, want):
            failures += 1
            print("FAIL", "/R30" if three else "/R29", "lines", lines, "circles", circles,
                  "points", points)
            for g, w in zip(got + [""] * len(want), want + [""] * len(got)):
                if g != w:
                    print("   got %-50s want %s" % (g, w))
    print(("ok  " if not failures else "FAIL") +
          f" {a.count - failures} of {a.count} drafted drawings as the models answer them")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
