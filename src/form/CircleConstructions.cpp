// "/R27" and "/R28": circles through points 1 and 2.
#include "CircleConstructions.h"

#include <cmath>

#include "MyFunc.h"
#include "Tolerances.h"
#include "Vec2.h"

namespace {

// Half the way from p1 to p2, for points anywhere up to the largest Double: where the
// difference overflows, the difference of the halves (exact there) stands for its half.
TPoint HalfWay(TPoint p1, TPoint p2) {
  const TPoint d = p2 - p1;
  return IsFinite(d) ? d / 2 : p2 / 2 - p1 / 2;
}

}  // namespace

TDrawing CircleOnDiameter(const TInputs& in) {
  TDrawing d;
  const TPoint p1 = in.point[1], p2 = in.point[2];
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y}));
  const TPoint half = HalfWay(p1, p2);
  const double h = LengthAnyScale(half);
  if (!(h > tol / 2)) return d;
  d.Circle(p1 + half, h);
  return d;
}

TDrawing CirclesOfRadiusThroughTwoPoints(const TInputs& in) {
  TDrawing d;
  const TPoint p1 = in.point[1], p2 = in.point[2];
  const double r = in.fields[0];
  const double tol = ScaledTol(LargestOf({p1.x, p1.y, p2.x, p2.y, r}));
  const TPoint half = HalfWay(p1, p2);
  const double h = LengthAnyScale(half);
  if (!(h > tol) || !std::isfinite(h) || !(r >= h - tol)) return d;
  const TPoint m = p1 + half;
  if (std::fabs(r - h) <= tol) {
    d.Circle(m, r);
    return d;
  }
  // sqrt(R^2 - h^2) as the product of two roots: no cancellation where R is near h, and no
  // overflow of R^2 for a radius near the largest Double.
  const double k = std::sqrt(r - h) * std::sqrt(r + h);
  const TPoint across = Rot90(half / h);
  d.Circle(m + k * across, r);
  d.Circle(m - k * across, r);
  return d;
}
