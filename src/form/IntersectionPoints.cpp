// "/R21" over the picked entities: their shapes, the scale of the tolerance, and the points
// already written.
#include "IntersectionPoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Intersections.h"
#include "MyFunc.h"
#include "PointSet.h"
#include "Tolerances.h"

namespace {

// The extent of a shape (of the whole curve for an arc), for passing over pairs that cannot meet.
struct TBox {
  double x1, y1, x2, y2;
};

TBox BoxOf(const TShape& s) {
  if (s.isSegment) {
    return {std::min(s.seg.a.x, s.seg.b.x), std::min(s.seg.a.y, s.seg.b.y),
            std::max(s.seg.a.x, s.seg.b.x), std::max(s.seg.a.y, s.seg.b.y)};
  }
  const double e = std::max(std::fabs(s.conic.r), std::fabs(s.conic.r * s.conic.he));
  return {s.conic.c.x - e, s.conic.c.y - e, s.conic.c.x + e, s.conic.c.y + e};
}

bool BoxesMeet(const TBox& a, const TBox& b, double tol) {
  return a.x1 <= b.x2 + tol && b.x1 <= a.x2 + tol && a.y1 <= b.y2 + tol && b.y1 <= a.y2 + tol;
}

}  // namespace

TDrawing IntersectionPoints(const TInputs& in) {
  TDrawing d;
  std::vector<TPoint>& out = d.Points();
  std::vector<TShape> shapes;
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
      grow({k.c.x, k.c.y, k.r});
      if (std::fabs(k.r) > kLengthTol && std::fabs(k.he) > kFlatteningTol)
        shapes.push_back(ConicShape(k));
    }
  }

  const double tol = ScaledTol(s);
  std::vector<TBox> boxes;
  for (const TShape& sh : shapes) boxes.push_back(BoxOf(sh));
  TPointSet written(tol);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      if (!BoxesMeet(boxes[i], boxes[j], tol)) continue;
      for (const TPoint p : Intersections(shapes[i], shapes[j], tol)) {
        if (!written.Insert(p)) continue;
        out.push_back(p);
        if (out.size() >= static_cast<std::size_t>(kMaxIntersectionPoints)) return d;
      }
    }
  }
  return d;
}
