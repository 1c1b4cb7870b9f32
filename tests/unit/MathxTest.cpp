// The tool's own math functions (Mathx.h): correctly rounded values worked out with 3000-bit
// decimal arithmetic, the signed zeros and infinities of C, and random arguments held against
// the C library and, wherever the two differ, against 113-bit arithmetic (libquadmath).
//
// W326_MATH_SAMPLES sets the random arguments per function and kind (default 50 000); the
// figures of a long run are in bench/RESULTS.md.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Mathx.h"

#ifdef W326_HAVE_QUADMATH
#include <quadmath.h>
#endif

namespace {

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Distance in units in the last place; huge when the signs differ.
std::int64_t Ulps(double a, double b) {
  if (a == b) return 0;
  const std::int64_t x = static_cast<std::int64_t>(Bits(a));
  const std::int64_t y = static_cast<std::int64_t>(Bits(b));
  if ((x < 0) != (y < 0)) return INT64_MAX;
  return x > y ? x - y : y - x;
}

struct Exact {
  const char* what;
  double got, want;
};

// Correctly rounded results. Most rows are arguments where the C library here is one unit off
// (or more: the argument of 849 binary digits lies 2^-61 from a multiple of pi/2, the closest
// any double comes); the first rows are angles near whole and half turns in the decimal pi the
// constructions use.
TEST(Mathx, GivesTheCorrectlyRoundedValues) {
  const double kDegree = 3.14159265358979 / 180;
  const Exact rows[] = {
      {"sin 3.14159265358979", mathx::Sin(0x1.921fb54442d11p+1), 0x1.d1a62633145c0p-49},
      {"cos 3.14159265358979", mathx::Cos(0x1.921fb54442d11p+1), -1.0},
      {"cos 1.570796326794895", mathx::Cos(0x1.921fb54442d11p+0), 0x1.d1a62633145c0p-50},
      {"cos 3 pi / 2", mathx::Cos(0x1.2d97c7f3321cdp+2), -0x1.4d3c9ca64f450p-48},
      {"sin 7 pi", mathx::Sin(0x1.5fdbbe9bba76fp+4), 0x1.8f71616cb1d08p-46},
      {"sin -32.5 degrees", mathx::Sin(-0x1.226c3bcdbe7a9p-1), -0x1.1318ef2c01a56p-1},
      {"sin -339.5 degrees", mathx::Sin(-339.5 * kDegree), 0x1.669cc3854f187p-2},
      {"cos -352.3 degrees", mathx::Cos(-352.3 / 180 * 3.14159265358979), 0x1.fb62266352415p-1},
      {"cos -566.5 degrees", mathx::Cos(-0x1.3c64ae719e870p+3), -0x1.ca34d62e4b720p-1},
      {"sin 1e22", mathx::Sin(1e22), -0x1.b453ab76bf397p-1},
      {"cos largest", mathx::Cos(0x1.fffffffffffffp+1023), -0x1.fffe62ecfab75p-1},
      {"sin 2^-61 off", mathx::Sin(0x1.6ac5b262ca1ffp+849), 1.0},
      {"cos 2^-61 off", mathx::Cos(0x1.6ac5b262ca1ffp+849), -0x1.14ae72e6ba22fp-61},
      {"atan2(-59, 31)", mathx::Atan2(-59, 31), -0x1.1646c285b1d8dp+0},
      {"atan2(-57, 7)", mathx::Atan2(-57, 7), -0x1.72d7867e6999bp+0},
      {"atan2(-6, 56)", mathx::Atan2(-6, 56), -0x1.b53076f5837a9p-4},
      // 2.6e-7 units below the half-way point under 1/4, where the units halve: the quick value
      // must not settle it as 1/4.
      {"atan2 just under 1/4", mathx::Atan2(0x1.7cf39af879243p+5, 0x1.74fb58e72f20fp+7),
       0x1.fffffffffffffp-3},
      {"acos 0.07", mathx::Acos(0.07), 0x1.80306eed99fefp+0},
      {"asin 0.433", mathx::Asin(0.433), 0x1.ca90e1c28f6a5p-2},
      {"asin -0.058", mathx::Asin(-0.058), -0x1.db671db424c0fp-5},
  };
  for (const Exact& r : rows) EXPECT_EQ(r.got, r.want) << std::hexfloat << r.what << ": " << r.got;
}

// The C library's sine and cosine, which mathx is held to. The Windows runtime's are the x87
// ones, whose reduction by a 66-bit pi is no reference (the reason for mathx): there the 113-bit
// values, rounded, stand in.
#if defined(_WIN32) && defined(W326_HAVE_QUADMATH)
double LibSin(double x) {
  return static_cast<double>(sinq(x));
}
double LibCos(double x) {
  return static_cast<double>(cosq(x));
}
#else
double LibSin(double x) {
  return std::sin(x);
}
double LibCos(double x) {
  return std::cos(x);
}
#endif

// The special arguments give exactly what C's functions give (Annex F), down to the sign of a
// zero; not-a-number stays not-a-number.
TEST(Mathx, SpecialArgumentsAsInC) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  const std::vector<double> values = {0.0,  -0.0, tiny, -tiny, 1e-300, -1e-300, 0.5,  -0.5, 1.0,
                                      -1.0, 2.0,  -2.0, big,   -big,   inf,     -inf, nan};
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b);
  };
  for (double y : values) {
    for (double x : values)
      EXPECT_PRED2(same, mathx::Atan2(y, x), std::atan2(y, x)) << "atan2(" << y << ", " << x << ")";
    EXPECT_PRED2(same, mathx::Sin(y), LibSin(y)) << "sin " << y;
    EXPECT_PRED2(same, mathx::Cos(y), LibCos(y)) << "cos " << y;
    EXPECT_PRED2(same, mathx::Atan(y), std::atan(y)) << "atan " << y;
    EXPECT_PRED2(same, mathx::Asin(y), std::asin(y)) << "asin " << y;
    EXPECT_PRED2(same, mathx::Acos(y), std::acos(y)) << "acos " << y;
  }
}

// ---- random arguments ----

std::uint64_t g_state = 326;
std::uint64_t Next() {  // splitmix64
  std::uint64_t z = (g_state += 0x9e3779b97f4a7c15u);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
  return z ^ (z >> 31);
}
double Uniform(double a, double b) {
  return a + (b - a) * (static_cast<double>(Next() >> 11) * 0x1p-53);
}
double AnyFinite() {
  for (;;) {
    const std::uint64_t b = Next();
    double x;
    std::memcpy(&x, &b, sizeof x);
    if (std::isfinite(x)) return x;
  }
}

long Samples() {
  const char* s = std::getenv("W326_MATH_SAMPLES");
  return s && *s ? std::atol(s) : 50000;
}

#ifdef W326_HAVE_QUADMATH
// True when `got` is the nearest double to `exact`, or when `exact` lies too close to the half
// way between two doubles for 113 bits to tell.
bool CorrectlyRounded(double got, __float128 exact) {
  const double r = static_cast<double>(exact);
  const __float128 eps = fabsq(exact) * static_cast<__float128>(1e-31);
  for (double n : {std::nextafter(r, INFINITY), std::nextafter(r, -INFINITY)}) {
    const __float128 half = (static_cast<__float128>(r) + n) / 2;
    if (fabsq(exact - half) < eps) return true;
  }
  return got == r;
}
#endif

struct Family {
  std::string name;
  std::function<double()> arg;
};

// Each function over families of arguments: within one unit of the C library everywhere, and
// wherever the two differ, the correctly rounded one.
void CheckAgainstReferences(const char* name, const std::vector<Family>& families,
                            const std::function<double(double)>& mine,
                            const std::function<double(double)>& libc,
                            [[maybe_unused]] const std::function<__float128(double)>& exact) {
  for (const Family& f : families) {
    long differ = 0;
    const long n = Samples();
    for (long i = 0; i < n; ++i) {
      const double x = f.arg();
      const double m = mine(x), c = libc(x);
      if (m == c || (std::isnan(m) && std::isnan(c))) continue;
      ++differ;
      ASSERT_LE(Ulps(m, c), 1) << std::hexfloat << name << " " << x << ": " << m << ", C " << c;
#ifdef W326_HAVE_QUADMATH
      ASSERT_TRUE(CorrectlyRounded(m, exact(x)))
          << std::hexfloat << name << " " << x << ": " << m << ", C " << c;
#endif
    }
    testing::Test::RecordProperty(std::string(name) + " " + f.name + " differ",
                                  std::to_string(differ));
  }
}

#ifdef W326_HAVE_QUADMATH
#define EXACT(f) [](double x) { return f(static_cast<__float128>(x)); }
#else
#define EXACT(f) [](double) { return __float128{}; }
#endif

TEST(Mathx, RandomSinesAndCosines) {
  const std::vector<Family> families = {
      {"small", [] { return Uniform(-10, 10); }},
      {"degrees", [] { return Uniform(-360, 360) / 180 * 3.14159265358979; }},
      {"large", [] { return Uniform(-1e7, 1e7); }},
      {"any", AnyFinite},
      {"near k pi/2",
       [] {
         const double k = std::floor(Uniform(-1e5, 1e5));
         return std::nextafter(k * 1.5707963267948966, Uniform(-1, 1) < 0 ? -1e300 : 1e300);
       }},
  };
  CheckAgainstReferences("sin", families, mathx::Sin, LibSin, EXACT(sinq));
  CheckAgainstReferences("cos", families, mathx::Cos, LibCos, EXACT(cosq));
  for (int i = 0; i < 10000; ++i) {  // SinCos is Sin and Cos
    const double x = Uniform(-100, 100);
    double s = 0, c = 0;
    mathx::SinCos(x, s, c);
    ASSERT_EQ(Bits(s), Bits(mathx::Sin(x))) << x;
    ASSERT_EQ(Bits(c), Bits(mathx::Cos(x))) << x;
  }
}

TEST(Mathx, RandomArcs) {
  const std::vector<Family> unit = {
      {"[-1, 1]", [] { return Uniform(-1, 1); }},
      {"near 1", [] { return 1 - Uniform(0, 1e-6); }},
      {"near -1", [] { return -1 + Uniform(0, 1e-6); }},
      {"small", [] { return Uniform(-1e-4, 1e-4); }},
  };
  CheckAgainstReferences(
      "asin", unit, mathx::Asin, [](double x) { return std::asin(x); }, EXACT(asinq));
  CheckAgainstReferences(
      "acos", unit, mathx::Acos, [](double x) { return std::acos(x); }, EXACT(acosq));
  const std::vector<Family> any = {
      {"[-20, 20]", [] { return Uniform(-20, 20); }},
      {"any", AnyFinite},
  };
  CheckAgainstReferences(
      "atan", any, mathx::Atan, [](double x) { return std::atan(x); }, EXACT(atanq));
  // atan2 over pairs: the second coordinate drawn inside, from a state of its own.
  static double y;
  const std::vector<Family> plane = {
      {"points",
       [] {
         y = Uniform(-1000, 1000);
         return Uniform(-1000, 1000);
       }},
      {"integers",
       [] {
         y = std::floor(Uniform(-200, 200));
         return std::floor(Uniform(-200, 200));
       }},
      {"far apart",
       [] {
         y = Uniform(-1e-3, 1e-3);
         return Uniform(-1e3, 1e3);
       }},
      {"any",
       [] {
         y = AnyFinite();
         return AnyFinite();
       }},
  };
  CheckAgainstReferences(
      "atan2", plane, [](double x) { return mathx::Atan2(y, x); },
      [](double x) { return std::atan2(y, x); },
#ifdef W326_HAVE_QUADMATH
      [](double x) { return atan2q(y, x); }
#else
      EXACT(0)
#endif
  );
}

}  // namespace
