// "/R21" over the picked entities: their shapes and the scale of the tolerance; the pairs are
// CrossingPoints'.
#include "IntersectionPoints.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ArcSpan.h"
#include "CrossingPoints.h"
#include "Intersections.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Tolerances.h"

void IntersectionPoints(TJGdata& jg) {
  std::vector<TShape> shapes;
  double s = 1;
  const auto grow = [&](std::initializer_list<double> v) {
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
    if (std::fabs(a->cr) <= kPointTol || std::fabs(a->he) <= kPointTol) continue;
    const double span = ArcSpan(a->sa, a->ea);
    const bool whole = IsWholeSpan(span);
    shapes.push_back(ConicShape({{a->cx, a->cy}, a->cr, a->he, a->ka, a->sa, span, whole}));
  }

  const double tol = ScaledTol(s);
  for (const TPoint p : CrossingPoints(shapes, tol, kMaxIntersectionPoints)) jg.S_Ten(p.x, p.y);
}
