// The constructions: the geometry of every row of the table. The immediate ones run from
// start-up, the parameter ones from OK once the page's values passed the row's test; each takes
// its inputs and returns its drawing.
#include "Commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Conic.h"
#include "EllipseWalk.h"
#include "LineDirection.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "PointSet.h"
#include "Tolerances.h"
#include "Vec2.h"

namespace {

// A count field's value as an int (it was one when OK took it; anything else is clamped).
int CountOf(double v) {
  if (!(v > INT_MIN)) return INT_MIN;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// `count` endless lines at th, the first through p, each further one `step` to the left of the
// direction th (to the right for a negative step).
void ParallelLines(TDrawing& d, TPoint p, double th, double step, int count) {
  for (int i = 0; i < count; ++i) {
    d.EndlessLine(p, th);
    p.x += mathx::Cos(th + kHalfPi) * step;
    p.y += mathx::Sin(th + kHalfPi) * step;
  }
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

// "/R16": the tangents from p to the whole curve of k. The point is carried into the frame where
// the curve is the circle of radius r about the origin; there the tangents touch where the
// radius stands square to the line from the point. Inside, on and outside the curve are told
// apart at the scale of the coordinates, which carry their rounding far from the origin.
void TangentsFrom(TDrawing& d, TPoint p, const TConic& k) {
  const double r = k.r, he = k.he;
  if (!(r > kLengthTol) || !(std::fabs(he) > kFlatteningTol) || !std::isfinite(r * he)) return;
  const double tol = ScaledTol(LargestOf({p.x, p.y, k.c.x, k.c.y, r}));
  const TPoint q = TFrame(k).Of(p);
  const double dist = LengthAnyScale(q);
  if (dist < r - tol) return;  // inside: no tangent
  if (dist <= r + tol) {
    // On the curve: the one tangent there, along the curve's direction at the point.
    double vx = 0, vy = 0;
    RotatePoint(-q.y, q.x * he, 0, 0, k.ka, vx, vy);
    d.EndlessLine(p, LineAngle(vx, vy));
    return;
  }
  const double phi = LineAngle(q.x, q.y);
  const double alpha = mathx::Acos(r / dist);
  // Along the curve at the touching point: the line from p to that point loses its digits when
  // p lies close to the curve.
  for (const double t : {phi + alpha, phi - alpha}) d.EndlessLine(p, Angle(ConicDirection(k, t)));
}

// A tiny step on a long line must not write millions of points.
constexpr int kMaxStepPoints = 10000;

}  // namespace

// ---- the immediate constructions ----

TDrawing LineThroughPoints(const TInputs& in) {
  const TPoint p1 = in.point[1], p2 = in.point[2];
  TDrawing d;
  d.EndlessLine(OrHalves({(p1.x + p2.x) / 2, (p1.y + p2.y) / 2}, p1, p2), Angle(Towards(p1, p2)));
  return d;
}

TDrawing LineAlongAxis(const TInputs& in) {
  TDrawing d;
  d.EndlessLine(in.point[1], DegToRad(in.axis));
  return d;
}

TDrawing LineAcrossAxis(const TInputs& in) {
  TDrawing d;
  d.EndlessLine(in.point[1], DegToRad(in.axis + 90));
  return d;
}

TDrawing LineAtAngleToAxis(const TInputs& in) {
  TDrawing d;
  d.EndlessLine(in.point[1], DegToRad(in.axis + in.arg));
  return d;
}

TDrawing LineParallelToPicked(const TInputs& in) {
  TDrawing d;
  if (!in.lines.empty()) d.EndlessLine(in.point[2], DegToRad(LineDirectionDeg(in.lines[0])));
  return d;
}

TDrawing LinePerpendicularToPicked(const TInputs& in) {
  TDrawing d;
  if (!in.lines.empty()) d.EndlessLine(in.point[2], DegToRad(LineDirectionDeg(in.lines[0]) + 90));
  return d;
}

TDrawing LineAtAngleToPicked(const TInputs& in) {
  TDrawing d;
  if (!in.lines.empty())
    d.EndlessLine(in.point[2], DegToRad(LineDirectionDeg(in.lines[0]) + in.arg));
  return d;
}

TDrawing PointAtPoint1(const TInputs& in) {
  TDrawing d;
  d.LonePoint(in.point[1]);
  return d;
}

TDrawing CircleThroughPoint2(const TInputs& in) {
  TDrawing d;
  d.Circle(in.point[1], DistanceAnyScale(in.point[1], in.point[2]));
  return d;
}

// The two bisectors of two crossing lines, the centre line of two parallel ones (their carrier
// when they lie on one). Each line is centred on the point of its carrier nearest to the middle
// of the four ends: two walls a little out of parallel cross far away, and a line centred there
// would pass the drawing with a few digits to spare.
TDrawing Bisectors(const TInputs& in) {
  TDrawing d;
  if (in.lines.size() < 2) return d;
  const TSegment& l1 = in.lines[0];
  const TSegment& l2 = in.lines[1];
  const double len1 = DistanceAnyScale(l1.a, l1.b);
  const double len2 = DistanceAnyScale(l2.a, l2.b);
  if (!(len1 > kLengthTol) || !(len2 > kLengthTol) || !std::isfinite(len1) || !std::isfinite(len2))
    return d;
  const double a1 = LineDirectionDeg(l1), a2 = LineDirectionDeg(l2);
  const TPoint u1{mathx::Cos(DegToRad(a1)), mathx::Sin(DegToRad(a1))};
  const TPoint u2{mathx::Cos(DegToRad(a2)), mathx::Sin(DegToRad(a2))};
  const double c = Cross(u1, u2);
  const TPoint a = l1.a, b = l2.a;
  const TPoint m0{(l1.a.x + l1.b.x + l2.a.x + l2.b.x) / 4, (l1.a.y + l1.b.y + l2.a.y + l2.b.y) / 4};
  // As parallel as 15 digits of the largest coordinate can tell over the shorter line.
  const double s =
      std::max(1.0, LargestOf({l1.a.x, l1.a.y, l1.b.x, l1.b.y, l2.a.x, l2.a.y, l2.b.x, l2.b.y}));
  if (std::fabs(c) <= std::max(kSineTol, kDigitsTol * s / std::min(len1, len2))) {
    // Halfway between the first line's start and its foot on the second line, then along the
    // centre line to the middle of the ends.
    const double k = Dot(a - b, u2);
    const TPoint foot = b + k * u2;
    const TPoint m = (a + foot) / 2;
    d.EndlessLine(m + Dot(m0 - m, u1) * u1, DegToRad(a1));
    return d;
  }
  // Each bisector as N . p = k, the points as far from one line as from the other, and its
  // centre the foot of m0 on it.
  const TPoint n1 = Rot90(u1), n2 = Rot90(u2);
  auto centre = [&](TPoint n, double k) { return m0 - ((Dot(n, m0) - k) / Dot(n, n)) * n; };
  const double mean = (a1 + a2) / 2;
  d.EndlessLine(centre(n1 + n2, Dot(n1, a) + Dot(n2, b)), DegToRad(mean));
  d.EndlessLine(centre(n1 - n2, Dot(n1, a) - Dot(n2, b)), DegToRad(mean + 90));
  return d;
}

// An arc stands for its whole circle or ellipse: a tangent need not touch the arc itself.
TDrawing TangentsFromPoint1(const TInputs& in) {
  TDrawing d;
  for (const TConic& c : in.circles) TangentsFrom(d, in.point[1], c);
  for (const TConic& a : in.arcs) TangentsFrom(d, in.point[1], a);
  return d;
}

// Points every step along every line (its ends not marked), circle (from angle 0) and arc
// (inside an open one, from parameter angle 0 on a whole one); lines, then circles, then arcs.
TDrawing StepPoints(const TInputs& in) {
  TDrawing d;
  std::vector<TPoint>& pts = d.Points();
  const double step = in.arg;
  if (!(step > kLengthTol) || !std::isfinite(step)) return d;

  for (const TSegment& l : in.lines) {
    const double len = DistanceAnyScale(l.a, l.b);
    if (!std::isfinite(len)) continue;  // longer than the largest Double: no step can be told
    const double th = LineAngle(l.b.x - l.a.x, l.b.y - l.a.y);
    // A place within the tolerance of the line's scale from its end is that end, which is not
    // marked: far from the origin, the length between ends written with 15 digits is a little
    // off the whole number of steps the drafter drew.
    const double endTol = ScaledTol(LargestOf({l.a.x, l.a.y, l.b.x, l.b.y}));
    for (int k = 1; k <= kMaxStepPoints && k * step < len - endTol; ++k)
      pts.push_back({l.a.x + mathx::Cos(th) * (k * step), l.a.y + mathx::Sin(th) * (k * step)});
  }

  for (const TConic& c : in.circles) {
    if (!(c.r > kLengthTol)) continue;
    const double delta = step / c.r;
    for (int k = 0; k < kMaxStepPoints && k * delta < kTwoPi - kRadiansTol; ++k) {
      const double t = k * delta;
      pts.push_back({c.c.x + mathx::Cos(t) * c.r, c.c.y + mathx::Sin(t) * c.r});
    }
  }

  for (const TConic& a : in.arcs) {
    if (!(a.r > kLengthTol) || !(std::fabs(a.he) > kFlatteningTol)) continue;
    if (!std::isfinite(a.r * a.he)) continue;
    const double t0 = a.whole ? 0 : DegToRad(a.sa);
    const double span = a.whole ? kTwoPi : DegToRad(a.span);
    const int firstK = a.whole ? 0 : 1;
    if (IsCircle(a)) {
      const double delta = step / a.r;
      for (int k = firstK; k < firstK + kMaxStepPoints && k * delta < span - kRadiansTol; ++k)
        pts.push_back(ConicPoint(a, t0 + k * delta));
    } else {
      // An ellipse's points are equal steps of length along the curve, not of parameter angle.
      for (const double t :
           EllipseStepParameters(a.r, a.he, t0, span, step, firstK, kMaxStepPoints))
        pts.push_back(ConicPoint(a, t));
    }
  }
  return d;
}

// ---- the parameter constructions ----

// A circle, or an ellipse tilted by the axis angle and the page's angle, about point 1.
TDrawing CircleOrEllipse(const TInputs& in) {
  const double r = in.fields[0], he = in.fields[1], tilt = in.fields[2];
  TDrawing d;
  const TConic k{in.point[1], r, he, in.axis + tilt};
  if (IsCircle(k)) {
    d.Circle(in.point[1], r);
  } else {
    d.Conic(k);
  }
  return d;
}

// The inner division points of every line, n on every circle, and on every arc the inner ones
// (n on a whole one). Lines first, then circles, then arcs.
TDrawing DivisionPoints(const TInputs& in) {
  TDrawing d;
  std::vector<TPoint>& pts = d.Points();
  const int n = CountOf(in.fields[0]);
  if (n < 1) return d;

  for (const TSegment& l : in.lines) {
    const double s = DistanceAnyScale(l.a, l.b) / n;
    if (!std::isfinite(s)) continue;  // no point of it could lie on it
    const double th = LineAngle(l.b.x - l.a.x, l.b.y - l.a.y);
    double x = l.a.x, y = l.a.y;
    for (int k = 1; k < n; ++k) {
      x += mathx::Cos(th) * s;
      y += mathx::Sin(th) * s;
      pts.push_back({x, y});
    }
  }

  for (const TConic& c : in.circles) {
    double t = 0;
    for (int k = 0; k < n; ++k) {
      pts.push_back({c.c.x + mathx::Cos(t) * c.r, c.c.y + mathx::Sin(t) * c.r});
      t += kTwoPi / n;
    }
  }

  for (const TConic& a : in.arcs) {
    if (!std::isfinite(a.r * a.he)) continue;
    double t = DegToRad(a.sa);
    int count = n - 1;
    if (a.whole) {
      count = n;
      t = 0;
    }
    const double step = DegToRad(a.span / n);
    for (int k = 0; k < count; ++k) {
      t += step;
      pts.push_back(ConicPoint(a, t));
    }
  }
  return d;
}

// Circles about point 1, the radius growing by the step, until it would be no radius.
TDrawing ConcentricCircles(const TInputs& in) {
  TDrawing d;
  double r = in.fields[0];
  const double step = in.fields[1];
  const int count = CountOf(in.fields[2]);
  for (int i = 0; i < count; ++i) {
    d.Circle(in.point[1], r);
    r += step;
    if (r <= kLengthTol) break;
  }
  return d;
}

// Parallels from point 1 at the page's angle to the axis.
TDrawing ParallelsToAxis(const TInputs& in) {
  TDrawing d;
  ParallelLines(d, in.point[1], DegToRad(in.axis + in.fields[0]), in.fields[1],
                CountOf(in.fields[2]));
  return d;
}

// Parallels from point 2 at the page's angle to the picked line.
TDrawing ParallelsToPickedLine(const TInputs& in) {
  TDrawing d;
  if (in.lines.empty()) return d;
  ParallelLines(d, in.point[2], DegToRad(LineDirectionDeg(in.lines[0]) + in.fields[0]),
                in.fields[1], CountOf(in.fields[2]));
  return d;
}

// ---- the constructions of circles and points beyond ----

namespace {

// The endless line touching a circle at t1 and the other at t2, its normal n.
void TangentLine(TDrawing& d, TPoint t1, TPoint t2, TPoint n) {
  d.EndlessLine((t1 + t2) / 2, Angle(Rot90(n)));
}

}  // namespace

// "/R18": the lines touching both of the first two circles: the outer ones first, then the
// inner ones; one where the circles touch, none where a tangent cannot pass.
TDrawing CommonTangents(const TInputs& in) {
  TDrawing d;
  // Arcs of a circle are taken whole; elliptic arcs are no circles.
  std::vector<TConic> circles = in.circles;
  for (const TConic& a : in.arcs)
    if (IsCircle(a)) circles.push_back(a);
  if (circles.size() < 2) return d;
  const TPoint c1 = circles[0].c, c2 = circles[1].c;
  const double r1 = circles[0].r, r2 = circles[1].r;
  if (!(r1 > kLengthTol) || !(r2 > kLengthTol)) return d;
  const double tol = ScaledTol(LargestOf({c1.x, c1.y, c2.x, c2.y, r1, r2}));
  const double dist = DistanceAnyScale(c1, c2);
  if (!(dist > tol) || !std::isfinite(dist)) return d;  // concentric: no common tangent
  const TPoint u = (c2 - c1) / dist;

  // Outer tangents: both circles on one side.
  const double gOuter = dist - std::fabs(r1 - r2);
  if (gOuter > tol) {
    const double e = (r1 - r2) / dist;
    for (const double s : {1.0, -1.0}) {
      const TPoint n = e * u + s * std::sqrt(1 - e * e) * Rot90(u);
      TangentLine(d, c1 + r1 * n, c2 + r2 * n, n);
    }
  } else if (std::fabs(gOuter) <= tol) {
    // One circle touches the other from inside: the tangent where they touch.
    const TPoint n = r1 >= r2 ? u : -u;
    const TPoint t = c1 + r1 * n;
    TangentLine(d, t, t, n);
  }

  // Inner tangents: the circles on either side.
  const double gInner = dist - (r1 + r2);
  if (gInner > tol) {
    const double e = (r1 + r2) / dist;
    for (const double s : {1.0, -1.0}) {
      const TPoint n = e * u + s * std::sqrt(1 - e * e) * Rot90(u);
      TangentLine(d, c1 + r1 * n, c2 - r2 * n, n);
    }
  } else if (std::fabs(gInner) <= tol) {
    const TPoint t = c1 + r1 * u;
    TangentLine(d, t, t, u);
  }
  return d;
}

namespace {

// The centre of the circle through p, p + b and p + c, from p: false when the three lie on one
// line (the sine of the angle at p, D / (2 |b| |c|), within kSineTol). Where a number of the
// formula overflows (its cubes do from coordinates of about 1e103 on), it is worked on b and c
// scaled by a power of two, which is exact; every other answer keeps its digits.
bool CentreFrom(TPoint b, TPoint c, TPoint& u) {
  const int top = std::ilogb(LargestOf({b.x, b.y, c.x, c.y}));
  for (const int e : {0, top}) {
    const TPoint bs{std::ldexp(b.x, -e), std::ldexp(b.y, -e)};
    const TPoint cs{std::ldexp(c.x, -e), std::ldexp(c.y, -e)};
    const double D = 2 * (bs.x * cs.y - bs.y * cs.x);
    const double bound = 2 * kSineTol * Length(bs) * Length(cs);
    if (e == 0 && (!std::isfinite(D) || !std::isfinite(bound))) continue;
    if (!(std::fabs(D) > bound)) return false;
    const double ux = (cs.y * Dot(bs, bs) - bs.y * Dot(cs, cs)) / D;
    const double uy = (bs.x * Dot(cs, cs) - cs.x * Dot(bs, bs)) / D;
    if (e == 0 && !IsFinite({ux, uy})) continue;
    u = {std::ldexp(ux, e), std::ldexp(uy, e)};
    return true;
  }
  return false;
}

}  // namespace

// "/R19": the circle through points 1, 2 and 3; none when two coincide or all lie on one line.
TDrawing CircleThroughThreePoints(const TInputs& in) {
  TDrawing d;
  const TPoint p1 = in.point[1], p2 = in.point[2], p3 = in.point[3];
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y, p3.x, p3.y}));
  const TPoint b = p2 - p1, c = p3 - p1;
  if (!IsFinite(b) || !IsFinite(c)) return d;
  if (!(LengthAnyScale(b) > tol) || !(LengthAnyScale(c) > tol) || !(LengthAnyScale(c - b) > tol))
    return d;
  TPoint u;
  if (!CentreFrom(b, c, u)) return d;
  d.Circle(p1 + u, LengthAnyScale(u));
  return d;
}

// "/R20": the endless line square to points 1 and 2 through their midpoint, and the midpoint.
TDrawing PerpendicularBisector(const TInputs& in) {
  TDrawing d;
  const TPoint p1 = in.point[1], p2 = in.point[2];
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y}));
  if (!(Distance(p1, p2) > tol)) return d;
  // Halfway from p1, not the mean: p1 + p2 may overflow where the points do not (and p2 - p1
  // where they lie far out on either side).
  const TPoint m = OrHalves(p1 + (p2 - p1) / 2, p1, p2);
  const TPoint dir = Towards(p1, p2);
  d.EndlessLine(m, DegToRad(LineAngleDeg(dir.x, dir.y) + 90));
  d.Points().push_back(m);
  return d;
}

// "/R22": the centres of every circle, then every arc, each once.
TDrawing CentrePoints(const TInputs& in) {
  TDrawing d;
  std::vector<TPoint>& pts = d.Points();
  double s = 0;
  for (const auto* curves : {&in.circles, &in.arcs})
    for (const TConic& k : *curves)
      s = std::max({s, std::fabs(k.c.x), std::fabs(k.c.y), std::fabs(k.r)});
  TPointSet written(ScaledTol(s));
  for (const auto* curves : {&in.circles, &in.arcs})
    for (const TConic& k : *curves)
      if (written.Insert(k.c)) pts.push_back(k.c);
  return d;
}
