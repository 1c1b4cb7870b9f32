// "/R21" over the picked entities: their shapes, the scale of the tolerance, and the points
// already written.
#include "IntersectionPoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ArcSpan.h"
#include "Intersections.h"
#include "JwwGaibu.h"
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
  // The longer half-axis serves in both directions, so the square holds the ellipse at any tilt: r
  // 10 with he 0.5 gives 10, with he 2 gives 20. The absolute values allow for negative input.
  const double e = std::max(std::fabs(s.conic.r), std::fabs(s.conic.r * s.conic.he));
  return {s.conic.c.x - e, s.conic.c.y - e, s.conic.c.x + e, s.conic.c.y + e};
}

// Boxes that only touch, or miss by no more than tol, still count as meeting, so a contact at an
// edge is not lost.
bool BoxesMeet(const TBox& a, const TBox& b, double tol) {
  return a.x1 <= b.x2 + tol && b.x1 <= a.x2 + tol && a.y1 <= b.y2 + tol && b.y1 <= a.y2 + tol;
}

}  // namespace

void IntersectionPoints(TJGdata& jg) {
  std::vector<TShape> shapes;
  // Starting at 1 keeps the scale from falling below 1 for small drawings.
  double s = 1;
  const auto grow = [&](std::initializer_list<double> v) {
    // An infinite coordinate is passed over, or it would make the scale infinite for every shape.
    for (const double x : v)
      if (std::isfinite(x)) s = std::max(s, std::fabs(x));
  };
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine* l = EntryAt(jg.EntLine, jg.EntLineN, i);
    if (!l) break;
    grow({l->x1, l->y1, l->x2, l->y2});
    if (AllFinite({l->x1, l->y1, l->x2, l->y2}))
      shapes.push_back(SegmentShape({l->x1, l->y1}, {l->x2, l->y2}));
  }
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle* c = EntryAt(jg.EntCirc, jg.EntCircN, i);
    if (!c) break;
    grow({c->cx, c->cy, c->cr});
    if (AllFinite({c->cx, c->cy, c->cr}) && std::fabs(c->cr) > kPointTol)
      shapes.push_back(ConicShape({{c->cx, c->cy}, c->cr}));
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc* a = EntryAt(jg.EntArc, jg.EntArcN, i);
    if (!a) break;
    grow({a->cx, a->cy, a->cr});
    if (!AllFinite({a->cx, a->cy, a->cr, a->sa, a->ea, a->he, a->ka})) continue;
    // An arc with no radius or no height is left out, and the later arcs are still read.
    if (std::fabs(a->cr) <= kPointTol || std::fabs(a->he) <= kPointTol) continue;
    const double span = ArcSpan(a->sa, a->ea);
    const bool whole = IsWholeSpan(span);
    shapes.push_back(ConicShape({{a->cx, a->cy}, a->cr, a->he, a->ka, a->sa, span, whole}));
  }

  // Must wait until all entities are read: coordinates 250 and -4000 give a scale of 4000.
  const double tol = ScaledTol(s);
  std::vector<TBox> boxes;
  for (const TShape& sh : shapes) boxes.push_back(BoxOf(sh));
  TPointSet written(tol);
  int count = 0;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    // Starting after i takes each pair once and no shape with itself.
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      if (!BoxesMeet(boxes[i], boxes[j], tol)) continue;
      for (const TPoint p : Intersections(shapes[i], shapes[j], tol)) {
        // Three lines through one point give it three times; only the first is written and
        // counted.
        if (!written.Insert(p)) continue;
        jg.S_Ten(p.x, p.y);
        // Counted after writing, so the point that reaches the limit is still drawn.
        if (++count >= kMaxIntersectionPoints) return;
      }
    }
  }
}
