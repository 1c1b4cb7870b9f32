// "/R21" over the picked entities: their shapes and the scale of the tolerance; the pairs are
// CrossingPoints'.
#include "IntersectionPoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "CrossingPoints.h"
#include "Intersections.h"
#include "MyFunc.h"
#include "Tolerances.h"

TDrawing IntersectionPoints(const TInputs& in) {
  std::vector<TShape> shapes;
  // Starting at 1 keeps the tolerance from falling below that of scale 1 when every input lies
  // near the origin.
  double s = 1;
  const auto grow = [&](std::initializer_list<double> v) {
    for (const double x : v) s = std::max(s, std::fabs(x));
  };
  for (const TSegment& l : in.lines) {
    grow({l.a.x, l.a.y, l.b.x, l.b.y});
    shapes.push_back(SegmentShape(l.a, l.b));
  }
  for (const auto* curves : {&in.circles, &in.arcs}) {
    for (const TConic& k : *curves) {
      // Measured before the size test, so even a curve too small to take part counts towards the
      // scale.
      grow({k.c.x, k.c.y, k.r});
      if (std::fabs(k.r) > kLengthTol && std::fabs(k.he) > kFlatteningTol)
        shapes.push_back(ConicShape(k));
    }
  }

  const double tol = ScaledTol(s);
  TDrawing d;
  // Points() begins the series first, so a drawing without crossings still holds an empty one.
  d.Points() = CrossingPoints(shapes, tol, kMaxIntersectionPoints);
  return d;
}
