// A drawing in which nothing comes twice (DrawnOnce.h): which parts count as one, at the scale of
// the drawing, and where the points go.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "DrawnOnce.h"
#include "Tolerances.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

struct TCount {
  std::size_t lines = 0, circles = 0, series = 0, points = 0;
  bool pointsLast = true;
};

TCount Count(const TDrawing& d) {
  TCount n;
  for (std::size_t i = 0; i < d.parts.size(); ++i) {
    if (std::holds_alternative<TEndlessLine>(d.parts[i])) ++n.lines;
    if (std::holds_alternative<TCircle>(d.parts[i])) ++n.circles;
    if (const auto* s = std::get_if<TPointSeries>(&d.parts[i])) {
      ++n.series;
      n.points += s->points.size();
      n.pointsLast = n.pointsLast && i + 1 == d.parts.size();
    }
  }
  return n;
}

// A second line against a first one through (x, y) at th: written or left out, at two scales.
TEST(DrawnOnce, LinesOnOneCarrierAreOne) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double s : {1.0, 1e8}) {
    const double tol = ScaledTol(s);
    const TPoint p{0.3 * s, -0.2 * s};
    const double th = 0.6;
    const TPoint u{std::cos(th), std::sin(th)}, n{-u.y, u.x};
    const struct {
      const char* what;
      TPoint q;
      double th;
      bool written;
    } rows[] = {
        {"the same line", p, th, false},
        {"run the other way", p, th + kPiD, false},
        {"centred elsewhere on the carrier", p + 1e3 * u, th, false},
        {"within tol of the carrier", p + 0.5 * tol * n, th, false},
        {"2 tol beside it", p + 2 * tol * n, th, true},
        {"parallel and 1 apart", p + 1.0 * n, th, true},
        {"turned by half the sine that counts", p, th + 0.5 * kSineTol, false},
        {"turned by 3 times it", p, th + 3 * kSineTol, true},
        {"square to it", p, th + kPiD / 2, true},
        {"not finite", p, inf, false},
    };
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(r.what) + ", scale " + std::to_string(s));
      TDrawnOnce d(s);
      d.EndlessLine(p, th);
      d.EndlessLine(r.q, r.th);
      EXPECT_EQ(Count(d.Take()).lines, r.written ? 2u : 1u);
    }
  }
}

// Lines near the horizontal run either way with directions near 0 and near pi: one line still.
TEST(DrawnOnce, NearlyLevelLinesEitherWay) {
  TDrawnOnce d(100);
  d.EndlessLine({5, 7}, 1e-12);
  d.EndlessLine({-40, 7}, kPiD - 1e-12);
  d.EndlessLine({-40, 7}, 2 * kPiD - 1e-12);
  d.EndlessLine({-40, 8}, kPiD);
  EXPECT_EQ(Count(d.Take()).lines, 2u);
}

TEST(DrawnOnce, CirclesAndPoints) {
  TDrawnOnce d(1e6);
  const double tol = d.Tol();
  EXPECT_EQ(tol, ScaledTol(1e6));
  d.Point({1, 2});
  d.Circle({1e6, 5}, 30);
  d.Circle({1e6 + 0.5 * tol, 5}, 30 + 0.5 * tol);  // the same circle
  d.Circle({1e6, 5}, 30 + 2 * tol);                // another radius
  d.Circle({1e6, 5 + 2 * tol}, 30);                // another centre
  d.EndlessLine({0, 0}, 1);
  d.Point({1 + 0.5 * tol, 2});  // the same point
  d.Point({1 + 2 * tol, 2});
  d.Point({std::nan(""), 2});
  const TDrawing drawing = d.Take();
  const TCount n = Count(drawing);
  EXPECT_EQ(n.circles, 3u);
  EXPECT_EQ(n.lines, 1u);
  EXPECT_EQ(n.series, 1u);
  EXPECT_EQ(n.points, 2u);
  EXPECT_TRUE(n.pointsLast) << "the points after every line and circle";
}

TEST(DrawnOnce, NoSeriesWithoutPoints) {
  TDrawnOnce d(10);
  d.Circle({0, 0}, 1);
  d.Point({std::numeric_limits<double>::infinity(), 0});
  const TCount n = Count(d.Take());
  EXPECT_EQ(n.circles, 1u);
  EXPECT_EQ(n.series, 0u);
}

// Ten thousand parallels of one line, and as many circles about one centre, each apart from the
// others: all written, and quickly (each is compared with its neighbours' cells only).
TEST(DrawnOnce, LongSeriesAreAllWritten) {
  TDrawnOnce d(2e5);
  for (int k = 1; k <= 10000; ++k) {
    d.EndlessLine({3.0 * k, 10.0 * k}, 0.25);
    d.Circle({50, 60}, 10.0 * k);
  }
  const TCount n = Count(d.Take());
  EXPECT_EQ(n.lines, 10000u);
  EXPECT_EQ(n.circles, 10000u);
}

}  // namespace
