#!/usr/bin/env python3
"""Writes the e2e case folders next to this script, expected files included.

The expected numbers are worked out here from the geometry itself (decimal pi, the 1e8 endless
line, the 15-digit number form), not taken from the tool. Run it again after changing a case:

  python3 tests/cases/e2e/make_cases.py

It rewrites only the folders it knows. Every number of the immediate switches is also checked to
keep its text when the sine or cosine behind it is off by the small amounts in which the
libraries of other systems differ near multiples of 90 degrees, so that the same files come out
of the Windows build; a case that would be fragile stops the script.

The points that "/R17" puts on an ellipse come from an integral that the tool works out with a
quadrature of its own; here the length of the curve comes from the elliptic integral of the
second kind in Carlson's symmetric form, inverted by Newton's method. Those cases are compared
within a tolerance (their file "near"), not byte for byte.

So are the cases of "/R21" and of "/R23" to "/R26", whose model works each rule out its own way
(the feet of the normals to an ellipse by sampling round the curve, the parts of an angle from
its crossing point and the angles of its rays), with digits that are not the tool's.
"""
import itertools
import math
import os
import shutil
from decimal import ROUND_HALF_UP, Decimal, localcontext
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))

PI = 3.14159265358979
TWO_PI = 6.28318530717958
HALF_PI = 1.570796326794895
HALF = 5e7


# ---- the number form: 15 significant digits, half up, fixed for exponents -3 to 15 ----
def ftt(x):
    d = Decimal(x)
    if d == 0:
        return "0"
    neg = d < 0
    d = abs(d)
    e = d.adjusted() + 1  # d = 0.d1d2... * 10^e
    n = int((d.scaleb(15 - e)).quantize(Decimal(1), rounding=ROUND_HALF_UP))
    if n >= 10**15:
        n //= 10
        e += 1
    digits = str(n).rstrip("0")
    if -3 <= e <= 15:
        if e <= 0:
            s = "0." + "0" * (-e) + digits
        else:
            s = digits[:e].ljust(e, "0")
            if len(digits) > e:
                s += "." + digits[e:]
    else:
        s = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + "E" + str(e - 1)
    return ("-" if neg else "") + s


FRAGILE = []
TRIG_LOG = []  # (argument, cos or sin) of every endless-line end checked, for a cross-check


def robust(px, trig, what):
    """The text of px + 5e7 * trig, checked to survive an error of 1e-20 in trig.

    The x87-based sine and cosine of other C libraries are off by a few 1e-21 near multiples of
    90 degrees, where the value is tiny (its digits then show in the end points); elsewhere they
    agree with this one."""
    v = px + HALF * trig
    t = ftt(v)
    if trig not in (0.0, 1.0, -1.0):
        margin = Decimal(HALF) * Decimal("1e-20")
        if ftt(Decimal(v) - margin) != t or ftt(Decimal(v) + margin) != t:
            FRAGILE.append(f"{what}: {v!r} -> {t}")
    return t


def nums(vals):
    return " ".join(ftt(v) for v in vals)


# ---- the geometry ----
def rad(deg):
    return deg / 180 * PI


def line_angle(dx, dy):
    if abs(dx) < 1e-14 and abs(dy) < 1e-14:
        return 0.0
    a = math.atan2(dy, dx)
    if abs(a - 0) <= 1e-10:
        return 0.0
    return a + TWO_PI if a < 0 else a


def line_angle_deg(dx, dy):
    return line_angle(dx, dy) / (PI / 180)


def direction(x1, y1, x2, y2):
    d = line_angle_deg(x2 - x1, y2 - y1)
    return d - 180 if d >= 180 else d


def endless(px, py, th, check):
    if not check:
        return nums([px + HALF * math.cos(th), py + HALF * math.sin(th),
                     px + HALF * math.cos(th + PI), py + HALF * math.sin(th + PI)])
    TRIG_LOG.extend([("cos", th), ("sin", th), ("cos", th + PI), ("sin", th + PI)])
    return " ".join([robust(px, math.cos(th), "x1"), robust(py, math.sin(th), "y1"),
                     robust(px, math.cos(th + PI), "x2"), robust(py, math.sin(th + PI), "y2")])


def parallels(px, py, th, step, count):
    out = []
    for _ in range(count):
        out.append(endless(px, py, th, True))
        px += math.cos(th + HALF_PI) * step
        py += math.sin(th + HALF_PI) * step
    return out


def rotate(x, y, ang):
    t = ang * PI / 180
    c, s = math.cos(t), math.sin(t)
    return x * c - y * s, x * s + y * c


def rotate_point(x, y, cx, cy, ang):
    """RotatePoint as the helper defines it: (x, y) turned about (cx, cy) by ang degrees. The
    sum with cx keeps the sign of a zero as the helper does, which decides atan2 of it."""
    t = ang * PI / 180
    c, s = math.cos(t), math.sin(t)
    return cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c


def pdist(x1, y1, x2, y2):
    """The distance; where the squares overflow (beyond about 1e154) the difference is scaled
    by a power of two first, and halved first where it overflows itself."""
    dx, dy = x2 - x1, y2 - y1
    if math.isinf(dx) or math.isinf(dy):
        return 2 * pdist(x1 / 2, y1 / 2, x2 / 2, y2 / 2)
    plain = math.sqrt(dx * dx + dy * dy)
    if not math.isinf(plain):
        return plain
    e = math.frexp(max(abs(dx), abs(dy)))[1] - 1
    sx, sy = math.ldexp(dx, -e), math.ldexp(dy, -e)
    return math.ldexp(math.sqrt(sx * sx + sy * sy), e)


def arc_span(sa, ea):
    """An arc's span in (0, 360] degrees, whole turns added or taken away one at a time."""
    w = ea - sa
    while w <= 0:
        w += 360
    while w > 360:
        w -= 360
    return w


def division_points(n, lines, circles, arcs):
    out = ["bz", "pn9"]
    for (x1, y1, x2, y2) in lines:
        s = math.sqrt((x2 - x1) ** 2 + (y2 - y1) ** 2) / n
        th = line_angle(x2 - x1, y2 - y1)
        x, y = x1, y1
        for _ in range(n - 1):
            x += math.cos(th) * s
            y += math.sin(th) * s
            out.append("pt " + nums([x, y]))
    for (cx, cy, cr) in circles:
        t = 0.0
        for _ in range(n):
            out.append("pt " + nums([cx + math.cos(t) * cr, cy + math.sin(t) * cr]))
            t += TWO_PI / n
    for (cx, cy, cr, sa, ea, he, ka) in arcs:
        t = rad(sa)
        w = arc_span(sa, ea)
        k = n - 1
        if abs(w - 360) <= 1e-10:
            k, t = n, 0.0
        step = rad(w / n)
        for _ in range(k):
            t += step
            ox, oy = rotate(math.cos(t) * cr, math.sin(t) * cr * he, ka)
            out.append("pt " + nums([cx + ox, cy + oy]))
    return out


# ---- "/R15": bisectors and centre lines ----
def bisectors(l1, l2):
    len1, len2 = pdist(*l1), pdist(*l2)
    if len1 <= 1e-10 or len2 <= 1e-10:
        return []
    a1, a2 = direction(*l1), direction(*l2)
    u1 = (math.cos(rad(a1)), math.sin(rad(a1)))
    u2 = (math.cos(rad(a2)), math.sin(rad(a2)))
    c = u1[0] * u2[1] - u1[1] * u2[0]
    A, B = (l1[0], l1[1]), (l2[0], l2[1])
    M0 = ((l1[0] + l1[2] + l2[0] + l2[2]) / 4, (l1[1] + l1[3] + l2[1] + l2[3]) / 4)
    S = max([1.0] + [abs(v) for v in l1 + l2])

    def dist(P, Q, u):  # of P from the line through Q along u
        return abs((P[0] - Q[0]) * u[1] - (P[1] - Q[1]) * u[0])

    if abs(c) <= max(1e-10, 1e-14 * S / min(len1, len2)):
        k = (A[0] - B[0]) * u2[0] + (A[1] - B[1]) * u2[1]
        F = (B[0] + k * u2[0], B[1] + k * u2[1])
        M = ((A[0] + F[0]) / 2, (A[1] + F[1]) / 2)
        t = (M0[0] - M[0]) * u1[0] + (M0[1] - M[1]) * u1[1]
        C = (M[0] + t * u1[0], M[1] + t * u1[1])
        # The centre line: as far from one line as from the other (up to how far they part
        # over their length), centred beside the ends.
        da, db = dist(C, A, u1), dist(C, B, u2)
        assert abs(da - db) <= 1e-9 * max(1.0, da) + 2 * abs(c) * max(len1, len2), (da, db)
        assert math.hypot(C[0] - M0[0], C[1] - M0[1]) <= da + 1e-9 * S
        return [endless(*C, rad(a1), True)]
    n1, n2 = (-u1[1], u1[0]), (-u2[1], u2[0])

    def dot(p, q):
        return p[0] * q[0] + p[1] * q[1]

    def centre(N, k):
        f = (dot(N, M0) - k) / dot(N, N)
        return (M0[0] - f * N[0], M0[1] - f * N[1])

    b = (a1 + a2) / 2
    X1 = centre((n1[0] + n2[0], n1[1] + n2[1]), dot(n1, A) + dot(n2, B))
    X2 = centre((n1[0] - n2[0], n1[1] - n2[1]), dot(n1, A) - dot(n2, B))
    for X in (X1, X2):
        # On a bisector: as far from one line as from the other.
        da, db = dist(X, A, u1), dist(X, B, u2)
        assert abs(da - db) <= 1e-9 * max(1.0, da, S), (da, db)
    return [endless(*X1, rad(b), True), endless(*X2, rad(b + 90), True)]


# ---- "/R16": tangents from a point ----
def touches(p, th, cx, cy, r, he, ka):
    """The line through p at th, carried into the frame of the circle of radius r, passes at
    distance r from its centre."""
    ends = []
    for d in (0.0, 1.0):
        x, y = rotate_point(p[0] + d * math.cos(th) - cx, p[1] + d * math.sin(th) - cy, 0, 0, -ka)
        ends.append((x, y / he))
    (x1, y1), (x2, y2) = ends
    dist = abs(x1 * y2 - x2 * y1) / math.hypot(x2 - x1, y2 - y1)
    return abs(dist - r) <= 1e-7 * r


def tangents(p, curves):
    """curves: (cx, cy, r, he, ka), circles (he 1, ka 0) first, then arcs, in store order."""
    out = []
    for (cx, cy, r, he, ka) in curves:
        if r <= 1e-10 or abs(he) <= 1e-10:
            continue
        tol = max(1e-10, 1e-12 * max(1.0, abs(p[0]), abs(p[1]), abs(cx), abs(cy), r))
        qx, qy = rotate_point(p[0] - cx, p[1] - cy, 0, 0, -ka)
        qy = qy / he
        q = pdist(0, 0, qx, qy)
        if q < r - tol:
            continue
        if q <= r + tol:
            vx, vy = rotate_point(-qy, qx * he, 0, 0, ka)
            th = line_angle(vx, vy)
            assert touches(p, th, cx, cy, r, he, ka)
            out.append(endless(*p, th, True))
            continue
        phi = line_angle(qx, qy)
        alpha = math.acos(r / q)
        for t in (phi + alpha, phi - alpha):
            dx, dy = rotate_point(-r * math.sin(t), r * he * math.cos(t), 0, 0, ka)
            th = line_angle(dx, dy)
            assert touches(p, th, cx, cy, r, he, ka)
            out.append(endless(*p, th, True))
    return out


# ---- "/R17": points at a fixed step ----
MAX_STEP_POINTS = 10000


def carlson_rf(x, y, z):
    while True:
        mu = (x + y + z) / 3
        dx, dy, dz = 1 - x / mu, 1 - y / mu, 1 - z / mu
        if max(abs(dx), abs(dy), abs(dz)) < 1e-4:
            break
        sx, sy, sz = math.sqrt(x), math.sqrt(y), math.sqrt(z)
        lam = sx * (sy + sz) + sy * sz
        x, y, z = (x + lam) / 4, (y + lam) / 4, (z + lam) / 4
    e2 = dx * dy - dz * dz
    e3 = dx * dy * dz
    return (1 + (e2 / 24 - 0.1 - 3 * e3 / 44) * e2 + e3 / 14) / math.sqrt(mu)


def carlson_rd(x, y, z):
    total, fac = 0.0, 1.0
    while True:
        mu = (x + y + 3 * z) / 5
        dx, dy, dz = (mu - x) / mu, (mu - y) / mu, (mu - z) / mu
        if max(abs(dx), abs(dy), abs(dz)) < 1e-4:
            break
        sx, sy, sz = math.sqrt(x), math.sqrt(y), math.sqrt(z)
        lam = sx * (sy + sz) + sy * sz
        total += fac / (sz * (z + lam))
        fac /= 4
        x, y, z = (x + lam) / 4, (y + lam) / 4, (z + lam) / 4
    ea, eb = dx * dy, dz * dz
    ec, ed = ea - eb, ea - 6 * eb
    ee = ed + ec + ec
    c1, c2, c3, c4 = 3 / 14, 1 / 6, 9 / 22, 3 / 26
    c5, c6 = 0.25 * c3, 1.5 * c4
    series = (1 + ed * (-c1 + c5 * ed - c6 * dz * ee) +
              dz * (c2 * ee + dz * (-c3 * ec + dz * c4 * ea)))
    return 3 * total + fac * series / (mu * math.sqrt(mu))


def ellipe(phi, m):
    """E(phi | m), the integral of sqrt(1 - m sin^2) from 0 to phi, for any real phi."""
    n = round(phi / math.pi)
    f = phi - n * math.pi
    s, c = math.sin(f), math.cos(f)
    y = 1 - m * s * s
    part = s * carlson_rf(c * c, y, 1) - m / 3 * s ** 3 * carlson_rd(c * c, y, 1)
    whole = carlson_rf(0, 1 - m, 1) - m / 3 * carlson_rd(0, 1 - m, 1)
    return 2 * n * whole + part


def ellipse_steps(cr, he, t0, span, step, k0):
    """The parameters where the length of (cr cos t, cr he sin t) from t0 is k * step.

    With u = v + pi/2 the speed cr sqrt(sin^2 u + he^2 cos^2 u) is cr sqrt(1 - m sin^2 v), m = 1 -
    he^2, so the length from t0 to t is cr (E(t - pi/2 | m) - E(t0 - pi/2 | m))."""
    m = 1 - he * he
    base = ellipe(t0 - math.pi / 2, m)

    def length(t):
        return cr * (ellipe(t - math.pi / 2, m) - base)

    def speed(t):
        return cr * math.sqrt(math.sin(t) ** 2 + he * he * math.cos(t) ** 2)

    total = length(t0 + span)
    ts = []
    k = k0
    while len(ts) < MAX_STEP_POINTS:
        target = k * step
        edge = target - (total - 1e-10)
        if abs(edge) <= 5e-11:
            FRAGILE.append(f"ellipse step {k}: {target!r} against the length {total!r}")
        if not edge < 0:
            break
        lo, hi = t0, t0 + span
        t = t0 + span * target / total
        for _ in range(200):
            g = length(t) - target
            if g > 0:
                hi = t
            else:
                lo = t
            nxt = t - g / speed(t)
            if not lo <= nxt <= hi:
                nxt = (lo + hi) / 2
            if abs(nxt - t) <= 1e-15 * max(1.0, abs(t)):
                break
            t = nxt
        ts.append(t)
        k += 1
    return ts


def step_points(step, lines=(), circles=(), arcs=()):
    """The answer of "/R17" after the attribute commands; the positions on ellipses are exact up
    to the reference's own error, about 1e-13 of the radius."""
    out = ["bz", "pn9"]
    if step <= 1e-10:
        return out
    for (x1, y1, x2, y2) in lines:
        length = pdist(x1, y1, x2, y2)
        th = line_angle(x2 - x1, y2 - y1)
        # A step within the line's own tolerance of its end is that end, not marked.
        end_tol = max(1e-10, 1e-12 * max(1.0, abs(x1), abs(y1), abs(x2), abs(y2)))
        k = 1
        while k <= MAX_STEP_POINTS and k * step < length - end_tol:
            out.append("pt " + nums([x1 + math.cos(th) * (k * step),
                                     y1 + math.sin(th) * (k * step)]))
            k += 1
    for (cx, cy, cr) in circles:
        if not cr > 1e-10:
            continue
        delta = step / cr
        k = 0
        while k < MAX_STEP_POINTS and k * delta < TWO_PI - 1e-10:
            t = k * delta
            out.append("pt " + nums([cx + math.cos(t) * cr, cy + math.sin(t) * cr]))
            k += 1
    for (cx, cy, cr, sa, ea, he, ka) in arcs:
        if not (cr > 1e-10 and abs(he) > 1e-10):
            continue
        w = arc_span(sa, ea)
        if abs(w - 360) <= 1e-10:
            t0, span, k0 = 0.0, TWO_PI, 0
        else:
            t0, span, k0 = rad(sa), rad(w), 1
        if abs(he - 1) <= 1e-10:
            delta = step / cr
            ts = []
            k = k0
            while len(ts) < MAX_STEP_POINTS and k * delta < span - 1e-10:
                ts.append(t0 + k * delta)
                k += 1
        else:
            ts = ellipse_steps(cr, he, t0, span, step, k0)
        for t in ts:
            ox, oy = rotate_point(math.cos(t) * cr, math.sin(t) * cr * he, 0, 0, ka)
            out.append("pt " + nums([cx + ox, cy + oy]))
    return out


# ---- files ----
def crlf(lines, bom=False):
    return (b"\xef\xbb\xbf" if bom else b"") + b"".join(
        l.encode("utf-8") + b"\r\n" for l in lines)


# Lines 20 to 22: "/R25" D and N, "/R26" N; 23 and 24: "/R28" R, "/R29" R.
DEFAULTS = [50, 50, -1, -1, 0, -1, 100.0, 1.0, 0.0, 2, 100.0, 10.0, 2, 0.0, 10.0, 2, 0.0, 10.0, 2,
            10.0, 1, 3, 100.0, 10.0]


def dat(**changes):
    """The settings file as the tool writes it, with some lines changed (by line number)."""
    vals = list(DEFAULTS)
    for k, v in changes.items():
        vals[int(k[1:]) - 1] = v
    return crlf([ftt(v) if isinstance(v, float) else str(v) for v in vals], bom=True)


DEFAULT_DAT = dat()

# The host's file of most cases: axis angle 0, current layer group 2 and layer 5, line type 1,
# width 0, two indicated points and one selected line.
P1 = (120.0, 250.0)
P2 = (180.0, 330.0)
LINE = (140.0, 210.0, 300.0, 290.0)


def host(axis=0, p1=P1, p2=P2, lines=(LINE,), extra=(), bom=False):
    rows = ["hk " + ftt(axis), "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "hzs 420 297",
            "lg2", "ly5", "lc1", "lt1", "lw0",
            "hp1 " + nums(p1), "hp2 " + nums(p2), "lg2", "ly5", "lc2", "lt1"]
    rows += [nums(l) for l in lines]
    rows += list(extra)
    return crlf(rows, bom)


START = ["lg2", "ly5", "lc9", "lt1", "lw0"]  # the initial attribute commands with the defaults

CASES = {}


def case(name, args=(), temp=None, stdin=None, datin=None, prepare=None, out=None,
         datout=DEFAULT_DAT, absent=(), out_bom=False, comment="", near=None):
    CASES[name] = dict(args=list(args), temp=temp, stdin=stdin, datin=datin, prepare=prepare,
                       out=None if out is None else crlf(out, out_bom), datout=datout,
                       absent=list(absent), comment=comment, near=near)


# ---- immediate switches (also run through the Windows build) ----
th1 = line_angle(P2[0] - P1[0], P2[1] - P1[1])
case("r1-two-points", ["/R1"], host(),
     out=START + [endless((P1[0] + P2[0]) / 2, (P1[1] + P2[1]) / 2, th1, True)])
# The far end of a line at angle 0 lies at y + 5e7 * sin(pi), about y + 1.6e-7 (and x of a
# vertical line moves by as little): those digits differ between C libraries unless the
# coordinate has five digits before the point.
PE = (12000.5, 24500.25)
case("r1-equal-points", ["/R1"], host(p1=PE, p2=PE), out=START + [endless(*PE, 0.0, True)],
     comment="equal points: the line runs along the x axis")
case("r2-axis", ["/R2"], host(axis=15), out=START + [endless(*P1, rad(15), True)])
case("r3-across-axis", ["/R3"], host(axis=15), out=START + [endless(*P1, rad(15 + 90), True)])
case("r4-angle", ["/R4", "30"], host(axis=15), out=START + [endless(*P1, rad(15 + 30), True)])
case("r4-no-angle", ["/R4"], host(axis=15), out=START + [endless(*P1, rad(15), True)],
     comment="without its angle /R4 draws what /R2 draws")
d = direction(*LINE)
case("r5-parallel", ["/R5"], host(), out=START + [endless(*P2, rad(d), True)])
# The reversed line's direction is 206.56... - 180: the same line as r5-parallel, its first end
# again towards 26.56 degrees; the two directions differ in their last bits only, since the
# arc tangent's pi is not the decimal one.
LINE_REVERSED = (LINE[2], LINE[3], LINE[0], LINE[1])
case("r5-reversed-line", ["/R5"], host(lines=(LINE_REVERSED,)),
     out=START + [endless(*P2, rad(direction(*LINE_REVERSED)), True)],
     comment="the first end lies towards 26.56 degrees, as in r5-parallel")
case("r5-zero-length-line", ["/R5"], host(p2=PE, lines=((140.0, 210.0, 140.0, 210.0),)),
     out=START + [endless(*PE, 0.0, True)], comment="a line without length has direction 0")
case("r5-no-line", ["/R5"], host(lines=()), datin=dat(L3=3, L4=4), datout=dat(L3=3, L4=4),
     out=["lg3", "ly4", "lc9", "lt1", "lw0", "lg2", "ly5"],
     comment="no picked line: nothing drawn, the restoring commands written")
d135 = direction(300.0, 100.0, 200.0, 200.0)
assert abs(d135 - 135) < 1e-9
case("r6-perpendicular-135", ["/R6"], host(lines=((300.0, 100.0, 200.0, 200.0),)),
     out=START + [endless(*P2, rad(d135 + 90), True)],
     comment="135 + 90 = 225, not reduced again")
case("r7-angle", ["/R7", "60"], host(), out=START + [endless(*P2, rad(d + 60), True)])
case("r7-bad-angle", ["/R7", "6O"], host(), out=START + [endless(*P2, rad(d), True)])
case("r8-point", ["/R8"], host(), out=START + ["pn9", "pt " + nums(P1)])
case("r9-circle", ["/R9"], host(), out=START + ["ci 120 250 100"])
case("r9-radius-beyond-the-largest", ["/R9"], host(p1=(-1.7e308, 0.0), p2=(1.7e308, 0.0)),
     out=START, comment="a radius that is no finite number: no circle, and no INF in the host's file")
case("r9-radius-far-out", ["/R9"], host(p1=(-1e200, 0.0), p2=(1e200, 0.0)),
     out=START + ["ci " + nums([-1e200, 0.0, 2e200])],
     comment="a radius whose square overflows: the circle all the same")
case("r9-settings", ["/R9"], host(), datin=dat(L3=3, L4=10, L5=19, L6=25),
     datout=dat(L3=3, L4=10, L5=19, L6=25),
     out=["lg3", "lyA", "lc9", "lt31", "lw25", "ci 120 250 100", "lg2", "ly5"],
     comment="layer group 3, layer A, SXF-1, width 25; the host's group and layer at the end")
case("r9-utf8-host", ["/R9"],
     crlf(["file=C:\\図面\\plan a.jww", "hk 0", "lg2", "lgn\"一般図", "ly5", "lyn\"基準線",
           "lc1", "lt1", "lw0", "hp1 " + nums(P1), "hp2 " + nums(P2)], bom=True),
     out=START + ["ci 120 250 100"], out_bom=True,
     comment="a UTF-8 host file is answered in UTF-8")
case("unknown-switch", ["/r1"], host(), datin=dat(L3=3), datout=dat(L3=3),
     out=["lg3", "ly5", "lc9", "lt1", "lw0", "lg2"],
     comment="switches are case-sensitive: nothing drawn, the restoring command written")
case("r99-not-a-switch", ["/R99"], host(), out=START,
     comment="a number beyond the switches: nothing drawn")

# "/R15": the first two lines; a third is not looked at. As with PE, coordinates of five digits
# before the point keep the far ends of lines near 0 and 90 degrees clear of the last digit.
def shifted(*pts):
    return tuple(v + (10000.0 if i % 2 == 0 else 20000.0) for i, v in enumerate(pts))


L_A = shifted(100.0, 100.0, 300.0, 200.0)
L_B = shifted(150.0, 300.0, 250.0, 40.0)
case("r15-crossing", ["/R15"], host(lines=(L_A, L_B, shifted(0.0, 0.0, 0.0, 50.0))),
     out=START + bisectors(L_A, L_B), comment="two bisectors through the crossing")
L_P1, L_P2 = shifted(100.0, 100.0, 300.0, 200.0), shifted(350.0, 150.0, 50.0, 0.0)
case("r15-parallel", ["/R15"], host(lines=(L_P1, L_P2)), out=START + bisectors(L_P1, L_P2),
     comment="the centre line, along the first line; the second runs the other way")
L_C1, L_C2 = shifted(10.0, 20.0, 110.0, 70.0), shifted(310.0, 170.0, 210.0, 120.0)
case("r15-one-carrier", ["/R15"], host(lines=(L_C1, L_C2)), out=START + bisectors(L_C1, L_C2),
     comment="two lines on one carrier: that carrier")
# A line at 179.999 degrees crosses one at 0 far away; one at 179.9999999999 is parallel within
# the tolerance. (Their coordinates have 15 digits, as the file holds them.)
L_0 = shifted(0.0, 0.0, 1000.0, 0.0)
L_179 = (10000.0, 20100.0, 9000.0, 20100.0174532927)
L_179P = (10000.0, 20100.0, 9000.0, 20100.0000000017)
assert all(float(ftt(v)) == v for v in L_179 + L_179P)
assert 179.998 < direction(*L_179) < 180
assert 179.9999999998 < direction(*L_179P) < 180
case("r15-0-and-179.999", ["/R15"], host(lines=(L_0, L_179)), out=START + bisectors(L_0, L_179),
     comment="not parallel: bisectors at 89.9995 and 179.9995 degrees through a far crossing")
case("r15-0-and-179.9999999999", ["/R15"], host(lines=(L_0, L_179P)),
     out=START + bisectors(L_0, L_179P), comment="parallel within 1e-10: the centre line at 0")
case("r15-one-line", ["/R15"], host(), datin=dat(L3=3), datout=dat(L3=3),
     out=["lg3", "ly5", "lc9", "lt1", "lw0", "lg2"],
     comment="fewer than two lines: nothing drawn, the restoring command written")
case("r15-zero-length-line", ["/R15"], host(lines=(L_A, shifted(50.0, 50.0, 50.0, 50.0))),
     datin=dat(L3=3), datout=dat(L3=3), out=["lg3", "ly5", "lc9", "lt1", "lw0", "lg2"],
     comment="a line without length: nothing drawn, the restoring commands written")

# A real wall, 150 wide at 33.7 degrees, to four decimals: a hair out of parallel, so its two
# bisectors are centred beside the wall, not at the crossing 1e10 away.
WALL1, WALL2 = (0.0, 0.0, 4054.362, 2703.9233), (-86.2468, 107.5137, 4085.0048, 2889.3927)
WALL_ANSWER = bisectors(WALL1, WALL2)
case("r15-real-wall", ["/R15"], host(lines=(WALL1, WALL2)), out=START + WALL_ANSWER,
     comment="a wall a hair out of parallel: both bisectors centred beside the wall")
# Two parallel edges 1 long at 30 degrees, 0.5 apart, 1e7 from the origin, to 15 digits: they
# cross at 5e-8 (more than 1e-10), which is what 15 digits of 1e7 can tell over 1.
FAR1 = (10000000.123, 9999999.23, 10000000.9857785, 9999999.73558208)
FAR2 = (9999999.87020896, 9999999.66138926, 10000000.7329875, 10000000.1669713)
assert len(bisectors(FAR1, FAR2)) == 1
case("r15-far-parallel-edges", ["/R15"], host(lines=(FAR1, FAR2)),
     out=START + bisectors(FAR1, FAR2),
     comment="edges 1 long 1e7 from the origin, parallel to 15 digits: one centre line")

# "/R16": P1 outside, on and inside circles and tilted ellipses; circles first, then arcs, each
# taken whole. The points "on" are on the curve to the 15 digits of the file.
T_P = shifted(100.0, 50.0)


def on_curve(cx, cy, r, he, ka, t):
    x, y = rotate_point(r * math.cos(rad(t)), r * math.sin(rad(t)) * he, 0, 0, ka)
    return (float(ftt(cx + x)), float(ftt(cy + y)))


T_ON_ELLIPSE = shifted(40.0, -30.0) + (50.0, 0.4, 35.0)
P_ON = on_curve(*T_ON_ELLIPSE, 200.0)
T_CURVES = [  # (cx, cy, r, he, ka, sa, ea); he 1 and ka 0 with no angles: a circle
    shifted(200.0, 120.0) + (30.0, 0.5, 30.0, 10.0, 40.0),  # outside; tangents miss the arc
    shifted(100.0, 0.0) + (50.0, 1.0, 0.0, None, None),  # on: P1 is its top
    shifted(160.0, 90.0) + (40.0, 1.0, 0.0, None, None),  # outside
    shifted(100.0, 60.0) + (30.0, 0.6, -20.0, 0.0, 360.0),  # inside
    shifted(120.0, 50.0) + (10.0, 1.0, 0.0, None, None),  # inside
    shifted(0.0, 0.0) + (0.0, 1.0, 0.0, None, None),  # no radius: skipped
    shifted(300.0, 300.0) + (20.0, 0.0, 0.0, 0.0, 90.0),  # no flattening: skipped
    shifted(-50.0, 80.0) + (25.0, 2.5, 100.0, 350.0, 10.0),  # outside, taller than wide
]


def curve_record(c):
    cx, cy, r, he, ka, sa, ea = c
    return "ci " + (nums([cx, cy, r]) if sa is None else nums([cx, cy, r, sa, ea, he, ka]))


def tangent_answer(p, curves):
    order = [c for c in curves if c[5] is None] + [c for c in curves if c[5] is not None]
    return tangents(p, [c[:5] for c in order])


case("r16-inside-on-outside", ["/R16"],
     host(p1=T_P, lines=(), extra=[curve_record(c) for c in T_CURVES]),
     out=START + tangent_answer(T_P, T_CURVES),
     comment="two tangents from outside, one on the curve, none inside; circles, then arcs")
ON_CURVES = [T_ON_ELLIPSE + (0.0, 360.0), (P_ON[0] + 20.0, P_ON[1], 20.0, 1.0, 0.0, None, None)]
case("r16-on-ellipse", ["/R16"],
     host(p1=P_ON, lines=(), extra=[curve_record(c) for c in ON_CURVES]),
     out=START + tangent_answer(P_ON, ON_CURVES),
     comment="P1 on a tilted ellipse and on a circle: the tangent at P1 to each")
case("r16-no-curve", ["/R16"], host(), datin=dat(L4=4), datout=dat(L4=4),
     out=["lg2", "ly4", "lc9", "lt1", "lw0", "ly5"],
     comment="no circle or arc: nothing drawn, the restoring commands written")

# 40 points on a circle far from the origin, to 15 digits as the host writes them: each lies on
# the curve at the scale of its coordinates and gets the one tangent there.
FAR_C = (123456.789, 987654.321, 1000.123)
FAR_PTS = [(float(ftt(FAR_C[0] + FAR_C[2] * math.cos(k * TWO_PI / 40))),
            float(ftt(FAR_C[1] + FAR_C[2] * math.sin(k * TWO_PI / 40)))) for k in range(40)]
for k, fp in enumerate(FAR_PTS[:8]):
    ans = tangents(fp, [FAR_C + (1.0, 0.0)])
    assert len(ans) == 1, (k, len(ans))
    case(f"r16-far-circle-{k}", ["/R16"], host(p1=fp, lines=(), extra=["ci " + nums(FAR_C)]),
         out=START + ans, comment="a point on a circle far from the origin: its one tangent")

# "/R17": lines, then circles, then arcs. With the step 25 the first line (length 100) and the
# circle of circumference 200 (its radius to 15 digits) are divided exactly: their ends get no
# point of their own.
S_LINES = [(0.0, 0.0, 100.0, 0.0), (10.0, 10.0, 70.0, 90.0), (5.0, 5.0, 5.0, 5.0)]
S_CIRCLES = [(300.0, 0.0, 30.0), (300.0, 200.0, float(ftt(200 / TWO_PI))), (0.0, 0.0, 0.0)]
S_ARCS = [(500.0, 0.0, 40.0, 0.0, 90.0, 1.0, 0.0),  # open
          (500.0, 200.0, 200.0, 350.0, 10.0, 1.0, 0.0),  # wraps through 0
          (700.0, 0.0, 20.0, 30.0, 30.0, 1.0, 30.0),  # ends meet: whole, from 0
          (700.0, 200.0, 20.0, 0.0, 360.0, 1.00000000001, 0.0)]  # whole, round within 1e-10
s_extra = ["ci " + nums(a) for a in S_ARCS[:2]] + ["ci " + nums(c) for c in S_CIRCLES] + \
    [nums(l) for l in S_LINES] + ["ci " + nums(a) for a in S_ARCS[2:]]
case("r17-lines-circles-arcs", ["/R17", "25"], host(lines=(), extra=s_extra),
     out=START + step_points(25.0, S_LINES, S_CIRCLES, S_ARCS),
     comment="lines, circles, arcs; a line and a circle divided exactly; open, wrapping and "
             "whole round arcs")
case("r17-no-step", ["/R17"], host(lines=(), extra=s_extra), datin=dat(L3=3), datout=dat(L3=3),
     out=["lg3", "ly5", "lc9", "lt1", "lw0", "bz", "pn9", "lg2"],
     comment="no step: only bz and the point colour")
case("r17-step-1e-10", ["/R17", "1e-10"], host(lines=(), extra=s_extra),
     out=START + step_points(1e-10, S_LINES, S_CIRCLES, S_ARCS),
     comment="a step of 1e-10 counts as none")
CAP_LINES = [(0.0, 0.0, 10002.0, 0.0), (0.0, 5.0, 3.0, 5.0)]
CAP_CIRCLES = [(0.0, 0.0, 1.0)]
case("r17-more-than-10000", ["/R17", "1"],
     host(lines=CAP_LINES, extra=["ci " + nums(c) for c in CAP_CIRCLES]),
     out=START + step_points(1.0, CAP_LINES, CAP_CIRCLES),
     comment="10001 points are due on the first line: it gets 10000, the next ones their own")

case("r17-beyond-the-largest-length", ["/R17", "1e298"],
     host(lines=((-1.7e308, 0.0, 1.7e308, 0.0),)), out=START + ["bz", "pn9"],
     comment="a line whose length is no finite number gets no point (none beyond its end)")
case("r17-far-line", ["/R17", "1e298"], host(lines=((-1e300, 0.0, 1e300, 0.0),)),
     out=START + step_points(1e298, lines=((-1e300, 0.0, 1e300, 0.0),)),
     comment="a line whose length's square overflows gets its points all the same")
case("r17-end-far-out", ["/R17", "2.5"], host(lines=((10000000.0, 0.0, 10000017.3205081, 10.0),)),
     out=START + step_points(2.5, lines=((10000000.0, 0.0, 10000017.3205081, 10.0),)),
     comment="a line 20 long at 30 degrees 1e7 out, 20.00000004 by its 15 digits: "
             "seven points, its end not marked")

# Ellipses: points by length along the curve, checked within 1e-9 of the radius against the
# elliptic integral (file near).
ELLIPSES = {
    "r17-ellipse-whole": ([(100.0, 50.0, 40.0, 0.0, 360.0, 0.5, 30.0)], 7.0,
                          "a whole tilted ellipse, from parameter angle 0"),
    "r17-ellipse-wrapping": ([(-20.0, 10.0, 30.0, 300.0, 60.0, 2.0, -20.0)], 5.0,
                             "an open arc of an ellipse taller than wide, through 0"),
    "r17-ellipse-flat": ([(0.0, 0.0, 100.0, 45.0, 45.0, 0.001, 10.0)], 9.0,
                         "a very flat whole ellipse: the points crowd nowhere near its ends"),
}
# A step that divides the whole ellipse into eight: eight points, the end not marked again.
E8 = (10.0, 20.0, 40.0, 0.0, 360.0, 0.3, 0.0)
E8_STEP = 40.0 * (ellipe(TWO_PI - math.pi / 2, 1 - 0.09) - ellipe(-math.pi / 2, 1 - 0.09)) / 8
ELLIPSES["r17-ellipse-divides"] = ([E8], E8_STEP, "a step of an eighth of the whole length")
for name, (arcs, step, comment) in ELLIPSES.items():
    answer = step_points(step, arcs=arcs)
    if name == "r17-ellipse-divides":
        assert len(answer) == 2 + 8, len(answer)
    case(name, ["/R17", repr(step)], host(lines=(), extra=["ci " + nums(a) for a in arcs]),
         out=START + answer, comment=comment, near=7e-10 * min(a[2] for a in arcs))
case("no-exchange-file", ["/R9"], None, out=["lg0", "ly0", "lc9", "lt1"],
     comment="no host file: everything at 0, no width record so no width command")

# ---- parameter pages, driven through the console ----
case("r10-default", ["/R10"], host(), stdin="ok\n", out=START + ["ci 120 250 100"])
case("r10-ellipse", ["/R10"], host(axis=15), stdin="EditA2=1.5\nEditA3=-30\nok\n",
     out=START + ["ci 120 250 100 0 0 1.5 345"], datout=dat(L8=1.5, L9=330.0),
     comment="tilt -30 becomes 330; the axis angle is added, not normalised again")
case("r10-rejected-then-cancel", ["/R10"], host(), stdin="EditA2=0\nEditA3=-30\nok\ncancel\n",
     out=START, datout=dat(L8=0.0, L9=-30.0),
     comment="a rejected OK keeps the window; the values typed are saved, unnormalised")

R11_LINES = [(100.0, 100.0, 160.0, 180.0)]
R11_CIRCLES = [(200.0, 200.0, 50.0)]
R11_ARCS = [(300.0, 300.0, 40.0, 0.0, 90.0, 1.0, 0.0),     # open
            (400.0, 300.0, 40.0, 30.0, 30.0, 0.5, 30.0),    # ends meet: whole, from 0
            (500.0, 300.0, 40.0, 0.0, 360.0, 1.0, 0.0),     # whole
            (600.0, 300.0, 40.0, 350.0, 10.0, 1.0, 0.0)]    # wraps through 0
r11_extra = ["ci " + nums(a) for a in R11_ARCS[:2]] + ["ci " + nums(c) for c in R11_CIRCLES] + \
    [nums(l) for l in R11_LINES] + ["ci " + nums(a) for a in R11_ARCS[2:]]
case("r11-division-points", ["/R11"], host(lines=(), extra=r11_extra), stdin="EditA1=4\nok\n",
     out=START + division_points(4, R11_LINES, R11_CIRCLES, R11_ARCS), datout=dat(L10=4),
     comment="lines, then circles, then arcs, whatever the order of the file")
case("r11-limits", ["/R11"], host(lines=((0.0, 0.0, 10.0, 0.0),)),
     stdin="EditA1=1\nok\nEditA1=10001\nok\nEditA1=2\nok\n",
     out=START + division_points(2, [(0.0, 0.0, 10.0, 0.0)], [], []), datout=dat(L10=2))

case("r12-negative-step", ["/R12"], host(), stdin="EditA2=-30\nEditA3=10\nok\n",
     out=START + ["ci 120 250 " + ftt(r) for r in (100.0, 70.0, 40.0, 10.0)],
     datout=dat(L12=-30.0, L13=10))
case("r13-vertical", ["/R13"], host(p1=PE), stdin="EditA1=90\nEditA3=3\nok\n",
     out=START + parallels(*PE, rad(0 + 90.0), 10.0, 3), datout=dat(L14=90.0, L16=3),
     comment="vertical lines through x = 12000.5, 11990.5, 11980.5")
case("r13-angle-725-negative-step", ["/R13"], host(axis=15),
     stdin="EditA1=725\nEditA2=-20\nok\n",
     out=START + parallels(*P1, rad(15 + 5.0), -20.0, 2), datout=dat(L14=5.0, L15=-20.0),
     comment="725 becomes 5; a negative step goes to the right")
case("r14-picked-downwards", ["/R14"], host(p2=PE, lines=((0.0, 0.0, 0.0, -5.0),)),
     stdin="EditA3=3\nok\n",
     out=START + parallels(*PE, rad(direction(0.0, 0.0, 0.0, -5.0)), 10.0, 3), datout=dat(L19=3),
     comment="direction 270 becomes 90; the lines step towards smaller x")
case("r14-no-line", ["/R14"], host(lines=()), stdin="ok\nEditA3=5\nok\ncancel\n", out=START,
     datout=dat(L19=5), comment="every OK is turned down without a line")
case("r14-angle", ["/R14"], host(), stdin="EditA1=-45\nEditA2=15\nok\n",
     out=START + parallels(*P2, rad(d + 315.0), 15.0, 2), datout=dat(L17=315.0, L18=15.0))
case("console-input-forms", ["/R12"], host(),
     stdin="EditA1=50\r\nfoo\r\nComboBox1=99\r\nComboBox2=x\r\nEditA3=3 \r\nok\r\n"
           "EditA3=3\r\nok\r\nEditA1=1\r\n",
     out=START + ["ci 120 250 50", "ci 120 250 60", "ci 120 250 70"],
     datout=dat(L11=50.0, L13=3),
     comment="CR LF input; unknown lines and items that do not exist are skipped; the text "
             "after = is taken as it stands, so 3 with a blank is no number; nothing runs after "
             "the close")
case("param-close-box", ["/R12"], host(), stdin="EditA1=5\n", out=START,
     comment="end of input is the close box: nothing drawn, the loaded values saved")
case("param-cancel-restores", ["/R13"], host(), datin=dat(L3=3, L4=4), datout=dat(L3=3, L4=4),
     stdin="cancel\n", out=["lg3", "ly4", "lc9", "lt1", "lw0", "lg2", "ly5"],
     comment="Cancel with a layer group and layer of the settings: the host's own come back")
case("param-close-box-restores", ["/R11"], host(), datin=dat(L4=4), datout=dat(L4=4),
     stdin="", out=["lg2", "ly4", "lc9", "lt1", "lw0", "ly5"],
     comment="the close box with a layer of the settings: the host's own layer comes back")

# ---- "/R18" to "/R20", "/R22": tangents common to two circles, circles through three points,
# perpendicular bisectors, centres ----
def scaled_tol(*vals):
    return max(1e-10, 1e-12 * max([1.0] + [abs(v) for v in vals]))


def line_dist(P, th, Q):
    """Distance of Q from the line through P at the angle th."""
    return abs((Q[0] - P[0]) * math.sin(th) - (Q[1] - P[1]) * math.cos(th))


def common_tangents(circles):
    """circles: (cx, cy, r) in the order the tool takes them (circles, then circular arcs)."""
    if len(circles) < 2:
        return []
    (x1, y1, r1), (x2, y2, r2) = circles[0], circles[1]
    if r1 <= 1e-10 or r2 <= 1e-10:
        return []
    tol = scaled_tol(x1, y1, x2, y2, r1, r2)
    d = pdist(x1, y1, x2, y2)
    if d <= tol:
        return []
    u = ((x2 - x1) / d, (y2 - y1) / d)
    rot = (-u[1], u[0])
    found = []  # (T1, T2, n)

    def two(e, inner):
        for sgn in (1.0, -1.0):
            k = sgn * math.sqrt(1 - e * e)
            n = (e * u[0] + k * rot[0], e * u[1] + k * rot[1])
            T1 = (x1 + r1 * n[0], y1 + r1 * n[1])
            T2 = ((x2 - r2 * n[0], y2 - r2 * n[1]) if inner else (x2 + r2 * n[0], y2 + r2 * n[1]))
            found.append((T1, T2, n))

    g = d - abs(r1 - r2)
    if g > tol:
        two((r1 - r2) / d, False)
    elif abs(g) <= tol:
        n = u if r1 >= r2 else (-u[0], -u[1])
        T = (x1 + r1 * n[0], y1 + r1 * n[1])
        found.append((T, T, n))
    g = d - (r1 + r2)
    if g > tol:
        two((r1 + r2) / d, True)
    elif abs(g) <= tol:
        T = (x1 + r1 * u[0], y1 + r1 * u[1])
        found.append((T, T, u))
    out = []
    for T1, T2, n in found:
        M = ((T1[0] + T2[0]) / 2, (T1[1] + T2[1]) / 2)
        th = line_angle(-n[1], n[0])
        # The line touches both circles: each centre lies its radius away from it.
        for (cx, cy, r) in circles[:2]:
            assert abs(line_dist(M, th, (cx, cy)) - r) <= 1e-9 * max(1.0, d, r1, r2)
        out.append(endless(*M, th, True))
    return out


def circle_through(p1, p2, p3):
    tol = scaled_tol(*p1, *p2, *p3)
    b = (p2[0] - p1[0], p2[1] - p1[1])
    c = (p3[0] - p1[0], p3[1] - p1[1])
    D = 2 * (b[0] * c[1] - b[1] * c[0])
    lb, lc = math.hypot(*b), math.hypot(*c)
    if lb <= tol or lc <= tol or math.hypot(c[0] - b[0], c[1] - b[1]) <= tol:
        return []
    if abs(D) <= 2e-10 * lb * lc:
        return []
    bb, cc = b[0] * b[0] + b[1] * b[1], c[0] * c[0] + c[1] * c[1]
    ux = (c[1] * bb - b[1] * cc) / D
    uy = (b[0] * cc - c[0] * bb) / D
    r = math.sqrt(ux * ux + uy * uy)
    centre = (p1[0] + ux, p1[1] + uy)
    for p in (p1, p2, p3):  # through all three
        assert abs(math.hypot(p[0] - centre[0], p[1] - centre[1]) - r) <= 1e-9 * max(1.0, r)
    return ["ci " + nums([centre[0], centre[1], r])]


def perpendicular_bisector(p1, p2):
    if pdist(*p1, *p2) <= scaled_tol(*p1, *p2):
        return []
    M = (p1[0] + (p2[0] - p1[0]) / 2, p1[1] + (p2[1] - p1[1]) / 2)
    th = rad(line_angle_deg(p2[0] - p1[0], p2[1] - p1[1]) + 90)
    # As far from one point as from the other.
    assert abs(line_dist(M, th - HALF_PI, p1) - line_dist(M, th - HALF_PI, p2)) <= 1e-9 * max(
        1.0, pdist(*p1, *p2))
    return [endless(*M, th, True), "bz", "pn9", "pt " + nums(M)]


def centre_points(curves):
    """curves: (cx, cy, r), circles first, then arcs, in store order."""
    tol = scaled_tol(*[v for c in curves for v in c])
    out, seen = ["bz", "pn9"], []
    for (cx, cy, _r) in curves:
        if any(math.hypot(cx - x, cy - y) <= tol for (x, y) in seen):
            continue
        seen.append((cx, cy))
        out.append("pt " + nums([cx, cy]))
    return out


def circles_host(circles, arcs=()):
    return host(lines=(), extra=["ci " + nums(c) for c in circles] + [curve_record(a) for a in arcs])


C_A = shifted(100.0, 100.0) + (40.0,)
# The five ways two circles lie: apart, touching from outside, crossing, touching from inside,
# one inside the other; and touching to within the scaled tolerance far from the origin.
for name, second, count in [
        ("apart", shifted(250.0, 160.0) + (25.0,), 4),
        ("touching-outside", shifted(160.0, 180.0) + (60.0,), 3),
        ("crossing", shifted(150.0, 100.0) + (30.0,), 2),
        ("touching-inside", shifted(120.0, 100.0) + (20.0,), 1),
        ("one-inside-the-other", shifted(110.0, 105.0) + (10.0,), 0)]:
    ans = common_tangents([C_A, second])
    assert len(ans) == count, (name, len(ans))
    case(f"r18-{name}", ["/R18"], circles_host([C_A, second]), out=START + ans,
         comment=f"two circles {name.replace('-', ' ')}: {count} common tangents")
NEAR_1 = (5000000.0, 2000000.0, 300.0)
NEAR_2 = (5000500.0000001, 2000000.0, 200.0)  # 1e-7 beyond touching: within 1e-12 of 5e6
ans = common_tangents([NEAR_1, NEAR_2])
assert len(ans) == 3
case("r18-touching-within-tol", ["/R18"], circles_host([NEAR_1, NEAR_2]), out=START + ans,
     comment="circles touching to 15 digits far from the origin: the tangent where they touch")
ARC_CIRCLE = shifted(250.0, 160.0) + (25.0, 1.0, 0.0, 30.0, 60.0)
ELLIPSE_ARC = shifted(0.0, 0.0) + (25.0, 0.5, 0.0, 0.0, 360.0)
case("r18-arc-taken-whole", ["/R18"], circles_host([C_A], [ELLIPSE_ARC, ARC_CIRCLE]),
     out=START + common_tangents([C_A, ARC_CIRCLE[:3]]),
     comment="the circle and the circular arc taken whole; the elliptic arc is left out")
# A flattening of -1 is the same circle drawn the other way round: a circle like any other.
ARC_REVERSED = (160.0, 70.0, 18.0, -1.0, 0.0, 0.0, 90.0)
case("r18-arc-drawn-the-other-way", ["/R18"], circles_host([(100.0, 0.0, 10.0)], [ARC_REVERSED]),
     out=START + common_tangents([(100.0, 0.0, 10.0), ARC_REVERSED[:3]]),
     comment="an arc of flattening -1 counts as a circle: the four tangents of circles apart")
case("r18-concentric", ["/R18"], circles_host([C_A, C_A[:2] + (10.0,)]), out=START,
     comment="concentric circles: no common tangent")
# Equal circles whose centres lie closer than the tolerance are one circle, not two touching
# ones: no tangent where they would touch.
NEAR_C_A = (C_A[0] + 1e-9, C_A[1], C_A[2])
assert common_tangents([C_A, NEAR_C_A]) == []
case("r18-concentric-within-tol", ["/R18"], circles_host([C_A, NEAR_C_A]), out=START,
     comment="equal circles with centres 1e-9 apart, within the tolerance: no common tangent")
case("r18-one-circle", ["/R18"], circles_host([C_A]), out=START, comment="one circle: nothing")

T1, T2, T3 = (120.0, 250.0), (180.0, 330.0), (260.0, 200.0)


def three_points(p1, p2, p3):
    return host(p1=p1, p2=p2, extra=["hp3 " + nums(p3)])


case("r19-circle", ["/R19"], three_points(T1, T2, T3), out=START + circle_through(T1, T2, T3))
FAR3 = [(x + 1e7, y - 3e7) for (x, y) in (T1, T2, T3)]
case("r19-far-from-the-origin", ["/R19"], three_points(*FAR3), out=START + circle_through(*FAR3),
     comment="the same three points 3e7 from the origin")
for name, pts in [("collinear", (T1, (150.0, 290.0), T2)), ("coinciding", (T1, T1, T3)),
                  ("all-equal", (T1, T1, T1))]:
    assert circle_through(*pts) == []
    case(f"r19-{name}", ["/R19"], three_points(*pts), out=START,
         comment=f"three points {name.replace('-', ' ')}: no circle")
case("r19-no-third-point", ["/R19"], host(), out=START + circle_through(P1, P2, (0.0, 0.0)),
     comment="a point the host did not write is (0, 0)")

case("r20-bisector", ["/R20"], host(), out=START + perpendicular_bisector(P1, P2))
HUGE1, HUGE2 = (1.5e308, 1.6e308), (1.7e308, 1.2e308)
M_HUGE = (HUGE1[0] + (HUGE2[0] - HUGE1[0]) / 2, HUGE1[1] + (HUGE2[1] - HUGE1[1]) / 2)
assert math.isinf(HUGE1[0] + HUGE2[0]) and all(math.isfinite(v) for v in M_HUGE)
case("r20-no-overflow", ["/R20"], host(p1=HUGE1, p2=HUGE2),
     out=START + ["bz", "pn9", "pt " + nums(M_HUGE)],
     comment="points near the largest number: the midpoint from point 1, not their mean; the "
             "endless line there has no length left at that scale and is dropped")
case("r20-equal-points", ["/R20"], host(p1=P1, p2=P1), out=START,
     comment="P1 = P2: no bisector")

CENTRES = [shifted(50.0, 50.0) + (10.0,), shifted(150.0, 50.0) + (20.0,),
           shifted(50.0, 50.0) + (30.0,)]
CENTRE_ARCS = [shifted(150.0, 50.0) + (5.0, 1.0, 0.0, 0.0, 90.0),
               shifted(300.0, 10.0) + (5.0, 0.5, 30.0, 10.0, 200.0)]
case("r22-centres", ["/R22"], circles_host(CENTRES, CENTRE_ARCS),
     out=START + centre_points([c[:3] for c in CENTRES + CENTRE_ARCS]),
     comment="circles, then arcs; a centre already written is not written again")
case("r22-no-curve", ["/R22"], host(), out=START + ["bz", "pn9"], comment="no circle or arc")


# ---- "/R21": intersection points, from closed forms of their own (compared within "near") ----
def seg_seg(a, b):
    (x1, y1, x2, y2), (x3, y3, x4, y4) = a, b
    d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3)
    if d == 0:
        return []
    t = ((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / d
    u = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) / d
    return [(t, (x1 + t * (x2 - x1), y1 + t * (y2 - y1)))] if 0 <= t <= 1 and 0 <= u <= 1 else []


def seg_circle(a, c, touching=False):
    """Along the segment: where it meets the circle (cx, cy, r); one point for a tangent."""
    (x1, y1, x2, y2), (cx, cy, r) = a, c
    dx, dy = x2 - x1, y2 - y1
    L2 = dx * dx + dy * dy
    tm = ((cx - x1) * dx + (cy - y1) * dy) / L2  # the foot of the centre
    h2 = r * r - ((x1 + tm * dx - cx) ** 2 + (y1 + tm * dy - cy) ** 2)
    ts = [tm] if touching else [tm - math.sqrt(h2 / L2), tm + math.sqrt(h2 / L2)]
    return [(t, (x1 + t * dx, y1 + t * dy)) for t in ts if -1e-12 <= t <= 1 + 1e-12]


def angle_on(c, p):
    return math.atan2(p[1] - c[1], p[0] - c[0]) % (2 * math.pi)


def along_circle(c, pts):
    return sorted(((angle_on(c, p), p) for p in pts), key=lambda x: x[0])


def meeting_points(pairs):
    """pairs: lists of (key, point) each, already in the order of the tool's pairs."""
    out, seen = ["bz", "pn9"], []
    for pts in pairs:
        for _, p in sorted(pts, key=lambda x: x[0]):
            if any(math.hypot(p[0] - q[0], p[1] - q[1]) <= 1e-9 for q in seen):
                continue
            seen.append(p)
            out.append("pt " + nums(p))
    return out


# Three lines through (200, 150) and a fourth crossing them: the common point once.
X_LINES = [(100.0, 50.0, 300.0, 250.0), (100.0, 250.0, 300.0, 50.0), (200.0, 0.0, 200.0, 300.0),
           (50.0, 100.0, 350.0, 130.0)]
pairs = [seg_seg(X_LINES[i], X_LINES[j]) for i in range(4) for j in range(i + 1, 4)]
case("r21-three-lines-through-a-point", ["/R21"], host(lines=X_LINES),
     out=START + meeting_points(pairs), near=1e-9,
     comment="three lines through one point give it once; the fourth crosses each of them")
# A tangent on a circle, a line ending on it, and collinear segments that overlap (none).
CIRC = (200.0, 200.0, 50.0)
TAN = (100.0, 250.0, 300.0, 250.0)
ENDING = (120.0, 140.0, 200.0 - 30.0, 200.0 - 40.0)  # ends on the circle: (170, 160)
OVER1, OVER2 = (0.0, 0.0, 100.0, 0.0), (50.0, 0.0, 150.0, 0.0)
lines = [TAN, ENDING, OVER1, OVER2]
pairs = []
for i in range(4):
    for j in range(i + 1, 4):
        if {i, j} != {2, 3}:
            pairs.append(seg_seg(lines[i], lines[j]))
pairs += [seg_circle(TAN, CIRC, touching=True), seg_circle(ENDING, CIRC), [], []]
assert len(pairs[-4]) == 1 and len(pairs[-3]) == 1
case("r21-tangent-ending-overlapping", ["/R21"],
     host(lines=lines, extra=["ci " + nums(CIRC)]), out=START + meeting_points(pairs), near=1e-9,
     comment="a tangent touches the circle once, a line ending on it meets it at its end; two "
             "segments overlapping on one carrier give no point")
# An ellipse about the circle's centre: radius between its half axes, four points; the radius of
# its long half axis, two. Circles come before arcs, so the points go along each circle.
EC = (500.0, 400.0)
A_AX, B_AX = 80.0, 40.0
R4, R2 = 60.0, 80.0
xs = A_AX * math.sqrt((R4 * R4 - B_AX * B_AX) / (A_AX * A_AX - B_AX * B_AX))
ys = math.sqrt(R4 * R4 - xs * xs)
four = [(EC[0] + sx * xs, EC[1] + sy * ys) for sx in (1, -1) for sy in (1, -1)]
two = [(EC[0] + A_AX, EC[1]), (EC[0] - A_AX, EC[1])]
ELL = "ci " + nums([EC[0], EC[1], A_AX, 0.0, 0.0, B_AX / A_AX, 0.0])
case("r21-ellipse-and-circles", ["/R21"],
     host(lines=(), extra=["ci " + nums([*EC, R4]), "ci " + nums([*EC, R2]), ELL]),
     out=START + meeting_points([[], along_circle(EC, four), along_circle(EC, two)]), near=1e-8,
     comment="an ellipse crossing a circle in four points and touching another in two")
case("r21-nothing-picked", ["/R21"], host(lines=()), out=START + ["bz", "pn9"],
     comment="nothing picked: no point")
# A centre line through a hole: the foot of the centre on the line is rounding noise there.
HOLE = (12.29, 23.99, 3.838)
CENTRE_LINE = (-15.609, 23.99, 44.459, 23.99)
pairs = [seg_circle(CENTRE_LINE, HOLE)]
assert len(pairs[0]) == 2
case("r21-centre-line", ["/R21"], host(lines=[CENTRE_LINE], extra=["ci " + nums(HOLE)]),
     out=START + meeting_points(pairs), near=1e-9,
     comment="a line through the centre of a circle crosses it twice")
# A line cutting a circle 5e-11 deep, within tol: the whole line's touching point (0, 1) lies
# before the segment's start, which itself lies on the circle.
SHALLOW = (0.00001, 0.99999999995, 1.0, 0.99999999995)
pairs = [seg_circle(SHALLOW, (0.0, 0.0, 1.0))]
assert len(pairs[0]) == 1
case("r21-shallow-cut-beside-an-end", ["/R21"], host(lines=[SHALLOW], extra=["ci 0 0 1"]),
     out=START + meeting_points(pairs), near=1e-9,
     comment="a shallow cut whose touching point lies outside the segment: one point, where the "
             "segment meets the circle")
# Squares of these numbers overflow: the diagonals of a square of side 2e160 cross at its centre.
case("r21-beyond-1e154", ["/R21"],
     host(lines=[(-1e160, -1e160, 1e160, 1e160), (-1e160, 1e160, 1e160, -1e160)]),
     out=START + ["bz", "pn9", "pt 0 0"],
     comment="numbers whose squares overflow: the crossing at the origin all the same")


# ---- "/R23" to "/R26": normals and their feet, tangents in a direction, offsets, an angle in
# equal parts. Each rule is worked out here from its own statement, not from the tool's way: the
# feet on an ellipse by sampling the condition round the whole curve and bisecting every sign
# change (a double foot, where the point lies on the evolute, from the evolute's closed form),
# the sectors of an angle from the crossing point and the angles of the four rays. The digits
# are not the tool's, so these cases compare within a tolerance ("near"). ----
NEAR = 1e-6


def cross2(u, v):
    return u[0] * v[1] - u[1] * v[0]


def sub(p, q):
    return (p[0] - q[0], p[1] - q[1])


def add(p, q, k=1.0):
    return (p[0] + k * q[0], p[1] + k * q[1])


def unit(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


def angle_of(v):
    return math.atan2(v[1], v[0]) % (2 * math.pi)


class Once:
    """What a drawing in which nothing comes twice holds: its lines and circles in order, then
    its points behind bz and colour 9 (no bz without a point)."""

    def __init__(self, s):
        self.tol = scaled_tol(s)
        self.out, self.lines, self.circles, self.points = [], [], [], []

    def line(self, p, th):
        u = (math.cos(th), math.sin(th))
        for q, v in self.lines:
            if (abs(cross2(u, v)) <= 1e-10 and abs(cross2(v, sub(p, q))) <= self.tol and
                    abs(cross2(u, sub(q, p))) <= self.tol):
                return
        self.lines.append((p, u))
        self.out.append(endless(p[0], p[1], th, False))

    def circle(self, c, r):
        for q, s in self.circles:
            if math.hypot(*sub(c, q)) <= self.tol and abs(r - s) <= self.tol:
                return
        self.circles.append((c, r))
        self.out.append("ci " + nums([c[0], c[1], r]))

    def point(self, p):
        if all(math.hypot(*sub(p, q)) > self.tol for q in self.points):
            self.points.append(p)

    def answer(self):
        pts = ["bz", "pn9"] + ["pt " + nums(p) for p in self.points] if self.points else []
        return self.out + pts


def conic_of(rec):
    """(cx, cy, r, sa, ea, he, ka) or (cx, cy, r): centre, half axes a = r and b = r he, tilt,
    start and span in degrees (None: whole)."""
    if len(rec) == 3:
        return dict(c=(rec[0], rec[1]), r=rec[2], he=1.0, ka=0.0, sa=None, span=None)
    cx, cy, r, sa, ea, he, ka = rec
    w = arc_span(sa, ea)
    whole = abs(w - 360) <= 1e-10
    return dict(c=(cx, cy), r=r, he=he, ka=ka, sa=None if whole else sa, span=None if whole else w)


def to_local(k, p):
    return rotate_point(p[0] - k["c"][0], p[1] - k["c"][1], 0, 0, -k["ka"])


def from_local(k, q):
    x, y = rotate_point(q[0], q[1], 0, 0, k["ka"])
    return (k["c"][0] + x, k["c"][1] + y)


def on_curve_at(k, t):
    return from_local(k, (k["r"] * math.cos(t), k["r"] * k["he"] * math.sin(t)))


def along_arc(k, t):
    """Radians from the arc's start (from 0 on a whole curve), or None outside its span."""
    if k["sa"] is None:
        rel = t % (2 * math.pi)
        return 0.0 if rel > 2 * math.pi - 1e-9 else rel
    rel = (t - math.radians(k["sa"])) % (2 * math.pi)
    return rel if rel <= math.radians(k["span"]) + 1e-12 else None


def sampled_feet(a, b, x, y, double=()):
    """The parameters where the line from (x, y) meets (a cos t, b sin t) square: the sign changes
    of (P - X) . X' over 40000 samples of the turn, bisected, and the double roots given."""
    def f(t):
        c, s = math.cos(t), math.sin(t)
        return (x - a * c) * (-a * s) + (y - b * s) * (b * c)
    n = 40000
    ts = [2 * math.pi * i / n for i in range(n + 1)]
    roots = []
    for t0, t1 in zip(ts, ts[1:]):
        f0, f1 = f(t0), f(t1)
        if f0 == 0:
            roots.append(t0)
        elif f0 * f1 < 0:
            lo, hi = t0, t1
            for _ in range(80):
                mid = (lo + hi) / 2
                if (f(mid) < 0) == (f0 < 0):
                    lo = mid
                else:
                    hi = mid
            roots.append((lo + hi) / 2)
    for s in double:
        roots = [t for t in roots if abs(math.remainder(t - s, 2 * math.pi)) > 1e-4] + [s]
    return roots


def normals(p, lines=(), circles=(), arcs=(), doubles=()):
    """"/R23": p point 1; circles (cx, cy, r); arcs as the records; doubles the double feet of
    the ellipses, by their index among the arcs."""
    vals = list(p) + [v for l in lines for v in l] + [v for c in circles for v in c]
    for a in arcs:
        vals += [a[0], a[1], a[2], a[2] * a[5]]
    d = Once(max(abs(v) for v in vals) if vals else 0)
    tol = d.tol
    for l in lines:
        A, B = (l[0], l[1]), (l[2], l[3])
        if math.hypot(*sub(B, A)) <= tol:
            continue
        u = unit(sub(B, A))
        F = add(A, u, (p[0] - A[0]) * u[0] + (p[1] - A[1]) * u[1])
        d.line(F, angle_of((-u[1], u[0])))
        d.point(F)
    for i, rec in enumerate(list(circles) + list(arcs)):
        k = conic_of(rec)
        r = abs(k["r"])
        if abs(abs(k["he"]) - 1) <= 1e-10:
            dist = math.hypot(*sub(p, k["c"]))
            if r <= tol or dist <= tol:
                continue
            w = unit(sub(p, k["c"]))
            feet = []
            for sgn in (1, -1):
                F = add(k["c"], w, sgn * r)
                if along_arc(k, math.atan2(*reversed(to_local(k, F))) if k["he"] > 0 else
                             -math.atan2(*reversed(to_local(k, F)))) is not None:
                    feet.append(F)
            if feet:
                d.line(k["c"], angle_of(w))
            for F in feet:
                d.point(F)
            continue
        a, b = k["r"], k["r"] * k["he"]
        x, y = to_local(k, p)
        dbl = doubles[i - len(circles)] if i >= len(circles) and doubles else ()
        found = []
        for t in sampled_feet(a, b, x, y, dbl):
            rel = along_arc(k, t)
            if rel is not None:
                found.append((rel, t))
        for _, t in sorted(found):
            F = on_curve_at(k, t)
            # Outward: the gradient of (x / a)^2 + (y / b)^2, turned by the tilt.
            n = rotate_point(math.cos(t) / a, math.sin(t) / b, 0, 0, k["ka"])
            # The line from the foot along the normal passes through point 1.
            assert abs(cross2(unit(n), sub(p, F))) <= 1e-9 * max(1.0, *map(abs, vals)), (p, F)
            d.line(F, angle_of(n))
            d.point(F)
    return d.answer()


def direction_tangents(th, curves):
    """"/R24" at th radians; curves: circles (cx, cy, r) and arc records, in that order."""
    vals = []
    for rec in curves:
        k = conic_of(rec)
        vals += [k["c"][0], k["c"][1], k["r"], k["r"] * k["he"]]
    d = Once(max(map(abs, vals)) if vals else 0)
    dv = (math.cos(th), math.sin(th))
    for rec in curves:
        k = conic_of(rec)
        r = abs(k["r"])
        if r <= d.tol or abs(k["he"]) <= 1e-10:
            continue
        if abs(abs(k["he"]) - 1) <= 1e-10:
            touch = [add(k["c"], (-dv[1], dv[0]), r), add(k["c"], (-dv[1], dv[0]), -r)]
        else:
            a, b = k["r"], k["r"] * k["he"]
            lx, ly = rotate_point(dv[0], dv[1], 0, 0, -k["ka"])
            # Its tangent (-a sin t, b cos t) along (lx, ly): a sin t ly + b cos t lx = 0.
            t = math.atan2(-b * lx, a * ly)
            touch = [on_curve_at(k, t), on_curve_at(k, t + math.pi)]
            if cross2(dv, sub(touch[0], k["c"])) < 0:
                touch.reverse()
        for T in touch:
            # The curve's own direction at T runs along th.
            d.line(T, th)
        for T in touch:
            d.point(T)
    return d.answer()


def offsets(dist, count, lines=(), circles=(), arcs=()):
    """"/R25"; arcs as records, the elliptic ones left out."""
    vals = [v for l in lines for v in l] + [v for c in circles for v in c]
    for a in arcs:
        vals += [a[0], a[1], a[2], a[2] * a[5]]
    d = Once(max([abs(dist) * count] + [abs(v) for v in vals]))
    for l in lines:
        A, B = (l[0], l[1]), (l[2], l[3])
        if math.hypot(*sub(B, A)) <= d.tol:
            continue
        u = unit(sub(B, A))
        left = (-u[1], u[0])
        M = ((A[0] + B[0]) / 2, (A[1] + B[1]) / 2)
        for k in range(1, count + 1):
            for side in (1, -1):
                P = add(M, left, side * k * dist)
                # At k D from the carrier, on its side, centred beside the midpoint.
                assert abs(cross2(u, sub(P, A)) - side * k * dist) <= 1e-9 * max(1.0, abs(dist) * k)
                d.line(P, angle_of(u))
    for rec in list(circles) + list(arcs):
        k = conic_of(rec)
        if abs(abs(k["he"]) - 1) > 1e-10:
            continue
        r = abs(k["r"])
        for j in range(1, count + 1):
            d.circle(k["c"], r + j * abs(dist))
            if r - j * abs(dist) > d.tol:
                d.circle(k["c"], r - j * abs(dist))
    return d.answer()


def angle_parts(n, l1, l2, p1=None):
    """"/R26": the two lines (x1, y1, x2, y2), point 1 or None."""
    len1, len2 = pdist(*l1), pdist(*l2)
    ends = max([1.0] + [abs(v) for v in l1 + l2])
    d = Once(max(ends, abs(p1[0]), abs(p1[1])) if p1 else ends)
    a1, a2 = direction(*l1), direction(*l2)
    u1, u2 = (math.cos(rad(a1)), math.sin(rad(a1))), (math.cos(rad(a2)), math.sin(rad(a2)))
    M0 = ((l1[0] + l1[2] + l2[0] + l2[2]) / 4, (l1[1] + l1[3] + l2[1] + l2[3]) / 4)
    A1, A2 = (l1[0], l1[1]), (l2[0], l2[1])

    def centred(P, e):  # the point of the line through P along e nearest M0
        return add(P, e, (M0[0] - P[0]) * e[0] + (M0[1] - P[1]) * e[1])

    if abs(cross2(u1, u2)) <= max(1e-10, 1e-14 * ends / min(len1, len2)):
        h = cross2(u1, sub(A2, A1))  # from the first carrier to the second, on its left
        for k in range(1, n):
            P = add(A1, (-u1[1], u1[0]), h * k / n)
            d.line(centred(P, u1), rad(a1))
        return d.answer()
    # The crossing, and the four rays from it.
    s = cross2(sub(A2, A1), u2) / cross2(u1, u2)
    X = add(A1, u1, s)
    f1, f2 = angle_of(sub((l1[2], l1[3]), A1)), angle_of(sub((l2[2], l2[3]), A2))
    on_carrier = p1 is None or any(
        abs(cross2(u, sub(p1, A))) <= d.tol for u, A in ((u1, A1), (u2, A2)))
    if on_carrier:
        w = (f2 - f1) % (2 * math.pi)
        lo, hi = (f1, f1 + w) if w < math.pi else (f2, f2 + (f1 - f2) % (2 * math.pi))
    else:
        rays = sorted(r % (2 * math.pi) for r in (f1, f1 + math.pi, f2, f2 + math.pi))
        psi = angle_of(sub(p1, X))
        lo, hi = rays[-1], rays[0] + 2 * math.pi
        for r0, r1 in zip(rays, rays[1:]):
            if r0 <= psi < r1:
                lo, hi = r0, r1
        if psi < rays[0]:
            psi += 2 * math.pi
        assert lo < psi < hi
    assert 0 < hi - lo < math.pi
    for k in range(1, n):
        th = lo + k * (hi - lo) / n
        e = (math.cos(th), math.sin(th))
        C = centred(X, e)
        # Its points lie as far from the carriers as the sines of its angles to them say (for
        # N = 2 as far from one as from the other: a bisector of "/R15").
        d1, d2 = abs(cross2(u1, sub(C, A1))), abs(cross2(u2, sub(C, A2)))
        assert abs(d1 * abs(math.sin(th - f2)) - d2 * abs(math.sin(th - f1))) <= 1e-9 * ends
        d.line(C, th)
    return d.answer()


# "/R23": lines: one off point 1, one through it, one parallel to the first (its normal is the
# first one's), one of no length.
N_LINES = [LINE, (100.0, 270.0, 140.0, 230.0), (140.0, 110.0, 300.0, 190.0), (50.0, 50.0, 50.0, 50.0)]
ans = normals(P1, lines=N_LINES)
assert ans.count("bz") == 1 and len(ans) == 2 + 2 + 3, ans
case("r23-lines", ["/R23"], host(lines=N_LINES), out=START + ans, near=NEAR,
     comment="a line off point 1, one through it (its foot is point 1), one parallel to the first "
             "(the same normal, drawn once; its own foot), one of no length (nothing)")
N_CIRCLES = [(200.0, 200.0, 50.0), (120.0, 250.0, 30.0), (200.0, 200.0, 20.0), (120.0, 300.0, 50.0)]
N_ARCS = [(60.0, 250.0, 40.0, -30.0, 30.0, 1.0, 0.0), (60.0, 250.0, 40.0, 90.0, 150.0, 1.0, 0.0),
          (60.0, 150.0, 40.0, 0.0, 180.0, -1.0, 0.0)]
ans = normals(P1, circles=N_CIRCLES, arcs=N_ARCS)
case("r23-circles", ["/R23"],
     host(lines=(), extra=["ci " + nums(c) for c in N_CIRCLES] + ["ci " + nums(a) for a in N_ARCS]),
     out=START + ans, near=NEAR,
     comment="a circle, one about point 1 (nothing), one concentric with the first (the same "
             "diameter once), one through point 1; an arc holding one foot, one holding none (no "
             "line), one drawn clockwise (flattening -1)")
# An ellipse of half axes 100 and 50 tilted 30 degrees: the cusps of its evolute lie 75 and 150
# from its centre along its axes.
EL = (500.0, 400.0, 100.0, 0.0, 0.0, 0.5, 30.0)
EL_K = conic_of(EL)


def el_point(x, y):
    """The point (x, y) of the ellipse's own frame, to 15 digits as the host writes it."""
    return tuple(float(ftt(v)) for v in from_local(EL_K, (x, y)))


A_EL = 100.0 ** 2 - 50.0 ** 2
S_EV = math.radians(40)
EVOLUTE = el_point(A_EL / 100 * math.cos(S_EV) ** 3, -A_EL / 50 * math.sin(S_EV) ** 3)
for name, p, dbl, count, comment in [
        ("centre", EL_K["c"], (), 4, "point 1 at the centre: the two axes and the four ends"),
        ("inside-the-evolute", el_point(30, 20), (), 4, "inside the evolute: four feet"),
        ("outside-the-evolute", el_point(150, 100), (), 2, "outside the evolute: two feet"),
        ("on-the-curve", el_point(100 * math.cos(0.9), 50 * math.sin(0.9)), (), 2,
         "point 1 on the curve: its own foot and one more"),
        ("on-the-evolute", EVOLUTE, (S_EV,), 3,
         "point 1 on the evolute: two of the four feet run together into one"),
        ("at-a-cusp", el_point(75, 0), (0.0,), 2,
         "point 1 at a cusp of the evolute: three feet run together; both feet on the long axis, "
         "one line")]:
    ans = normals(p, arcs=[EL], doubles=[dbl])
    assert ans.count("bz") == 1 and len(ans) - ans.index("bz") - 2 == count, (name, ans)
    case(f"r23-ellipse-{name}", ["/R23"], host(p1=p, lines=(), extra=["ci " + nums(EL)]),
         out=START + ans, near=NEAR, comment=comment)
EL_ARC = (500.0, 400.0, 100.0, 200.0, 350.0, 0.5, 30.0)
P_IN = el_point(30, 20)
ans = normals(P_IN, arcs=[EL_ARC])
case("r23-elliptic-arc", ["/R23"], host(p1=P_IN, lines=(), extra=["ci " + nums(EL_ARC)]),
     out=START + ans, near=NEAR,
     comment="the arc from 200 to 350 degrees of that ellipse: the feet it holds, along it")
FAR_EL = (1e5 + 0.5, -2e5 + 0.25, 300.0, 0.0, 0.0, 2.5, -70.0)
FAR_P = (1e5 + 40.0, -2e5 - 30.0)
ans = normals(FAR_P, arcs=[FAR_EL])
case("r23-far-tall-ellipse", ["/R23"], host(p1=FAR_P, lines=(), extra=["ci " + nums(FAR_EL)]),
     out=START + ans, near=NEAR,
     comment="an ellipse taller than wide far from the origin, point 1 inside its evolute")
case("r23-nothing-picked", ["/R23"], host(lines=()), out=START,
     comment="nothing picked: nothing drawn, no series of points begun")

# "/R24": the first line's direction (26.57 degrees) plus ANGLE, or the axis angle's without one.
D_CURVES = [(200.0, 200.0, 50.0), (500.0, 400.0, 100.0, 0.0, 0.0, 0.5, 30.0),
            (300.0, 100.0, 40.0, 10.0, 80.0, 1.0, 0.0), (100.0, 500.0, 60.0, 0.0, 90.0, -0.6, 15.0)]
d_extra = ["ci " + nums(c) for c in D_CURVES]
for arg, name in [("0", "parallel"), ("90", "square")]:
    th = rad(direction(*LINE) + float(arg))
    ans = direction_tangents(th, D_CURVES)
    assert len(ans) == 2 + 8 + 8, ans
    case(f"r24-angle-{arg}", ["/R24", arg], host(extra=d_extra), out=START + ans, near=NEAR,
         comment=f"ANGLE {arg}: tangents {name} to the picked line, to a circle, an ellipse and "
                 "arcs taken whole (one clockwise ellipse); the left one first")
ans = direction_tangents(rad(15 + 30), D_CURVES)
case("r24-axis", ["/R24", "30"], host(axis=15, lines=(), extra=d_extra), out=START + ans,
     near=NEAR, comment="no line: 30 degrees to the axis at 15")
case("r24-no-angle", ["/R24"], host(extra=d_extra),
     out=START + direction_tangents(rad(direction(*LINE)), D_CURVES), near=NEAR,
     comment="without its angle: along the line")
EQ = [(100.0, 100.0, 30.0), (150.0, 150.0, 30.0)]
ans = direction_tangents(rad(45), EQ)
assert len(ans) == 2 + 2 + 4, ans
case("r24-shared-tangents", ["/R24", "45"], host(lines=(), extra=["ci " + nums(c) for c in EQ]),
     out=START + ans, near=NEAR,
     comment="two equal circles along the direction share both tangents: two lines, four points")
case("r24-no-curve", ["/R24", "30"], host(), out=START, comment="no circle or arc: nothing")

# "/R25", on its page: D and N.
O_CIRCLES = [(200.0, 200.0, 50.0), (400.0, 200.0, 20.0)]
O_ARCS = [(500.0, 400.0, 100.0, 0.0, 0.0, 0.5, 30.0), (300.0, 100.0, 40.0, 10.0, 80.0, 1.0, 0.0)]
o_extra = ["ci " + nums(c) for c in O_CIRCLES] + ["ci " + nums(a) for a in O_ARCS]
case("r25-default", ["/R25"], host(extra=o_extra), stdin="ok\n",
     out=START + offsets(10.0, 1, [LINE], O_CIRCLES, O_ARCS), near=NEAR,
     comment="D 10, N 1: the line's two parallels, each circle's larger and smaller one; the "
             "ellipse is left out")
case("r25-negative-distance", ["/R25"], host(extra=o_extra), stdin="EditA1=-15\nEditA2=3\nok\n",
     out=START + offsets(-15.0, 3, [LINE], O_CIRCLES, O_ARCS), near=NEAR,
     datout=dat(L20=-15.0, L21=3),
     comment="D -15: the right side first; smaller circles while a radius is left")
WALLS = [(0.0, 0.0, 300.0, 0.0), (300.0, 20.0, 0.0, 20.0)]
CONC = [(150.0, 150.0, 30.0), (150.0, 150.0, 50.0)]
ans = offsets(10.0, 2, WALLS, CONC)
assert len(ans) == 8 - 1 + 8 - 1, ans
case("r25-coinciding", ["/R25"], host(lines=WALLS, extra=["ci " + nums(c) for c in CONC]),
     stdin="EditA2=2\nok\n", out=START + ans, near=NEAR, datout=dat(L21=2),
     comment="lines 20 apart (drawn either way) and circles 20 apart, D 10: what one gives at "
             "10 and 20 another gave already, and is left out")
case("r25-limits", ["/R25"], host(), stdin="EditA1=0\nok\nEditA1=1e-10\nok\nEditA1=5\nEditA2=0\n"
     "ok\nEditA2=10001\nok\nEditA2=2\nok\n", out=START + offsets(5.0, 2, [LINE]), near=NEAR,
     datout=dat(L20=5.0, L21=2), comment="D 0 and 1e-10, N 0 and 10001 are turned down")

# "/R26", on its page: N. Two lines crossing at X; point 1 in each of the four sectors.
AL1, AL2 = (100.0, 100.0, 300.0, 150.0), (150.0, 300.0, 250.0, 40.0)
_s = cross2(sub(AL2[:2], AL1[:2]), unit(sub(AL2[2:], AL2[:2]))) / cross2(
    unit(sub(AL1[2:], AL1[:2])), unit(sub(AL2[2:], AL2[:2])))
AX = add(AL1[:2], unit(sub(AL1[2:], AL1[:2])), _s)
g1, g2 = angle_of(sub(AL1[2:], AL1[:2])), angle_of(sub(AL2[2:], AL2[:2]))
for i, mid in enumerate([(g1 + g2) / 2, (g1 + g2) / 2 + math.pi / 2, (g1 + g2) / 2 + math.pi,
                         (g1 + g2) / 2 + 3 * math.pi / 2]):
    p = tuple(float(ftt(v)) for v in add(AX, (math.cos(mid), math.sin(mid)), 60))
    case(f"r26-sector-{i + 1}", ["/R26"], host(p1=p, lines=(AL1, AL2)), stdin="ok\n",
         out=START + angle_parts(3, AL1, AL2, p), near=NEAR,
         comment=f"point 1 in the sector towards {math.degrees(mid) % 360:.1f} degrees: its "
                 "angle in 3")
P_ON1 = tuple(float(ftt(v)) for v in add(AX, unit(sub(AL1[2:], AL1[:2])), -80))
case("r26-point-on-a-line", ["/R26"], host(p1=P_ON1, lines=(AL1, AL2)), stdin="EditA1=4\nok\n",
     out=START + angle_parts(4, AL1, AL2, None), near=NEAR, datout=dat(L22=4),
     comment="point 1 on the first line's carrier: the sector from its direction to the second's")
NO_P1 = crlf(["hk 0", "lg2", "ly5", "lc1", "lt1", "lw0", "lg2", "ly5", "lc2", "lt1",
              nums(AL2), nums(AL1)])
case("r26-no-point", ["/R26"], NO_P1, stdin="ok\n", out=START + angle_parts(3, AL2, AL1, None),
     near=NEAR, comment="no point 1: the sector from the first line's direction to the second's")
ans = angle_parts(2, AL1, AL2, (200.0, 330.0))
assert len(ans) == 1, ans
case("r26-two-parts", ["/R26"], host(p1=(200.0, 330.0), lines=(AL1, AL2)), stdin="EditA1=2\nok\n",
     out=START + ans, near=NEAR, datout=dat(L22=2),
     comment="N 2: the bisector of the sector holding point 1")
PAR1, PAR2 = (0.0, 0.0, 300.0, 100.0), (320.0, 136.0, 20.0, 36.0)
case("r26-parallel", ["/R26"], host(lines=(PAR1, PAR2)), stdin="EditA1=4\nok\n",
     out=START + angle_parts(4, PAR1, PAR2, P1), near=NEAR, datout=dat(L22=4),
     comment="parallel lines: three parallels cutting the strip between them into four")
ONE1, ONE2 = (0.0, 0.0, 100.0, 50.0), (300.0, 150.0, 200.0, 100.0)
ans = angle_parts(3, ONE1, ONE2, P1)
assert len(ans) == 1, ans
case("r26-one-carrier", ["/R26"], host(lines=(ONE1, ONE2)), stdin="ok\n", out=START + ans,
     near=NEAR, comment="two lines on one carrier: its parts are all the carrier, drawn once")
case("r26-one-line", ["/R26"], host(), stdin="ok\nEditA1=5\nok\ncancel\n", out=START,
     datout=dat(L22=5), comment="one line: every OK is turned down")


# ---- "/R27" and "/R28": circles through points 1 and 2 ----
def circle_on_diameter(p1, p2):
    tol = scaled_tol(*p1, *p2)
    hx, hy = (p2[0] - p1[0]) / 2, (p2[1] - p1[1]) / 2
    h = math.sqrt(hx * hx + hy * hy)
    if 2 * h <= tol:
        return []
    return ["ci " + nums([p1[0] + hx, p1[1] + hy, h])]


def circles_through_two(p1, p2, R):
    """Centres on the perpendicular bisector, sqrt(R^2 - h^2) from the midpoint: left of the
    direction from point 1 to point 2 first."""
    tol = scaled_tol(*p1, *p2, R)
    hx, hy = (p2[0] - p1[0]) / 2, (p2[1] - p1[1]) / 2
    h = math.sqrt(hx * hx + hy * hy)
    if h <= tol or R < h - tol:
        return []
    M = (p1[0] + hx, p1[1] + hy)
    if abs(R - h) <= tol:
        return ["ci " + nums([M[0], M[1], R])]
    k = math.sqrt(R - h) * math.sqrt(R + h)
    left = (-hy / h, hx / h)
    out = []
    for sgn in (1, -1):
        C = (M[0] + sgn * k * left[0], M[1] + sgn * k * left[1])
        # Through both points.
        for p in (p1, p2):
            assert abs(math.hypot(p[0] - C[0], p[1] - C[1]) - R) <= 1e-9 * max(1.0, R)
        out.append("ci " + nums([C[0], C[1], R]))
    return out


def page_host(p1, p2):
    return host(p1=p1, p2=p2, lines=())


D1, D2 = (120.0, 250.0), (180.0, 330.0)  # 100 apart: h = 50
case("r27-diameter", ["/R27"], page_host(D1, D2), out=START + circle_on_diameter(D1, D2),
     comment="the circle about the midpoint (150, 290), radius 50")
case("r27-far-from-the-origin", ["/R27"], page_host((1e7 + 0.5, -3e7), (1e7 + 3.5, -3e7 + 4)),
     out=START + circle_on_diameter((1e7 + 0.5, -3e7), (1e7 + 3.5, -3e7 + 4)),
     comment="points 5 apart 3e7 from the origin: radius 2.5")
case("r27-equal-points", ["/R27"], page_host(D1, D1), out=START, comment="P1 = P2: no circle")
case("r27-within-tol", ["/R27"], page_host(D1, (D1[0] + 5e-11, D1[1])), out=START,
     comment="points 5e-11 apart count as one: no circle")
case("r28-default", ["/R28"], page_host(D1, D2), stdin="ok\n",
     out=START + circles_through_two(D1, D2, 100.0),
     comment="radius 100 (the default) through points 100 apart: two circles, the one left of "
             "the way from point 1 to point 2 first")
for name, R, count in [("just-above-h", 50.0 + 1e-9, 2), ("at-h", 50.0, 1),
                       ("at-h-within-tol", 50.0 - 5e-11, 1), ("below-h", 50.0 - 1e-9, 0)]:
    ans = circles_through_two(D1, D2, R)
    assert len(ans) == count, (name, ans)
    case(f"r28-{name}", ["/R28"], page_host(D1, D2), stdin=f"EditA1={R!r}\nok\n",
         out=START + ans, datout=dat(L23=R),
         comment=f"R {R!r} against h = 50: {count} circle(s)")
case("r28-settings-of-19-lines", ["/R28"], page_host(D1, D2),
     datin=crlf([ftt(v) if isinstance(v, float) else str(v) for v in DEFAULTS[:19]]),
     stdin="ok\n", out=START + circles_through_two(D1, D2, 100.0),
     comment="a settings file of 19 lines, written before this page was: R is its default, 100, "
             "and the file is written back whole")
case("r28-equal-points", ["/R28"], page_host(D1, D1), stdin="ok\n", out=START,
     comment="P1 = P2: no circle")
case("r28-rejected-then-cancel", ["/R28"], page_host(D1, D2), stdin="EditA1=0\nok\ncancel\n",
     out=START, datout=dat(L23=0.0),
     comment="R = 0 is turned down; the value typed is saved")


# ---- "/R29": fillets of radius R, the loci of their centres met pair by pair ----
def unit(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


def fillet_entities(lines, circles):
    """The first two: lines (point, unit direction), then circles (centre, radius)."""
    ents = [("line", (l[0], l[1]), unit((l[2] - l[0], l[3] - l[1]))) for l in lines]
    ents += [("circle", (c[0], c[1]), c[2]) for c in circles if c[2] > 1e-10]
    return ents[:2]


def loci(ent, R, tol):
    kind, p, x = ent
    if kind == "line":
        n = (-x[1], x[0])
        return [("line", (p[0] + R * n[0], p[1] + R * n[1]), x),
                ("line", (p[0] - R * n[0], p[1] - R * n[1]), x)]
    out = [("circle", p, x + R)]
    if abs(x - R) > tol:
        out.append(("circle", p, abs(x - R)))
    return out


def ccw_from_0(c, pts):
    return sorted(pts, key=lambda q: math.atan2(q[1] - c[1], q[0] - c[0]) % (2 * math.pi))


def meet_loci(A, B, tol):
    """Where two loci meet, along A: lines endless, circles whole, a touch within tol one point
    on A, parallel or coinciding loci none."""
    if A[0] == "line" and B[0] == "line":
        (_, p, u), (_, q, v) = A, B
        s = u[0] * v[1] - u[1] * v[0]
        if abs(s) <= 1e-10:
            return []
        t = ((q[0] - p[0]) * v[1] - (q[1] - p[1]) * v[0]) / s
        return [(p[0] + t * u[0], p[1] + t * u[1])]
    if A[0] == "circle" and B[0] == "circle":
        (_, c1, r1), (_, c2, r2) = A, B
        d = math.hypot(c2[0] - c1[0], c2[1] - c1[1])
        if d <= tol:
            return []
        u = ((c2[0] - c1[0]) / d, (c2[1] - c1[1]) / d)
        if d > r1 + r2 + tol or abs(r1 - r2) > d + tol:
            return []
        if abs(d - (r1 + r2)) <= tol or abs(abs(r1 - r2) - d) <= tol:
            s = 1 if (abs(d - (r1 + r2)) <= tol or r1 > r2) else -1
            return [(c1[0] + s * r1 * u[0], c1[1] + s * r1 * u[1])]
        a = (d * d + r1 * r1 - r2 * r2) / (2 * d)
        h = math.sqrt(r1 * r1 - a * a)
        base = (c1[0] + a * u[0], c1[1] + a * u[1])
        return ccw_from_0(c1, [(base[0] - h * u[1], base[1] + h * u[0]),
                               (base[0] + h * u[1], base[1] - h * u[0])])
    line, circ = (A, B) if A[0] == "line" else (B, A)
    (_, p, u), (_, c, r) = line, circ
    t0 = (c[0] - p[0]) * u[0] + (c[1] - p[1]) * u[1]
    F = (p[0] + t0 * u[0], p[1] + t0 * u[1])
    h = math.hypot(c[0] - F[0], c[1] - F[1])
    if h > r + tol:
        return []
    if h >= r - tol:
        if A[0] == "line":
            return [F]
        return [(c[0] + (F[0] - c[0]) * r / h, c[1] + (F[1] - c[1]) * r / h)]
    w = math.sqrt(r * r - h * h)
    pts = [(F[0] - w * u[0], F[1] - w * u[1]), (F[0] + w * u[0], F[1] + w * u[1])]
    return pts if A[0] == "line" else ccw_from_0(c, pts)


def touch_point(ent, X, rho):
    """Where the circle (X, rho) touches the entity: the foot on a line; on a circle the point of
    it that lies rho from X."""
    kind, p, x = ent
    if kind == "line":
        t = (X[0] - p[0]) * x[0] + (X[1] - p[1]) * x[1]
        return (p[0] + t * x[0], p[1] + t * x[1])
    d = math.hypot(X[0] - p[0], X[1] - p[1])
    ends = [(p[0] + s * (X[0] - p[0]) * x / d, p[1] + s * (X[1] - p[1]) * x / d) for s in (1, -1)]
    T = min(ends, key=lambda E: abs(math.hypot(E[0] - X[0], E[1] - X[1]) - rho))
    assert abs(math.hypot(T[0] - X[0], T[1] - X[1]) - rho) <= 1e-9 * max(1.0, rho, d)
    return T


def gap(ent, X, rho):
    """How far the circle (X, rho) is from touching the entity, either way."""
    kind, p, x = ent
    if kind == "line":
        return abs(abs((X[0] - p[0]) * x[1] - (X[1] - p[1]) * x[0]) - rho)
    if kind == "point":
        return abs(math.hypot(X[0] - p[0], X[1] - p[1]) - rho)
    d = math.hypot(X[0] - p[0], X[1] - p[1])
    return min(abs(d - rho - x), abs(d - abs(rho - x)))


def on_tol(tol, X, rho):
    """A point on the circle (X, rho) is as sharp as tol, or as the circle's own digits."""
    return max(tol, 1e-12 * (max(abs(X[0]), abs(X[1])) + rho))


def fillets(R, lines=(), circles=()):
    ents = fillet_entities(lines, circles)
    if len(ents) < 2:
        return []
    vals = [R]
    for kind, p, x in ents:
        vals += list(p) + ([x] if kind == "circle" else [])
    tol = scaled_tol(*vals)
    centres = []
    for A in loci(ents[0], R, tol):
        for B in loci(ents[1], R, tol):
            for X in meet_loci(A, B, tol):
                if all(math.hypot(X[0] - Y[0], X[1] - Y[1]) > tol for Y in centres):
                    centres.append(X)
    out = []
    for X in centres:
        for ent in ents:  # the fillet touches both
            assert gap(ent, X, R) <= 1e-9 * max(1.0, *map(abs, vals)), (ent, X)
        out.append("ci " + nums([X[0], X[1], R]))
    if not centres:
        return out
    out += ["bz", "pn9"]
    seen = []
    for X in centres:
        for ent in ents:
            T = touch_point(ent, X, R)
            if all(math.hypot(T[0] - S[0], T[1] - S[1]) > max(t, on_tol(tol, X, R))
                   for S, t in seen):
                seen.append((T, on_tol(tol, X, R)))
                out.append("pt " + nums(T))
    return out


def fillet_case(name, R, lines=(), circles=(), arcs=(), count=None, comment=""):
    ans = fillets(R, lines, list(circles) + [a[:3] for a in arcs if a[5] == 1.0])
    if count is not None:
        assert sum(l.startswith("ci") for l in ans) == count, (name, ans)
    extra = ["ci " + nums(c) for c in circles] + \
        ["ci " + nums([a[0], a[1], a[2], a[3], a[4], a[5], a[6]]) for a in arcs]
    case(f"r29-{name}", ["/R29"], host(lines=lines, extra=extra), stdin=f"EditA1={R!r}\nok\n",
         out=START + ans, datout=dat(L24=R), near=1e-9, comment=comment)


FL_A = (0.0, 0.0, 200.0, 0.0)
fillet_case("crossing-lines", 10.0, lines=(FL_A, (50.0, -50.0, 150.0, 100.0)), count=4,
            comment="two crossing lines: four fillets, one in each corner")
fillet_case("parallel-lines", 10.0, lines=(FL_A, (0.0, 50.0, 200.0, 50.0)), count=0,
            comment="parallel lines 50 apart: no fillet of radius 10")
fillet_case("parallel-lines-2r-apart", 25.0, lines=(FL_A, (0.0, 50.0, 200.0, 50.0)), count=0,
            comment="parallel lines 2R apart: infinitely many fillets, none drawn")
fillet_case("coinciding-lines", 10.0, lines=(FL_A, (300.0, 0.0, 100.0, 0.0)), count=0,
            comment="two lines on one carrier: their loci coincide, no fillet")
fillet_case("line-through-circle", 10.0, lines=(FL_A,), circles=[(100.0, 15.0, 40.0)], count=8,
            comment="a line through a circle: eight fillets")
fillet_case("line-touching-circle", 10.0, lines=(FL_A,), circles=[(100.0, 40.0, 40.0)], count=4,
            comment="a line touching a circle: the inner loci touch the line's parallels")
fillet_case("line-apart-from-circle", 10.0, lines=(FL_A,), circles=[(100.0, 45.0, 30.0)],
            count=2, comment="a circle 15 from the line: only the outer locus meets, twice")
C_1 = (0.0, 0.0, 50.0)
for name, second, comment in [
        ("circles-apart", (150.0, 20.0, 40.0), "two circles apart: the outer loci cross"),
        ("circles-crossing", (70.0, 10.0, 40.0), "two crossing circles: up to eight fillets"),
        ("circles-touching", (90.0, 0.0, 40.0), "two circles touching from outside"),
        ("circles-concentric", (0.0, 0.0, 20.0), "concentric circles: loci about one centre"),
        ("circles-equal", (0.0, 0.0, 50.0), "one circle twice: coinciding loci, no fillet")]:
    fillet_case(name, 10.0, circles=[C_1, second], comment=comment)
fillet_case("circle-and-arc", 15.0, circles=[C_1],
            arcs=[(60.0, 80.0, 30.0, 0.0, 90.0, 1.0, 0.0)],
            comment="a circle and a circular arc taken whole")
fillet_case("elliptic-arc-left-out", 10.0, circles=[C_1],
            arcs=[(60.0, 80.0, 30.0, 0.0, 90.0, 0.5, 0.0)], count=0,
            comment="an elliptic arc is no circle: one entity, nothing drawn")
fillet_case("lines-before-circles", 10.0, lines=(FL_A, (0.0, 30.0, 200.0, 30.0)),
            circles=[(100.0, 20.0, 40.0)], count=0,
            comment="two lines first: the circle is not looked at; parallel lines, no fillet")
fillet_case("one-entity", 10.0, lines=(FL_A,), count=0, comment="one entity: nothing")
case("r29-rejected-then-cancel", ["/R29"], host(lines=(FL_A, (50.0, -50.0, 150.0, 100.0))),
     stdin="EditA1=-1\nok\ncancel\n", out=START, datout=dat(L24=-1.0),
     comment="R = -1 is turned down; the value typed is saved")


# ---- "/R30": circles tangent to three, solved exactly ----
# Each way of touching is a system of its own: a line on the left (+1) or the right (-1) of its
# direction, n . (X - p) = side * rho; a circle from outside, |X - c| = rho + r, or from inside
# (holding it or within it), |X - c| = |rho - r|; a point, |X - p| = rho. The numbers of the
# cases are exact rationals and their lines run along the axes or along Pythagorean directions,
# so each system is solved in fractions: exact parallels, collinear centres and touches (a root
# of multiplicity two) need no tolerance, and only the last square root is taken, to 50 digits.
# The differences of the circles' equations give linear ones, solved for the centre in terms of
# the radius (or, where the centre's part is singular, for the radius itself).
def q_sqrt(q):
    with localcontext() as ctx:
        ctx.prec = 50
        return Fraction((Decimal(q.numerator) / Decimal(q.denominator)).sqrt())


def rational_length(d):
    """|d| for a direction whose length is rational, exactly."""
    n2 = Fraction(d[0]) ** 2 + Fraction(d[1]) ** 2
    a, b = math.isqrt(n2.numerator), math.isqrt(n2.denominator)
    assert a * a == n2.numerator and b * b == n2.denominator, ("not a Pythagorean line", d)
    return Fraction(a, b)


def solve_ways(ents, ways):
    """The circles (X, rho) of one way of touching, rho > 0, exactly (up to the last root)."""
    F = Fraction
    rows = []  # (ax, ay, b, k): ax x + ay y + b rho = k
    quads = []  # (c, signed r): |X - c|^2 = (rho + signed r)^2
    for e, w in zip(ents, ways):
        if e[0] == "line":
            p, d = e[1], e[2]
            L = rational_length(d)
            nx, ny = -F(d[1]) / L, F(d[0]) / L
            rows.append((nx, ny, F(-w), nx * F(p[0]) + ny * F(p[1])))
        else:
            quads.append(((F(e[1][0]), F(e[1][1])), F(w) * F(e[2] if e[0] == "circle" else 0)))
    if quads:
        (c0, s0) = quads[0]
        for (c, s) in quads[1:]:
            # |X - c0|^2 - (rho + s0)^2 - (|X - c|^2 - (rho + s)^2) = 0
            rows.append((2 * (c[0] - c0[0]), 2 * (c[1] - c0[1]), 2 * (s - s0),
                         c[0] ** 2 + c[1] ** 2 - c0[0] ** 2 - c0[1] ** 2 + s0 * s0 - s * s))
    out = []
    if not quads:  # three lines
        m = [list(r) for r in rows]
        det = lambda a: (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
                         - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
                         + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
        D = det([r[:3] for r in m])
        if D == 0:
            return []
        sol = []
        for col in range(3):
            a = [r[:3] for r in m]
            for i in range(3):
                a[i][col] = m[i][3]
            sol.append(det(a) / D)
        return [((sol[0], sol[1]), sol[2])] if sol[2] > 0 else []
    (c0, s0) = quads[0]
    (a1, b1, w1, k1), (a2, b2, w2, k2) = rows

    def on_cone(points):
        return [(X, rho) for X, rho in points if rho > 0]

    det = a1 * b2 - a2 * b1
    if det != 0:
        # X = X0 + X1 rho
        X0 = ((k1 * b2 - k2 * b1) / det, (a1 * k2 - a2 * k1) / det)
        X1 = ((-w1 * b2 + w2 * b1) / det, (-a1 * w2 + a2 * w1) / det)
        e0 = (X0[0] - c0[0], X0[1] - c0[1])
        A = X1[0] ** 2 + X1[1] ** 2 - 1
        B = 2 * (e0[0] * X1[0] + e0[1] * X1[1] - s0)
        C = e0[0] ** 2 + e0[1] ** 2 - s0 * s0
        if A == 0:
            rhos = [] if B == 0 else [-C / B]
        else:
            disc = B * B - 4 * A * C
            rhos = [] if disc < 0 else [-B / (2 * A)] if disc == 0 else \
                [(-B - q_sqrt(disc)) / (2 * A), (-B + q_sqrt(disc)) / (2 * A)]
        return on_cone([((X0[0] + X1[0] * r, X0[1] + X1[1] * r), r) for r in rhos])
    # The centre's part is singular: a combination of the rows fixes rho, the other row a line
    # of centres, which meets the circle of centres rho + s0 about c0.
    if (a1, b1) == (0, 0) and (a2, b2) == (0, 0):
        return []
    lam = (b2, -b1) if (b1, b2) != (0, 0) else (a2, -a1)
    lw, lk = lam[0] * w1 + lam[1] * w2, lam[0] * k1 + lam[1] * k2
    if lw == 0:
        return []
    rho = lk / lw
    ax, ay, w, k = (a1, b1, w1, k1) if (a1, b1) != (0, 0) else (a2, b2, w2, k2)
    rhs = k - w * rho
    nn = ax * ax + ay * ay
    foot = (ax * rhs / nn, ay * rhs / nn)  # the point of the line a . X = rhs nearest 0
    t = ((c0[0] - foot[0]) * -ay + (c0[1] - foot[1]) * ax) / nn
    F0 = (foot[0] - ay * t, foot[1] + ax * t)  # the foot of c0
    h2 = (F0[0] - c0[0]) ** 2 + (F0[1] - c0[1]) ** 2
    R2 = (rho + s0) ** 2
    if h2 > R2:
        return []
    if h2 == R2:
        return on_cone([(F0, rho)])
    w_ = q_sqrt((R2 - h2) / nn)
    return on_cone([((F0[0] - ay * w_, F0[1] + ax * w_), rho),
                    ((F0[0] + ay * w_, F0[1] - ax * w_), rho)])


def tangent_entities(lines=(), circles=(), points=()):
    ents = [("line", (l[0], l[1]), (l[2] - l[0], l[3] - l[1])) for l in lines]
    ents += [("circle", (c[0], c[1]), c[2]) for c in circles if c[2] > 1e-10]
    ents += [("point", p, 0.0) for p in points]
    return ents[:3]


def tangent_circles(lines=(), circles=(), points=()):
    """The answer of "/R30" after the attribute commands."""
    ents = tangent_entities(lines, circles, points)
    if len(ents) < 3:
        return []
    vals = [v for e in ents for v in list(e[1]) + ([e[2]] if e[0] == "circle" else [])]
    tol = scaled_tol(*vals)
    found = []
    ways = [[1, -1] if e[0] != "point" else [1] for e in ents]
    for way in itertools.product(*ways):
        for X, rho in solve_ways(ents, way):
            kinds = []
            for e, w in zip(ents, way):
                if e[0] == "line":
                    kinds.append(0 if w == 1 else 1)
                elif e[0] == "circle":
                    kinds.append(0 if w == 1 else 1 if rho > Fraction(e[2]) else 2)
                else:
                    kinds.append(0)
            own = any(e[0] == "circle" and abs(X[0] - Fraction(e[1][0])) + abs(
                X[1] - Fraction(e[1][1])) + abs(rho - Fraction(e[2])) < Fraction(1, 10**30)
                for e in ents)
            if not own:
                found.append((kinds[0] * 9 + kinds[1] * 3 + kinds[2], float(rho),
                              float(X[0]), float(X[1])))
    # In the order of the ways of touching, entity by entity; alike ones by radius, x, y.
    found.sort(key=lambda f: f[:4])
    out = []
    for key, rho, x, y in found:
        X = (x, y)
        for e in ents:  # it touches all three
            g = gap((e[0], e[1], unit(e[2]) if e[0] == "line" else e[2]), X, rho)
            assert g <= 1e-9 * max(1.0, *map(abs, vals)), (e, X, rho, g)
        out.append("ci " + nums([x, y, rho]))
    if not found:
        return out
    seen = [(e[1], tol) for e in ents if e[0] == "point"]
    pts = []
    for key, rho, x, y in found:
        for e in ents:
            if e[0] == "point":
                continue
            T = touch_point((e[0], e[1], unit(e[2]) if e[0] == "line" else e[2]), (x, y), rho)
            if all(math.hypot(T[0] - S[0], T[1] - S[1]) > max(t, on_tol(tol, (x, y), rho))
                   for S, t in seen):
                seen.append((T, on_tol(tol, (x, y), rho)))
                pts.append("pt " + nums(T))
    return out + (["bz", "pn9"] + pts if pts else [])


def tangent_case(name, lines=(), circles=(), arcs=(), points=(), count=None, comment=""):
    ps = list(points) + [(0.0, 0.0)] * (3 - len(points))
    ans = tangent_circles(lines, list(circles) + [a[:3] for a in arcs if a[5] == 1.0], points)
    if count is not None:
        assert sum(l.startswith("ci") for l in ans) == count, (name, count, ans)
    extra = ["ci " + nums(c) for c in circles] + ["ci " + nums(a) for a in arcs]
    rows = ["hk 0", "lg2", "ly5", "lc1", "lt1", "lw0"]
    rows += ["hp%d %s" % (k + 1, nums(p)) for k, p in enumerate(points)]
    rows += [nums(l) for l in lines] + extra
    case(f"r30-{name}", ["/R30"], crlf(rows), out=START + ans, near=1e-9, comment=comment)


TRI = [(0.0, 0.0, 100.0, 0.0), (100.0, 0.0, 0.0, 75.0), (0.0, 75.0, 0.0, 0.0)]
tangent_case("three-lines", lines=TRI, count=4,
             comment="the incircle and the three excircles of a triangle")
tangent_case("three-lines-far", lines=[tuple(v + 1e6 for v in l) for l in TRI], count=4,
             comment="the same triangle 1e6 from the origin")
tangent_case("two-parallel-lines", lines=[(0.0, 0.0, 100.0, 0.0), (100.0, 40.0, 0.0, 40.0),
                                          (10.0, -20.0, 40.0, 20.0)], count=2,
             comment="two parallel lines 40 apart and a third across: two circles of radius 20")
tangent_case("three-parallel-lines", lines=[(0.0, 0.0, 100.0, 0.0), (0.0, 40.0, 100.0, 40.0),
                                            (0.0, -30.0, 100.0, -30.0)], count=0,
             comment="three parallel lines: no circle")
tangent_case("three-lines-through-a-point", lines=[(0.0, 0.0, 100.0, 0.0),
                                                   (0.0, 0.0, 0.0, 50.0), (-30.0, -40.0, 60.0, 80.0)],
             count=0, comment="three lines through one point: no circle")
tangent_case("three-points", points=[(20.0, 30.0), (110.0, 50.0), (70.0, 110.0)], count=1,
             comment="the circle through three points, as /R19 draws it; no touching point")
tangent_case("three-points-on-a-line", points=[(0.0, 0.0), (30.0, 40.0), (60.0, 80.0)], count=0,
             comment="three points on one line: no circle")
tangent_case("point-on-a-line", lines=[(0.0, 0.0, 100.0, 0.0)], points=[(30.0, 0.0), (50.0, 20.0)],
             count=1, comment="a line and a point on it: the circle touches the line there")
tangent_case("point-on-a-line-and-a-circle", lines=[(0.0, 0.0, 100.0, 0.0)],
             circles=[(60.0, 30.0, 10.0)], points=[(20.0, 0.0)],
             comment="circles touching the line at the point, and the circle")
tangent_case("two-points-on-a-line", lines=[(0.0, 0.0, 100.0, 0.0)],
             points=[(30.0, 0.0), (70.0, 0.0)], count=0,
             comment="two points on a line: no circle through both touches it (the line itself "
                     "is the one of infinite radius)")
tangent_case("point-on-a-line-a-circle-touches", lines=[(0.0, 0.0, 100.0, 0.0)],
             circles=[(50.0, 20.0, 20.0)], points=[(80.0, 0.0)], count=1,
             comment="a circle touching the line and a point on the line: one circle, radius "
                     "11.25; the second would be the line itself")
tangent_case("equal-radii", circles=[(0.0, 0.0, 10.0), (60.0, 5.0, 10.0), (25.0, 70.0, 10.0)],
             count=8, comment="three circles of equal radius apart: eight circles")
tangent_case("mutually-tangent", circles=[(0.0, 0.0, 10.0), (30.0, 0.0, 20.0), (0.0, 40.0, 30.0)],
             count=2, comment="three circles touching each other: the two that touch all three "
                              "(the given ones are no solution of their own)")
tangent_case("collinear-centres", circles=[(0.0, 0.0, 10.0), (50.0, 0.0, 15.0),
                                           (120.0, 0.0, 20.0)],
             comment="three circles whose centres lie on one line")
tangent_case("circles-apart", circles=[(0.0, 0.0, 10.0), (60.0, 0.0, 20.0), (20.0, 70.0, 15.0)],
             count=8, comment="three circles apart: eight circles")
tangent_case("line-and-two-circles", lines=[(0.0, 0.0, 100.0, 0.0)],
             circles=[(20.0, 30.0, 10.0), (70.0, 40.0, 15.0)],
             comment="a line and two circles apart from it")
tangent_case("two-parallel-lines-and-a-circle", lines=[(0.0, 0.0, 100.0, 0.0),
                                                       (0.0, 40.0, 100.0, 40.0)],
             circles=[(50.0, 20.0, 10.0)], count=4,
             comment="a circle between two parallel lines: four circles of radius 20 beside it")
tangent_case("line-circle-point", lines=[(0.0, 0.0, 30.0, 40.0)], circles=[(60.0, 10.0, 15.0)],
             points=[(70.0, 60.0)], comment="a line, a circle and a point on the circle's side")
tangent_case("line-touching-circle", lines=[(0.0, 0.0, 100.0, 0.0), (0.0, 80.0, 100.0, 80.0)],
             circles=[(50.0, 20.0, 20.0)],
             comment="a circle touching one of two parallel lines: the touch is no circle")
tangent_case("circle-and-arc-and-point", circles=[(0.0, 0.0, 20.0)],
             arcs=[(70.0, 10.0, 15.0, 30.0, 120.0, 1.0, 0.0), (0.0, 90.0, 15.0, 0.0, 90.0, 0.5, 0.0)],
             points=[(30.0, 60.0)], comment="a circular arc taken whole; the elliptic one left out")
tangent_case("two-entities", lines=[(0.0, 0.0, 100.0, 0.0)], circles=[(20.0, 30.0, 10.0)],
             count=0, comment="two entities: nothing")


# ---- the settings page and the settings file ----
case("no-argument", [], host(), stdin="", out=None, datout=DEFAULT_DAT,
     comment="the settings page; the host file is left alone")
case("settings-ok", [], host(), stdin="ComboBox1=4\nComboBox2=11\nComboBox3=19\n"
     "ComboBox4=25\nok\n", datout=dat(L3=3, L4=10, L5=19, L6=25))
case("settings-clear", [], host(), datin=dat(L3=3, L4=10, L5=19, L6=25),
     stdin="ComboBox1=0\nComboBox2=-1\nComboBox3=0\nComboBox4=\nok\n",
     datout=dat(L3=-1, L4=-2, L5=0, L6=-1),
     comment="no selection in the layer list stores -2, as the window would")
case("settings-cancel", [], host(), datin=dat(L3=3), stdin="ComboBox1=0\ncancel\n",
     datout=dat(L3=3), comment="Cancel reads nothing from the page")
case("dat-short", [], None, datin=b"10\r\n20\r\n3\r\n4\r\n5\r\n",
     datout=dat(L1=10, L2=20, L3=3, L4=4, L5=5),
     comment="five lines: the rest keeps the defaults")
MALFORMED = b"50\n50\n 3\nx\n0\n-1\n1e\n1,5\n.5\n\n100\n10\n2\n0\n10\n2\n0\n10\n2\n" + b"".join(
    (ftt(v) if isinstance(v, float) else str(v)).encode() + b"\n" for v in DEFAULTS[19:])
case("dat-malformed", ["/R10"], host(), datin=MALFORMED + b"a line too many\n",
     stdin="cancel\n", out=["lg3", "ly0", "lc9", "lt1", "lw0", "lg2", "ly5"],
     datout=dat(L3=3, L4=0, L7=0.0, L8=0.0, L9=0.5, L10=0),
     comment="malformed lines read as 0 (a leading blank is fine); a line after the last is "
             "dropped")
EARLIER = [type(v)(k + 1) for k, v in enumerate(DEFAULTS[:19])]
case("dat-earlier-version", ["/R25"], host(), datin=crlf([str(k + 1) for k in range(19)], bom=True),
     stdin="cancel\n", out=["lg3", "ly4", "lc9", "lt5", "lw6", "lg2", "ly5"],
     datout=dat(**{f"L{k + 1}": v for k, v in enumerate(EARLIER)}),
     comment="the 19 lines an earlier version wrote: the later pages' fields keep their defaults")
case("dat-utf16", [], None,
     datin=b"\xff\xfe" + "60\r\n70\r\n1\r\n2\r\n3\r\n4\r\n".encode("utf-16-le"),
     datout=dat(L1=60, L2=70, L3=1, L4=2, L5=3, L6=4),
     comment="a UTF-16 settings file is read and written back in UTF-8")
case("dat-third", ["/R12"], host(), stdin="EditA1=0.333333333333333333\nEditA3=1\nok\n",
     out=START + ["ci 120 250 0.333333333333333"], datout=dat(L11=1 / 3, L13=1))

# ---- files that cannot be written ----
case("exchange-file-is-a-folder", ["/R9"], None, prepare="mkdir JWC_TEMP.TXT\n",
     comment="the host file cannot be read or written: the settings are saved all the same")
case("dat-is-a-folder", ["/R9"], host(), prepare="mkdir w326.dat\n",
     out=START + ["ci 120 250 100"], datout=None)


def write_case(name, c):
    folder = os.path.join(HERE, name)
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(os.path.join(folder, "in"))
    if c["args"]:
        open(os.path.join(folder, "args"), "w", encoding="utf-8").write(
            "".join(a + "\n" for a in c["args"]))
    if c["stdin"] is not None:
        open(os.path.join(folder, "stdin"), "wb").write(c["stdin"].encode("utf-8"))
    if c["temp"] is not None:
        open(os.path.join(folder, "in", "JWC_TEMP.TXT"), "wb").write(c["temp"])
    if c["datin"] is not None:
        open(os.path.join(folder, "in", "w326.dat"), "wb").write(c["datin"])
    if c["prepare"]:
        open(os.path.join(folder, "prepare.sh"), "w").write(c["prepare"])
    if c["comment"]:
        open(os.path.join(folder, "README"), "w", encoding="utf-8").write(c["comment"] + "\n")
    if c["near"] is not None:
        open(os.path.join(folder, "near"), "w").write(repr(c["near"]) + "\n")
    exp = os.path.join(folder, "expected")
    os.makedirs(exp)
    if c["out"] is not None:
        open(os.path.join(exp, "JWC_TEMP.TXT"), "wb").write(c["out"])
    elif c["temp"] is not None and not c["args"]:
        # Without an argument the host's file stays as it was.
        open(os.path.join(exp, "JWC_TEMP.TXT"), "wb").write(c["temp"])
    if c["datout"] is not None:
        open(os.path.join(exp, "w326.dat"), "wb").write(c["datout"])
    absent = list(c["absent"])
    if c["temp"] is None and not c["args"] and c["prepare"] is None:
        absent.append("JWC_TEMP.TXT")
    if absent:
        open(os.path.join(folder, "absent"), "w").write("".join(a + "\n" for a in absent))
    if not os.listdir(os.path.join(folder, "in")):
        os.rmdir(os.path.join(folder, "in"))


def main():
    if FRAGILE:
        raise SystemExit("numbers too close to a rounding edge:\n  " + "\n  ".join(FRAGILE))
    for name, c in CASES.items():
        write_case(name, c)
    print(f"{len(CASES)} cases written")


if __name__ == "__main__":
    main()
