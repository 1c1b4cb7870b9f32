// Where two shapes meet (Intersections.h) and "/R21" over a drawing's picked entities
// (IntersectionPoints.h). Every answer is held to what it means, a point on both shapes, with
// distances worked out here in higher precision by a search along the curve; the random pairs
// against meeting points found by sampling one curve densely in the other's equation and
// bisecting, 113-bit where libquadmath is there and 64-bit long double elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Constructions.h"
#include "HighPrecision.h"
#include "IntersectionPoints.h"
#include "Intersections.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Tolerances.h"

namespace {

struct RPoint {
  Real x = 0, y = 0;
};

RPoint R(TPoint p) {
  return {p.x, p.y};
}
Real RDist(RPoint a, RPoint b) {
  return RSqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// ---- the shapes in higher precision, from their definition ----

// A conic with its tilt's cosine and sine; the tilt is the angle the drawing's rotation takes,
// ka * kPi / 180 rounded once.
struct TRealConic {
  explicit TRealConic(const TConic& k) : k(k) {
    const Real tilt = k.ka * kPi / 180;
    kc = RCos(tilt);
    ks = RSin(tilt);
  }
  RPoint At(Real c, Real s) const {
    const Real x = k.r * c, y = Real(k.r) * k.he * s;
    return {k.c.x + x * kc - y * ks, k.c.y + x * ks + y * kc};
  }
  RPoint At(Real t) const { return At(RCos(t), RSin(t)); }
  // The point in the conic's axes over its semi-axes: on the unit circle when on the curve.
  RPoint Unit(RPoint p) const {
    const Real vx = p.x - k.c.x, vy = p.y - k.c.y;
    return {(vx * kc + vy * ks) / k.r, (-vx * ks + vy * kc) / (Real(k.r) * k.he)};
  }
  Real Equation(RPoint p) const {
    const RPoint u = Unit(p);
    return u.x * u.x + u.y * u.y - 1;
  }
  Real ParamOf(RPoint p) const {
    const RPoint u = Unit(p);
    return RAtan2(u.y, u.x);
  }
  // The parameter range [t0, t0 + w] in radians (the whole turn for a whole one).
  void Range(Real& t0, Real& w) const {
    t0 = k.whole ? 0 : Real(k.sa) / 180 * kRealPi;
    w = k.whole ? 2 * kRealPi : Real(k.span) / 180 * kRealPi;
  }
  // How far into the range a parameter lies, as a fraction of it (inside: [0, 1]).
  Real RangeFraction(Real t) const {
    Real t0, w;
    Range(t0, w);
    Real rel = t - t0;
    while (rel < 0) rel += 2 * kRealPi;
    while (rel >= 2 * kRealPi) rel -= 2 * kRealPi;
    if (rel > (w + 2 * kRealPi) / 2) rel -= 2 * kRealPi;
    return rel / w;
  }
  TConic k;
  Real kc, ks;
};

// The distance from p to the shape: for a conic the least over its range, by sampling and a
// golden-section search around the nearest sample.
Real DistanceTo(const TShape& s, RPoint p) {
  if (s.isSegment) {
    const RPoint a = R(s.seg.a), b = R(s.seg.b);
    const Real dx = b.x - a.x, dy = b.y - a.y;
    Real u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    return RDist(p, {a.x + u * dx, a.y + u * dy});
  }
  const TRealConic k(s.conic);
  Real t0, w;
  k.Range(t0, w);
  const int n = 720;
  const auto d = [&](Real t) { return RDist(p, k.At(t)); };
  int best = 0;
  Real bestD = d(t0);
  for (int i = 1; i <= n; ++i) {
    const Real di = d(t0 + w * i / n);
    if (di < bestD) {
      best = i;
      bestD = di;
    }
  }
  Real lo = t0 + w * (best - 1) / n, hi = t0 + w * (best + 1) / n;
  if (!s.conic.whole) {
    lo = best == 0 ? t0 : lo;
    hi = best == n ? t0 + w : hi;
  }
  const Real g = (RSqrt(5) - 1) / 2;
  for (int i = 0; i < 160; ++i) {
    const Real m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (d(m1) < d(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return d((lo + hi) / 2);
}

// ---- scaling a configuration ----

struct TScale {
  double k;
  TPoint off;
};
// From 1 to 1e8, a small figure far from the origin, where the coordinates carry the size, and
// sizes whose squares overflow a Double.
const TScale kScales[] = {
    {1, {0, 0}},      {1e4, {3.1e4, -1.7e4}}, {1e8, {0, 0}},           {1e8, {2.3e8, 1.1e8}},
    {1, {1e6, -2e6}}, {1e160, {0, 0}},        {1e300, {-2e300, 1e300}}};

TPoint Scaled(TPoint p, const TScale& s) {
  return s.k * p + s.off;
}

TShape Scaled(const TShape& sh, const TScale& s) {
  if (sh.isSegment) return SegmentShape(Scaled(sh.seg.a, s), Scaled(sh.seg.b, s));
  TConic k = sh.conic;
  k.c = Scaled(k.c, s);
  k.r *= s.k;
  return ConicShape(k);
}

// The largest absolute coordinate or radius of the shapes, at least 1.
double SizeOf(std::initializer_list<TShape> shapes) {
  double s = 1;
  for (const TShape& sh : shapes) {
    const std::vector<double> v =
        sh.isSegment ? std::vector<double>{sh.seg.a.x, sh.seg.a.y, sh.seg.b.x, sh.seg.b.y}
                     : std::vector<double>{sh.conic.c.x, sh.conic.c.y, sh.conic.r};
    for (const double x : v) s = std::max(s, std::fabs(x));
  }
  return s;
}

TShape Seg(double x1, double y1, double x2, double y2) {
  return SegmentShape({x1, y1}, {x2, y2});
}
TShape Circle(double cx, double cy, double r) {
  return ConicShape({{cx, cy}, r});
}
TShape Ellipse(double cx, double cy, double r, double he, double ka) {
  return ConicShape({{cx, cy}, r, he, ka});
}
TShape Arc(double cx, double cy, double r, double he, double ka, double sa, double span) {
  return ConicShape({{cx, cy}, r, he, ka, sa, span, false});
}

// The points of the untilted ellipse turned by ka degrees and moved to c.
std::vector<TPoint> Turned(std::vector<TPoint> pts, double ka, TPoint c) {
  const double t = ka * kPi / 180;
  for (TPoint& p : pts)
    p = c + TPoint{p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t)};
  return pts;
}

// Every point found lies on both shapes within the tolerance of their meeting.
void ExpectOnBoth(const std::vector<TPoint>& got, const TShape& a, const TShape& b, double tol) {
  for (const TPoint p : got) {
    EXPECT_LE(static_cast<double>(DistanceTo(a, R(p))), 1.01 * tol) << p.x << " " << p.y;
    EXPECT_LE(static_cast<double>(DistanceTo(b, R(p))), 1.01 * tol) << p.x << " " << p.y;
  }
}

struct TCase {
  const char* name;
  TShape a, b;
  std::vector<TPoint> want;  // in order along a
  bool touch;                // a tangential contact: its place is less sharply defined
};

const double kR3 = std::sqrt(0.75);

std::vector<TCase> Cases() {
  const double x4 = std::sqrt(5.0 / 3), y4 = std::sqrt(7.0 / 12);  // x^2/4 + y^2 = 1, r 1.5
  const double e = 2 / std::sqrt(5.0);                             // the two crossed ellipses
  const TPoint ec{0.3, -0.2};
  return {
      {"lines crossing", Seg(0, 0, 2, 2), Seg(0, 2, 2, 0), {{1, 1}}, false},
      {"lines parallel", Seg(0, 0, 2, 0), Seg(0, 1, 2, 1), {}, false},
      {"lines apart on a carrier", Seg(0, 0, 1, 0), Seg(2, 0, 3, 0), {}, false},
      {"lines overlapping on a carrier", Seg(0, 0, 2, 0), Seg(3, 0, 1, 0), {}, false},
      {"lines end to end", Seg(0, 0, 1, 1), Seg(2, 2, 1, 1), {{1, 1}}, false},
      {"line ending on a line", Seg(1, 1, 1, 0), Seg(3, 0, 0, 0), {{1, 0}}, false},
      {"lines that would cross beyond an end", Seg(0, 0, 1, 0), Seg(2, -1, 2, 1), {}, false},
      {"line crossing a circle",
       Seg(2, 0.5, -2, 0.5),
       Circle(0, 0, 1),
       {{kR3, 0.5}, {-kR3, 0.5}},
       false},
      {"circle crossed by a line",
       Circle(0, 0, 1),
       Seg(2, 0.5, -2, 0.5),
       {{kR3, 0.5}, {-kR3, 0.5}},
       false},
      {"line ending on a circle",
       Seg(0.2, 0.1, 0.6, 0.8),
       Circle(0.6, 0, 0.8),
       {{0.6, 0.8}},
       false},
      {"line ending on an ellipse", Seg(0, 0, 2, 0), Ellipse(0, 0, 2, 0.5, 0), {{2, 0}}, false},
      {"tangent line on a circle", Seg(-2, 1, 2, 1), Circle(0, 0, 1), {{0, 1}}, true},
      {"tangent line on a tilted ellipse",
       Seg(-3, -1, 3, -1),
       Ellipse(0, 0, 1, 2, 90),
       {{0, -1}},
       true},
      {"line missing a circle", Seg(-2, 1.1, 2, 1.1), Circle(0, 0, 1), {}, false},
      {"circles apart", Circle(0, 0, 1), Circle(3, 0, 1), {}, false},
      {"circles touching outside", Circle(0, 0, 1), Circle(3, 0, 2), {{1, 0}}, true},
      {"circles crossing", Circle(0, 0, 1), Circle(1, 0, 1), {{0.5, kR3}, {0.5, -kR3}}, false},
      {"circles touching inside", Circle(0, 0, 2), Circle(1, 0, 1), {{2, 0}}, true},
      {"small circle touching a large one inside",
       Circle(1, 0, 1),
       Circle(0, 0, 2),
       {{2, 0}},
       true},
      {"circle inside a circle", Circle(0, 0, 3), Circle(0.5, 0, 1), {}, false},
      {"one circle twice", Circle(0, 0, 1), Circle(0, 0, 1), {}, false},
      {"ellipse crossing a circle in four points", Ellipse(ec.x, ec.y, 2, 0.5, 30),
       Circle(ec.x, ec.y, 1.5), Turned({{x4, y4}, {-x4, y4}, {-x4, -y4}, {x4, -y4}}, 30, ec),
       false},
      {"ellipse touching a circle in two points", Ellipse(ec.x, ec.y, 2, 0.5, 30),
       Circle(ec.x, ec.y, 1), Turned({{0, 1}, {0, -1}}, 30, ec), true},
      {"circle touching an ellipse in two points",
       Circle(0, 0, 2),
       Ellipse(0, 0, 2, 0.5, 0),
       {{2, 0}, {-2, 0}},
       true},
      {"ellipses crossing in four points",
       Ellipse(0, 0, 2, 0.5, 0),
       Ellipse(0, 0, 1, 2, 0),
       {{e, e}, {-e, e}, {-e, -e}, {e, -e}},
       false},
      {"one ellipse described twice", Ellipse(0, 0, 2, 0.5, 0), Ellipse(0, 0, 1, 2, 90), {}, false},
      {"arc excluding a crossing with a line",
       Arc(0, 0, 1, 1, 0, 0, 90),
       Seg(-2, 0.5, 2, 0.5),
       {{kR3, 0.5}},
       false},
      {"elliptic arc excluding two crossings", Arc(ec.x, ec.y, 2, 0.5, 30, 0, 180),
       Circle(ec.x, ec.y, 1.5), Turned({{x4, y4}, {-x4, y4}}, 30, ec), false},
      {"circle against an arc excluding two crossings", Circle(ec.x, ec.y, 1.5),
       Arc(ec.x, ec.y, 2, 0.5, 30, 0, 180), Turned({{x4, y4}, {-x4, y4}}, 30, ec), false},
      {"arc from its start past 0",
       Arc(0, 0, 1, 1, 0, 300, 120),
       Circle(1, 0, 1),
       {{0.5, -kR3}, {0.5, kR3}},
       false},
      {"arcs of a circle overlapping",
       Arc(0, 0, 1, 1, 0, 0, 90),
       Arc(0, 0, 1, 1, 0, 45, 90),
       {},
       false},
      {"arcs of a circle sharing half of it and an end",
       Arc(0, 0, 1, 1, 0, 0, 270),
       Arc(0, 0, 1, 1, 0, 90, 270),
       {},
       false},
      {"arc on its whole circle", Circle(0, 0, 1), Arc(0, 0, 1, 1, 0, 45, 90), {}, false},
      {"arcs of a circle end to end",
       Arc(0, 0, 1, 1, 0, 0, 90),
       Arc(0, 0, 1, 1, 0, 90, 90),
       {{0, 1}},
       false},
      {"arcs of a circle meeting at both ends",
       Arc(0, 0, 1, 1, 0, 0, 180),
       Arc(0, 0, 1, 1, 0, 180, 180),
       {{1, 0}, {-1, 0}},
       false},
      {"arcs of a circle apart", Arc(0, 0, 1, 1, 0, 0, 90), Arc(0, 0, 1, 1, 0, 180, 90), {}, false},
      {"arcs of an ellipse overlapping",
       Arc(0, 0, 2, 0.5, 0, 0, 120),
       Arc(0, 0, 1, 2, 90, 0, 90),
       {},
       false},
      {"arcs of an ellipse end to end",
       Arc(0, 0, 2, 0.5, 0, 0, 120),
       Arc(0, 0, 1, 2, 90, 30, 90),
       {{-1, kR3}},
       false},
  };
}

TEST(Intersections, NamedConfigurationsAtEveryScale) {
  for (const TCase& c : Cases()) {
    for (const TScale& s : kScales) {
      const TShape a = Scaled(c.a, s), b = Scaled(c.b, s);
      const double size = SizeOf({a, b});
      const double tol = ScaledTol(size);
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(s.k) + " offset " +
                   std::to_string(s.off.x));
      const std::vector<TPoint> got = Intersections(a, b, tol);
      ASSERT_EQ(got.size(), c.want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        const TPoint want = Scaled(c.want[i], s);
        EXPECT_LE(static_cast<double>(RDist(R(got[i]), R(want))), (c.touch ? 1e-7 : 1e-9) * size)
            << "point " << i << ": " << got[i].x << " " << got[i].y;
      }
      ExpectOnBoth(got, a, b, tol);
    }
  }
}

// Drawings as drafters draw them, where the closed forms once lost points: a centre line, whose
// foot on the carrier is rounding noise; shallow cuts whose place of closest approach lies
// outside the segment or the arc while the part itself comes within tol of the other curve; a
// segment traced along another, an end exactly tol off its carrier (within tol, so the two share
// a piece); numbers whose squares overflow. Each as the host writes it, in either order; `want`
// along the first shape, each point within `near` of it.
TEST(Intersections, CentreLinesShallowCutsAndHugeNumbers) {
  struct TRow {
    const char* name;
    TShape a, b;
    double tol;
    std::vector<TPoint> want;
    double near;
  };
  const double y = 0.99999999995;
  const double e = 2 / std::sqrt(5.0) * 1e160;  // where the two ellipses cross
  const TRow rows[] = {
      {"line through the centre of a circle",
       Seg(-15.609, 23.99, 44.459, 23.99),
       Circle(12.29, 23.99, 3.838),
       ScaledTol(44.459),
       {{8.452, 23.99}, {16.128, 23.99}},
       1e-12},
      {"line from the centre of a circle to it",
       Seg(12.29, 23.99, 16.128, 23.99),
       Circle(12.29, 23.99, 3.838),
       ScaledTol(16.128),
       {{16.128, 23.99}},
       1e-12},
      {"line through the centre of a tilted ellipse", Seg(-10, -10, 20, 20),
       Ellipse(2.5, 2.5, 5, 0.4, 45), ScaledTol(20), Turned({{-5, 0}, {5, 0}}, 45, {2.5, 2.5}),
       1e-12},
      {"shallow cut by a line that starts beside its touching point",
       Seg(0.00001, y, 1, y),
       Circle(0, 0, 1),
       ScaledTol(1),
       {{std::sqrt((1 - y) * (1 + y)), y}},
       1e-12},
      {"shallow cut of an arc that starts beside its touching point",
       Arc(0, 0, 1, 1, 0, 0.0003, 89.9997),
       Circle(1.99999999995, 0, 1),
       ScaledTol(2),
       {{0.999999999975, std::sqrt(5e-11 - 6.25e-22)}},
       1e-10},
      {"shallow cut of an elliptic arc that starts beside its touching point",
       Arc(0, 0, 10, 0.5, 0, 90.0001, 89.9999),
       Circle(0, 14.99999999995, 10),
       ScaledTol(15),
       {{-std::sqrt(5e-11 * 40 / 3), 5}},
       1e-9},
      {"line traced along a line, an end tol off its carrier",
       Seg(0, 0, 10, 0),
       Seg(4, ScaledTol(10), 6, ScaledTol(10) / 2),
       ScaledTol(10),
       {},
       0},
      {"lines crossing at 1e160",
       Seg(-1e160, -1e160, 1e160, 1e160),
       Seg(-1e160, 1e160, 1e160, -1e160),
       ScaledTol(1e160),
       {{0, 0}},
       0},
      {"circles crossing at 1e160",
       Circle(0, 0, 1e160),
       Circle(1e160, 0, 1e160),
       ScaledTol(1e160),
       {{0.5e160, kR3 * 1e160}, {0.5e160, -kR3 * 1e160}},
       1e146},
      {"line crossing a circle at 1e160",
       Seg(2e160, 0.5e160, -2e160, 0.5e160),
       Circle(0, 0, 1e160),
       ScaledTol(2e160),
       {{kR3 * 1e160, 0.5e160}, {-kR3 * 1e160, 0.5e160}},
       1e146},
      {"ellipses crossing at 1e160",
       Ellipse(0, 0, 2e160, 0.5, 0),
       Ellipse(0, 0, 1e160, 2, 0),
       ScaledTol(2e160),
       {{e, e}, {-e, e}, {-e, -e}, {e, -e}},
       1e147},
  };
  for (const TRow& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<TPoint> got = Intersections(r.a, r.b, r.tol);
    EXPECT_EQ(got.size(), r.want.size());
    for (std::size_t i = 0; i < std::min(got.size(), r.want.size()); ++i)
      EXPECT_LE(static_cast<double>(RDist(R(got[i]), R(r.want[i]))), r.near) << i;
    ExpectOnBoth(got, r.a, r.b, r.tol);
    const std::vector<TPoint> swapped = Intersections(r.b, r.a, r.tol);
    EXPECT_EQ(swapped.size(), r.want.size());
    ExpectOnBoth(swapped, r.a, r.b, r.tol);
  }
}

// Shapes that have no carrier or no curve meet nothing, in either order, though they lie across
// the other shape: a segment, a radius or a flattening of kPointTol or less, a number that is
// not finite.
TEST(Intersections, ShapesWithoutACarrierMeetNothing) {
  struct TPair {
    const char* name;
    TShape a, b;
  };
  const double e = 0.4 * kPointTol;
  const TPair pairs[] = {
      {"short line across a circle", Seg(1 - e, 0, 1 + e, 0), Circle(0, 0, 1)},
      {"short line across a line", Seg(1, -e, 1, e), Seg(0, 0, 2, 0)},
      {"line kPointTol long across a line", Seg(1, -kPointTol / 2, 1, kPointTol / 2),
       Seg(0, 0, 2, 0)},
      {"short line across an ellipse", Seg(2, -e, 2, e), Ellipse(0, 0, 2, 0.5, 0)},
      {"point-like circle on a line", Circle(1, 0, kPointTol), Seg(0, 0, 2, 0)},
      {"point-like circle on a circle", Circle(1, 0, kPointTol), Circle(0, 0, 1)},
      {"ellipse flattened to a line across a line", Ellipse(0, 0, 2, kPointTol, 90),
       Seg(-1, 0, 1, 0)},
      {"line with an end not finite", Seg(0, 0, INFINITY, 0), Seg(1, -1, 1, 1)},
      {"line with an end not a number", Seg(0, NAN, 2, 0), Circle(0, 0, 1)},
      {"circle with a centre not finite", Circle(0, INFINITY, 1), Seg(-2, 0, 2, 0)},
  };
  for (const TPair& p : pairs) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(Intersections(p.a, p.b, kPointTol).empty());
    EXPECT_TRUE(Intersections(p.b, p.a, kPointTol).empty());
  }
}

// Contacts at the edge of the tolerance: a gap or a cut of half of tol is one point, of three
// times tol nothing or two; in each way of working out the points.
TEST(Intersections, ContactsWithinTolOnly) {
  struct TContact {
    const char* name;
    // The pair at size k with a gap g between them (negative: cutting g deep); they touch at
    // (0, k) when g = 0.
    TShape (*a)(double k);
    TShape (*b)(double k, double g);
  };
  const TContact contacts[] = {
      {"circles outside", [](double k) { return Circle(0, 0, k); },
       [](double k, double g) { return Circle(0, 2 * k + g, k); }},
      {"circle inside", [](double k) { return Circle(0, -k, 2 * k); },
       [](double k, double g) { return Circle(0, -g, k); }},
      {"line over a circle", [](double k) { return Seg(-2 * k, k, 2 * k, k); },
       [](double k, double g) { return Circle(0, -g, k); }},
      {"line over an ellipse", [](double k) { return Seg(-3 * k, k, 3 * k, k); },
       [](double k, double g) { return Ellipse(0, -g, 2 * k, 0.5, 0); }},
      {"ellipse over a circle", [](double k) { return Ellipse(0, 0, 2 * k, 0.5, 0); },
       [](double k, double g) { return Circle(0, 2 * k + g, k); }},
      {"ellipse over an ellipse", [](double k) { return Ellipse(0, 0, 2 * k, 0.5, 0); },
       [](double k, double g) { return Ellipse(0, 3 * k + g, 2 * k, 0.5, 90); }},
  };
  for (const TContact& c : contacts) {
    for (const double k : {1.0, 1e4, 1e8}) {
      const double tol = ScaledTol(3 * k);
      for (const auto& [factor, count] : {std::pair{0.5, 1u}, {-0.5, 1u}, {3.0, 0u}, {-3.0, 2u}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(k) + ", gap " +
                     std::to_string(factor) + " tol");
        const TShape a = c.a(k), b = c.b(k, factor * tol);
        const std::vector<TPoint> got = Intersections(a, b, tol);
        ASSERT_EQ(got.size(), count);
        if (count == 1) {
          EXPECT_LE(Distance(got[0], {0, k}), 1e-7 * k);
        }
        ExpectOnBoth(got, a, b, tol);
      }
    }
  }
}

// ---- the reference: sampling one curve in the other's equation ----

// Whether a point of the carrier lies on the shape's part of it: a fraction of the segment or
// of the arc's range in [0, 1]; `edge` is set when it lies too close to an end to tell.
bool RInside(const TShape& s, RPoint p, bool& edge) {
  Real f;
  if (s.isSegment) {
    const RPoint a = R(s.seg.a), b = R(s.seg.b);
    f = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
        ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  } else {
    if (s.conic.whole) return true;
    const TRealConic k(s.conic);
    f = k.RangeFraction(k.ParamOf(p));
  }
  if ((f > -1e-6 && f < 1e-6) || (f > 1 - 1e-6 && f < 1 + 1e-6)) edge = true;
  return f >= 0 && f <= 1;
}

// The points where conic a meets shape b: a's whole curve sampled at 6000 parameters (cosine and
// sine carried round by turning), every change of sign of b's equation bisected to the end of
// the precision. `ambiguous` is set when two points lie so close that they might be one touch,
// or one lies at an end of a range.
std::vector<RPoint> Reference(const TConic& a, const TShape& b, bool& ambiguous) {
  const TRealConic ka(a);
  const TShape as = ConicShape(a);
  const int n = 6000;
  const Real step = 2 * kRealPi / n, cs = RCos(step), ss = RSin(step);
  // b's equation: 0 on its carrier (a line, or the whole curve).
  const TRealConic kb(b.isSegment ? TConic{{0, 0}, 1} : b.conic);
  const RPoint b0 = R(b.seg.a), b1 = R(b.seg.b);
  const Real bl = RDist(b0, b1);
  const auto equation = [&](RPoint p) {
    if (!b.isSegment) return kb.Equation(p);
    return ((b1.x - b0.x) * (p.y - b0.y) - (b1.y - b0.y) * (p.x - b0.x)) / bl;
  };
  const auto f = [&](Real t) { return equation(ka.At(t)); };
  std::vector<Real> roots;
  Real c = 1, s = 0, f0 = f(0);
  for (int i = 1; i <= n; ++i) {
    const Real c1 = c * cs - s * ss, s1 = s * cs + c * ss;
    c = c1;
    s = s1;
    const Real f1 = equation(ka.At(c, s));
    if ((f0 < 0) != (f1 < 0)) {
      Real lo = step * (i - 1), hi = step * i, flo = f0;
      for (int j = 0; j < 130; ++j) {
        const Real mid = (lo + hi) / 2, fm = f(mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      roots.push_back((lo + hi) / 2);
    }
    f0 = f1;
  }
  std::vector<RPoint> pts;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    const RPoint p = ka.At(roots[i]);
    const Real gap =
        i + 1 < roots.size() ? roots[i + 1] - roots[i] : roots[0] + 2 * kRealPi - roots[i];
    if (roots.size() > 1 && gap < 1e-3) ambiguous = true;
    if (RInside(as, p, ambiguous) && RInside(b, p, ambiguous)) pts.push_back(p);
  }
  return pts;
}

double Uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// A random conic about the unit square: a circle, or an ellipse flattened either way.
TConic RandomConic(std::mt19937_64& rng, bool ellipse, bool arc) {
  TConic k{{Uniform(rng, -1, 1), Uniform(rng, -1, 1)}, Uniform(rng, 0.4, 2)};
  if (ellipse) {
    k.he = Uniform(rng, 0, 1) < 0.5 ? Uniform(rng, 0.15, 0.9) : Uniform(rng, 1.1, 4);
    k.ka = Uniform(rng, -180, 360);
  }
  if (arc) {
    k.whole = false;
    k.sa = Uniform(rng, -360, 360);
    k.span = Uniform(rng, 20, 340);
  }
  return k;
}

TConic ScaledConic(TConic k, const TScale& s) {
  k.c = Scaled(k.c, s);
  k.r *= s.k;
  return k;
}

// Random pairs of every kind with a curve, at every scale: the same points as the reference,
// each within 1e-9 of the size.
TEST(Intersections, AgreeWithAnIndependentReferenceOnRandomPairs) {
  std::mt19937_64 rng(21);
  struct TKind {
    const char* name;
    bool line, ellipseA, ellipseB, arcs;
  };
  const TKind kinds[] = {
      {"circle and ellipse", false, false, true, false},
      {"ellipse and ellipse", false, true, true, false},
      {"elliptic arcs", false, true, true, true},
      {"circle and circle", false, false, false, false},
      {"arcs of circles", false, false, false, true},
      {"line and ellipse", true, true, false, false},
      {"line and elliptic arc", true, true, false, true},
      {"line and circle", true, false, false, false},
  };
  double worst = 0;
  int compared = 0, points = 0;
  for (const TKind& kind : kinds) {
    for (int i = 0; i < 60; ++i) {
      const TScale& s = kScales[static_cast<std::size_t>(i) % std::size(kScales)];
      const TConic a = ScaledConic(RandomConic(rng, kind.ellipseA, kind.arcs), s);
      TShape b;
      if (kind.line) {
        const double th = Uniform(rng, 0, 2 * kPi), len = kind.arcs ? Uniform(rng, 0.5, 3) : 6;
        const TPoint m{Uniform(rng, -1.5, 1.5), Uniform(rng, -1.5, 1.5)};
        const TPoint d{len / 2 * std::cos(th), len / 2 * std::sin(th)};
        b = SegmentShape(Scaled(m - d, s), Scaled(m + d, s));
      } else {
        b = ConicShape(ScaledConic(RandomConic(rng, kind.ellipseB, kind.arcs), s));
      }
      bool ambiguous = false;
      const std::vector<RPoint> want = Reference(a, b, ambiguous);
      if (ambiguous) continue;
      const TShape as = ConicShape(a);
      const double size = SizeOf({as, b});
      SCOPED_TRACE(std::string(kind.name) + " #" + std::to_string(i));
      // Either order: the points are the same, only their order differs.
      for (const bool swapped : {false, true}) {
        const std::vector<TPoint> got =
            swapped ? Intersections(b, as, ScaledTol(size)) : Intersections(as, b, ScaledTol(size));
        ASSERT_EQ(got.size(), want.size()) << (swapped ? "swapped" : "");
        for (const RPoint w : want) {
          Real nearest = 1e300;
          for (const TPoint p : got) nearest = std::min(nearest, RDist(R(p), w));
          EXPECT_LE(static_cast<double>(nearest), 1e-9 * size);
          worst = std::max(worst, static_cast<double>(nearest) / size);
        }
      }
      ++compared;
      points += static_cast<int>(want.size());
    }
  }
  EXPECT_GT(compared, 400);  // the ambiguous pairs left out are few
  RecordProperty("pairs", compared);
  RecordProperty("points", points);
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", worst);
  RecordProperty("worst_error_over_size", text);
}

// Touches built at random places of random ellipses, by a circle, a line and an ellipse: one
// point there, within 1e-7 of the size.
TEST(Intersections, FindsRandomTouches) {
  std::mt19937_64 rng(2121);
  double worst = 0;
  for (int i = 0; i < 300; ++i) {
    const TScale& s = kScales[static_cast<std::size_t>(i) % std::size(kScales)];
    const TConic a = ScaledConic(RandomConic(rng, true, false), s);
    // The touching place and the curve's outward normal there, in higher precision.
    const Real t = Uniform(rng, 0, 2 * kPi);
    const TRealConic ra(a);
    const RPoint p = ra.At(t);
    const Real dx = -a.r * RSin(t), dy = Real(a.r) * a.he * RCos(t);  // d/dt before the tilt
    Real nx = dx * ra.ks + dy * ra.kc, ny = -(dx * ra.kc - dy * ra.ks);
    const Real nl = RSqrt(nx * nx + ny * ny);
    nx /= nl;
    ny /= nl;
    if ((p.x - a.c.x) * nx + (p.y - a.c.y) * ny < 0) {
      nx = -nx;
      ny = -ny;
    }
    const double rho = Uniform(rng, 0.2, 1.5) * s.k;
    TShape b;
    switch (i % 3) {
      case 0:  // a circle outside
        b = Circle(static_cast<double>(p.x + rho * nx), static_cast<double>(p.y + rho * ny), rho);
        break;
      case 1:  // the tangent
        b = Seg(static_cast<double>(p.x - 2 * rho * ny), static_cast<double>(p.y + 2 * rho * nx),
                static_cast<double>(p.x + 2 * rho * ny), static_cast<double>(p.y - 2 * rho * nx));
        break;
      default: {  // an ellipse outside, its long axis along the normal
        const double ka = static_cast<double>(RAtan2(ny, nx)) * 180 / kPi;
        const Real tilt = ka * kPi / 180;
        b = Ellipse(static_cast<double>(p.x + rho * RCos(tilt)),
                    static_cast<double>(p.y + rho * RSin(tilt)), rho, 0.5, ka);
      }
    }
    const TShape as = ConicShape(a);
    const double size = SizeOf({as, b});
    SCOPED_TRACE("touch #" + std::to_string(i));
    const std::vector<TPoint> got = Intersections(as, b, ScaledTol(size));
    int near = 0;
    Real nearest = 1e300;
    for (const TPoint q : got) {
      const Real d = RDist(R(q), p);
      if (d < 1e-5 * size) ++near;
      nearest = std::min(nearest, d);
    }
    EXPECT_EQ(near, 1);
    EXPECT_LE(static_cast<double>(nearest), 1e-7 * size);
    worst = std::max(worst, static_cast<double>(nearest) / size);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", worst);
  RecordProperty("worst_error_over_size", text);
}

// ---- "/R21" over a drawing ----

void AddLine(TJGdata& jg, double x1, double y1, double x2, double y2) {
  TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
}

// The points written, as the numbers of their "pt" lines.
// "/R21" on the store as a run gathers it: its drawing's points.
TDrawing R21(const TJGdata& jg) {
  return IntersectionPoints(MakeInputs(jg, *FindConstruction(u"/R21"), u"", {}));
}

std::vector<TPoint> Written(const TJGdata& jg) {
  const TDrawing d = R21(jg);
  if (d.parts.size() != 1 || !std::holds_alternative<TPointSeries>(d.parts[0])) {
    ADD_FAILURE() << "not one series of points";
    return {};
  }
  return std::get<TPointSeries>(d.parts[0]).points;
}

TEST(IntersectionPoints, ThreeLinesThroughOnePointGiveItOnce) {
  TJGdata jg;
  AddLine(jg, 0, 0, 2, 2);
  AddLine(jg, 0, 2, 2, 0);
  AddLine(jg, 1, 0, 1, 2);
  const std::vector<TPoint> got = Written(jg);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (TPoint{1, 1}));
}

// Pairs in the order lines, circles, arcs, each pair's points along its first entity; entities
// that cannot be shapes take no part.
TEST(IntersectionPoints, WritesEveryPairInOrder) {
  TJGdata jg;
  AddLine(jg, 3, 0.5, -3, 0.5);
  AddLine(jg, 0, 0, NAN, 1);
  TJwwEntCircle& c = GrowAppend(jg.EntCirc, jg.EntCircN);
  c.cr = 1;
  TJwwEntCircle& dot = GrowAppend(jg.EntCirc, jg.EntCircN);
  dot.cx = kR3;
  dot.cy = 0.5;
  dot.cr = kLengthTol;
  TJwwEntArc& a = GrowAppend(jg.EntArc, jg.EntArcN);
  a.cx = 1;
  a.cr = 1;
  a.he = 1;
  a.sa = 90;
  a.ea = 270;
  const std::vector<TPoint> want = {
      {kR3, 0.5},     {-kR3, 0.5},  // line and circle, along the line
      {1 - kR3, 0.5},               // line and arc
      {0.5, kR3},     {0.5, -kR3},  // circle and arc, along the circle from angle 0
  };
  const std::vector<TPoint> got = Written(jg);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LE(Distance(got[i], want[i]), 1e-14) << i;
}

TEST(IntersectionPoints, StopsAtTheLimit) {
  TJGdata jg;
  for (int i = 0; i < 400; ++i) {
    AddLine(jg, i, -1, i, 400);
    AddLine(jg, -1, i + 0.5, 400, i + 0.5);
  }
  EXPECT_EQ(static_cast<int>(Written(jg).size()), kMaxIntersectionPoints);
}

}  // namespace
