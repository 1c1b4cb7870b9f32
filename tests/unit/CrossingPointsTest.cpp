// The points of a whole drawing (CrossingPoints.h) are those of trying every pair in order, to
// the bit and in the same order, however the pairs are found: held here against that loop,
// written out plainly, on drawings made to catch a pair passed over by mistake (boxes that meet
// only within tol at their edges, short arcs of long curves, copies, hatching, nested curves) or
// a cap that is not where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ArcSpan.h"
#include "CrossingPoints.h"
#include "Intersections.h"
#include "MyFunc.h"
#include "PointSet.h"
#include "Tolerances.h"

namespace {

// What fixes the order and which pairs count: every pair (i, j), i < j, passed
// over only when the boxes (an arc's whole curve in a square) are more than tol apart, as "/R21"
// has always done.
std::vector<TPoint> EveryPair(const std::vector<TShape>& shapes, double tol, std::size_t cap) {
  struct Box {
    double x1, y1, x2, y2;
  };
  std::vector<Box> boxes;
  for (const TShape& s : shapes) {
    if (s.isSegment) {
      boxes.push_back({std::min(s.seg.a.x, s.seg.b.x), std::min(s.seg.a.y, s.seg.b.y),
                       std::max(s.seg.a.x, s.seg.b.x), std::max(s.seg.a.y, s.seg.b.y)});
    } else {
      const double e = std::max(std::fabs(s.conic.r), std::fabs(s.conic.r * s.conic.he));
      boxes.push_back({s.conic.c.x - e, s.conic.c.y - e, s.conic.c.x + e, s.conic.c.y + e});
    }
  }
  std::vector<TPoint> out;
  TPointSet written(tol);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      const Box &a = boxes[i], &b = boxes[j];
      if (!(a.x1 <= b.x2 + tol && b.x1 <= a.x2 + tol && a.y1 <= b.y2 + tol && b.y1 <= a.y2 + tol))
        continue;
      for (const TPoint p : Intersections(shapes[i], shapes[j], tol)) {
        if (!written.Insert(p)) continue;
        out.push_back(p);
        if (out.size() >= cap) return out;
      }
    }
  }
  return out;
}

constexpr std::size_t kNoCap = 1u << 30;

// `all`: EveryPair's points without a cap, whose first `cap` are its points with one.
void ExpectSame(const std::vector<TShape>& shapes, double tol, std::size_t cap, std::size_t atLeast,
                const std::vector<TPoint>* all = nullptr) {
  const std::vector<TPoint> want =
      all ? std::vector<TPoint>(all->begin(), all->begin() + std::min(cap, all->size()))
          : EveryPair(shapes, tol, cap);
  const std::vector<TPoint> got = CrossingPoints(shapes, tol, cap);
  // A drawing that gives (almost) nothing would show nothing.
  EXPECT_GE(want.size(), atLeast);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got[k].x), std::bit_cast<std::uint64_t>(want[k].x)) << k;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(got[k].y), std::bit_cast<std::uint64_t>(want[k].y)) << k;
  }
}

TShape Seg(double ax, double ay, double bx, double by) {
  return SegmentShape({ax, ay}, {bx, by});
}
TShape Circle(double cx, double cy, double r) {
  return ConicShape({{cx, cy}, r});
}
TShape Arc(double cx, double cy, double r, double he, double ka, double sa, double ea) {
  const double span = ArcSpan(sa, ea);
  return ConicShape({{cx, cy}, r, he, ka, sa, span, IsWholeSpan(span)});
}

TPoint At(const TShape& s, double u) {
  if (s.isSegment) return s.seg.a + u * (s.seg.b - s.seg.a);
  return ConicPoint(s.conic, DegToRad(s.conic.sa + u * s.conic.span));
}

struct Drawing {
  std::string what;
  std::vector<TShape> shapes;
  std::size_t atLeast;  // points the drawing is known to give
  double size = 1;      // its largest coordinate: the tolerance is at least ScaledTol of it
};

// Segments at random, with special positions: ends on other segments and on circles, lines
// through one point and through centres.
Drawing RandomSegments() {
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> at(0, 100), len(1, 30), turn(0, kTwoPi), u(0, 1);
  Drawing d{"random segments and ends on others", {}, 500};
  for (int i = 0; i < 700; ++i) {
    const double x = at(rng), y = at(rng), l = len(rng), t = turn(rng);
    d.shapes.push_back(Seg(x, y, x + l * std::cos(t), y + l * std::sin(t)));
  }
  d.shapes.push_back(Circle(50, 50, 20));
  for (int i = 0; i < 60; ++i) {
    const TPoint p = At(d.shapes[rng() % d.shapes.size()], u(rng));
    const double t = turn(rng);
    d.shapes.push_back(Seg(p.x, p.y, p.x + 5 * std::cos(t), p.y + 5 * std::sin(t)));
  }
  for (int i = 0; i < 12; ++i)
    d.shapes.push_back(Seg(50 - 30 * std::cos(i * 0.3), 50 - 30 * std::sin(i * 0.3),
                           50 + 30 * std::cos(i * 0.3), 50 + 30 * std::sin(i * 0.3)));
  return d;
}

// Arcs a few degrees long of circles and of ellipses thin and fat, among segments: the rest of
// their curves passes through much that the arcs do not.
Drawing ShortArcs() {
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> at(0, 60), r(1, 20), deg(0, 360), span(0.5, 20),
      len(1, 20), turn(0, kTwoPi);
  const double flat[] = {1, 1, 0.05, 0.3, 3, 20, -0.5};
  Drawing d{"short arcs of long curves", {}, 100};
  for (int i = 0; i < 350; ++i) {
    const double sa = deg(rng);
    d.shapes.push_back(Arc(at(rng), at(rng), i % 9 == 0 ? -r(rng) : r(rng), flat[rng() % 7],
                           deg(rng), sa, sa + span(rng)));
  }
  for (int i = 0; i < 200; ++i) {
    const double x = at(rng), y = at(rng), l = len(rng), t = turn(rng);
    d.shapes.push_back(Seg(x, y, x + l * std::cos(t), y + l * std::sin(t)));
  }
  return d;
}

// Copies of a few crossing shapes in any order, so that other shapes and copies of others fall
// between two copies of one (where a pair of the two in the other order can give another point);
// and segments shorter than tol (coordinates near 5000, where tol is
// 5e-9), whose copies meet each other in a point.
Drawing Copies() {
  std::mt19937_64 rng(3);
  const std::vector<TShape> base = {
      Seg(4990, 5000, 5010, 5001),
      Seg(5000, 4990, 5001, 5010),
      Circle(5000, 5000, 5),
      Circle(5003, 5000, 4),
      Arc(5000, 5002, 6, 0.5, 30, 10, 200),
      Arc(5001, 5000, 3, 1, 0, 300, 80),
      Seg(5000, 5000, 5000 + 3e-9, 5000 + 2e-9),
      Seg(5004, 5000, 5004, 5000 + 4e-9),
      Arc(4999, 4998, 7, 2, -40, 0, 360),
      // Two crossing at a billionth of a radian.
      Seg(4990, 5000, 5010, 5000),
      Seg(4990, 5000 - 1e-8, 5010, 5000 + 1e-8),
  };
  Drawing d{"copies in any order", {}, 10, 5010};
  for (int i = 0; i < 400; ++i) d.shapes.push_back(base[rng() % base.size()]);
  return d;
}

// Two segments at a small angle, within tol of each other where they run side by side, their
// carriers crossing outside both: the pair gives the first one's end that lies within tol of the
// second, so the other order gives the other one's. A copy of the drawing's first shape after the
// second makes that pair too.
Drawing OtherOrder(double tol) {
  return {"a pair that gives another point in the other order",
          {Seg(-20, 0, 10, 0), Seg(5, 0.5 * tol, 15, 1.3 * tol), Seg(-20, 0, 10, 0)},
          2};
}

// Partners that come within tol of a shape, or just not, at its box's edges: ends off a segment
// across and along it, circles touching outside and inside, arc ends near lines, lines near the
// sides and tips of a thin ellipse.
Drawing TouchesWithinTol(double tol) {
  Drawing d{"touches within tol at box edges", {}, 20};
  const double gaps[] = {0, 0.5, 0.9, 1, 1.1, 1.5, 1.9, 2.1, 3};
  for (int k = 0; k < 9; ++k) {
    const double g = gaps[k] * tol, x = 10 * k;
    // A segment ending short of a vertical one, and one in line with a horizontal one.
    d.shapes.push_back(Seg(x, 0, x, 2));
    d.shapes.push_back(Seg(x - 2, 1, x - g, 1));
    d.shapes.push_back(Seg(x - 2, 1.2, x - g, 1.2 + g / 10));
    d.shapes.push_back(Seg(x + 1, 3, x + 3, 3));
    d.shapes.push_back(Seg(x + 3 + g, 3, x + 5, 3));
    d.shapes.push_back(Seg(x + 3 + g, 3 + g / 2, x + 5, 3.5));
    // A segment past the end of another, gently sloping, whose carrier crosses the other's
    // within tol of both: found by the pair routine, but its box lies g beyond the other's, so
    // it counts for g up to tol only.
    d.shapes.push_back(Seg(x - 2, 50, x, 50));
    d.shapes.push_back(Seg(x + g, 50 + g / 18, x + g + 1.8, 50.2 + g / 18));
    // Circles touching outside and inside.
    d.shapes.push_back(Circle(x, 10, 1));
    d.shapes.push_back(Circle(x + 2 + g, 10, 1));
    d.shapes.push_back(Circle(x - 0.5 + g, 10, 0.5));
    // An arc of a quarter turn whose end (at 90 degrees) stops short of a line above it, and a
    // line beside its other end.
    d.shapes.push_back(Arc(x, 20, 2, 1, 0, 0, 90));
    d.shapes.push_back(Seg(x - 1, 22 + g, x + 1, 22 + g));
    d.shapes.push_back(Seg(x + 2 + g, 19, x + 2 + g, 19.5));
    // A thin ellipse's arc, lines at its tip and along its flat side.
    d.shapes.push_back(Arc(x, 30, 3, 0.1, 0, -10, 10));
    d.shapes.push_back(Seg(x + 3 + g, 29, x + 3 + g, 31));
    d.shapes.push_back(Arc(x, 40, 3, 0.1, 0, 60, 120));
    d.shapes.push_back(Seg(x - 1, 40.3 + g, x + 1, 40.3 + g));
    d.shapes.push_back(Seg(x + 1.5, 40.3 + g, x + 2, 40.3 + g));
  }
  // Lines just before the start and past the end of arcs whose start is given 100 000 turns on
  // or back: far from 0, the pair routines' 15-digit two pi moves the span they accept by a few
  // 1e-10 radians, later for a start far on, earlier for one far back. Each arc apart, so that
  // no other one stands in for it.
  const double turnsOn[] = {36000180, 72000180, -36000180, -72000180};
  for (int k = 0; k < 4; ++k) {
    const double sa = turnsOn[k];
    const TShape arc = Arc(0, 100 + 30 * k, 10, 1, 0, sa, sa + 90);
    const TPoint start = At(arc, 0), end = At(arc, 1);
    d.shapes.push_back(arc);
    for (int i = 1; i <= 24; ++i) {
      const double x = end.x + 5 * i * tol, y = start.y + 5 * i * tol;
      d.shapes.push_back(Seg(x, end.y - 1, x, end.y + 1));
      d.shapes.push_back(Seg(start.x - 1, y, start.x + 1, y));
    }
  }
  // Small circles touching the flat side of a very thin ellipse just before its arc starts (at
  // 45 degrees): the touch's parameter in the ellipse's frame falls on the arc, so it counts, at
  // dozens of tol beyond the arc's end along x, and the circle's box as far.
  for (int k = 0; k < 8; ++k) {
    const double y = 60 + 3 * k;
    const TShape arc = Arc(0, y, 1, 0.01, 0, 45, 70);
    const double t = DegToRad(45) - (20 + 7 * k) * tol;
    const TPoint c = ConicPoint(arc.conic, t);
    const TPoint n =
        TPoint{std::cos(t), std::sin(t) / 1e-4} / Length({std::cos(t), std::sin(t) / 1e-4});
    const double r = (k < 4 ? 10 : 20) * tol, g = (k < 4 ? 0.5 : 0.9) * tol;
    d.shapes.push_back(Circle(c.x + (r + g) * n.x, c.y + (r + g) * n.y, r));
    d.shapes.push_back(arc);
  }
  return d;
}

// Parallel lines across a square at 45 degrees and level, lines a ten-millionth of a radian off
// them, pieces on the hatch lines' own carriers overlapping and meeting end to end within tol,
// and a few lines across everything.
Drawing Hatching(double tol) {
  Drawing d{"hatching", {}, 100};
  for (int i = 0; i < 150; ++i) {
    const double o = -50 + 0.7 * i;
    d.shapes.push_back(Seg(o, 0, o + 50, 50));
    d.shapes.push_back(Seg(0, 0.33 * i, 50, 0.33 * i));
  }
  for (int i = 0; i < 20; ++i) {
    const double t = kPi / 4 + 1e-7 * (i - 10), o = -30 + 3.1 * i;
    d.shapes.push_back(Seg(o, 0, o + 70 * std::cos(t), 70 * std::sin(t)));
  }
  for (int i = 0; i < 10; ++i) {
    const double o = -50 + 0.7 * 10 * i, g = (i % 4) * 0.5 * tol;
    d.shapes.push_back(Seg(o + 10, 10, o + 20, 20));
    d.shapes.push_back(Seg(o + 20 + g, 20 + g, o + 30, 30));
    d.shapes.push_back(Seg(10 + g, 0.33 * 10 * i, 60, 0.33 * 10 * i));
  }
  d.shapes.push_back(Seg(0, 50, 50, 0));
  d.shapes.push_back(Seg(25, -1, 25.1, 51));
  return d;
}

// Concentric ellipses of one flattening and tilt 0.05 apart, some of the same size with r or he
// of the other sign, pairs within tol where they come nearest (at the flat sides only), arcs of
// them, ellipses of the same centre but another tilt, concentric circles, lines through the
// centre; about (7, 3), or 3000 up the y axis, where how near two sizes must be to be paired
// grows with the numbers of the centre.
Drawing Nested(double tol, bool farOut = false) {
  const double up = farOut ? 3000 : 0;
  Drawing d{farOut ? "nested ellipses far out" : "nested ellipses", {}, 50, 14 + up};
  tol = std::max(tol, ScaledTol(d.size));
  for (int i = 0; i < 150; ++i) {
    const double r = 1 + 0.05 * i;
    d.shapes.push_back(Arc(7, 3 + up, i % 7 == 0 ? -r : r, i % 5 == 0 ? -0.4 : 0.4, 25, 0, 360));
    if (i % 10 == 0) d.shapes.push_back(Arc(7, 3 + up, r, 0.4, 25, 30 * i, 30 * i + 40));
    if (i % 12 == 0) d.shapes.push_back(Circle(7, 3 + up, r));
  }
  d.shapes.push_back(Arc(7, 3 + up, 4 + 0.5 * tol / 0.4, 0.4, 25, 0, 360));
  d.shapes.push_back(Arc(7, 3 + up, 5 + 3 * tol / 0.4, 0.4, 25, 0, 360));
  d.shapes.push_back(Arc(7, 3 + up, 5 + 0.9 * tol, 0.4, 25, 100, 300));
  d.shapes.push_back(Circle(7, 3 + up, 2 + 0.5 * tol));
  // Thin ones 0.9 tol apart at the flat sides, 9 tol at the tips.
  d.shapes.push_back(Arc(7, 3 + up, 2, 0.1, -15, 0, 360));
  d.shapes.push_back(Arc(7, 3 + up, 2 + 9 * tol, 0.1, -15, 0, 360));
  d.shapes.push_back(Arc(7, 3 + up, 3, 0.4, 70, 0, 360));
  d.shapes.push_back(Arc(7, 3 + up, 6, 0.6, 25, 0, 360));
  d.shapes.push_back(Seg(0, 3 + up, 14, 3 + up));
  d.shapes.push_back(Seg(7, -5 + up, 7, 11 + up));
  return d;
}

TEST(CrossingPoints, SameAsEveryPairInOrder) {
  for (const double tol : {ScaledTol(1), 1e-4}) {
    for (const Drawing& d :
         {RandomSegments(), ShortArcs(), Copies(), OtherOrder(tol), TouchesWithinTol(tol),
          Hatching(tol), Nested(tol), Nested(tol, true)}) {
      SCOPED_TRACE(d.what + ", tol " + std::to_string(tol));
      const double t = std::max(tol, ScaledTol(d.size));
      ExpectSame(d.shapes, t, kNoCap, d.atLeast);
    }
  }
}

// The cap falls on the same point, within a pair's points and at their end, in drawings whose
// pairs are found in each of the ways.
TEST(CrossingPoints, StopsAtTheCapWhereEveryPairDoes) {
  const double tol = ScaledTol(1);
  for (const Drawing& d : {RandomSegments(), Copies(), Nested(tol), ShortArcs()}) {
    const double t = std::max(tol, ScaledTol(d.size));
    const std::vector<TPoint> every = EveryPair(d.shapes, t, kNoCap);
    const std::size_t all = every.size();
    for (const std::size_t cap :
         {std::size_t{1}, std::size_t{2}, std::size_t{57}, all / 2, all - 1, all, all + 1}) {
      SCOPED_TRACE(d.what + ", cap " + std::to_string(cap));
      ExpectSame(d.shapes, t, cap, std::min(cap, all), &every);
    }
  }
}

}  // namespace
