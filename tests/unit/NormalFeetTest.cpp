// The feet of the normals from a point to an ellipse (NormalFeet.h), held to a reference that
// finds them its own way: the condition sampled densely round the curve in higher precision
// (113-bit where libquadmath is there, 64-bit long double elsewhere) and every sign change
// bisected; the feet of points on the axes and the double feet of points on the evolute from
// their closed forms. Every foot within 1e-9 S of the exact one, S the largest of the half axes
// and the point's coordinates; none missing, none twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "HighPrecision.h"
#include "NormalFeet.h"
#include "Tolerances.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

struct TCase {
  double a, b;
  TPoint q;
};

// (P - X(t)) . X'(t): zero where the line from the point meets the curve square.
Real Condition(const TCase& k, Real t) {
  const Real c = RCos(t), s = RSin(t);
  const Real a = k.a, b = k.b;
  return (a * a - b * b) * s * c - a * Real(k.q.x) * s + b * Real(k.q.y) * c;
}

// The simple feet: every sign change of the condition over a fine sampling of the turn,
// bisected in Real.
std::vector<double> SampledFeet(const TCase& k) {
  const int n = 2048;
  std::vector<double> ts;
  Real t0 = -kRealPi / 2, f0 = Condition(k, t0);
  for (int i = 1; i <= n; ++i) {
    const Real t1 = -kRealPi / 2 + 2 * kRealPi * i / n, f1 = Condition(k, t1);
    if (f0 == 0) ts.push_back(static_cast<double>(t0));
    if ((f0 < 0 && f1 > 0) || (f0 > 0 && f1 < 0)) {
      Real lo = t0, hi = t1, flo = f0;
      for (int j = 0; j < 120; ++j) {
        const Real mid = (lo + hi) / 2, fm = Condition(k, mid);
        if ((fm < 0) == (flo < 0)) {
          lo = mid, flo = fm;
        } else {
          hi = mid;
        }
      }
      ts.push_back(static_cast<double>((lo + hi) / 2));
    }
    t0 = t1, f0 = f1;
  }
  return ts;
}

TPoint At(const TCase& k, double t) {
  return {k.a * std::cos(t), k.b * std::sin(t)};
}

double ScaleOf(const TCase& k) {
  return std::max({1.0, std::fabs(k.a), std::fabs(k.b), std::fabs(k.q.x), std::fabs(k.q.y)});
}

std::string Show(const TCase& k) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "a %.17g, b %.17g, point (%.17g, %.17g)", k.a, k.b, k.q.x, k.q.y);
  return buf;
}

// The feet found are the expected ones, one each, within 1e-9 S; and each lies on the curve.
void ExpectFeet(const TCase& k, const std::vector<double>& expected) {
  SCOPED_TRACE(Show(k));
  const double s = ScaleOf(k);
  const std::vector<TFootParam> got = NormalFeet(k.a, k.b, k.q, ScaledTol(s));
  ASSERT_EQ(got.size(), expected.size());
  std::vector<bool> used(expected.size(), false);
  for (const TFootParam& f : got) {
    EXPECT_NEAR(f.c * f.c + f.s * f.s, 1, 1e-15) << "not a place on the curve";
    const TPoint p{k.a * f.c, k.b * f.s};
    std::size_t best = expected.size();
    double bestDist = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const double dist = Distance(p, At(k, expected[i]));
      if (!used[i] && (best == expected.size() || dist < bestDist)) best = i, bestDist = dist;
    }
    ASSERT_LT(best, expected.size());
    used[best] = true;
    EXPECT_LE(bestDist, 1e-9 * s) << "foot at t = " << std::atan2(f.s, f.c);
  }
}

// ---- points on the axes, by their closed forms ----

TEST(NormalFeet, PointsOnTheAxes) {
  const double pi = kPiD;
  const struct {
    double a, b;
  } shapes[] = {{100, 40}, {40, 100}, {100, -40}, {-100, 40}, {3e7, 1e7}, {1, 1e-6}};
  for (const auto& sh : shapes) {
    SCOPED_TRACE("a " + std::to_string(sh.a) + ", b " + std::to_string(sh.b));
    const double A = (sh.a - sh.b) * (sh.a + sh.b);
    // The centre: the four ends of the axes.
    ExpectFeet({sh.a, sh.b, {0, 0}}, {0, pi / 2, pi, -pi / 2});
    // On the x axis the condition is sin t (A cos t - a x) = 0: the ends of that axis, and two
    // more inside the evolute's cusp on it (at |A / a|), none more at it or beyond.
    const double cx = std::fabs(A / sh.a), cy = std::fabs(A / sh.b);
    for (const double x : {0.5 * cx, -0.9 * cx, 1e-3 * cx})
      ExpectFeet({sh.a, sh.b, {x, 0}}, {0, pi, std::acos(sh.a * x / A), -std::acos(sh.a * x / A)});
    for (const double x : {cx, -cx, 1.5 * cx, -3 * cx, 10 * std::fabs(sh.a)})
      ExpectFeet({sh.a, sh.b, {x, 0}}, {0, pi});
    // On the y axis cos t (A sin t + b y) = 0, its cusp at |A / b|.
    for (const double y : {0.5 * cy, -0.25 * cy})
      ExpectFeet({sh.a, sh.b, {0, y}},
                 {pi / 2, -pi / 2, std::asin(-sh.b * y / A), pi - std::asin(-sh.b * y / A)});
    for (const double y : {cy, 2 * cy, -1.5 * cy})
      ExpectFeet({sh.a, sh.b, {0, y}}, {pi / 2, -pi / 2});
  }
}

// ---- points on the evolute: a double foot, one foot ----

TEST(NormalFeet, PointsOnTheEvoluteHaveOneDoubleFoot) {
  const struct { double a, b; } shapes[] = {{100, 40}, {40, 100}, {100, -60}, {2e6, 1.5e6}};
  for (const auto& sh : shapes) {
    const double A = (sh.a - sh.b) * (sh.a + sh.b);
    for (const double deg : {20.0, 45.0, 110.0, 200.0, 300.0}) {
      const double s = deg * kPiD / 180;
      const TCase k{
          sh.a, sh.b, {A / sh.a * std::pow(std::cos(s), 3), -A / sh.b * std::pow(std::sin(s), 3)}};
      // The other feet are simple ones; near the double one the sampling may see two sign
      // changes or none, as the point's rounding puts it inside or outside.
      std::vector<double> expected{s};
      for (const double t : SampledFeet(k)) {
        const double d = std::remainder(t - s, 2 * kPiD);
        if (std::fabs(d) > 1e-3) expected.push_back(t);
      }
      ExpectFeet(k, expected);
    }
  }
}

// ---- anywhere ----

// Random shapes and points near and far, against the sampled feet; a point so near the evolute
// that two feet lie within a sampling step of each other is left out (the evolute has its own
// test above).
TEST(NormalFeet, RandomPointsAgainstTheSampledFeet) {
  std::mt19937_64 rng(20270127);
  std::uniform_real_distribution<double> unit(-1, 1);
  int checked = 0, four = 0;
  for (int i = 0; i < 500; ++i) {
    const double scale = std::pow(10.0, std::floor(8 * (unit(rng) + 1) / 2));
    const double a = scale * (0.1 + std::fabs(unit(rng))) * (unit(rng) < 0 ? -1 : 1);
    const double b = scale * (0.1 + std::fabs(unit(rng))) * (unit(rng) < -0.5 ? -1 : 1);
    if (std::fabs(std::fabs(a) - std::fabs(b)) < 1e-3 * scale) continue;
    const double reach = std::pow(10.0, 2 * unit(rng));
    const TCase k{a, b, {reach * scale * unit(rng), reach * scale * unit(rng)}};
    const std::vector<double> feet = SampledFeet(k);
    bool apart = true;
    for (std::size_t x = 0; x < feet.size(); ++x)
      for (std::size_t y = x + 1; y < feet.size(); ++y)
        apart = apart && std::fabs(std::remainder(feet[x] - feet[y], 2 * kPiD)) > 1e-2;
    if (!apart) continue;
    ASSERT_GE(feet.size(), 2u) << Show(k);
    ASSERT_LE(feet.size(), 4u) << Show(k);
    ExpectFeet(k, feet);
    ++checked;
    four += feet.size() == 4;
  }
  // The draw reaches both kinds of point: inside the evolute and outside it.
  EXPECT_GT(checked, 300);
  EXPECT_GT(four, 30);
  EXPECT_LT(four, checked - 30);
}

}  // namespace
