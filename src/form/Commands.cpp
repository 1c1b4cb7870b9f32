// The constructions: the geometry of every row of the table. The immediate ones run from
// start-up, the parameter ones from OK once the page's values passed the row's test.
#include "Commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ArcSpan.h"
#include "EllipseWalk.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "PointSet.h"
#include "Tolerances.h"
#include "Vec2.h"

namespace {

// Every endless line is this long on either side of its point.
constexpr double kHalfLength = 5e7;

// Indicated point `no`; (0, 0) when the host indicated none.
TPoint IndPoint(const TJGdata& jg, std::size_t no) {
  if (no >= jg.IPoints.size()) return {};
  return {jg.IPoints[no].x, jg.IPoints[no].y};
}

// The argument after the switch, as typed.
std::u16string SwitchArgument(const TForm1& f) {
  return f.Args().size() > 1 ? f.Args()[1] : std::u16string();
}

// The picked line's direction in degrees, in [0, 180): the order of its ends does not matter.
double PickedDirection(const TJwwEntLine& l) {
  double d = LineAngleDeg(l.x2 - l.x1, l.y2 - l.y1);
  if (d >= 180) d -= 180;
  return d;
}

// A segment 1e8 long centred on p, its first end in the direction th (radians).
void EndlessLine(TJGdata& jg, TPoint p, double th) {
  jg.S_Line(p.x + kHalfLength * mathx::Cos(th), p.y + kHalfLength * mathx::Sin(th),
            p.x + kHalfLength * mathx::Cos(th + kPi), p.y + kHalfLength * mathx::Sin(th + kPi));
}

// `count` endless lines at th, the first through p, each further one `step` to the left of the
// direction th (to the right for a negative step).
void ParallelLines(TJGdata& jg, TPoint p, double th, double step, int count) {
  for (int i = 0; i < count; ++i) {
    EndlessLine(jg, p, th);
    p.x += mathx::Cos(th + kHalfPi) * step;
    p.y += mathx::Sin(th + kHalfPi) * step;
  }
}

// The point at parameter angle t (radians) of an arc's circle or ellipse.
TPoint ArcPoint(const TJwwEntArc& a, double t) {
  double ox = 0, oy = 0;
  RotatePoint(mathx::Cos(t) * a.cr, mathx::Sin(t) * a.cr * a.he, 0, 0, a.ka, ox, oy);
  return {a.cx + ox, a.cy + oy};
}

// An arc of a circle (flattening 1), not of an ellipse.
bool IsCircularArc(const TJwwEntArc& a) {
  return std::fabs(a.he - 1) <= kPointTol;
}

// From a to b, and halfway between them, for points anywhere up to the largest Double: where
// the plain difference or sum would overflow, the halves of the points are taken (a direction
// needs no length, and halving is exact there).
TPoint Towards(TPoint a, TPoint b) {
  const TPoint d = b - a;
  return IsFinite(d) ? d : b / 2 - a / 2;
}

TPoint OrHalves(TPoint m, TPoint a, TPoint b) {
  return IsFinite(m) ? m : a / 2 + b / 2;
}

void Mark(TJGdata& jg, TPoint p) {
  jg.S_Ten(p.x, p.y);
}

// "/R16": the tangents from p to the whole circle or ellipse of centre c, radius r, flattening
// he and tilt ka degrees. The point is carried into the frame where the curve is the circle of
// radius r about the origin; there the tangents touch where the radius stands square to the
// line from the point. Inside, on and outside the curve are told apart at the scale of the
// coordinates, which carry their rounding far from the origin.
void TangentsFrom(TJGdata& jg, TPoint p, TPoint c, double r, double he, double ka) {
  if (!(r > kPointTol) || !(std::fabs(he) > kPointTol) || !std::isfinite(r * he) || !IsFinite(c) ||
      !std::isfinite(ka))
    return;
  const double tol = ScaledTol(LargestOf({p.x, p.y, c.x, c.y, r}));
  double qx = 0, qy = 0;
  RotatePoint(p.x - c.x, p.y - c.y, 0, 0, -ka, qx, qy);
  qy = qy / he;
  const double q = PointDist(0, 0, qx, qy);
  if (q < r - tol) return;  // inside: no tangent
  if (q <= r + tol) {
    // On the curve: the one tangent there, along the curve's direction at the point.
    double vx = 0, vy = 0;
    RotatePoint(-qy, qx * he, 0, 0, ka, vx, vy);
    EndlessLine(jg, p, LineAngle(vx, vy));
    return;
  }
  const double phi = LineAngle(qx, qy);
  const double alpha = mathx::Acos(r / q);
  for (const double t : {phi + alpha, phi - alpha}) {
    // Along the curve at the touching point: the line from p to that point loses its digits
    // when p lies close to the curve.
    double dx = 0, dy = 0;
    RotatePoint(-r * mathx::Sin(t), r * he * mathx::Cos(t), 0, 0, ka, dx, dy);
    EndlessLine(jg, p, LineAngle(dx, dy));
  }
}

// A tiny step on a long line must not write millions of points.
constexpr int kMaxStepPoints = 10000;

}  // namespace

void BeginPoints(TJGdata& jg) {
  jg.SendMem(u"bz");
  jg.S_PCol(9, 0);
}

const TJwwEntLine* PickedLine(TJGdata& jg, int i) {
  return EntryAt(jg.EntLine, jg.EntLineN, i);
}

// ---- the immediate constructions ----

void LineThroughPoints(TForm1& f) {
  const TPoint p1 = IndPoint(*f.JG, 1), p2 = IndPoint(*f.JG, 2);
  const double th = Angle(Towards(p1, p2));
  EndlessLine(*f.JG, OrHalves({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}, p1, p2), th);
}

void LineAlongAxis(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 1), DegToRad(f.JG->Jikukaku));
}

void LineAcrossAxis(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 1), DegToRad(f.JG->Jikukaku + 90));
}

void LineAtAngleToAxis(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 1),
              DegToRad(f.JG->Jikukaku + StrToFloatZero(SwitchArgument(f))));
}

void LineParallelToPicked(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 2), DegToRad(PickedDirection(*PickedLine(*f.JG))));
}

void LinePerpendicularToPicked(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 2), DegToRad(PickedDirection(*PickedLine(*f.JG)) + 90));
}

void LineAtAngleToPicked(TForm1& f) {
  EndlessLine(*f.JG, IndPoint(*f.JG, 2),
              DegToRad(PickedDirection(*PickedLine(*f.JG)) + StrToFloatZero(SwitchArgument(f))));
}

void PointAtPoint1(TForm1& f) {
  Mark(*f.JG, IndPoint(*f.JG, 1));
}

void CircleThroughPoint2(TForm1& f) {
  const TPoint p1 = IndPoint(*f.JG, 1), p2 = IndPoint(*f.JG, 2);
  f.JG->S_Circle(p1.x, p1.y, Distance(p1, p2));
}

// The two bisectors of two crossing lines, the centre line of two parallel ones (their carrier
// when they lie on one). Each line is centred on the point of its carrier nearest to the middle
// of the four ends: two walls a little out of parallel cross far away, and a line centred there
// would pass the drawing with a few digits to spare.
void Bisectors(TForm1& f) {
  const TJwwEntLine& l1 = *PickedLine(*f.JG, 0);
  const TJwwEntLine& l2 = *PickedLine(*f.JG, 1);
  const double len1 = PointDist(l1.x1, l1.y1, l1.x2, l1.y2);
  const double len2 = PointDist(l2.x1, l2.y1, l2.x2, l2.y2);
  if (!(len1 > kPointTol) || !(len2 > kPointTol) || !std::isfinite(len1) || !std::isfinite(len2))
    return;
  const double a1 = PickedDirection(l1), a2 = PickedDirection(l2);
  const TPoint u1{mathx::Cos(DegToRad(a1)), mathx::Sin(DegToRad(a1))};
  const TPoint u2{mathx::Cos(DegToRad(a2)), mathx::Sin(DegToRad(a2))};
  const double c = Cross(u1, u2);
  const TPoint a{l1.x1, l1.y1}, b{l2.x1, l2.y1};
  const TPoint m0{(l1.x1 + l1.x2 + l2.x1 + l2.x2) / 4, (l1.y1 + l1.y2 + l2.y1 + l2.y2) / 4};
  // As parallel as 15 digits of the largest coordinate can tell over the shorter line.
  const double s =
      std::max(1.0, LargestOf({l1.x1, l1.y1, l1.x2, l1.y2, l2.x1, l2.y1, l2.x2, l2.y2}));
  if (std::fabs(c) <= std::max(kPointTol, kDigitsTol * s / std::min(len1, len2))) {
    // Halfway between the first line's start and its foot on the second line, then along the
    // centre line to the middle of the ends.
    const double k = Dot(a - b, u2);
    const TPoint foot = b + k * u2;
    const TPoint m = (a + foot) / 2;
    EndlessLine(*f.JG, m + Dot(m0 - m, u1) * u1, DegToRad(a1));
    return;
  }
  // Each bisector as N . p = k, the points as far from one line as from the other, and its
  // centre the foot of m0 on it.
  const TPoint n1 = Rot90(u1), n2 = Rot90(u2);
  auto centre = [&](TPoint n, double k) { return m0 - ((Dot(n, m0) - k) / Dot(n, n)) * n; };
  const double mean = (a1 + a2) / 2;
  EndlessLine(*f.JG, centre(n1 + n2, Dot(n1, a) + Dot(n2, b)), DegToRad(mean));
  EndlessLine(*f.JG, centre(n1 - n2, Dot(n1, a) - Dot(n2, b)), DegToRad(mean + 90));
}

void TangentsFromPoint1(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p = IndPoint(jg, 1);
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    TangentsFrom(jg, p, {c->cx, c->cy}, c->cr, 1, 0);
  }
  // An arc stands for its whole circle or ellipse: a tangent need not touch the arc itself.
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    TangentsFrom(jg, p, {a->cx, a->cy}, a->cr, a->he, a->ka);
  }
}

// Points every step along every line (its ends not marked), circle (from angle 0) and arc
// (inside an open one, from parameter angle 0 on a whole one); lines, then circles, then arcs.
void StepPoints(TForm1& f) {
  TJGdata& jg = *f.JG;
  const double step = StrToFloatZero(SwitchArgument(f));
  if (!(step > kPointTol) || !std::isfinite(step)) return;

  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine* l = EntryAt(jg.EntLine, jg.EntLineN, i);
    if (!l) break;
    const double len = PointDist(l->x1, l->y1, l->x2, l->y2);
    if (!std::isfinite(len)) continue;  // no point of it could lie on it
    const double th = LineAngle(l->x2 - l->x1, l->y2 - l->y1);
    for (int k = 1; k <= kMaxStepPoints && k * step < len - kPointTol; ++k)
      jg.S_Ten(l->x1 + mathx::Cos(th) * (k * step), l->y1 + mathx::Sin(th) * (k * step));
  }

  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    if (!(c->cr > kPointTol) || !std::isfinite(c->cr)) continue;
    const double delta = step / c->cr;
    for (int k = 0; k < kMaxStepPoints && k * delta < kTwoPi - kPointTol; ++k) {
      const double t = k * delta;
      jg.S_Ten(c->cx + mathx::Cos(t) * c->cr, c->cy + mathx::Sin(t) * c->cr);
    }
  }

  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    if (!(a->cr > kPointTol) || !(std::fabs(a->he) > kPointTol)) continue;
    if (!std::isfinite(a->cr * a->he)) continue;
    const double w = ArcSpan(a->sa, a->ea);
    const bool whole = IsWholeSpan(w);
    const double t0 = whole ? 0 : DegToRad(a->sa);
    const double span = whole ? kTwoPi : DegToRad(w);
    const int firstK = whole ? 0 : 1;
    if (IsCircularArc(*a)) {
      const double delta = step / a->cr;
      for (int k = firstK; k < firstK + kMaxStepPoints && k * delta < span - kPointTol; ++k)
        Mark(jg, ArcPoint(*a, t0 + k * delta));
    } else {
      // An ellipse's points are equal steps of length along the curve, not of parameter angle.
      for (const double t :
           EllipseStepParameters(a->cr, a->he, t0, span, step, firstK, kMaxStepPoints))
        Mark(jg, ArcPoint(*a, t));
    }
  }
}

// ---- the parameter constructions ----

// A circle, or an ellipse tilted by the axis angle and the page's angle, about point 1.
void CircleOrEllipse(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1);
  if (std::fabs(f.c10_h - 1) <= kPointTol) {
    jg.S_Circle(p1.x, p1.y, f.c10_r);
  } else {
    jg.S_Arc(p1.x, p1.y, f.c10_r, 0, 0, f.c10_h, jg.Jikukaku + f.c10_a);
  }
}

// The inner division points of every line, n on every circle, and on every arc the inner ones
// (n on a whole one). Lines first, then circles, then arcs.
void DivisionPoints(TForm1& f) {
  TJGdata& jg = *f.JG;
  const int n = f.c11_n;
  if (n < 1) return;

  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine* l = EntryAt(jg.EntLine, jg.EntLineN, i);
    if (!l) break;
    const double s = PointDist(l->x1, l->y1, l->x2, l->y2) / n;
    if (!std::isfinite(s)) continue;  // no point of it could lie on it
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
    if (!std::isfinite(c->cr)) continue;
    double t = 0;
    for (int k = 0; k < n; ++k) {
      jg.S_Ten(c->cx + mathx::Cos(t) * c->cr, c->cy + mathx::Sin(t) * c->cr);
      t += kTwoPi / n;
    }
  }

  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    if (!std::isfinite(a->cr * a->he)) continue;
    double t = DegToRad(a->sa);
    const double w = ArcSpan(a->sa, a->ea);
    int count = n - 1;
    if (IsWholeSpan(w)) {
      count = n;
      t = 0;
    }
    const double step = DegToRad(w / n);
    for (int k = 0; k < count; ++k) {
      t += step;
      Mark(jg, ArcPoint(*a, t));
    }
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
    if (r <= kPointTol) break;
  }
}

// Parallels from point 1 at the page's angle to the axis.
void ParallelsToAxis(TForm1& f) {
  TJGdata& jg = *f.JG;
  ParallelLines(jg, IndPoint(jg, 1), DegToRad(jg.Jikukaku + f.c13_a), f.c13_d, f.c13_n);
}

// Parallels from point 2 at the page's angle to the picked line.
void ParallelsToPickedLine(TForm1& f) {
  TJGdata& jg = *f.JG;
  ParallelLines(jg, IndPoint(jg, 2), DegToRad(PickedDirection(*PickedLine(jg)) + f.c14_a), f.c14_d,
                f.c14_n);
}

// ---- the constructions of circles and points beyond ----

namespace {

struct TCircleShape {
  TPoint c;
  double r = 0;
};

// Every circle, then every arc that `takeArc` takes, as a centre and a radius, in store order.
std::vector<TCircleShape> CirclesAndArcs(TJGdata& jg, bool (*takeArc)(const TJwwEntArc&)) {
  std::vector<TCircleShape> out;
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    out.push_back({{c->cx, c->cy}, c->cr});
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    if (takeArc(*a)) out.push_back({{a->cx, a->cy}, a->cr});
  }
  return out;
}

bool AnyArc(const TJwwEntArc&) {
  return true;
}

// The endless line touching a circle at t1 and the other at t2, its normal n.
void TangentLine(TJGdata& jg, TPoint t1, TPoint t2, TPoint n) {
  EndlessLine(jg, (t1 + t2) / 2, Angle(Rot90(n)));
}

}  // namespace

// "/R18": the lines touching both of the first two circles: the outer ones first, then the
// inner ones; one where the circles touch, none where a tangent cannot pass.
void CommonTangents(TForm1& f) {
  TJGdata& jg = *f.JG;
  // Arcs of a circle are taken whole; elliptic arcs are no circles.
  const std::vector<TCircleShape> circles = CirclesAndArcs(jg, IsCircularArc);
  if (circles.size() < 2) return;
  const TPoint c1 = circles[0].c, c2 = circles[1].c;
  const double r1 = circles[0].r, r2 = circles[1].r;
  if (!(r1 > kPointTol) || !(r2 > kPointTol) || !IsFinite(c1) || !IsFinite(c2) ||
      !std::isfinite(r1) || !std::isfinite(r2))
    return;
  const double tol = ScaledTol(LargestOf({c1.x, c1.y, c2.x, c2.y, r1, r2}));
  const double d = Distance(c1, c2);
  if (!(d > tol) || !std::isfinite(d)) return;  // concentric: no common tangent
  const TPoint u = (c2 - c1) / d;

  // Outer tangents: both circles on one side.
  const double gOuter = d - std::fabs(r1 - r2);
  if (gOuter > tol) {
    const double e = (r1 - r2) / d;
    for (const double s : {1.0, -1.0}) {
      const TPoint n = e * u + s * std::sqrt(1 - e * e) * Rot90(u);
      TangentLine(jg, c1 + r1 * n, c2 + r2 * n, n);
    }
  } else if (std::fabs(gOuter) <= tol) {
    // One circle touches the other from inside: the tangent where they touch.
    const TPoint n = r1 >= r2 ? u : -u;
    const TPoint t = c1 + r1 * n;
    TangentLine(jg, t, t, n);
  }

  // Inner tangents: the circles on either side.
  const double gInner = d - (r1 + r2);
  if (gInner > tol) {
    const double e = (r1 + r2) / d;
    for (const double s : {1.0, -1.0}) {
      const TPoint n = e * u + s * std::sqrt(1 - e * e) * Rot90(u);
      TangentLine(jg, c1 + r1 * n, c2 - r2 * n, n);
    }
  } else if (std::fabs(gInner) <= tol) {
    const TPoint t = c1 + r1 * u;
    TangentLine(jg, t, t, u);
  }
}

// "/R19": the circle through points 1, 2 and 3; none when two coincide or all lie on one line.
void CircleThroughThreePoints(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1), p2 = IndPoint(jg, 2), p3 = IndPoint(jg, 3);
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y, p3.x, p3.y}));
  const TPoint b = p2 - p1, c = p3 - p1;
  const double D = 2 * (b.x * c.y - b.y * c.x);
  const double lb = Length(b), lc = Length(c);
  if (!(lb > tol) || !(lc > tol) || !(Length(c - b) > tol)) return;
  if (!(std::fabs(D) > 2 * kPointTol * lb * lc)) return;  // on one line (or not finite)
  const double ux = (c.y * Dot(b, b) - b.y * Dot(c, c)) / D;
  const double uy = (b.x * Dot(c, c) - c.x * Dot(b, b)) / D;
  jg.S_Circle(p1.x + ux, p1.y + uy, Length({ux, uy}));
}

// "/R20": the endless line square to points 1 and 2 through their midpoint, and the midpoint.
void PerpendicularBisector(TForm1& f) {
  TJGdata& jg = *f.JG;
  const TPoint p1 = IndPoint(jg, 1), p2 = IndPoint(jg, 2);
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y}));
  if (!(Distance(p1, p2) > tol)) return;
  // Halfway from p1, not the mean: p1 + p2 may overflow where the points do not (and p2 - p1
  // where they lie far out on either side).
  const TPoint m = OrHalves(p1 + (p2 - p1) / 2, p1, p2);
  const TPoint d = Towards(p1, p2);
  EndlessLine(jg, m, DegToRad(LineAngleDeg(d.x, d.y) + 90));
  BeginPoints(jg);
  Mark(jg, m);
}

// "/R22": the centres of every circle, then every arc, each once.
void CentrePoints(TForm1& f) {
  TJGdata& jg = *f.JG;
  const std::vector<TCircleShape> curves = CirclesAndArcs(jg, AnyArc);
  double s = 0;
  for (const TCircleShape& k : curves) {
    if (IsFinite(k.c)) s = std::max({s, std::fabs(k.c.x), std::fabs(k.c.y)});
    if (std::isfinite(k.r)) s = std::max(s, std::fabs(k.r));
  }
  TPointSet written(ScaledTol(s));
  for (const TCircleShape& k : curves)
    if (IsFinite(k.c) && written.Insert(k.c)) Mark(jg, k.c);
}
