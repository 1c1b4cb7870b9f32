// The construction commands: "/R1" to "/R9" run at once from start-up, "/R10" to "/R14" from OK
// with the parameters of the page. They read the indicated points, the axis angle and the
// selected lines, circles and arcs of JG, and write only through its output commands.
#include <cmath>
#include <string>

#include "Mathx.h"
#include "MyFunc.h"
#include "Unit1.h"

namespace {

// Every endless line is this long on either side of its point.
constexpr double kHalfLength = 5e7;

double DegToRad(double deg) {
  return deg / 180 * kPi;
}

struct TPoint {
  double x = 0, y = 0;
};

// Indicated point `no`; (0, 0) when the host indicated none.
TPoint IndPoint(const TJGdata& jg, std::size_t no) {
  if (no >= jg.IPoints.size()) return {};
  return {jg.IPoints[no].x, jg.IPoints[no].y};
}

// The first selected line, if there is one.
const TJwwEntLine* PickedLine(TJGdata& jg) {
  return EntryAt(jg.EntLine, jg.EntLineN, 0);
}

// The picked line's direction in degrees, in [0, 180): the order of its ends does not matter.
double PickedDirection(const TJwwEntLine& l) {
  double d = LineAngleDeg(l.x2 - l.x1, l.y2 - l.y1);
  if (d >= 180) d -= 180;
  return d;
}

// A segment 1e8 long centred on (px, py), its first end in the direction th (radians).
void EndlessLine(TJGdata& jg, double px, double py, double th) {
  jg.S_Line(px + kHalfLength * mathx::Cos(th), py + kHalfLength * mathx::Sin(th),
            px + kHalfLength * mathx::Cos(th + kPi), py + kHalfLength * mathx::Sin(th + kPi));
}

// `count` endless lines at th, the first through (x, y), each further one `step` to the left of
// the direction th (to the right for a negative step).
void ParallelLines(TJGdata& jg, double x, double y, double th, double step, int count) {
  for (int i = 0; i < count; ++i) {
    EndlessLine(jg, x, y, th);
    x += mathx::Cos(th + kHalfPi) * step;
    y += mathx::Sin(th + kHalfPi) * step;
  }
}

// The span of an arc from sa to ea counter-clockwise, in (0, 360] degrees: an arc whose ends
// meet is whole. Whole turns come off with fmod, which gives exactly what adding or taking away
// 360 at a time gives while that is exact, and still ends for spans far beyond it; a span that
// is not finite counts as a whole turn.
double ArcSpan(double sa, double ea) {
  double w = ea - sa;
  if (!std::isfinite(w)) return 360;
  w = std::fmod(w, 360.0);
  if (w <= 0) w += 360.0;
  return w;
}

// Division points: the inner ones of every line, n on every circle, and on every arc the inner
// ones (n on a whole one). Lines first, then circles, then arcs.
void DivisionPoints(TJGdata& jg, int n) {
  jg.SendMem(u"bz");
  jg.S_PCol(9, 0);
  if (n < 1) return;

  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine* l = EntryAt(jg.EntLine, jg.EntLineN, i);
    if (!l) break;
    const double s = PointDist(l->x1, l->y1, l->x2, l->y2) / n;
    const double th = LineAngle(l->x2 - l->x1, l->y2 - l->y1);
    double x = l->x1, y = l->y1;
    for (int k = 1; k < n; ++k) {
      x += mathx::Cos(th) * s;
      y += mathx::Sin(th) * s;
      jg.S_Ten(x, y);
    }
  }

  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    double t = 0;
    for (int k = 0; k < n; ++k) {
      jg.S_Ten(c->cx + mathx::Cos(t) * c->cr, c->cy + mathx::Sin(t) * c->cr);
      t += kTwoPi / n;
    }
  }

  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    double t = DegToRad(a->sa);
    const double w = ArcSpan(a->sa, a->ea);
    int count = n - 1;
    if (std::fabs(w - 360) <= 1e-10) {
      count = n;
      t = 0;
    }
    const double step = DegToRad(w / n);
    for (int k = 0; k < count; ++k) {
      t += step;
      double ox = 0, oy = 0;
      RotatePoint(mathx::Cos(t) * a->cr, mathx::Sin(t) * a->cr * a->he, 0, 0, a->ka, ox, oy);
      jg.S_Ten(a->cx + ox, a->cy + oy);
    }
  }
}

}  // namespace

bool TForm1::RunImmediate(const std::u16string& sw) {
  if (!JG) return true;
  TJGdata& jg = *JG;
  const TPoint p1 = IndPoint(jg, 1);
  const TPoint p2 = IndPoint(jg, 2);

  if (sw == u"/R1") {
    const double th = LineAngle(p2.x - p1.x, p2.y - p1.y);
    EndlessLine(jg, (p1.x + p2.x) / 2, (p1.y + p2.y) / 2, th);
  } else if (sw == u"/R2") {
    EndlessLine(jg, p1.x, p1.y, DegToRad(jg.Jikukaku));
  } else if (sw == u"/R3") {
    EndlessLine(jg, p1.x, p1.y, DegToRad(jg.Jikukaku + 90));
  } else if (sw == u"/R4") {
    EndlessLine(jg, p1.x, p1.y, DegToRad(jg.Jikukaku + StrToFloatZero(Arg(1))));
  } else if (sw == u"/R5" || sw == u"/R6" || sw == u"/R7") {
    const TJwwEntLine* l = PickedLine(jg);
    if (!l) {
      // Nothing to be parallel to: the host gets the attribute commands only.
      Close();
      return false;
    }
    double a = PickedDirection(*l);
    if (sw == u"/R6") a += 90;
    if (sw == u"/R7") a += StrToFloatZero(Arg(1));
    EndlessLine(jg, p2.x, p2.y, DegToRad(a));
  } else if (sw == u"/R8") {
    jg.S_PCol(9, 0);
    jg.S_Ten(p1.x, p1.y);
  } else if (sw == u"/R9") {
    jg.S_Circle(p1.x, p1.y, PointDist(p1.x, p1.y, p2.x, p2.y));
  }
  return true;
}

void TForm1::RunParam(const std::u16string& sw) {
  if (!JG) return;
  TJGdata& jg = *JG;
  const TPoint p1 = IndPoint(jg, 1);
  const TPoint p2 = IndPoint(jg, 2);

  if (sw == u"/R10") {
    if (std::fabs(c10_h - 1) <= 1e-10) {
      jg.S_Circle(p1.x, p1.y, c10_r);
    } else {
      jg.S_Arc(p1.x, p1.y, c10_r, 0, 0, c10_h, jg.Jikukaku + c10_a);
    }
  } else if (sw == u"/R11") {
    DivisionPoints(jg, c11_n);
  } else if (sw == u"/R12") {
    double r = c12_r;
    for (int i = 0; i < c12_n; ++i) {
      jg.S_Circle(p1.x, p1.y, r);
      r += c12_d;
      if (r <= 1e-10) break;
    }
  } else if (sw == u"/R13") {
    ParallelLines(jg, p1.x, p1.y, DegToRad(jg.Jikukaku + c13_a), c13_d, c13_n);
  } else if (sw == u"/R14") {
    const TJwwEntLine* l = PickedLine(jg);
    if (!l) return;
    ParallelLines(jg, p2.x, p2.y, DegToRad(PickedDirection(*l) + c14_a), c14_d, c14_n);
  }
}
