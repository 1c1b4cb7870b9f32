#!/usr/bin/env python3
"""Writes the e2e case folders next to this script, expected files included.

The expected numbers are worked out here from the geometry itself (decimal pi, the 1e8 endless
line, the 15-digit number form), not taken from the tool. Run it again after changing a case:

  python3 tests/cases/e2e/make_cases.py

It rewrites only the folders it knows. Every number of the immediate switches is also checked to
keep its text when the sine or cosine behind it is off by the small amounts in which the
libraries of other systems differ near multiples of 90 degrees, so that the same files come out
of the Windows build; a case that would be fragile stops the script.
"""
import math
import os
import shutil
from decimal import ROUND_HALF_UP, Decimal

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
        w = ea - sa
        while w <= 0:
            w += 360
        while w > 360:
            w -= 360
        k = n - 1
        if abs(w - 360) <= 1e-10:
            k, t = n, 0.0
        step = rad(w / n)
        for _ in range(k):
            t += step
            ox, oy = rotate(math.cos(t) * cr, math.sin(t) * cr * he, ka)
            out.append("pt " + nums([cx + ox, cy + oy]))
    return out


# ---- files ----
def crlf(lines, bom=False):
    return (b"\xef\xbb\xbf" if bom else b"") + b"".join(
        l.encode("utf-8") + b"\r\n" for l in lines)


DEFAULTS = [50, 50, -1, -1, 0, -1, 100.0, 1.0, 0.0, 2, 100.0, 10.0, 2, 0.0, 10.0, 2, 0.0, 10.0, 2]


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
         datout=DEFAULT_DAT, absent=(), out_bom=False, comment=""):
    CASES[name] = dict(args=list(args), temp=temp, stdin=stdin, datin=datin, prepare=prepare,
                       out=None if out is None else crlf(out, out_bom), datout=datout,
                       absent=list(absent), comment=comment)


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
     out=["lg3", "ly4", "lc9", "lt1", "lw0"],
     comment="no picked line: only the initial commands, not even the restoring ones")
d135 = direction(300.0, 100.0, 200.0, 200.0)
assert abs(d135 - 135) < 1e-9
case("r6-perpendicular-135", ["/R6"], host(lines=((300.0, 100.0, 200.0, 200.0),)),
     out=START + [endless(*P2, rad(d135 + 90), True)],
     comment="135 + 90 = 225, not reduced again")
case("r7-angle", ["/R7", "60"], host(), out=START + [endless(*P2, rad(d + 60), True)])
case("r7-bad-angle", ["/R7", "6O"], host(), out=START + [endless(*P2, rad(d), True)])
case("r8-point", ["/R8"], host(), out=START + ["pn9", "pt " + nums(P1)])
case("r9-circle", ["/R9"], host(), out=START + ["ci 120 250 100"])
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
case("r15-not-a-switch", ["/R15"], host(), out=START)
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
case("dat-malformed", ["/R10"], host(),
     datin=b"50\n50\n 3\nx\n0\n-1\n1e\n1,5\n.5\n\n100\n10\n2\n0\n10\n2\n0\n10\n2\n20th line\n",
     stdin="cancel\n", out=["lg3", "ly0", "lc9", "lt1", "lw0"],
     datout=dat(L3=3, L4=0, L7=0.0, L8=0.0, L9=0.5, L10=0),
     comment="malformed lines read as 0 (a leading blank is fine); the 20th is dropped")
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
