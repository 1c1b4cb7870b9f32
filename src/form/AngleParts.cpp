// The lines that cut an angle into equal parts. The two lines are parallel or crossing as for the
// bisectors ("/R15"). Crossing, their carriers make four sectors and the one holding point 1 is
// cut (with no point 1, or one on a carrier, the sector from the first line's direction to the
// second's); parallel, the strip between them. Every line is centred where its carrier comes
// nearest the middle of the four ends, as the bisectors are: two lines a little out of parallel
// cross far away, and the crossing is never worked out, only the lines' equations.
#include "AngleParts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "DrawnOnce.h"
#include "LineDirection.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Tolerances.h"
#include "Vec2.h"

namespace {

int CountOf(double v) {
  if (!(v > 0)) return 0;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

// A picked line as the bisectors take it: its direction in degrees within [0, 180), the unit
// vector of that direction, and the sign that turns it from the line's first end to its second.
struct TCarrier {
  TPoint a;
  double deg;
  TPoint u;      // along deg
  double sense;  // +1 when deg runs from the first end to the second, -1 when against
  double len;
};

TCarrier CarrierOf(const TSegment& l) {
  const double deg = LineDirectionDeg(l);
  const TPoint u{mathx::Cos(DegToRad(deg)), mathx::Sin(DegToRad(deg))};
  return {l.a, deg, u, Dot(u, l.b - l.a) < 0 ? -1.0 : 1.0, DistanceAnyScale(l.a, l.b)};
}

}  // namespace

TDrawing AngleParts(const TInputs& in) {
  if (in.lines.size() < 2) return {};
  const int n = CountOf(in.fields[0]);
  const TSegment& l1 = in.lines[0];
  const TSegment& l2 = in.lines[1];
  const TCarrier c1 = CarrierOf(l1), c2 = CarrierOf(l2);
  if (!(c1.len > kLengthTol) || !(c2.len > kLengthTol) || !std::isfinite(c1.len) ||
      !std::isfinite(c2.len) || n < 2)
    return {};
  const double ends =
      std::max(1.0, LargestOf({l1.a.x, l1.a.y, l1.b.x, l1.b.y, l2.a.x, l2.a.y, l2.b.x, l2.b.y}));
  const TPoint p1 = in.point[1];
  TDrawnOnce d(in.given[1] ? std::max(ends, LargestOf({p1.x, p1.y})) : ends);
  const TPoint m0{(l1.a.x + l1.b.x + l2.a.x + l2.b.x) / 4, (l1.a.y + l1.b.y + l2.a.y + l2.b.y) / 4};
  const double c = Cross(c1.u, c2.u);

  // Parallel as the bisectors judge it: as far as 15 digits of the largest coordinate tell
  // over the shorter line.
  if (std::fabs(c) <= std::max(kSineTol, kDigitsTol * ends / std::min(c1.len, c2.len))) {
    // From the first line's start to its foot on the second, in n equal steps, each line then
    // moved along itself to the middle of the ends.
    const TPoint foot = c2.a + Dot(c1.a - c2.a, c2.u) * c2.u;
    for (int k = 1; k < n; ++k) {
      const TPoint q = c1.a + (static_cast<double>(k) / n) * (foot - c1.a);
      d.EndlessLine(q + Dot(m0 - q, c1.u) * c1.u, DegToRad(c1.deg));
    }
    return d.Take();
  }

  // Each carrier as n . p = k, its normal n the direction turned a quarter: n . p - k is the
  // signed distance from it.
  const TPoint n1 = Rot90(c1.u), n2 = Rot90(c2.u);
  const double k1 = Dot(n1, c1.a), k2 = Dot(n2, c2.a);
  const double d1 = Dot(n1, p1) - k1, d2 = Dot(n2, p1) - k2;
  // The rays that bound the sector: point 1 - X = alpha u1 + beta u2, alpha = -d2 / c and
  // beta = d1 / c, so the sector holding it is bounded by sign(alpha) u1 and sign(beta) u2.
  TPoint e1 = c1.sense * c1.u, e2 = c2.sense * c2.u;
  if (in.given[1] && std::fabs(d1) > d.Tol() && std::fabs(d2) > d.Tol()) {
    e1 = (-d2 / c > 0 ? 1.0 : -1.0) * c1.u;
    e2 = (d1 / c > 0 ? 1.0 : -1.0) * c2.u;
  }
  // Counter-clockwise from the first bounding ray to the second, less than a half turn.
  const TPoint from = Cross(e1, e2) > 0 ? e1 : e2, to = Cross(e1, e2) > 0 ? e2 : e1;
  const double start = LineAngleDeg(from.x, from.y);
  double sweep = LineAngleDeg(to.x, to.y) - start;
  if (sweep < 0) sweep += 360;
  for (int k = 1; k < n; ++k) {
    const double th = DegToRad(start + k * sweep / n);
    // Through the crossing along e: where the distances from the two carriers stand in the
    // ratio the direction gives, w2 d1(p) = w1 d2(p) with w = the sine from each carrier to e.
    const TPoint e{mathx::Cos(th), mathx::Sin(th)};
    const double w1 = Cross(c1.u, e), w2 = Cross(c2.u, e);
    const TPoint nk = w2 * n1 - w1 * n2;
    const double kk = w2 * k1 - w1 * k2;
    d.EndlessLine(m0 - ((Dot(nk, m0) - kk) / Dot(nk, nk)) * nk, th);
  }
  return d.Take();
}
