// The normals from point 1: for every line the perpendicular through the foot of point 1; for a
// circle the diameter through point 1; for an ellipse the normal at each of its two to four
// feet. Lines first, then circles, then arcs, in store order; the feet after all of them.
#include "Normals.h"

#include <algorithm>
#include <cmath>

#include "Conic.h"
#include "DrawnOnce.h"
#include "InputScale.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "NormalFeet.h"
#include "Tolerances.h"

namespace {

void LineNormal(TDrawnOnce& d, TPoint p, const TSegment& l) {
  const double len = DistanceAnyScale(l.a, l.b);
  if (!(len > d.Tol()) || !std::isfinite(len)) return;
  const TPoint u = (l.b - l.a) / len;
  const TPoint foot = l.a + Dot(p - l.a, u) * u;
  d.EndlessLine(foot, Angle(Rot90(u)));
  d.Point(foot);
}

// The diameter through the point, with the feet at either end of it that the arc holds. The
// radius's sign is the record's business: the feet are the two ends whatever it is.
void CircleNormal(TDrawnOnce& d, TPoint p, const TConic& k) {
  const double r = std::fabs(k.r);
  const double dist = DistanceAnyScale(p, k.c);
  if (!(r > d.Tol()) || !(dist > d.Tol()) || !std::isfinite(dist)) return;
  const TPoint w = (p - k.c) / dist;
  TPoint feet[2];
  int n = 0;
  for (const TPoint foot : {k.c + r * w, k.c - r * w})
    if (OnConicPart(k, foot, d.Tol())) feet[n++] = foot;
  if (n == 0) return;
  d.EndlessLine(k.c, Angle(w));
  for (int i = 0; i < n; ++i) d.Point(feet[i]);
}

// In the ellipse's frame, untilted but not stretched, the half axes are a = r and b = r he; the
// feet come back as places on the curve, the normal at each along the curve's outward gradient.
void EllipseNormals(TDrawnOnce& d, TPoint p, const TConic& k) {
  if (!(std::fabs(k.r) > d.Tol()) || !(std::fabs(k.he) > kFlatteningTol) ||
      !std::isfinite(k.r * k.he))
    return;
  const TFrame f(k);
  const TPoint inFrame = f.Of(p);
  const std::vector<TFootParam> found =
      NormalFeet(k.r, k.r * k.he, {inFrame.x, inFrame.y * k.he}, d.Tol());
  // Along the arc from its start (from parameter 0 on a whole ellipse).
  struct TFoot {
    double along;
    TPoint at, normal;
  };
  std::vector<TFoot> feet;
  for (const TFootParam& fp : found) {
    const TPoint at = f.Back({k.r * fp.c, k.r * fp.s});
    if (!IsFinite(at) || !OnConicPart(k, at, d.Tol())) continue;
    // (cos t / a, sin t / b) in the untilted frame, the gradient's direction, scaled by r.
    TPoint normal = f.VecBack({fp.c, fp.s / (k.he * k.he)});
    if (k.r < 0) normal = -normal;
    double along = FromStart(k, mathx::Atan2(fp.s, fp.c));
    // A foot a hair before parameter 0 of a whole ellipse (an end of its axis, found to the last
    // bit on either side) is at its start, not at its end.
    if (k.whole && along > kTwoPi - kRadiansTol) along -= kTwoPi;
    feet.push_back({along, at, normal});
  }
  std::stable_sort(feet.begin(), feet.end(),
                   [](const TFoot& l, const TFoot& r) { return l.along < r.along; });
  for (const TFoot& foot : feet) {
    d.EndlessLine(foot.at, Angle(foot.normal / LargestOf({foot.normal.x, foot.normal.y})));
    d.Point(foot.at);
  }
}

void ConicNormals(TDrawnOnce& d, TPoint p, const TConic& k) {
  if (IsCircle(k)) {
    CircleNormal(d, p, k);
  } else {
    EllipseNormals(d, p, k);
  }
}

}  // namespace

TDrawing NormalsFromPoint1(const TInputs& in) {
  const TPoint p = in.point[1];
  TDrawnOnce d(std::max(PickedScale(in), LargestOf({p.x, p.y})));
  for (const TSegment& l : in.lines) LineNormal(d, p, l);
  for (const TConic& c : in.circles) ConicNormals(d, p, c);
  for (const TConic& a : in.arcs) ConicNormals(d, p, a);
  return d.Take();
}
