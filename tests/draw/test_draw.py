#!/usr/bin/env python3
"""Tests of `jgtool draw FILE [ANSWER] [-o OUT]`.

  test_draw.py geometry --bin BUILD   what is drawn where, read back from the SVG
  test_draw.py render --bin BUILD     one rendering per kind through rsvg-convert
  test_draw.py errors --bin BUILD     bad inputs, determinism
  test_draw.py preview --bin BUILD    `jgtool preview`: the page's picture against what OK writes

Every picture made here is parsed as XML. Drawing coordinates (x, y) are expected at (x, -y)
in the SVG's user units.
"""
import argparse
import json
import math
import os
import re
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

NS = "{http://www.w3.org/2000/svg}"
HEADER = ("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nhcw 2 2.5 3 3.5 4 5 6 7 8 10\n"
          "hch 2 2.5 3 3.5 4 5 6 7 8 10\nhcd 0 0 0 0 0 0 0 0 0 0\nhcc 9 2 3 4 5 6 7 8 9 1\n")
ANSWER_RGB = (255, 128, 255)  # the host's colour 9, what the tool draws in

failures = []
JGTOOL = None
W326 = None
WORK = None


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def near(a, b, tol=1e-3):
    return abs(a - b) <= tol


def write(name, text, encoding="utf-8-sig"):
    path = os.path.join(WORK, name)
    with open(path, "wb") as f:
        f.write(text.encode(encoding, "surrogatepass") if isinstance(text, str) else text)
    return path


def run(*args):
    return subprocess.run([JGTOOL, "draw", *args], capture_output=True, timeout=120)


def draw(file_text, answer_text=None, name="case"):
    """The picture of file_text (with answer_text over it) as an element tree."""
    args = [write(name + ".in.txt", file_text)]
    if answer_text is not None:
        args.append(write(name + ".answer.txt", answer_text))
    r = run(*args)
    if not check(r.returncode == 0 and not r.stderr, f"{name}: exit {r.returncode}, "
                 f"stderr {r.stderr.decode(errors='replace')!r}"):
        return None
    try:
        return ET.fromstring(r.stdout)
    except ET.ParseError as e:
        check(False, f"{name}: not well-formed XML: {e}")
        return None


def group(root, cls):
    for g in root.iter(NS + "g"):
        if g.get("class") == cls:
            return [e for e in g if e.tag != NS + "title"]
    return []


def tag(e):
    return e.tag[len(NS):]


def view(root):
    return [float(v) for v in root.get("viewBox").split()]


def nums(s):
    return [float(v) for v in re.findall(r"-?[0-9.]+(?:e[-+]?[0-9]+)?", s)]


# ---- arcs: the SVG's own reading of an arc command, to hold against the drawing's arc ----

def svg_arc_points(x1, y1, rx, ry, phi, large, sweep, x2, y2, n=8):
    """Points along the arc as a renderer draws it (endpoint to centre parametrisation)."""
    c, s = math.cos(math.radians(phi)), math.sin(math.radians(phi))
    dx, dy = (x1 - x2) / 2, (y1 - y2) / 2
    xp, yp = c * dx + s * dy, -s * dx + c * dy
    lam = xp * xp / (rx * rx) + yp * yp / (ry * ry)
    if lam > 1:
        rx, ry = rx * math.sqrt(lam), ry * math.sqrt(lam)
    num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp
    den = rx * rx * yp * yp + ry * ry * xp * xp
    k = math.sqrt(max(0.0, num / den)) * (-1 if large == sweep else 1)
    cxp, cyp = k * rx * yp / ry, -k * ry * xp / rx
    cx = c * cxp - s * cyp + (x1 + x2) / 2
    cy = s * cxp + c * cyp + (y1 + y2) / 2

    def ang(ux, uy, vx, vy):
        return math.atan2(ux * vy - uy * vx, ux * vx + uy * vy)
    t1 = ang(1, 0, (xp - cxp) / rx, (yp - cyp) / ry)
    dt = ang((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry)
    if not sweep and dt > 0:
        dt -= 2 * math.pi
    elif sweep and dt < 0:
        dt += 2 * math.pi
    out = []
    for i in range(n + 1):
        t = t1 + dt * i / n
        out.append((cx + rx * math.cos(t) * c - ry * math.sin(t) * s,
                    cy + rx * math.cos(t) * s + ry * math.sin(t) * c))
    return out


def drawing_arc_points(cx, cy, r, sa, ea, he, ka, n=8):
    """The same points as the drawing defines the arc, in SVG coordinates."""
    w = (ea - sa) % 360
    if w <= 0:
        w += 360
    kc, ks = math.cos(math.radians(ka)), math.sin(math.radians(ka))
    out = []
    for i in range(n + 1):
        t = math.radians(sa + w * i / n)
        x, y = r * math.cos(t), r * he * math.sin(t)
        out.append((cx + x * kc - y * ks, -(cy + x * ks + y * kc)))
    return out


def path_arc(d):
    """(x1, y1, rx, ry, phi, large, sweep, x2, y2) of a path 'M x y A ...' of one arc."""
    m = re.fullmatch(r"M(\S+) (\S+) A (\S+) (\S+) (\S+) ([01]) ([01]) (\S+) (\S+)", d)
    if not m:
        return None
    v = [float(g) for g in m.groups()]
    return v[0], v[1], v[2], v[3], v[4], int(v[5]), int(v[6]), v[7], v[8]


# ---- geometry ----

def test_lines_and_view():
    root = draw(HEADER + "lc3\n0 0 100 0\nlt2\n100 0 100 50\n", name="lines")
    if root is None:
        return
    f = group(root, "f")
    check([tag(e) for e in f] == ["line", "line"], f"lines: elements {[tag(e) for e in f]}")
    got = [[float(e.get(k)) for k in ("x1", "y1", "x2", "y2")] for e in f]
    check(got == [[0, 0, 100, 0], [100, 0, 100, -50]], f"lines: ends {got}")
    check(f[0].get("stroke") == "#00c000", f"lines: colour 3 is {f[0].get('stroke')}")
    check(f[0].get("class") is None and f[1].get("class") == "t2",
          f"lines: line types {f[0].get('class')}, {f[1].get('class')}")
    # x 0..100 grown by 10 %; y 0..50 grown to 60, then 100 about its middle 25.
    check(view(root) == [-10, -75, 120, 100], f"lines: viewBox {root.get('viewBox')}")
    check((root.get("width"), root.get("height")) == ("800", "667"),
          f"lines: size {root.get('width')}x{root.get('height')}")


def test_view_rules():
    cases = [
        # (what, file, answer, viewBox)
        ("empty file", "", None, [-50, -50, 100, 100]),
        ("a point", "pt 10 20\n", None, [-40, -70, 100, 100]),
        ("indicated points count", "hp1 0 0\nhp2 1000 0\n", None, [-100, -50, 1200, 100]),
        ("tall", "0 0 0 500\n", None, [-50, -550, 100, 600]),
        ("answer lines do not widen", "ci 0 0 10\n", "lc9\n0 0 1000 0\n-5e7 -5e7 5e7 5e7\n",
         [-50, -50, 100, 100]),
        ("answer circles do", "ci 0 0 10\n", "lc9\nci 500 0 100\n", [-71, -120, 732, 240]),
        ("file lines do", "0 0 1000 0\n", None, [-100, -50, 1200, 100]),
        ("answer points do", "", "pt 200 300\n", [150, -350, 100, 100]),
        # Beyond 1e15 or malformed: left out; the circle alone makes the view.
        ("out of range left out", "ci 1e300 0 5\n0 0 1e16 0\npt 2e15 1\nci 0 0 10\n", None,
         [-50, -50, 100, 100]),
        # A quarter arc reaches its extreme at 90 degrees only: 0..50 both ways.
        ("arc extent", "ci 0 0 50 0 90 1 0\n", None, [-25, -75, 100, 100]),
        # A whole ellipse turned upright: 25 wide, 50 high about the centre.
        ("ellipse extent", "ci 0 0 50 0 0 0.5 90\n", None, [-50, -60, 100, 120]),
        # An arc through 180 degrees, centre (0, 0), radius 100, from 90 to 270: x -100..0.
        ("half arc extent", "ci 0 0 100 90 270 1 0\n", None, [-110, -120, 120, 240]),
    ]
    for what, file_text, answer, want in cases:
        root = draw(file_text, answer, name="view")
        if root is None:
            continue
        got = view(root)
        check(all(near(a, b) for a, b in zip(got, want)), f"view, {what}: {got}, want {want}")
        w, h = float(root.get("width")), float(root.get("height"))
        check(max(w, h) == 800 and abs(w / h / (want[2] / want[3]) - 1) < 0.01,
              f"view, {what}: size {w}x{h} for {want[2]}x{want[3]}")
        check("nan" not in ET.tostring(root).decode().lower(), f"view, {what}: a NaN written")


def test_clipping():
    # The answer's endless lines end exactly on the view's border.
    root = draw("ci 0 0 10\n",
                "lc9\n50000000 0 -50000000 0\n-30000000 -40000000 30000000 40000000\n"
                "0 60 1 60\n-1000 -1000 -900 -1000\n", name="clip")
    if root is None:
        return
    x0, y0, w, h = view(root)
    a = [e for e in group(root, "a") if tag(e) == "line"]
    check(len(a) == 2, f"clip: {len(a)} lines in view, want 2 (two lie outside)")
    if len(a) != 2:
        return
    ends = [[float(e.get(k)) for k in ("x1", "y1", "x2", "y2")] for e in a]
    check(ends[0] == [50, 0, -50, 0], f"clip: horizontal line {ends[0]}")
    # y = 4/3 x leaves through the top and bottom at x = -+37.5.
    check(all(near(p, q) for p, q in zip(ends[1], [-37.5, 50, 37.5, -50])),
          f"clip: diagonal line {ends[1]}")
    for e in ends:
        for x, y in ((e[0], e[1]), (e[2], e[3])):
            on_border = x in (x0, x0 + w) or y in (y0, y0 + h)
            check(on_border, f"clip: end ({x}, {y}) not on the border of {view(root)}")


ARC_CASES = [
    # (what, cx, cy, r, sa, ea, he, ka)
    ("quarter", 0, 0, 50, 0, 90, 1, 0),
    ("across zero", 10, 5, 40, 350, 10, 1, 0),
    ("all but across zero", 10, 5, 40, 10, 350, 1, 0),
    ("elliptic tilted", 150, 25, 20, 45, 315, 0.5, 30),
    ("flattening above 1", 0, 0, 30, 20, 160, 2, 0),
    ("negative flattening turns clockwise", 0, 0, 30, 0, 90, -0.5, 0),
    ("tilt past 90", 0, 0, 60, 300, 30, 0.25, 120),
    ("negative angles", 0, 0, 60, -90, -30, 1, -15),
    ("half", 0, 0, 50, 90, 270, 0.5, 10),
]


def test_arcs():
    for what, cx, cy, r, sa, ea, he, ka in ARC_CASES:
        root = draw(f"ci {cx} {cy} {r} {sa} {ea} {he} {ka}\n", name="arc")
        if root is None:
            continue
        f = group(root, "f")
        if not check(len(f) == 1 and tag(f[0]) == "path", f"arc {what}: {[tag(e) for e in f]}"):
            continue
        arc = path_arc(f[0].get("d"))
        if not check(arc is not None, f"arc {what}: path {f[0].get('d')}"):
            continue
        tol = 1e-3 * r
        got = svg_arc_points(*arc)
        want = drawing_arc_points(cx, cy, r, sa, ea, he, ka)
        bad = [(g, w) for g, w in zip(got, want) if math.dist(g, w) > tol]
        check(not bad, f"arc {what}: drawn through {bad[:2]} (got, want)")
    # Whole ellipses: equal angles; the tilt turns the SVG's ellipse the other way round.
    for sa, he, ka in ((0, 0.5, 30), (30, 2, -45), (0, -0.5, 400)):
        root = draw(f"ci 5 6 20 {sa} {sa} {he} {ka}\n", name="ellipse")
        if root is None:
            continue
        f = group(root, "f")
        if not check(len(f) == 1 and tag(f[0]) == "ellipse", f"ellipse {ka}: {[tag(e) for e in f]}"):
            continue
        e = f[0]
        check([float(e.get(k)) for k in ("cx", "cy", "rx", "ry")] == [5, -6, 20, 20 * abs(he)],
              f"ellipse {ka}: {e.attrib}")
        t = nums(e.get("transform") or "")
        check(e.get("transform", "").startswith("rotate(") and len(t) == 3 and
              near((t[0] + ka) % 360, 0) and t[1:] == [5, -6], f"ellipse {ka}: transform {t}")


def test_points_texts_blocks():
    text = (HEADER + "hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nlc4\npt 1 2\npt 3 4 1 0 3\n"
            "cn3\nch 10 20 1 0 \"abc\ncn2\nch -5 7 0 3 \"縦書き 日本語\n"
            "ch 0 0 1 1 \"<&>\"'\nBL 50 50 \"窓 W1\n")
    root = draw(text, name="kinds")
    if root is None:
        return
    f = group(root, "f")
    kinds = [tag(e) for e in f]
    check(kinds == ["circle", "path", "text", "text", "text", "rect"], f"kinds: {kinds}")
    if len(f) != 6:
        return
    dot, mark, t1, t2, t3, blk = f
    check(dot.get("class") == "p" and [float(dot.get(k)) for k in ("cx", "cy")] == [1, -2],
          f"point: {dot.attrib}")
    check(dot.get("fill") == "#00c0c0", f"point: colour {dot.get('fill')} (point colour 1)")
    m = nums(mark.get("d"))
    check(len(m) == 6 and near((m[0] + m[2]) / 2, 3) and near(m[1], -4) and
          near(m[3], 3) and near((m[4] + m[5]) / 2, -4), f"mark: {mark.get('d')}")
    # Kind 3 of the text kinds: height 3 on paper, layer group 0 at 1:50.
    check([float(t1.get(k, "nan")) for k in ("x", "y", "font-size")] == [10, -20, 150] and
          t1.text == "abc" and t1.get("fill") == "#00c000", f"text: {t1.attrib} {t1.text!r}")
    mt = nums(t2.get("transform", ""))
    # Upright: the direction (0, 3) is 90 degrees counter-clockwise.
    check(len(mt) == 6 and near(math.degrees(math.atan2(-mt[1], mt[0])), 90) and
          mt[4:] == [-5, -7] and float(t2.get("font-size")) == 125 and
          t2.text == "縦書き 日本語", f"upright text: {t2.attrib} {t2.text!r}")
    mt = nums(t3.get("transform", ""))
    check(len(mt) == 6 and near(math.degrees(math.atan2(-mt[1], mt[0])), 45) and
          t3.text == "<&>\"'", f"text at 45 degrees: {t3.attrib} {t3.text!r}")
    x, y, w, h = (float(blk.get(k)) for k in ("x", "y", "width", "height"))
    check(near(x + w / 2, 50) and near(y + h / 2, -50) and w == h and 0 < w < 0.05 * view(root)[2],
          f"block: {blk.attrib}")
    title = blk.find(NS + "title")
    check(title is not None and title.text == "窓 W1", "block: its name as the title")


def test_solids_and_dimensions():
    text = (HEADER + "lc10 65280\nsl 0 0 10 0 10 10 0 10\nsl 0 0 10 0 5 5\nsl 20 0 30 10\n"
            "lc3\nsc 40 0 5 1 0 0 360 1\nsc 40 20 5 1 0 0 90 0\nsc 60 20 5 1 0 0 90 5\n"
            "so 40 40 10 1 0 0 360 5\nso 70 40 10 1 0 0 90 5\n"
            "lc2\nmsg\n0 -50 100 -50\ncs 48 -48 1 0 \"100\n")
    root = draw(text, name="solids")
    if root is None:
        return
    f = group(root, "f")
    kinds = [tag(e) for e in f]
    check(kinds == ["polygon", "polygon", "line", "path", "path", "path", "path", "path",
                    "line", "text"], f"solids: {kinds}")
    if len(f) != 10:
        return
    quad, tri, broad, whole, sector, segment, ring, ring_part, dim, dim_text = f
    check(quad.get("points") == "0,0 10,0 10,-10 0,-10" and quad.get("fill") == "#00ff00",
          f"four-point solid: {quad.attrib}")
    check(tri.get("points") == "0,0 10,0 5,-5", f"three-point solid: {tri.attrib}")
    check(broad.get("class") == "w" and broad.get("stroke") == "#00ff00" and
          [float(broad.get(k)) for k in ("x1", "y1", "x2", "y2")] == [20, 0, 30, -10],
          f"two-point solid: {broad.attrib}")
    for e in (whole, sector, segment, ring, ring_part):
        check(e.get("class") == "s" and e.get("fill") == "#00c000", f"curved solid: {e.attrib}")
    check(whole.get("d").startswith("M45 0 A 5 5 0 0 0 35 0 A 5 5 0 0 0 45 0"),
          f"whole circular solid: {whole.get('d')}")
    check(sector.get("d") == "M40 -20 L 45 -20 A 5 5 0 0 0 40 -25Z", f"sector: {sector.get('d')}")
    check(segment.get("d") == "M65 -20 A 5 5 0 0 0 60 -25Z", f"segment: {segment.get('d')}")
    check(ring.get("fill-rule") == "evenodd" and "A 5 5" in ring.get("d"), f"ring: {ring.attrib}")
    check(ring_part.get("d") == "M80 -40 A 10 10 0 0 0 70 -50 L 70 -45 A 5 5 0 0 1 75 -40Z",
          f"part of a ring: {ring_part.get('d')}")
    check([float(dim.get(k)) for k in ("x1", "y1", "x2", "y2")] == [0, 50, 100, 50] and
          dim.get("stroke") == "#000000", f"dimension line: {dim.attrib}")
    check(dim_text.text == "100" and [float(dim_text.get(k)) for k in ("x", "y")] == [48, 48],
          f"dimension text: {dim_text.attrib} {dim_text.text!r}")


def test_order_and_layers():
    root = draw(HEADER + "hp1 10 20\nhp2 40 60\nlc2\n0 0 100 0\nci 50 25 20\n",
                "lg0\nly3\nlc9\nlt1\nlw0\n30000025 40000040 -29999975 -39999960\nci 25 40 5\n",
                name="order")
    if root is None:
        return
    groups = [g.get("class") for g in root if tag(g) == "g"]
    check(groups == ["f", "a", "ip"], f"order: groups {groups}")
    f, a, ip = group(root, "f"), group(root, "a"), group(root, "ip")
    check([tag(e) for e in f] == ["line", "circle"], f"order: file {[tag(e) for e in f]}")
    check([tag(e) for e in a] == ["line", "circle"] and
          all(e.get("stroke", e.get("fill")) == "#ff80ff" for e in a), f"order: answer {a}")
    widths = [float(g.get("stroke-width")) for g in root if tag(g) == "g"][:2]
    check(widths[1] > widths[0], f"order: answer strokes {widths[1]} not thicker than {widths[0]}")
    rings = [(float(e.get("cx")), float(e.get("cy"))) for e in ip if tag(e) == "circle"]
    labels = [e.text for e in ip if tag(e) == "text"]
    check(rings == [(10, -20), (40, -60)] and labels == ["1", "2"], f"indicated: {rings} {labels}")


def test_big_file_in_order():
    # Big enough to be painted in pieces on several threads: the pieces come out in file order.
    n = 100_003
    text = "".join(f"{i} 0 {i} 1\n" for i in range(n)) + "ci 0 0 1\n"
    root = draw(text, "lc9\n" + "".join(f"ci {i} 0 1\n" for i in range(40_000)), name="big")
    if root is None:
        return
    f, a = group(root, "f"), group(root, "a")
    xs = [float(e.get("x1")) for e in f if tag(e) == "line"]
    check(xs == list(range(n)) and tag(f[-1]) == "circle", f"big file: {len(xs)} lines, "
          f"first out of order at {next((i for i, x in enumerate(xs) if x != i), None)}")
    cs = [float(e.get("cx")) for e in a]
    check(cs == list(range(40_000)), f"big answer: {len(cs)} circles, out of order")


def test_escaping():
    # UTF-16 so that any code unit can be in the file: control characters, an unpaired
    # surrogate, U+FFFE; the block name carries quotes and ampersands.
    text = ("ch 0 0 1 0 \"a\x7f\ud800b\ufffe\U0001F600 ]]> <x&y>\r\n"
            "BL 5 5 \"q\"&'\x02\r\n")
    path = write("escape.txt", b"\xff\xfe" + text.encode("utf-16-le", "surrogatepass"))
    r = run(path)
    try:
        root = ET.fromstring(r.stdout)
    except ET.ParseError as e:
        check(False, f"escaping: not well-formed: {e}")
        return
    t = [e for e in group(root, "f") if tag(e) == "text"]
    check(len(t) == 1 and t[0].text == "a\x7f\ufffdb\ufffd\U0001F600 ]]> <x&y>",
          f"escaping: text {t[0].text if t else None!r}")


# ---- rendering ----

def png_pixels(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA or RGB PNG without interlacing."""
    data = open(path, "rb").read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


RENDER_CASES = [
    # (kind, file, answer, drawing points on the answer's entity, a drawing point away from it)
    ("line", "0 0 100 0\n", "lc9\n0 50 100 50\n", [(20, 50), (80, 50)], (50, 20)),
    ("endless line", "ci 0 0 40\n", "lc9\n-5e7 -5e7 5e7 5e7\n", [(-45, -45), (45, 45)], (30, -30)),
    ("circle", "ci 0 0 40\n", "lc9\nci 0 0 20\n", [(20, 0), (0, -20)], (0, 0)),
    ("arc", "ci 0 0 40\n", "lc9\nci 0 0 20 0 90 1 0\n", [(14.142, 14.142)], (-14.142, -14.142)),
    ("ellipse", "ci 0 0 40\n", "lc9\nci 0 0 30 0 0 0.5 90\n", [(0, 30), (15, 0)], (30, 0)),
    ("point", "pt 0 0\n", "pn9\npt 30 30\n", [(30, 30)], (0, 30)),
        # Text kind 9: 8 high, the colour of the kind (9 in HEADER).
    ("text", HEADER + "pt 0 0\n", "cn9\nch -30 -10 1 0 \"日本語\n", [(-26, -6), (-10, -6)],
     (0, 30)),
    ("solid", "lc2\nsl 0 0 10 0 10 10 0 10\n", "lc9\nsl 20 20 40 20 40 40 20 40\n",
     [(30, 30), (22, 38)], (5, 5)),
    ("curved solid", "ci 0 0 40\n", "lc9\nsc 0 0 20 1 0 0 360 0\n", [(0, 0), (10, 10)], (0, 30)),
    ("dimension", "0 0 100 0\n", "lc9\nmsg\n0 30 100 30\ncs 45 32 1 0 \"100\n", [(20, 30)],
     (20, 60)),
    ("block", "pt 0 0\n", "lc9\nBL 30 30 \"b\n", [(30, 30)], (0, 30)),
]


def test_render():
    if not shutil.which("rsvg-convert"):
        check(False, "rsvg-convert is missing (package librsvg2-bin, scripts/setup.sh)")
        return
    for kind, file_text, answer, on, off in RENDER_CASES:
        root = draw(file_text, answer, name="render")
        if root is None:
            continue
        svg, png = os.path.join(WORK, f"render-{kind}.svg"), os.path.join(WORK, f"render-{kind}.png")
        with open(svg, "wb") as f:
            f.write(ET.tostring(root))
        r = subprocess.run(["rsvg-convert", svg, "-o", png], capture_output=True, timeout=60)
        if not check(r.returncode == 0 and os.path.getsize(png) > 0,
                     f"render {kind}: rsvg-convert failed: {r.stderr.decode(errors='replace')}"):
            continue
        w, h, rows = png_pixels(png)
        x0, y0, vw, vh = view(root)

        def answer_colour_near(x, y, reach=4):
            px, py = (x - x0) / vw * w, (-y - y0) / vh * h
            for j in range(int(py) - reach, int(py) + reach + 1):
                for i in range(int(px) - reach, int(px) + reach + 1):
                    if 0 <= i < w and 0 <= j < h and \
                            sum(abs(a - b) for a, b in zip(rows[j][i], ANSWER_RGB)) < 60:
                        return True
            return False
        for x, y in on:
            check(answer_colour_near(x, y), f"render {kind}: no answer colour at ({x}, {y})")
        check(not answer_colour_near(*off), f"render {kind}: answer colour at {off}")
        keep = os.environ.get("W326_KEEP_RENDERS")
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(png, keep)


# ---- bad inputs, determinism ----

def test_errors():
    good = write("good.txt", "hp1 0 0\nci 0 0 5\n")
    folder = os.path.join(WORK, "a-folder")
    os.makedirs(folder, exist_ok=True)
    missing = os.path.join(WORK, "missing.txt")
    unwritable = os.path.join(WORK, "no-such-folder", "out.svg")
    for what, args in [("missing FILE", [missing]), ("FILE a folder", [folder]),
                       ("missing ANSWER", [good, missing]), ("ANSWER a folder", [good, folder]),
                       ("unknown option", [good, "-x"]), ("unknown long option", ["--svg", good]),
                       ("no FILE", []), ("three files", [good, good, good]),
                       ("-o without a name", [good, "-o"]), ("OUT cannot be made", [good, "-o", unwritable])]:
        r = run(*args)
        check(r.returncode == 2 and r.stdout == b"" and r.stderr != b"",
              f"errors, {what}: exit {r.returncode}, stdout {r.stdout[:60]!r}, stderr {r.stderr!r}")
    check(not os.path.exists(unwritable), "errors: a file was left where OUT could not be made")
    # A write that fails on the way (a full device) is reported; OUT, not a plain file, stays.
    # The device for -o is a node of our own, made where we may (as root), so that a fault here
    # cannot take the system's /dev/full away.
    if os.path.exists("/dev/full"):
        with open("/dev/full", "wb") as full:
            r = subprocess.run([JGTOOL, "draw", good], stdout=full, stderr=subprocess.PIPE,
                               timeout=60)
        check(r.returncode != 0 and b"failed" in r.stderr,
              f"errors, stdout full: exit {r.returncode}, {r.stderr!r}")
        device = os.path.join(WORK, "full")
        try:
            os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
        except (PermissionError, AttributeError):
            device = None
        if device:
            r = run(good, "-o", device)
            check(r.returncode != 0 and b"failed" in r.stderr and os.path.exists(device),
                  f"errors, -o a full device: exit {r.returncode}, {r.stderr!r}, "
                  f"{'still there' if os.path.exists(device) else 'removed'}")
    # Deterministic: the same inputs give the same bytes, on stdout as in OUT. The fixture has
    # every kind (test-windows.sh holds jgtool.exe to the same bytes).
    here = os.path.dirname(os.path.abspath(__file__))
    file, answer = os.path.join(here, "every-kind.txt"), os.path.join(here, "every-kind-answer.txt")
    first = run(file, answer)
    out = os.path.join(WORK, "det.svg")
    second = run(file, answer, "-o", out)
    check(first.returncode == 0 and second.returncode == 0 and second.stdout == b"",
          "determinism: the runs failed or -o also wrote to stdout")
    check(first.stdout == open(out, "rb").read() and first.stdout == run(file, answer).stdout,
          "determinism: the same inputs gave different bytes")
    root = ET.fromstring(first.stdout)
    check(len(group(root, "f")) == 24 and len(group(root, "a")) == 5,
          f"every kind: {len(group(root, 'f'))} and {len(group(root, 'a'))} elements")

# ---- jgtool preview: the page's picture shows what OK then writes ----

PREVIEW_HOST = ("hp1 10 20\nhp2 13 24\nhp3 -30 5\nlc2\n100 0 100 50\n0 30 80 90\nlc3\nci 50 50 20\nlt2\n"
                "ci 0 0 40 30 120 1 0\nlt1\nci 0 0 60 0 0 0.5 30\n")

# Typed values (the other fields as the page shows them without a settings file): plain ones,
# each bound on the right side and the wrong one, angles past a turn.
PREVIEW_CASES = [
    ("/R10", {}),
    ("/R10", {"EditA1": "50", "EditA2": "0.5", "EditA3": "-30"}),
    ("/R10", {"EditA2": "2e-10"}),
    ("/R10", {"EditA1": "1e-10"}),
    ("/R10", {"EditA2": "0", "EditA3": "725"}),
    ("/R11", {"EditA1": "2"}),
    ("/R11", {"EditA1": "10000"}),
    ("/R11", {"EditA1": "1"}),
    ("/R12", {"EditA2": "-30", "EditA3": "10"}),
    ("/R12", {"EditA3": "10000"}),
    ("/R12", {"EditA3": "0"}),
    ("/R13", {"EditA1": "725", "EditA3": "5"}),
    ("/R13", {"EditA2": "-1e-10"}),
    ("/R13", {"EditA1": "-30", "EditA2": "25", "EditA3": "1"}),
    ("/R14", {"EditA1": "-90", "EditA2": "-10", "EditA3": "3"}),
    ("/R14", {"EditA3": "10001"}),
]
ENDLESS = 1e8  # the length of every endless line the tool writes


def preview(host, sw, fields, name):
    """jgtool preview's picture as an element tree, or None."""
    path = write(name + ".txt", host)
    r = subprocess.run([JGTOOL, "preview", path, sw] + [f"{k}={v}" for k, v in fields.items()],
                       capture_output=True, timeout=120)
    if not check(r.returncode == 0 and not r.stderr, f"{name}: exit {r.returncode}, "
                 f"{r.stderr.decode(errors='replace')!r}"):
        return None
    return ET.fromstring(r.stdout)


def ok_answer(host, sw, fields, name):
    """The entities of JWC_TEMP.TXT after w326 SW, the values typed and OK (then the close box)."""
    folder = os.path.join(WORK, name)
    os.makedirs(folder, exist_ok=True)
    shutil.copy(W326, folder)
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "w") as f:
        f.write(host)
    stdin = "".join(f"{k}={v}\n" for k, v in fields.items()) + "ok\n"
    subprocess.run([os.path.join(folder, os.path.basename(W326)), sw], input=stdin.encode(),
                   capture_output=True, cwd=folder, timeout=120, check=True)
    dump = subprocess.run([JGTOOL, "dump", os.path.join(folder, "JWC_TEMP.TXT")],
                          capture_output=True, timeout=120, check=True)
    return json.loads(dump.stdout)


def liang_barsky(x1, y1, x2, y2, box):
    """The segment cut to box (x0, y0, x1, y1), or None."""
    bx0, by0, bx1, by1 = box
    dx, dy = x2 - x1, y2 - y1
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x1 - bx0), (dx, bx1 - x1), (-dy, y1 - by0), (dy, by1 - y1)):
        if p == 0:
            if q < 0:
                return None
            continue
        r = q / p
        if p < 0:
            t0 = max(t0, r)
        else:
            t1 = min(t1, r)
    if t0 > t1:
        return None
    return (x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy)


def arc_samples(cx, cy, r, sa, ea, he, ka, n=72):
    """Points along an arc record (drawing coordinates, y up)."""
    return [(x, -y) for x, y in drawing_arc_points(cx, cy, r, sa, ea, he, ka, n)]


def test_preview():
    switches = subprocess.run([JGTOOL, "switches"], capture_output=True, text=True, check=True)
    pages = [line.split("\t")[0] for line in switches.stdout.splitlines()
             if line.split("\t")[1] == "page"]
    cases = PREVIEW_CASES + [(sw, {}) for sw in pages if sw not in {c[0] for c in PREVIEW_CASES}]
    check(set(pages) <= {c[0] for c in cases}, f"preview: page commands {pages} not all tried")
    host = json.loads(subprocess.run([JGTOOL, "dump", write("host.txt", PREVIEW_HOST)],
                                     capture_output=True, check=True).stdout)
    for i, (sw, fields) in enumerate(cases):
        what = f"preview {sw} {fields}"
        name = f"preview{i}"
        root = preview(PREVIEW_HOST, sw, fields, name)
        if root is None:
            continue
        answer = ok_answer(PREVIEW_HOST, sw, fields, name)
        x0, ytop, w, h = view(root)
        box = (x0, -ytop - h, x0 + w, -ytop)  # drawing coordinates
        tol = 1e-5 * w
        check(near(w, h, 1e-9 * w) and root.get("width") == root.get("height"),
              f"{what}: not square: {root.get('viewBox')}")
        a = group(root, "a")
        desc = root.find(NS + "desc").text or ""
        title = root.find(NS + "title").text or ""
        check(title.startswith(sw + ": "), f"{what}: title {title!r}")
        drawn = answer["EntLine"] + answer["EntCirc"] + answer["EntArc"] + answer["EntPnt"]
        if "turned down" in desc:
            check(not a and not drawn, f"{what}: turned down, yet {len(a)} elements drawn and "
                  f"{len(drawn)} written")
            continue
        check(drawn, f"{what}: OK wrote nothing")
        # Element by element, in the order OK wrote them.
        lines = [e for e in a if tag(e) == "line"]
        circles = [e for e in a if tag(e) == "circle" and e.get("class") != "p"]
        dots = [e for e in a if tag(e) == "circle" and e.get("class") == "p"]
        arcs = [e for e in a if tag(e) in ("ellipse", "path")]
        want_lines = [c for c in (liang_barsky(l["x1"], l["y1"], l["x2"], l["y2"], box)
                                  for l in answer["EntLine"]) if c]
        check(len(lines) == len(want_lines), f"{what}: {len(lines)} lines, OK wrote "
              f"{len(want_lines)} in view")
        for e, c in zip(lines, want_lines):
            got = [float(e.get(k)) for k in ("x1", "y1", "x2", "y2")]
            want = [c[0], -c[1], c[2], -c[3]]
            check(all(near(g, v, tol) for g, v in zip(got, want)) or
                  all(near(g, v, tol) for g, v in zip(got, want[2:] + want[:2])),
                  f"{what}: line {got}, OK's {want}")
        check(len(circles) == len(answer["EntCirc"]), f"{what}: {len(circles)} circles, OK wrote "
              f"{len(answer['EntCirc'])}")
        for e, c in zip(circles, answer["EntCirc"]):
            got = [float(e.get(k)) for k in ("cx", "cy", "r")]
            check(all(near(g, v, tol) for g, v in zip(got, [c["cx"], -c["cy"], c["cr"]])),
                  f"{what}: circle {got}, OK's {c}")
        check(len(dots) == len(answer["EntPnt"]), f"{what}: {len(dots)} points, OK wrote "
              f"{len(answer['EntPnt'])}")
        for e, c in zip(dots, answer["EntPnt"]):
            got = [float(e.get(k)) for k in ("cx", "cy")]
            check(near(got[0], c["px"], tol) and near(got[1], -c["py"], tol),
                  f"{what}: point {got}, OK's {c}")
        check(len(arcs) == len(answer["EntArc"]), f"{what}: {len(arcs)} arcs, OK wrote "
              f"{len(answer['EntArc'])}")
        for e, c in zip(arcs, answer["EntArc"]):
            if tag(e) == "ellipse":
                t = nums(e.get("transform") or "rotate(0)")
                got = [float(e.get(k)) for k in ("cx", "cy", "rx", "ry")]
                check(all(near(g, v, tol) for g, v in
                          zip(got, [c["cx"], -c["cy"], abs(c["cr"]), abs(c["cr"] * c["he"])])) and
                      near((t[0] + c["ka"]) % 180, 0, 1e-4) or near((t[0] + c["ka"]) % 180, 180, 1e-4),
                      f"{what}: ellipse {e.attrib}, OK's {c}")
            else:
                pts = svg_arc_points(*path_arc(e.get("d")))
                want = drawing_arc_points(c["cx"], c["cy"], c["cr"], c["sa"], c["ea"], c["he"],
                                          c["ka"])
                check(all(math.dist(g, v) <= tol for g, v in zip(pts, want)),
                      f"{what}: arc {e.get('d')}, OK's {c}")
        # The view holds every finite part of the host's file and of the answer, with a tenth to
        # spare on each side of the longer way: the endless lines count by their middles only.
        pts = [(p["x"], p["y"]) for p in host["IPoints"][1:4]]
        for l in host["EntLine"]:
            pts += [(l["x1"], l["y1"]), (l["x2"], l["y2"])]
        for c in host["EntCirc"] + answer["EntCirc"]:
            pts += [(c["cx"] - abs(c["cr"]), c["cy"] - abs(c["cr"])),
                    (c["cx"] + abs(c["cr"]), c["cy"] + abs(c["cr"]))]
        for c in host["EntArc"] + answer["EntArc"]:
            pts += arc_samples(c["cx"], c["cy"], c["cr"], c["sa"], c["ea"], c["he"], c["ka"], 720)
        pts += [(p["px"], p["py"]) for p in answer["EntPnt"]]
        for l in answer["EntLine"]:
            if near(math.dist((l["x1"], l["y1"]), (l["x2"], l["y2"])), ENDLESS, 1):
                pts.append(((l["x1"] + l["x2"]) / 2, (l["y1"] + l["y2"]) / 2))
            else:
                pts += [(l["x1"], l["y1"]), (l["x2"], l["y2"])]
        outside = [p for p in pts if not (box[0] - tol <= p[0] <= box[2] + tol and
                                          box[1] - tol <= p[1] <= box[3] + tol)]
        check(not outside, f"{what}: outside the view {box}: {outside[:3]}")
        longer = max(max(p[0] for p in pts) - min(p[0] for p in pts),
                     max(p[1] for p in pts) - min(p[1] for p in pts))
        check(near(w, 1.2 * longer, 1e-3 * longer), f"{what}: view {w} wide for {longer}")

    # The fields as the page shows them, and what it marks.
    root = preview(PREVIEW_HOST, "/R12", {"EditA2": "0"}, "marked")
    if root is not None:
        desc = root.find(NS + "desc").text
        check(desc == "EditA1=100 EditA2=0 EditA3=2; turned down: EditA2", f"marked: {desc!r}")
    # Bad arguments: reported, nothing written.
    good = write("preview-good.txt", PREVIEW_HOST)
    for what, args in [("missing FILE", [os.path.join(WORK, "missing.txt"), "/R10"]),
                       ("no switch", [good]), ("unknown switch", [good, "/R99"]),
                       ("immediate switch", [good, "/R1"]), ("no such field", [good, "/R11", "EditA2=5"]),
                       ("not a field", [good, "/R10", "EditA4=5"]), ("unknown option", [good, "/R10", "-x"]),
                       ("-o without a name", [good, "/R10", "-o"])]:
        r = subprocess.run([JGTOOL, "preview", *args], capture_output=True, timeout=60)
        check(r.returncode == 2 and r.stdout == b"" and r.stderr != b"",
              f"preview errors, {what}: exit {r.returncode}, {r.stdout[:60]!r}, {r.stderr!r}")


GROUPS = {
    "geometry": [test_lines_and_view, test_view_rules, test_clipping, test_arcs,
                 test_points_texts_blocks, test_solids_and_dimensions, test_order_and_layers,
                 test_big_file_in_order, test_escaping],
    "render": [test_render],
    "errors": [test_errors],
    "preview": [test_preview],
}


def main():
    global JGTOOL, W326, WORK
    ap = argparse.ArgumentParser()
    ap.add_argument("group", choices=sorted(GROUPS))
    ap.add_argument("--bin", required=True)
    a = ap.parse_args()
    JGTOOL = os.path.join(a.bin, "jgtool")
    W326 = os.path.join(a.bin, "w326")
    with tempfile.TemporaryDirectory() as work:
        WORK = work
        for t in GROUPS[a.group]:
            try:
                t()
            except Exception as e:  # a crash in one test is a failure of it, not of the rest
                failures.append(f"{t.__name__}: {type(e).__name__}: {e}")
    for f in failures:
        print("FAIL: " + f)
    if failures:
        sys.exit(1)
    print(f"ok: draw {a.group}")


if __name__ == "__main__":
    main()
