// The conic every construction speaks of: a circle, or the circle or ellipse of an arc record,
// with its span. One header holds its geometry, so that the point at a parameter, the frame in
// which it is a circle and the question "is this a circle" have one spelling each.
//
// The curve is centre + RotatePoint(r cos t, r he sin t, 0, 0, ka) over the parameter angles t
// (radians) from sa counter-clockwise over span degrees, ends included, or all of it when
// `whole`. A picked circle is the whole conic with he = 1 and ka = 0.
#pragma once

#include <cmath>

#include "ArcSpan.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Tolerances.h"
#include "Vec2.h"

struct TConic {
  TPoint c;
  double r = 0, he = 1, ka = 0;  // radius, flattening, tilt in degrees
  double sa = 0, span = 360;     // start parameter and span in degrees, span in (0, 360]
  bool whole = true;
};

// The conic of an arc record: its span from sa to ea counter-clockwise (ArcSpan).
inline TConic ArcConic(TPoint c, double r, double sa, double ea, double he, double ka) {
  const double span = ArcSpan(sa, ea);
  return {c, r, he, ka, sa, span, IsWholeSpan(span)};
}

// A circle, or an arc of one (drawn either way round: a flattening of -1 is a circle too).
inline bool IsCircle(const TConic& k) {
  return std::fabs(std::fabs(k.he) - 1) <= kFlatteningTol;
}

// The point at parameter angle t (radians): (r cos t, r he sin t), turned by the tilt and moved
// to the centre. Its second coordinate is a product of three numbers, and its two orders round
// differently; each construction keeps the digits it has always given, so each order has a name:
// - ConicPoint, sin t * r * he: the points on arcs that the division and step points mark;
// - ConicPointByHalfAxes, the half axis r * he first: the meeting points of two shapes.
inline TPoint ConicPoint(const TConic& k, double t) {
  double x = 0, y = 0;
  RotatePoint(mathx::Cos(t) * k.r, mathx::Sin(t) * k.r * k.he, 0, 0, k.ka, x, y);
  return {k.c.x + x, k.c.y + y};
}
inline TPoint ConicPointByHalfAxes(const TConic& k, double t) {
  double x = 0, y = 0;
  RotatePoint(k.r * mathx::Cos(t), k.r * k.he * mathx::Sin(t), 0, 0, k.ka, x, y);
  return k.c + TPoint{x, y};
}

// The curve's direction at parameter angle t (the derivative of ConicPoint, not of unit length).
inline TPoint ConicDirection(const TConic& k, double t) {
  double x = 0, y = 0;
  RotatePoint(-k.r * mathx::Sin(t), k.r * k.he * mathx::Cos(t), 0, 0, k.ka, x, y);
  return {x, y};
}

// The conic's own frame, where it is the circle of radius |r| about the origin: the drawing
// turned back by the tilt about the centre and stretched across by 1 / he.
struct TFrame {
  TPoint c;
  double kc = 1, ks = 0;  // cosine and sine of the tilt, as RotatePoint takes them
  double r = 1, he = 1;

  explicit TFrame(const TConic& k) : c(k.c), r(k.r), he(k.he) {
    const double t = DegToRadMulFirst(k.ka);
    kc = mathx::Cos(t);
    ks = mathx::Sin(t);
  }
  // A vector of the drawing into the frame.
  TPoint Vec(TPoint v) const { return {v.x * kc + v.y * ks, (-v.x * ks + v.y * kc) / he}; }
  // A point of the drawing into the frame.
  TPoint Of(TPoint p) const { return Vec(p - c); }
  // A vector of the frame back into the drawing.
  TPoint VecBack(TPoint q) const {
    const double y = q.y * he;
    return {q.x * kc - y * ks, q.x * ks + y * kc};
  }
  // A point of the frame back into the drawing.
  TPoint Back(TPoint q) const { return c + VecBack(q); }
  // The parameter angle of a point of the frame, in (-pi, pi]: (r cos t, r sin t) is the point.
  double ParamOf(TPoint q) const {
    return r > 0 ? mathx::Atan2(q.y, q.x) : mathx::Atan2(-q.y, -q.x);
  }
  // How far a point of the drawing lies off the curve, outside positive: the radial distance in
  // the frame over the length of its gradient in the drawing, which is the true distance to first
  // order (all that is asked of it: telling a gap of tol from one of 2 tol).
  double Gap(TPoint p) const {
    const TPoint q = Of(p);
    const double n = Length(q);
    if (n == 0) return -std::fabs(r) * std::min(1.0, std::fabs(he));
    const double gx = q.x / n, gy = q.y / (n * he);
    return (n - std::fabs(r)) / std::sqrt(gx * gx + gy * gy);
  }
};

// The parameter angle (radians) of a point on or near the curve.
inline double ConicParamOf(const TConic& k, TPoint p) {
  const TFrame f(k);
  return f.ParamOf(f.Of(p));
}

// The parameter of a point of a conic measured from where the shape starts: [0, 2 pi) from 0 on a
// whole conic; from sa on an arc, points a little before sa (within tol of its start) negative.
inline double FromStart(const TConic& k, double t) {
  const double t0 = k.whole ? 0 : DegToRad(k.sa);
  double rel = std::fmod(t - t0, kTwoPi);
  if (rel < 0) rel += kTwoPi;
  if (!k.whole && rel > (DegToRad(k.span) + kTwoPi) / 2) rel -= kTwoPi;
  return rel;
}

// Whether p, a point on or near the curve, lies on the conic's part of it: inside the span, or
// within tol of one of the arc's ends.
inline bool OnConicPart(const TConic& k, TPoint p, double tol) {
  if (k.whole) return true;
  const double rel = FromStart(k, ConicParamOf(k, p));
  if (rel >= 0 && rel <= DegToRad(k.span)) return true;
  const double t0 = DegToRad(k.sa);
  return Distance(p, ConicPointByHalfAxes(k, t0)) <= tol ||
         Distance(p, ConicPointByHalfAxes(k, t0 + DegToRad(k.span))) <= tol;
}
