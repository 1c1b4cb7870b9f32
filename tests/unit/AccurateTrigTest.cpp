// The Windows build's sine and cosine (AccurateTrig.h), held against the C library here
// and against correctly rounded values worked out with 80-digit decimal arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "AccurateTrig.h"

namespace {

// Distance in units in the last place; huge when the signs differ.
std::int64_t Ulps(double a, double b) {
  if (a == b) return 0;
  std::int64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  if ((x < 0) != (y < 0)) return INT64_MAX;
  return x > y ? x - y : y - x;
}

struct Exact {
  double x, sin, cos;
};

// Correctly rounded values. The first rows are angles near whole and half turns in the decimal
// pi that the constructions use, where the x87 reduction lost up to a third of the digits; the
// last rows are angles of whole and half degrees where the C library itself is one unit off.
const Exact kExact[] = {
    {0x1.921fb54442d11p+1, 0x1.d1a62633145c0p-49, -1.0},   // 3.14159265358979
    {0x1.921fb54442d11p+0, 1.0, 0x1.d1a62633145c0p-50},    // 1.570796326794895
    {0x1.921fb54442d11p+2, -0x1.d1a62633145c0p-48, 1.0},   // 2 pi
    {0x1.2d97c7f3321cdp+2, -1.0, -0x1.4d3c9ca64f450p-48},  // 3 pi / 2
    {0x1.2d97c7f3321cdp+3, 0x1.4d3c9ca64f450p-47, -1.0},   // 3 pi
    {-0x1.921fb54442d11p+1, -0x1.d1a62633145c0p-49, -1.0},
    {0x1.5fdbbe9bba76fp+4, 0x1.8f71616cb1d08p-46, -1.0},                    // 7 pi
    {0x1.5fdbbe9bba76fp+3, -1.0, -0x1.8f71616cb1d08p-47},                   // 7 pi / 2
    {-0x1.226c3bcdbe7a9p-1, -0x1.1318ef2c01a56p-1, 0x1.afd100eafc293p-1},   // -32.5 degrees
    {-0x1.c109ceae5badbp+0, -0x1.f76d2fef3cc4ep-1, -0x1.7537e63143debp-3},  // -100.5
    {-0x1.7b39a2c448f7ap+2, 0x1.669cc3854f187p-2, 0x1.df937f47ca068p-1},    // -339.5
    {-0x1.3c64ae719e870p+3, 0x1.c8e8145b69ca9p-2, -0x1.ca34d62e4b720p-1},   // -566.5
};

TEST(AccurateTrig, GivesTheCorrectlyRoundedValues) {
  for (const Exact& e : kExact) {
    double s = 0, c = 0;
    ASSERT_TRUE(accurate::AccurateSinCos(e.x, s, c)) << e.x;
    EXPECT_EQ(s, e.sin) << std::hexfloat << "sin " << e.x;
    EXPECT_EQ(c, e.cos) << std::hexfloat << "cos " << e.x;
  }
}

TEST(AccurateTrig, StaysWithinOneUnitOfTheCLibrary) {
  std::mt19937_64 gen(326);
  std::uniform_real_distribution<double> small(-10.0, 10.0);
  std::uniform_real_distribution<double> large(-1.6e6, 1.6e6);
  auto check = [](double x) {
    double s = 0, c = 0;
    ASSERT_TRUE(accurate::AccurateSinCos(x, s, c)) << x;
    ASSERT_LE(Ulps(s, std::sin(x)), 1) << std::hexfloat << "sin " << x;
    ASSERT_LE(Ulps(c, std::cos(x)), 1) << std::hexfloat << "cos " << x;
  };
  for (int i = 0; i < 200000; ++i) {
    check(small(gen));
    check(large(gen));
  }
  // Next to multiples of pi/2 nearly all bits of the argument cancel in the reduction.
  for (int k = -20000; k <= 20000; ++k) {
    const double x = k * 1.5707963267948966;
    check(x);
    check(std::nextafter(x, 1e300));
    check(std::nextafter(x, -1e300));
    check(k * 1.570796326794895);
  }
}

TEST(AccurateTrig, EdgesAndArgumentsLeftToTheSystem) {
  double s = 7, c = 7;
  ASSERT_TRUE(accurate::AccurateSinCos(-0.0, s, c));
  EXPECT_TRUE(s == 0.0 && std::signbit(s));
  EXPECT_EQ(c, 1.0);
  ASSERT_TRUE(accurate::AccurateSinCos(1e-300, s, c));
  EXPECT_EQ(s, 1e-300);
  EXPECT_EQ(c, 1.0);
  for (double x : {INFINITY, -INFINITY, NAN}) {
    ASSERT_TRUE(accurate::AccurateSinCos(x, s, c));
    EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << x;
  }
  s = c = 7;
  EXPECT_FALSE(accurate::AccurateSinCos(1e7, s, c));
  EXPECT_FALSE(accurate::AccurateSinCos(-1e300, s, c));
  EXPECT_EQ(s, 7);
  EXPECT_EQ(c, 7);
}

}  // namespace
