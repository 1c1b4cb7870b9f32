// The pairs of CrossingPoints (CrossingPoints.h), found without looking at every pair:
//   1. copies of one shape (the same numbers) become one shape;
//   2. a grid of cells over the boxes the shapes can meet in tells which boxes meet a shape's;
//      two families whose boxes all meet are told apart otherwise: concentric curves of one
//      centre, flattening and tilt by size, and segments of one direction in a grid of their
//      own, turned to that direction;
//   3. shape by shape in the drawing's order, the pairs with each partner found: the first pair
//      of the drawing with the two shapes in that order, the only one of them that can give a
//      new point, worked out in the drawing's order until the cap.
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

// Cells w wide and h high, numbered from the low corner of the boxes, at most 2^21 along each
// axis (beyond that all fall in the last one, which only costs time).
struct TGrid {
  double x0 = 0, y0 = 0, w = 1, h = 1;
  static constexpr double kLast = (1 << 21) - 1;

  static std::uint64_t Index(double v, double origin, double size) {
    const double c = std::floor((v - origin) / size);
    return static_cast<std::uint64_t>(c < 0 ? 0 : c > kLast ? kLast : c);
  }
  std::uint64_t Col(double x) const { return Index(x, x0, w); }
  std::uint64_t Row(double y) const { return Index(y, y0, h); }
  static std::uint64_t Cell(std::uint64_t col, std::uint64_t row) { return col << 21 | row; }
  double CellsOf(const TBox& b) const {
    return static_cast<double>(Col(b.x2) - Col(b.x1) + 1) *
           static_cast<double>(Row(b.y2) - Row(b.y1) + 1);
  }
};

double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Cells as wide and as high as the boxes are at the median, made larger while the boxes would
// cover more than a few cells each on average: boxes of one shape and size, long and thin ones
// of a hatching too, fall in a cell or two each and share it with few others.
TGrid GridFor(const std::vector<TBox>& boxes, const std::vector<TIndex>& placed) {
  TGrid g;
  TBox all = boxes[placed[0]];
  std::vector<double> widths, heights;
  widths.reserve(placed.size());
  heights.reserve(placed.size());
  for (const TIndex u : placed) {
    const TBox& b = boxes[u];
    all = {std::min(all.x1, b.x1), std::min(all.y1, b.y1), std::max(all.x2, b.x2),
           std::max(all.y2, b.y2)};
    widths.push_back(b.x2 - b.x1);
    heights.push_back(b.y2 - b.y1);
  }
  g.x0 = all.x1;
  g.y0 = all.y1;
  const double ex = all.x2 - all.x1, ey = all.y2 - all.y1;
  g.w = std::max(Median(widths), ex / TGrid::kLast);
  g.h = std::max(Median(heights), ey / TGrid::kLast);
  if (!(g.w > 0)) g.w = 1;
  if (!(g.h > 0)) g.h = 1;
  const double budget = 4.0 * static_cast<double>(placed.size()) + 1024;
  while (g.w < ex || g.h < ey) {
    double cells = 0;
    for (const TIndex u : placed) cells += g.CellsOf(boxes[u]);
    if (cells <= budget) break;
    g.w *= 2;
    g.h *= 2;
  }
  return g;
}

struct TEntry {
  std::uint64_t cell;
  TIndex group, shape;
  bool operator<(const TEntry& o) const {
    if (cell != o.cell) return cell < o.cell;
    if (group != o.group) return group < o.group;
    return shape < o.shape;
  }
};

// The boxes of some shapes in a grid, to ask which of them meet the box of one of them and are
// of another group (a family, or each shape its own group).
class TBoxGrid {
 public:
  TBoxGrid(const std::vector<TBox>& boxes, const std::vector<TIndex>& members,
           const std::vector<TIndex>& group)
      : boxes_(&boxes), group_(&group) {
    if (members.size() < 2) return;
    g_ = GridFor(boxes, members);
    for (const TIndex u : members) {
      const TBox& b = boxes[u];
      for (std::uint64_t c = g_.Col(b.x1); c <= g_.Col(b.x2); ++c)
        for (std::uint64_t r = g_.Row(b.y1); r <= g_.Row(b.y2); ++r)
          entries_.push_back({TGrid::Cell(c, r), group[u], u});
    }
    std::sort(entries_.begin(), entries_.end());
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      if (k > 0 && entries_[k].cell == entries_[k - 1].cell) continue;
      cells_.push_back(entries_[k].cell);
      starts_.push_back(static_cast<TIndex>(k));
    }
    starts_.push_back(static_cast<TIndex>(entries_.size()));
  }

  // f(v) once for each member v of another group than member u's, and wanted, whose box meets
  // u's (`wanted` is asked first, before the boxes are looked at): in the
  // cell that holds the low corner of the two boxes' common part. The members of u's own group
  // in a cell are passed over at once (a family of thousands sharing cells costs nothing).
  template <class W, class F>
  void Near(TIndex u, W&& wanted, F&& f) const {
    if (entries_.empty()) return;
    const TBox& b = (*boxes_)[u];
    const TIndex own = (*group_)[u];
    const std::uint64_t r1 = g_.Row(b.y1), r2 = g_.Row(b.y2);
    for (std::uint64_t c = g_.Col(b.x1); c <= g_.Col(b.x2); ++c) {
      // The cells of this column that hold anything, in order of row.
      std::size_t i =
          std::lower_bound(cells_.begin(), cells_.end(), TGrid::Cell(c, r1)) - cells_.begin();
      for (; i < cells_.size() && cells_[i] <= TGrid::Cell(c, r2); ++i) {
        const std::uint64_t cell = cells_[i];
        const auto lo = entries_.begin() + starts_[i], hi = entries_.begin() + starts_[i + 1];
        const auto mine = std::lower_bound(lo, hi, TEntry{cell, own, 0});
        const auto past = std::lower_bound(mine, hi, TEntry{cell, own + 1, 0});
        const auto visit = [&](auto from, auto to) {
          for (auto e = from; e != to; ++e) {
            if (!wanted(e->shape)) continue;
            const TBox& o = (*boxes_)[e->shape];
            if (!Overlap(b, o)) continue;
            if (TGrid::Cell(g_.Col(std::max(b.x1, o.x1)), g_.Row(std::max(b.y1, o.y1))) != cell)
              continue;
            f(e->shape);
          }
        };
        visit(lo, mine);
        visit(past, hi);
      }
    }
  }

 private:
  const std::vector<TBox>* boxes_;
  const std::vector<TIndex>* group_;
  TGrid g_;
  std::vector<TEntry> entries_;       // by cell, group and shape
  std::vector<std::uint64_t> cells_;  // the cells that hold anything, and where they start
  std::vector<TIndex> starts_;
};

// The conics of each family by size, to ask which are within the family's margin of one.
class TSizes {
 public:
  TSizes(const std::vector<TShape>& shapes, const TDistinct& d, const std::vector<TIndex>& members,
         const std::vector<TIndex>& family, double tol)
      : family_(&family), margin_(family.size(), 0), size_(family.size(), 0) {
    for (const TIndex u : members) {
      const TConic& k = shapes[d.Lead(u)].conic;
      margin_[family[u]] = std::max(margin_[family[u]], FamilyMargin(k, tol));
      size_[u] = FamilySize(k);
      sorted_.push_back({family[u], size_[u], u});
    }
    std::sort(sorted_.begin(), sorted_.end());
  }

  // f(v) for each other conic v of u's family whose size is within the margin of u's.
  template <class F>
  void Near(TIndex u, F&& f) const {
    const TIndex fam = (*family_)[u];
    const double m = margin_[fam];
    auto e = std::lower_bound(sorted_.begin(), sorted_.end(), TSized{fam, size_[u] - m, 0});
    for (; e != sorted_.end() && e->family == fam && e->size <= size_[u] + m; ++e)
      if (e->shape != u) f(e->shape);
  }

 private:
  struct TSized {
    TIndex family;
    double size;
    TIndex shape;
    bool operator<(const TSized& o) const {
      if (family != o.family) return family < o.family;
      if (size != o.size) return size < o.size;
      return shape < o.shape;
    }
  };
  const std::vector<TIndex>* family_;
  std::vector<double> margin_, size_;
  std::vector<TSized> sorted_;
};

// The first index among a shape's copies after `after`, or none.
bool FirstAfter(const TDistinct& d, TIndex u, TIndex after, TIndex& at) {
  const TIndex* p = std::upper_bound(d.Begin(u), d.End(u), after);
  if (p == d.End(u)) return false;
  at = *p;
  return true;
}

}  // namespace

std::vector<TPoint> CrossingPoints(const std::vector<TShape>& shapes, double tol, std::size_t cap) {
  std::vector<TPoint> out;
  if (cap == 0 || shapes.size() < 2) return out;
  const TDistinct d = Distinct(shapes);
  const TFamilies families = Families(shapes, d);
  const TIndex n = d.Count();
  std::vector<TBox> outer(n), reach(n), turned(n);
  // Where each shape goes: the grid, the grid and its family's, or nowhere (numbers too far
  // out for a grid: such a shape is paired with every other).
  std::vector<TIndex> placed, conics, loose;
  std::vector<std::pair<TIndex, TIndex>> parallel;  // (family, segment)
  std::vector<TIndex> members(n, 0);
  for (TIndex u = 0; u < n; ++u) ++members[families.of[u]];
  for (TIndex u = 0; u < n; ++u) {
    const TShape& s = shapes[d.Lead(u)];
    outer[u] = OuterBox(s);
    reach[u] = ReachBox(s, tol);
    const bool inFamily = members[families.of[u]] > 1;
    if (s.isSegment && inFamily) turned[u] = TurnedBox(s.seg, families.frame[u], tol);
    if (!Placeable(reach[u]) || (s.isSegment && inFamily && !Placeable(turned[u]))) {
      loose.push_back(u);
      continue;
    }
    placed.push_back(u);
    if (!s.isSegment) conics.push_back(u);
    if (s.isSegment && inFamily) parallel.push_back({families.of[u], u});
  }
  std::vector<TIndex> self(n);
  for (TIndex u = 0; u < n; ++u) self[u] = u;
  const TBoxGrid grid(reach, placed, families.of);
  const TSizes sizes(shapes, d, conics, families.of, tol);
  // A grid for each family of segments, in its own frame.
  std::vector<TBoxGrid> frames;
  std::vector<int> frameOf(n, -1);
  std::sort(parallel.begin(), parallel.end());
  std::vector<TIndex> one;
  for (std::size_t a = 0; a < parallel.size();) {
    one.clear();
    std::size_t b = a;
    for (; b < parallel.size() && parallel[b].first == parallel[a].first; ++b)
      one.push_back(parallel[b].second);
    frameOf[parallel[a].first] = static_cast<int>(frames.size());
    frames.emplace_back(turned, one, self);
    a = b;
  }
  std::vector<char> copied(n, 0);
  for (TIndex u = 0; u < n; ++u) copied[u] = d.End(u) - d.Begin(u) >= 2;
  std::vector<bool> isLoose(n, false);
  for (const TIndex u : loose) isLoose[u] = true;

  // Shape by shape in the drawing's order (the distinct shapes are numbered so): the first pair
  // with u first and v second is (u's first index, v's first index after it); later pairs with
  // copies of the two in that order give nothing new. The copies of u pair first as the first two.
  TPointSet written(tol);
  std::vector<TIndex> seconds;
  for (TIndex u = 0; u < n; ++u) {
    const TIndex lead = d.Lead(u);
    seconds.clear();
    if (d.End(u) - d.Begin(u) >= 2) seconds.push_back(d.Begin(u)[1]);
    const auto partner = [&](TIndex v) {
      TIndex at = 0;
      if (OuterBoxesMeet(outer[u], outer[v], tol) && FirstAfter(d, v, lead, at))
        seconds.push_back(at);
    };
    const auto near = [&](TIndex v) {
      if (Overlap(reach[u], reach[v])) partner(v);
    };
    // A shape before u pairs with it only through a copy after u's first.
    const auto wanted = [&](TIndex v) { return v > u || copied[v]; };
    if (isLoose[u]) {
      for (TIndex v = 0; v < n; ++v)
        if (v != u && wanted(v)) partner(v);
    } else {
      grid.Near(u, wanted, partner);
      for (const TIndex v : loose)
        if (wanted(v)) partner(v);
      const TShape& s = shapes[lead];
      if (!s.isSegment)
        sizes.Near(u, [&](TIndex v) {
          if (wanted(v)) near(v);
        });
      if (s.isSegment && frameOf[families.of[u]] >= 0)
        frames[frameOf[families.of[u]]].Near(u, wanted, near);
    }
    std::sort(seconds.begin(), seconds.end());
    for (const TIndex j : seconds) {
      for (const TPoint p : Intersections(shapes[lead], shapes[j], tol)) {
        if (!written.Insert(p)) continue;
        out.push_back(p);
        if (out.size() >= cap) return out;
      }
    }
  }
  return out;
}
