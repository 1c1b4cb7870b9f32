// "/R29": the centres of the fillets where the loci of the two entities meet.
#include "Fillets.h"

#include <cmath>
#include <vector>

#include "MyFunc.h"
#include "PointSet.h"
#include "TangentEntities.h"
#include "Tolerances.h"
#include "Vec2.h"

namespace {

// A locus of centres: an endless line through p along the unit u, or the circle about p of
// radius r.
struct TLocus {
  bool isLine = true;
  TPoint p, u;
  double r = 0;
};

std::vector<TLocus> LociOf(const TTangentEntity& e, double radius, double tol) {
  if (e.kind == TTangentEntity::Kind::Line) {
    const TPoint n = Rot90(e.u);
    return {{true, e.p + radius * n, e.u, 0}, {true, e.p - radius * n, e.u, 0}};
  }
  std::vector<TLocus> loci{{false, e.p, {}, e.r + radius}};
  const double inner = std::fabs(e.r - radius);
  if (inner > tol) loci.push_back({false, e.p, {}, inner});
  return loci;
}

// The points of a circle ordered counter-clockwise from angle 0 about its centre.
void AlongCircle(std::vector<TPoint>& pts, TPoint c) {
  if (pts.size() == 2 && Angle(pts[1] - c) < Angle(pts[0] - c)) std::swap(pts[0], pts[1]);
}

// Where an endless line meets a circle, along the line; one point where it touches within tol.
std::vector<TPoint> LineMeetsCircle(const TLocus& l, const TLocus& c, double tol) {
  const double h = std::fabs(Cross(l.u, c.p - l.p));
  const TPoint foot = l.p + Dot(c.p - l.p, l.u) * l.u;
  const double gap = h - c.r;
  if (gap > tol) return {};
  if (gap >= -tol) return {foot};
  const double w = std::sqrt(c.r - h) * std::sqrt(c.r + h);
  return {foot - w * l.u, foot + w * l.u};
}

// Where two loci meet, along the first.
std::vector<TPoint> Meet(const TLocus& a, const TLocus& b, double tol) {
  if (a.isLine && b.isLine) {
    const double s = Cross(a.u, b.u);
    if (std::fabs(s) <= kSineTol) return {};
    return {a.p + (Cross(b.p - a.p, b.u) / s) * a.u};
  }
  if (a.isLine) return LineMeetsCircle(a, b, tol);
  if (b.isLine) {
    std::vector<TPoint> pts = LineMeetsCircle(b, a, tol);
    // A touch is placed on the first locus, as /R21 places it.
    if (pts.size() == 1) {
      const TPoint v = pts[0] - a.p;
      pts[0] = a.p + (a.r / Length(v)) * v;
    }
    AlongCircle(pts, a.p);
    return pts;
  }
  const TPoint v = b.p - a.p;
  const double d = Length(v);
  if (d <= tol) return {};  // concentric, or one circle
  const TPoint u = v / d;
  const double outer = d - (a.r + b.r), inner = std::fabs(a.r - b.r) - d;
  if (outer > tol || inner > tol) return {};
  if (outer >= -tol) return {a.p + a.r * u};
  if (inner >= -tol) return {a.r >= b.r ? a.p + a.r * u : a.p - a.r * u};
  const double along = (d + (a.r - b.r) * (a.r + b.r) / d) / 2;
  const double across = std::sqrt(a.r - along) * std::sqrt(a.r + along);
  std::vector<TPoint> pts{a.p + along * u + across * Rot90(u), a.p + along * u - across * Rot90(u)};
  AlongCircle(pts, a.p);
  return pts;
}

}  // namespace

TDrawing FilletCircles(const TInputs& in) {
  TDrawing d;
  std::vector<TTangentEntity> e = TangentEntities(in, 2, false);
  if (e.size() < 2) return d;
  const double radius = in.fields[0];
  const TTangentFrame f = FrameOf(e, {radius});
  const double r = f.In(radius);
  if (!(r > f.tol) || !std::isfinite(r)) return d;

  TPointSet centres(f.tol);
  std::vector<TPoint> found;
  for (const TLocus& a : LociOf(e[0], r, f.tol))
    for (const TLocus& b : LociOf(e[1], r, f.tol))
      for (const TPoint x : Meet(a, b, f.tol))
        if (IsFinite(x) && centres.Insert(x)) found.push_back(x);

  for (const TPoint x : found) d.Circle(f.Out(x), radius);
  if (found.empty()) return d;  // no series without a point
  std::vector<TPoint>& pts = d.Points();
  TTouchingPoints touching;
  for (const TPoint x : found)
    for (const TTangentEntity& entity : e)
      if (const TPoint t = TouchingPoint(entity, x, r); touching.Insert(t, f.TolOn(x, r)))
        pts.push_back(f.Out(t));
  return d;
}
