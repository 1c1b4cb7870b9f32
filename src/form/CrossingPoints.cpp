// The pairs of CrossingPoints (CrossingPoints.h), found without looking at every pair:
//   1. copies of one shape (the same numbers) become one shape;
//   2. a grid of cells over the boxes the shapes can meet in gives the pairs whose boxes meet,
//      and the concentric curves of one family (one centre, flattening and tilt) are paired by
//      size instead, since their boxes all hold one another;
//   3. a pair of shapes found stands for the first pair of the drawing with those two shapes in
//      that order, which is the only one of them that can give a new point;
//   4. those pairs are worked out in the drawing's order until the cap.
// Every test here only leaves out pairs that give no point, so the points are those of trying
// every pair, in the same order.
#include "CrossingPoints.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "Mathx.h"
#include "MyFunc.h"
#include "PointSet.h"
#include "Tolerances.h"

namespace {

using TIndex = std::uint32_t;  // the store counts its entities in int

struct TBox {
  double x1, y1, x2, y2;
};

// A box the grid can hold: so near the origin that the differences of its numbers are finite
// too. The others (numbers near the largest double) are paired with everything.
bool Placeable(const TBox& b) {
  for (const double v : {b.x1, b.y1, b.x2, b.y2})
    if (!(std::fabs(v) <= 1e300)) return false;  // a number that is not finite too
  return true;
}

bool Overlap(const TBox& a, const TBox& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// The extent pairs have always been passed over by (an arc's whole curve, in a square): a pair
// whose boxes are more than tol apart is never worked out, even where its shapes could come
// within tol of each other, so this test stays the last word on which pairs are.
TBox OuterBox(const TShape& s) {
  if (s.isSegment) {
    return {std::min(s.seg.a.x, s.seg.b.x), std::min(s.seg.a.y, s.seg.b.y),
            std::max(s.seg.a.x, s.seg.b.x), std::max(s.seg.a.y, s.seg.b.y)};
  }
  const double e = std::max(std::fabs(s.conic.r), std::fabs(s.conic.r * s.conic.he));
  return {s.conic.c.x - e, s.conic.c.y - e, s.conic.c.x + e, s.conic.c.y + e};
}

bool OuterBoxesMeet(const TBox& a, const TBox& b, double tol) {
  return a.x1 <= b.x2 + tol && b.x1 <= a.x2 + tol && a.y1 <= b.y2 + tol && b.y1 <= a.y2 + tol;
}

// ---- the box a shape can meet another in ----

constexpr double kFullTurn = 6.283185307179586;

// The box of a conic over its span, or all of it. The curve is c + A cos t + B sin t, A and B
// where parameters 0 and a quarter turn put it less the centre, so x is largest at the parameter
// atan2(B.x, A.x), |(A.x, B.x)| from the centre, and y likewise.
TBox ConicBox(const TConic& k) {
  double ax = 0, ay = 0, bx = 0, by = 0;
  RotatePoint(k.r, 0, 0, 0, k.ka, ax, ay);
  RotatePoint(0, k.r * k.he, 0, 0, k.ka, bx, by);
  const double ex = std::sqrt(ax * ax + bx * bx), ey = std::sqrt(ay * ay + by * by);
  const TBox whole{k.c.x - ex, k.c.y - ey, k.c.x + ex, k.c.y + ey};
  if (k.whole) return whole;
  // The pair routines place the span from sa with a two pi of 15 digits, which drifts from the
  // true one by about 1e-15 a radian of sa: the span is widened by that, and by a little for the
  // rounding of the ends, and measured from sa's own direction.
  const double t0 = DegToRad(k.sa), w = DegToRad(k.span);
  const double spare = 1e-9 + 1e-15 * std::fabs(t0);
  if (w + 2 * spare >= kFullTurn) return whole;
  const double from = mathx::Atan2(mathx::Sin(t0), mathx::Cos(t0)) - spare;
  const double width = w + 2 * spare;
  TBox b{whole.x2, whole.y2, whole.x1, whole.y1};
  const auto add = [&](TPoint p) {
    b = {std::min(b.x1, p.x), std::min(b.y1, p.y), std::max(b.x2, p.x), std::max(b.y2, p.y)};
  };
  // The ends as the pair routines place them, and the ends of the widened span.
  add(ConicPoint(k, t0));
  add(ConicPoint(k, t0 + w));
  add(ConicPoint(k, from));
  add(ConicPoint(k, from + width));
  const auto passes = [&](double t) {
    double rel = std::fmod(t - from, kFullTurn);
    if (rel < 0) rel += kFullTurn;
    return rel <= width;
  };
  const double tx = mathx::Atan2(bx, ax), ty = mathx::Atan2(by, ay);
  if (passes(tx)) b.x2 = whole.x2;
  if (passes(tx + kFullTurn / 2)) b.x1 = whole.x1;
  if (passes(ty)) b.y2 = whole.y2;
  if (passes(ty + kFullTurn / 2)) b.y1 = whole.y1;
  return b;
}

// A box that holds every point a pair with this shape can give: the shape's own box grown by how
// far such a point can lie from the shape. A point is within tol of a segment. Of a conic it is
// within tol of the curve by the pair routines' first-order gap, which is the radial distance in
// the conic's own frame; drawn back, that is at most max(|he|, 1/|he|) times as far from the
// curve's point of the same parameter, which lies on the span (the span is tested by that
// parameter). Beyond that, tol for the end of an arc and a margin for the rounding of it all.
TBox ReachBox(const TShape& s, double tol) {
  TBox b;
  double by = 2 * tol;
  if (s.isSegment) {
    b = OuterBox(s);
  } else {
    b = ConicBox(s.conic);
    const double he = std::fabs(s.conic.he);
    by += tol * std::max(he, 1 / he);
  }
  by += 4 * kRelativeTol * LargestOf({b.x1, b.y1, b.x2, b.y2});
  return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by};
}

// ---- copies of one shape ----

using TShapeKey = std::array<std::uint64_t, 9>;

TShapeKey KeyOf(const TShape& s) {
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  if (s.isSegment) return {1, bits(s.seg.a.x), bits(s.seg.a.y), bits(s.seg.b.x), bits(s.seg.b.y)};
  const TConic& k = s.conic;
  return {0,          bits(k.c.x), bits(k.c.y),  bits(k.r), bits(k.he),
          bits(k.ka), bits(k.sa),  bits(k.span), k.whole};
}

// The shapes as distinct ones, each with the indices of its copies in the drawing (ascending;
// the first is the shape's own index, and the distinct shapes are in the order of those).
struct TDistinct {
  std::vector<TIndex> first;  // per distinct shape: where its copies start in `copies`
  std::vector<TIndex> copies;
  TIndex Count() const { return static_cast<TIndex>(first.size()); }
  TIndex Lead(TIndex u) const { return copies[first[u]]; }
  const TIndex* Begin(TIndex u) const { return copies.data() + first[u]; }
  const TIndex* End(TIndex u) const {
    return copies.data() + (u + 1 < first.size() ? first[u + 1] : copies.size());
  }
};

TDistinct Distinct(const std::vector<TShape>& shapes) {
  std::vector<std::pair<TShapeKey, TIndex>> keyed;
  keyed.reserve(shapes.size());
  for (TIndex i = 0; i < shapes.size(); ++i) keyed.push_back({KeyOf(shapes[i]), i});
  std::sort(keyed.begin(), keyed.end());
  // Runs of one key, each ascending by index; numbered in the order of their first indices.
  std::vector<std::pair<TIndex, TIndex>> runs;  // (first index, where the run starts in keyed)
  for (std::size_t k = 0; k < keyed.size(); ++k)
    if (k == 0 || keyed[k].first != keyed[k - 1].first)
      runs.push_back({keyed[k].second, static_cast<TIndex>(k)});
  std::sort(runs.begin(), runs.end());
  TDistinct d;
  d.first.reserve(runs.size());
  d.copies.reserve(shapes.size());
  for (const auto& [lead, at] : runs) {
    d.first.push_back(static_cast<TIndex>(d.copies.size()));
    for (std::size_t k = at; k < keyed.size() && keyed[k].first == keyed[at].first; ++k)
      d.copies.push_back(keyed[k].second);
  }
  return d;
}

// ---- families: shapes whose boxes all meet, told apart otherwise ----

// Conics of one centre, flattening and tilt are one curve scaled: in their common frame they are
// circles about one point, min(1, |he|) * ||r1| - |r2|| apart at the nearest, the least the
// first-order gap can be. Segments of one direction (to a millionth of a radian), as of a
// hatching, are told apart in a frame turned to that direction, where their boxes are thin. A
// shape in no family is a family of its own, numbered by its own index.
struct TFamilies {
  std::vector<TIndex> of;     // per distinct shape
  std::vector<double> frame;  // per distinct segment: the direction of its family's frame
};

constexpr double kDirectionStep = 1e-6;  // radians

using TFamilyKey = std::array<std::uint64_t, 5>;

TFamilies Families(const std::vector<TShape>& shapes, const TDistinct& d) {
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  TFamilies f;
  f.of.resize(d.Count());
  f.frame.assign(d.Count(), 0);
  std::vector<std::pair<TFamilyKey, TIndex>> keyed;
  for (TIndex u = 0; u < d.Count(); ++u) {
    f.of[u] = u;
    const TShape& s = shapes[d.Lead(u)];
    if (s.isSegment) {
      const TPoint v = s.seg.b - s.seg.a;
      if (!IsFinite(v)) continue;
      // The direction, either way along, in [0, pi), by steps.
      double t = mathx::Atan2(v.y, v.x);
      if (t < 0) t += kFullTurn / 2;
      const double step = std::floor(t / kDirectionStep);
      f.frame[u] = (step + 0.5) * kDirectionStep;
      keyed.push_back({{1, bits(step)}, u});
    } else {
      const TConic& k = s.conic;
      const double he = std::fabs(k.he);
      // A circle is the same whatever its tilt.
      const double ka = he == 1 ? 0.0 : k.ka;
      keyed.push_back({{2, bits(k.c.x), bits(k.c.y), bits(he), bits(ka)}, u});
    }
  }
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t k = 1; k < keyed.size(); ++k)
    if (keyed[k].first == keyed[k - 1].first) f.of[keyed[k].second] = f.of[keyed[k - 1].second];
  return f;
}

// The size that sets two curves of one family apart, and the margin for its rounding.
double FamilySize(const TConic& k) {
  return std::min(1.0, std::fabs(k.he)) * std::fabs(k.r);
}
double FamilyMargin(const TConic& k, double tol) {
  const double extent = std::fabs(k.r) * std::max(1.0, std::fabs(k.he));
  return 2 * tol + 4 * kRelativeTol * (std::fabs(k.c.x) + std::fabs(k.c.y) + extent);
}

// A segment's box in the frame turned by `angle`, grown as ReachBox grows it: turning keeps
// distances, so a point a pair can give lies in it too.
TBox TurnedBox(const TSegment& s, double angle, double tol) {
  const double c = mathx::Cos(angle), sn = mathx::Sin(angle);
  const auto turn = [&](TPoint p) { return TPoint{p.x * c + p.y * sn, p.y * c - p.x * sn}; };
  const TPoint a = turn(s.a), b = turn(s.b);
  TBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  const double by = 2 * tol + 4 * kRelativeTol * LargestOf({s.a.x, s.a.y, s.b.x, s.b.y});
  return {box.x1 - by, box.y1 - by, box.x2 + by, box.y2 + by};
}

// ---- the grid ----

// Cells of a square side, numbered from the low corner of the boxes, at most 2^21 along each
// axis (beyond that all fall in the last one, which only costs time).
struct TGrid {
  double x0 = 0, y0 = 0, side = 1;
  static constexpr double kLast = (1 << 21) - 1;

  std::uint64_t Column(double v, double origin) const {
    const double c = std::floor((v - origin) / side);
    return static_cast<std::uint64_t>(c < 0 ? 0 : c > kLast ? kLast : c);
  }
  std::uint64_t Col(double x) const { return Column(x, x0); }
  std::uint64_t Row(double y) const { return Column(y, y0); }
  static std::uint64_t Cell(std::uint64_t col, std::uint64_t row) { return col << 21 | row; }
  double CellsOf(const TBox& b) const {
    return static_cast<double>(Col(b.x2) - Col(b.x1) + 1) *
           static_cast<double>(Row(b.y2) - Row(b.y1) + 1);
  }
};

// Cells about as wide as the boxes are narrow (the median of their smaller sides), made wider
// while the boxes would cover more than a few cells each on average: long thin boxes, as of
// hatching, stay in few cells each and share them with few others.
TGrid GridFor(const std::vector<TBox>& boxes, const std::vector<TIndex>& placed) {
  TGrid g;
  TBox all = boxes[placed[0]];
  std::vector<double> sides;
  sides.reserve(placed.size());
  for (const TIndex u : placed) {
    const TBox& b = boxes[u];
    all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
           std::max(all.y2, b.y2)};
    sides.push_back(std::min(b.x2 - b.x1, b.y2 - b.y1));
  }
  g.x0 = all.x1;
  g.y0 = all.y1;
  const double extent = std::max(all.x2 - all.x1, all.y2 - all.y1);
  std::nth_element(sides.begin(), sides.begin() + sides.size() / 2, sides.end());
  g.side = std::max(sides[sides.size() / 2], extent / TGrid::kLast);
  if (!(g.side > 0)) g.side = 1;
  const double budget = 4.0 * static_cast<double>(placed.size()) + 1024;
  while (g.side < extent) {
    double cells = 0;
    for (const TIndex u : placed) cells += g.CellsOf(boxes[u]);
    if (cells <= budget) break;
    g.side *= 2;
  }
  return g;
}

struct TEntry {
  std::uint64_t cell;
  TIndex family, shape;
  bool operator<(const TEntry& o) const {
    if (cell != o.cell) return cell < o.cell;
    if (family != o.family) return family < o.family;
    return shape < o.shape;
  }
};

// The pairs of distinct shapes of different families whose reach boxes meet, each once: in the
// cell that holds the low corner of the two boxes' common part.
template <class F>
void GridPairs(const std::vector<TBox>& boxes, const std::vector<TIndex>& placed,
               const std::vector<TIndex>& family, F&& pair) {
  if (placed.size() < 2) return;
  const TGrid g = GridFor(boxes, placed);
  std::vector<TEntry> entries;
  for (const TIndex u : placed) {
    const TBox& b = boxes[u];
    for (std::uint64_t c = g.Col(b.x1); c <= g.Col(b.x2); ++c)
      for (std::uint64_t r = g.Row(b.y1); r <= g.Row(b.y2); ++r)
        entries.push_back({TGrid::Cell(c, r), family[u], u});
  }
  std::sort(entries.begin(), entries.end());
  for (std::size_t begin = 0; begin < entries.size();) {
    std::size_t end = begin;
    while (end < entries.size() && entries[end].cell == entries[begin].cell) ++end;
    const std::uint64_t cell = entries[begin].cell;
    // The entries of one family side by side: each pairs with the families after its own.
    for (std::size_t a = begin; a < end;) {
      std::size_t next = a;
      while (next < end && entries[next].family == entries[a].family) ++next;
      for (std::size_t p = a; p < next; ++p) {
        const TBox& bp = boxes[entries[p].shape];
        for (std::size_t q = next; q < end; ++q) {
          const TBox& bq = boxes[entries[q].shape];
          if (!Overlap(bp, bq)) continue;
          if (TGrid::Cell(g.Col(std::max(bp.x1, bq.x1)), g.Row(std::max(bp.y1, bq.y1))) != cell)
            continue;
          pair(entries[p].shape, entries[q].shape);
        }
      }
      a = next;
    }
    begin = end;
  }
}

// The pairs of distinct conics of one family whose sizes are within the family's margin.
template <class F>
void ConicFamilyPairs(const std::vector<TShape>& shapes, const TDistinct& d,
                      const std::vector<TIndex>& placed, const std::vector<TIndex>& family,
                      double tol, F&& pair) {
  std::vector<double> margin(family.size(), 0);
  std::vector<std::pair<TIndex, std::pair<double, TIndex>>> sized;  // (family, (size, shape))
  for (const TIndex u : placed) {
    const TShape& s = shapes[d.Lead(u)];
    if (s.isSegment) continue;
    margin[family[u]] = std::max(margin[family[u]], FamilyMargin(s.conic, tol));
    sized.push_back({family[u], {FamilySize(s.conic), u}});
  }
  std::sort(sized.begin(), sized.end());
  for (std::size_t a = 0; a < sized.size(); ++a) {
    const auto& [fa, ua] = sized[a];
    for (std::size_t b = a + 1; b < sized.size() && sized[b].first == fa; ++b) {
      if (sized[b].second.first - ua.first > margin[fa]) break;
      pair(ua.second, sized[b].second.second);
    }
  }
}

// The pairs of distinct segments of one family whose boxes in the family's frame meet: a grid
// of its own for each family of more than one.
template <class F>
void SegmentFamilyPairs(const std::vector<TShape>& shapes, const TDistinct& d,
                        const std::vector<TIndex>& placed, const TFamilies& f, double tol,
                        F&& pair) {
  std::vector<std::pair<TIndex, TIndex>> members;  // (family, shape)
  for (const TIndex u : placed)
    if (shapes[d.Lead(u)].isSegment) members.push_back({f.of[u], u});
  std::sort(members.begin(), members.end());
  std::vector<TBox> turned(d.Count());
  std::vector<TIndex> self(d.Count()), one;
  for (TIndex u = 0; u < d.Count(); ++u) self[u] = u;
  for (std::size_t a = 0; a < members.size();) {
    std::size_t b = a;
    one.clear();
    for (; b < members.size() && members[b].first == members[a].first; ++b) {
      const TIndex u = members[b].second;
      turned[u] = TurnedBox(shapes[d.Lead(u)].seg, f.frame[u], tol);
      if (Placeable(turned[u])) {
        one.push_back(u);
      } else {
        // Too far out to turn: against every other of the family.
        for (std::size_t c = a; c < members.size() && members[c].first == members[a].first; ++c)
          if (members[c].second != u) pair(u, members[c].second);
      }
    }
    GridPairs(turned, one, self, pair);
    a = b;
  }
}

// The first index among a shape's copies after `after`, or none.
bool FirstAfter(const TDistinct& d, TIndex u, TIndex after, TIndex& at) {
  const TIndex* p = std::upper_bound(d.Begin(u), d.End(u), after);
  if (p == d.End(u)) return false;
  at = *p;
  return true;
}

std::uint64_t PairKey(TIndex i, TIndex j) {
  return static_cast<std::uint64_t>(i) << 32 | j;
}

}  // namespace

std::vector<TPoint> CrossingPoints(const std::vector<TShape>& shapes, double tol, std::size_t cap) {
  std::vector<TPoint> out;
  if (cap == 0 || shapes.size() < 2) return out;
  const TDistinct d = Distinct(shapes);
  const TFamilies families = Families(shapes, d);
  std::vector<TBox> outer, reach;
  std::vector<TIndex> placed, loose;  // boxes the grid can hold, and the rest
  for (TIndex u = 0; u < d.Count(); ++u) {
    const TShape& s = shapes[d.Lead(u)];
    outer.push_back(OuterBox(s));
    reach.push_back(ReachBox(s, tol));
    (Placeable(reach.back()) ? placed : loose).push_back(u);
  }

  // Each pair of distinct shapes that can meet stands for the first pair of the drawing with the
  // two in each order; the copies of one shape for their first two.
  std::vector<std::uint64_t> pairs;
  const auto take = [&](TIndex u, TIndex v) {
    if (!OuterBoxesMeet(outer[u], outer[v], tol)) return;
    TIndex at = 0;
    if (FirstAfter(d, v, d.Lead(u), at)) pairs.push_back(PairKey(d.Lead(u), at));
    if (FirstAfter(d, u, d.Lead(v), at)) pairs.push_back(PairKey(d.Lead(v), at));
  };
  for (TIndex u = 0; u < d.Count(); ++u)
    if (d.End(u) - d.Begin(u) >= 2) pairs.push_back(PairKey(d.Begin(u)[0], d.Begin(u)[1]));
  const auto takeNear = [&](TIndex u, TIndex v) {
    if (Overlap(reach[u], reach[v])) take(u, v);
  };
  GridPairs(reach, placed, families.of, take);
  ConicFamilyPairs(shapes, d, placed, families.of, tol, takeNear);
  SegmentFamilyPairs(shapes, d, placed, families, tol, takeNear);
  // Boxes too far out for the grid (numbers near the largest double) meet everything.
  for (const TIndex u : loose)
    for (TIndex v = 0; v < d.Count(); ++v)
      if (v != u && (Placeable(reach[v]) || v > u)) take(u, v);
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());

  TPointSet written(tol);
  for (const std::uint64_t key : pairs) {
    const TIndex i = static_cast<TIndex>(key >> 32), j = static_cast<TIndex>(key);
    for (const TPoint p : Intersections(shapes[i], shapes[j], tol)) {
      if (!written.Insert(p)) continue;
      out.push_back(p);
      if (out.size() >= cap) return out;
    }
  }
  return out;
}
