// The construction commands: "/R1" to "/R9" and "/R15" to "/R17" run at once from start-up,
// "/R10" to "/R14" from OK with the parameters of the page (the table of parameter commands at
// the end). They read the indicated points, the axis angle and the selected lines, circles and
// arcs of JG, and write only through its output commands.
#include <cmath>
#include <string>
#include <vector>

#include "EllipseWalk.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "ParamCommands.h"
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

// "/R15": the two bisectors of two crossing lines, through their crossing; the centre line of
// two parallel ones (their carrier when they lie on one).
void Bisectors(TJGdata& jg, const TJwwEntLine& l1, const TJwwEntLine& l2) {
  if (PointDist(l1.x1, l1.y1, l1.x2, l1.y2) <= 1e-10) return;
  if (PointDist(l2.x1, l2.y1, l2.x2, l2.y2) <= 1e-10) return;
  const double a1 = PickedDirection(l1), a2 = PickedDirection(l2);
  const double u1x = mathx::Cos(DegToRad(a1)), u1y = mathx::Sin(DegToRad(a1));
  const double u2x = mathx::Cos(DegToRad(a2)), u2y = mathx::Sin(DegToRad(a2));
  const double c = u1x * u2y - u1y * u2x;
  const TPoint a{l1.x1, l1.y1}, b{l2.x1, l2.y1};
  if (std::fabs(c) <= 1e-10) {
    // Halfway between the first line's start and its foot on the second line.
    const double k = (a.x - b.x) * u2x + (a.y - b.y) * u2y;
    const TPoint foot{b.x + k * u2x, b.y + k * u2y};
    EndlessLine(jg, (a.x + foot.x) / 2, (a.y + foot.y) / 2, DegToRad(a1));
    return;
  }
  const double s = ((b.x - a.x) * u2y - (b.y - a.y) * u2x) / c;
  const TPoint x{a.x + s * u1x, a.y + s * u1y};
  const double mean = (a1 + a2) / 2;
  EndlessLine(jg, x.x, x.y, DegToRad(mean));
  EndlessLine(jg, x.x, x.y, DegToRad(mean + 90));
}

// "/R16": the tangents from p to the whole circle or ellipse of centre (cx, cy), radius r,
// flattening he and tilt ka degrees. The point is carried into the frame where the curve is the
// circle of radius r about the origin; there the tangents touch where the radius stands square
// to the line from the point.
void TangentsFrom(TJGdata& jg, TPoint p, double cx, double cy, double r, double he, double ka) {
  if (r <= 1e-10 || std::fabs(he) <= 1e-10) return;
  double qx = 0, qy = 0;
  RotatePoint(p.x - cx, p.y - cy, 0, 0, -ka, qx, qy);
  qy = qy / he;
  const double q = PointDist(0, 0, qx, qy);
  if (q < r - 1e-10) return;  // inside: no tangent
  if (q <= r + 1e-10) {
    // On the curve: the one tangent there, along the curve's direction at the point.
    double vx = 0, vy = 0;
    RotatePoint(-qy, qx * he, 0, 0, ka, vx, vy);
    EndlessLine(jg, p.x, p.y, LineAngle(vx, vy));
    return;
  }
  const double phi = LineAngle(qx, qy);
  const double alpha = mathx::Acos(r / q);
  for (const double t : {phi + alpha, phi - alpha}) {
    double wx = 0, wy = 0;
    RotatePoint(r * mathx::Cos(t), r * mathx::Sin(t) * he, 0, 0, ka, wx, wy);
    EndlessLine(jg, p.x, p.y, LineAngle((cx + wx) - p.x, (cy + wy) - p.y));
  }
}

void Tangents(TJGdata& jg, TPoint p) {
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    TangentsFrom(jg, p, c->cx, c->cy, c->cr, 1, 0);
  }
  // An arc stands for its whole circle or ellipse: a tangent need not touch the arc itself.
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    TangentsFrom(jg, p, a->cx, a->cy, a->cr, a->he, a->ka);
  }
}

// A tiny step on a long line must not write millions of points.
constexpr int kMaxStepPoints = 10000;

// "/R17": points every `step` along every line (its ends not marked), circle (from angle 0) and
// arc (inside an open one, from parameter angle 0 on a whole one); lines, then circles, then
// arcs.
void StepPoints(TJGdata& jg, double step) {
  jg.SendMem(u"bz");
  jg.S_PCol(9, 0);
  if (step <= 1e-10) return;

  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine* l = EntryAt(jg.EntLine, jg.EntLineN, i);
    if (!l) break;
    const double len = PointDist(l->x1, l->y1, l->x2, l->y2);
    const double th = LineAngle(l->x2 - l->x1, l->y2 - l->y1);
    for (int k = 1; k <= kMaxStepPoints && k * step < len - 1e-10; ++k)
      jg.S_Ten(l->x1 + mathx::Cos(th) * (k * step), l->y1 + mathx::Sin(th) * (k * step));
  }

  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    if (!(c->cr > 1e-10)) continue;
    const double delta = step / c->cr;
    for (int k = 0; k < kMaxStepPoints && k * delta < kTwoPi - 1e-10; ++k) {
      const double t = k * delta;
      jg.S_Ten(c->cx + mathx::Cos(t) * c->cr, c->cy + mathx::Sin(t) * c->cr);
    }
  }

  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    if (!(a->cr > 1e-10) || !(std::fabs(a->he) > 1e-10)) continue;
    const double w = ArcSpan(a->sa, a->ea);
    const bool whole = std::fabs(w - 360) <= 1e-10;
    const double t0 = whole ? 0 : DegToRad(a->sa);
    const double span = whole ? kTwoPi : DegToRad(w);
    const int firstK = whole ? 0 : 1;
    auto mark = [&](double t) {
      double ox = 0, oy = 0;
      RotatePoint(mathx::Cos(t) * a->cr, mathx::Sin(t) * a->cr * a->he, 0, 0, a->ka, ox, oy);
      jg.S_Ten(a->cx + ox, a->cy + oy);
    };
    if (std::fabs(a->he - 1) <= 1e-10) {
      const double delta = step / a->cr;
      for (int k = firstK; k < firstK + kMaxStepPoints && k * delta < span - 1e-10; ++k)
        mark(t0 + k * delta);
    } else {
      // An ellipse's points are equal steps of length along the curve, not of parameter angle.
      for (const double t :
           EllipseStepParameters(a->cr, a->he, t0, span, step, firstK, kMaxStepPoints))
        mark(t);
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
  } else if (sw == u"/R15") {
    const TJwwEntLine* l1 = EntryAt(jg.EntLine, jg.EntLineN, 0);
    const TJwwEntLine* l2 = EntryAt(jg.EntLine, jg.EntLineN, 1);
    if (!l1 || !l2) {
      // As the picked-line commands without a line: the attribute commands only.
      Close();
      return false;
    }
    Bisectors(jg, *l1, *l2);
  } else if (sw == u"/R16") {
    Tangents(jg, p1);
  } else if (sw == u"/R17") {
    StepPoints(jg, StrToFloatZero(Arg(1)));
  }
  return true;
}

namespace {

// ---- the parameter commands, run from OK once their values passed the row's test ----

// A circle, or an ellipse tilted by the axis angle and the page's angle, about point 1.
void CircleOrEllipse(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1);
  if (std::fabs(f.c10_h - 1) <= 1e-10) {
    jg.S_Circle(p1.x, p1.y, f.c10_r);
  } else {
    jg.S_Arc(p1.x, p1.y, f.c10_r, 0, 0, f.c10_h, jg.Jikukaku + f.c10_a);
  }
}

// Circles about point 1, the radius growing by the step, until it would be no radius.
void ConcentricCircles(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1);
  double r = f.c12_r;
  for (int i = 0; i < f.c12_n; ++i) {
    jg.S_Circle(p1.x, p1.y, r);
    r += f.c12_d;
    if (r <= 1e-10) break;
  }
}

// Parallels from point 1 at the page's angle to the axis.
void ParallelsToAxis(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1);
  ParallelLines(jg, p1.x, p1.y, DegToRad(jg.Jikukaku + f.c13_a), f.c13_d, f.c13_n);
}

// Parallels from point 2 at the page's angle to the picked line.
void ParallelsToPickedLine(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p2 = IndPoint(jg, 2);
  const TJwwEntLine* l = PickedLine(jg);
  if (!l) return;
  ParallelLines(jg, p2.x, p2.y, DegToRad(PickedDirection(*l) + f.c14_a), f.c14_d, f.c14_n);
}

bool IsCount(int n) {
  return n >= 1 && n <= 10000;
}

constexpr TParamField FloatField(const char16_t* caption, double TForm1::*field) {
  return {caption, TParamTake::Float, field, nullptr};
}

constexpr TParamField AngleField(const char16_t* caption, double TForm1::*field) {
  return {caption, TParamTake::Angle, field, nullptr};
}

constexpr TParamField IntField(const char16_t* caption, int TForm1::*field) {
  return {caption, TParamTake::Int, nullptr, field};
}

const TParamCommand kParamCommands[] = {
    {u"/R10",
     {FloatField(u"半　径", &TForm1::c10_r),
      FloatField(u"偏平率", &TForm1::c10_h),
      {u"傾き角度[°]", TParamTake::AngleWhenAccepted, &TForm1::c10_a, nullptr}},
     [](const TForm1& f) { return f.c10_r > 1e-10 && f.c10_h > 1e-10; },
     CircleOrEllipse},
    {u"/R11",
     {IntField(u"分割数", &TForm1::c11_n)},
     [](const TForm1& f) { return f.c11_n >= 2 && f.c11_n <= 10000; },
     [](TForm1& f) { DivisionPoints(*f.JG, f.c11_n); }},
    {u"/R12",
     {FloatField(u"開始半径", &TForm1::c12_r), FloatField(u"半径増分", &TForm1::c12_d),
      IntField(u"作図数", &TForm1::c12_n)},
     [](const TForm1& f) {
       return f.c12_r > 1e-10 && std::fabs(f.c12_d) > 1e-10 && IsCount(f.c12_n);
     },
     ConcentricCircles},
    {u"/R13",
     {AngleField(u"角度［°］", &TForm1::c13_a), FloatField(u"距離増分", &TForm1::c13_d),
      IntField(u"作図数", &TForm1::c13_n)},
     [](const TForm1& f) { return std::fabs(f.c13_d) > 1e-10 && IsCount(f.c13_n); },
     ParallelsToAxis},
    {u"/R14",
     {AngleField(u"角度［°］", &TForm1::c14_a), FloatField(u"距離増分", &TForm1::c14_d),
      IntField(u"作図数", &TForm1::c14_n)},
     [](const TForm1& f) {
       return std::fabs(f.c14_d) > 1e-10 && IsCount(f.c14_n) && PickedLine(*f.JG) != nullptr;
     },
     ParallelsToPickedLine},
};

}  // namespace

const TParamCommand* FindParamCommand(const std::u16string& sw) {
  for (const TParamCommand& c : kParamCommands)
    if (sw == c.Switch) return &c;
  return nullptr;
}
