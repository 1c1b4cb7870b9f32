// Offsets at k D, k = 1 to N (the page's fields): of every line its parallels on its left, then
// on its right (seen from its first end towards its second), each centred beside the line's
// midpoint; of every circle and circular arc the circles about its centre, larger, then smaller
// while a radius is left. An ellipse's offset curve is no ellipse, so elliptic arcs are left out.
#include "Offsets.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Conic.h"
#include "DrawnOnce.h"
#include "InputScale.h"

namespace {

// A count field's value (an integer within its range once OK passed it).
int CountOf(double v) {
  if (!(v > 0)) return 0;
  if (!(v < INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

TDrawing Offsets(const TInputs& in) {
  const double dist = in.fields[0];
  const int count = CountOf(in.fields[1]);
  // The farthest offset is as much a length the construction reads as the entities' own.
  TDrawnOnce d(std::max(PickedScale(in), std::fabs(dist) * count));
  const double step = std::fabs(dist);
  for (const TSegment& l : in.lines) {
    const double len = DistanceAnyScale(l.a, l.b);
    if (!(len > d.Tol()) || !std::isfinite(len)) continue;
    const TPoint u = (l.b - l.a) / len, left = Rot90(u);
    const TPoint mid = l.a + (l.b - l.a) / 2;
    const double th = Angle(u);
    for (int k = 1; k <= count; ++k) {
      d.EndlessLine(mid + (k * dist) * left, th);
      d.EndlessLine(mid - (k * dist) * left, th);
    }
  }
  for (const auto* curves : {&in.circles, &in.arcs}) {
    for (const TConic& c : *curves) {
      if (!IsCircle(c)) continue;
      const double r = std::fabs(c.r);
      for (int k = 1; k <= count; ++k) {
        d.Circle(c.c, r + k * step);
        if (r - k * step > d.Tol()) d.Circle(c.c, r - k * step);
      }
    }
  }
  return d.Take();
}
