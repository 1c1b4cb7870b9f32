// The tool's own sine, cosine and arc functions (see Mathx.h for why). Every result is worked
// out in double-double arithmetic, a value as the unevaluated sum hi + lo of two doubles, to
// about 2^-104 of itself, and then rounded once to the nearest double. Only +, -, *, / and
// integer operations are used, never a C library function but fabs and sqrt, which are exact.
#include "Mathx.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "MathTables.h"

namespace mathx {
namespace {

using tables::DDConst;

struct DD {
  double hi, lo;  // |lo| <= ulp(hi) / 2
};

constexpr DD Of(DDConst c) {
  return {c.hi, c.lo};
}

DD QuickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// a * b exactly, by Dekker's split into halves of 26 bits; for |a|, |b| < 2^995 and products
// well above the subnormal range, which every caller keeps to.
DD TwoProduct(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, cb = 134217729.0 * b;  // 2^27 + 1
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s = QuickTwoSum(s.hi, s.lo + t.hi);
  return QuickTwoSum(s.hi, s.lo + t.lo);
}

DD Neg(DD a) {
  return {-a.hi, -a.lo};
}

DD Sub(DD a, DD b) {
  return Add(a, Neg(b));
}

DD Mul(DD a, DD b) {
  const DD p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD MulD(DD a, double b) {
  const DD p = TwoProduct(a.hi, b);
  return QuickTwoSum(p.hi, p.lo + a.lo * b);
}

// Three quotient digits, each taken off the remainder exactly.
DD Div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = Sub(a, MulD(b, q1));
  const double q2 = r.hi / b.hi;
  r = Sub(r, MulD(b, q2));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), {q3, 0.0});
}

// One Newton step from the double square root; for a > 0.
DD Sqrt(DD a) {
  const double s = std::sqrt(a.hi);
  const DD ss = TwoProduct(s, s);
  // a.hi - ss.hi is exact: the two are within a rounding of each other.
  return QuickTwoSum(s, (((a.hi - ss.hi) - ss.lo) + a.lo) / (2 * s));
}

// 1 - x * x, for |x| <= 1.
DD OneMinusSquare(double x) {
  const DD p = TwoProduct(x, x);
  const DD d = TwoSum(1.0, -p.hi);
  return QuickTwoSum(d.hi, d.lo - p.lo);
}

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

double FromBits(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// 2^k for a normal power of two, -1022 <= k <= 1023.
double Pow2(int k) {
  return FromBits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// Ziv's way: a quick value good to a known bound first, the full one only when the bound leaves
// the rounding open. The quick value is the rounded result when every value within `relErr` of
// it rounds the same way; both steps are the same plain operations on every build.
bool Settled(DD v, double relErr, double& out) {
  const double err = std::fabs(v.hi) * relErr;
  const double a = v.hi + (v.lo - err), b = v.hi + (v.lo + err);
  out = a;
  return a == b;
}

// The quick steps are good to about 2^-64 of the result (their comments say why); tested with
// eight times that.
constexpr double kQuickError = 0x1p-61;

// ---- sine and cosine ----

// The Taylor series of sin(r) / r and cos(r) in z = r^2, for |r| <= pi/4, whole: they reach far
// below the last bit of a double before their terms run out.
DD SinSeries(DD z, int from) {
  constexpr int n = sizeof tables::kSinTerms / sizeof tables::kSinTerms[0];
  DD p = Of(tables::kSinTerms[n - 1]);
  for (int k = n - 2; k >= from; --k) p = Add(Of(tables::kSinTerms[k]), Mul(z, p));
  return p;
}

DD CosSeries(DD z, int from) {
  constexpr int n = sizeof tables::kCosTerms / sizeof tables::kCosTerms[0];
  DD p = Of(tables::kCosTerms[n - 1]);
  for (int k = n - 2; k >= from; --k) p = Add(Of(tables::kCosTerms[k]), Mul(z, p));
  return p;
}

// The quick series: the terms from z^3 (sine) or z^4 (cosine) on in plain double arithmetic,
// the leading ones in double-double. The double part is at most 4.6e-5 (3.6e-6) of the result
// on |r| <= pi/4, so its dozen roundings stay below 2^-64 (2^-67) of it.
template <int kLeading, int kCount>
DD QuickSeries(const DDConst (&terms)[kCount], DD z) {
  double b = terms[kCount - 1].hi;
  for (int k = kCount - 2; k >= kLeading; --k) b = terms[k].hi + z.hi * b;
  DD p = Add(Of(terms[kLeading - 1]), MulD(z, b));
  for (int k = kLeading - 2; k >= 0; --k) p = Add(Of(terms[k]), Mul(z, p));
  return p;
}

double KernelSin(DD r) {
  const DD z = Mul(r, r);
  double out;
  if (Settled(Mul(r, QuickSeries<3>(tables::kSinTerms, z)), kQuickError, out)) return out;
  return Mul(r, SinSeries(z, 0)).hi;
}

double KernelCos(DD r) {
  const DD z = Mul(r, r);
  double out;
  if (Settled(QuickSeries<4>(tables::kCosTerms, z), kQuickError, out)) return out;
  return CosSeries(z, 0).hi;
}

// ax = n * pi/2 + r with |r| <= pi/4, for a finite ax > pi/4; returns n modulo 4.
//
// A short pi/2 would leave a remainder of the wrong digits wherever ax lies close to a multiple
// of it, and doubles come as close as 2^-61 to one. So ax * 2/pi is formed exactly in integer
// arithmetic over the bits of 2/pi that matter (those whose product with ax is a multiple of 4
// are left out, the ones below 2^-200 of the result are too small to count), the way Payne and
// Hanek reduce: the same steps for every argument up to the largest double.
int ReduceHalfPi(double ax, DD& r) {
  const std::uint64_t b = Bits(ax);
  const int e = static_cast<int>(b >> 52) - 1075;  // ax = m * 2^e
  const std::uint64_t m = (b & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  // Word j of 2/pi weighs 2^(-32 (j + 1)); the words before j0 give multiples of 4.
  const int j0 = e >= 2 ? (e - 2) / 32 : 0;
  constexpr int kWords = 9;

  // p = m * (words j0 .. j0 + 8 as one integer), in 32-bit limbs, the lowest first.
  std::uint32_t p[13] = {};
  const std::uint64_t mLimb[2] = {m & 0xffffffffu, m >> 32};
  for (int u = 0; u < kWords; ++u) {
    const std::uint64_t w = tables::kTwoOverPi[j0 + kWords - 1 - u];
    for (int v = 0; v < 2; ++v) {
      std::uint64_t acc = w * mLimb[v];
      for (int k = u + v; acc != 0; ++k) {
        acc += p[k];
        p[k] = static_cast<std::uint32_t>(acc);
        acc >>= 32;
      }
    }
  }
  // ax * 2/pi = p * 2^-point (modulo 4), 255 <= point <= 341.
  const int point = 32 * (j0 + kWords) - e;
  auto bitsFrom = [&p](int pos) {  // the 64 bits of p from bit pos up
    const int q = pos / 32, sh = pos % 32;
    const std::uint64_t low = p[q] | static_cast<std::uint64_t>(p[q + 1]) << 32;
    return sh == 0 ? low : low >> sh | static_cast<std::uint64_t>(p[q + 2]) << (64 - sh);
  };
  int n = static_cast<int>(bitsFrom(point) & 3);
  // The fraction, 192 bits, the highest word first.
  std::uint64_t f[3] = {bitsFrom(point - 64), bitsFrom(point - 128), bitsFrom(point - 192)};
  bool negative = false;
  if (f[0] >> 63) {  // half a unit or more: to the next multiple, from below
    ++n;
    negative = true;
    for (std::uint64_t& w : f) w = ~w;
    for (int k = 2; k >= 0 && ++f[k] == 0; --k) {
    }
  }
  int lz = 0;  // leading zeros of the fraction
  while (lz < 128 && f[0] == 0) {
    f[0] = f[1];
    f[1] = f[2];
    f[2] = 0;
    lz += 64;
  }
  if (f[0] == 0) {  // cannot happen for a double, pi being irrational; kept safe all the same
    r = {0.0, 0.0};
    return n & 3;
  }
  const int shift = std::countl_zero(f[0]);
  if (shift != 0) {
    f[0] = f[0] << shift | f[1] >> (64 - shift);
    f[1] = f[1] << shift | f[2] >> (64 - shift);
  }
  lz += shift;
  // The top 106 bits as two doubles: exact conversions (each below 2^53), exact scalings.
  const double top = static_cast<double>(static_cast<std::int64_t>(f[0] >> 11));
  const double next =
      static_cast<double>(static_cast<std::int64_t>((f[0] & 0x7ff) << 42 | f[1] >> 22));
  const DD frac = QuickTwoSum(top * Pow2(-53 - lz), next * Pow2(-106 - lz));
  r = Mul(frac, Of(tables::kHalfPi));
  if (negative) r = Neg(r);
  return n & 3;
}

// n modulo 4 and r of the reduction; for |x| <= pi/4 no reduction at all.
int Reduce(double ax, DD& r) {
  if (ax <= 0x1.921fb54442d18p-1) {
    r = {ax, 0.0};
    return 0;
  }
  return ReduceHalfPi(ax, r);
}

// ---- the arc functions ----

// atan(t) for 0 <= t <= 1 (a rounding above 1 allowed): atan(c) from the table for the nearest
// c = k/64, and atan(u), u = (t - c) / (1 + t c), |u| <= 1/128, by its series. Quick: the
// series after u in plain double arithmetic, u (u^2/3 - u^4/5 ...) being at most 2^-15.6 of u,
// so that its roundings stay below 2^-66 of the result.
DD Atan01(DD t, bool quick) {
  int k = static_cast<int>(t.hi * 64 + 0.5);
  if (k > 64) k = 64;
  const double c = k * 0x1p-6;
  const DD u = Div(Add(t, {-c, 0.0}), Add({1.0, 0.0}, MulD(t, c)));
  constexpr int n = sizeof tables::kAtanTerms / sizeof tables::kAtanTerms[0];
  DD au;
  if (quick) {
    const double z = u.hi * u.hi;
    double w = tables::kAtanTerms[n - 1].hi;
    for (int j = n - 2; j >= 1; --j) w = tables::kAtanTerms[j].hi + z * w;
    au = QuickTwoSum(u.hi, u.lo + u.hi * (z * w));
  } else {
    const DD z = Mul(u, u);
    DD p = Of(tables::kAtanTerms[n - 1]);
    for (int j = n - 2; j >= 0; --j) p = Add(Of(tables::kAtanTerms[j]), Mul(z, p));
    au = Mul(u, p);
  }
  return Add(Of(tables::kAtanOfSixtyFourths[k]), au);
}

// The arc atan(t) of the first octant turned into its octant: swapped means the quotient was
// x / y. The quick value's error of 2^-66 of atan(t) stays below that of the result: turned,
// the result is at least pi/4.
double Arc(DD t, bool swapped, bool xNegative, bool yNegative) {
  auto turn = [&](DD a) {
    if (swapped) a = Sub(Of(tables::kHalfPi), a);
    if (xNegative) a = Sub(Of(tables::kPi), a);
    return a;
  };
  double out;
  if (!Settled(turn(Atan01(t, true)), kQuickError, out)) out = turn(Atan01(t, false)).hi;
  return yNegative ? -out : out;
}

// The arc of num / den for 0 <= num <= den, den > 0, both between 2^-100 and 4 or so. Below
// 2^-60 the quotient itself is the arc to far below its last bit.
double ArcOfQuotient(DD num, DD den, bool swapped, bool xNegative, bool yNegative) {
  if (num.hi < den.hi * 0x1p-60) {
    DD a{num.hi / den.hi, 0.0};
    if (swapped) a = Sub(Of(tables::kHalfPi), a);
    if (xNegative) a = Sub(Of(tables::kPi), a);
    return yNegative ? -a.hi : a.hi;
  }
  return Arc(Div(num, den), swapped, xNegative, yNegative);
}

bool Greater(DD a, DD b) {
  return a.hi > b.hi || (a.hi == b.hi && a.lo > b.lo);
}

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return x;  // sin x = x - x^3/6 rounds to x
  DD r;
  double s = 0;
  switch (Reduce(ax, r)) {
    case 0:
      s = KernelSin(r);
      break;
    case 1:
      s = KernelCos(r);
      break;
    case 2:
      s = -KernelSin(r);
      break;
    default:
      s = -KernelCos(r);
      break;
  }
  return x < 0 ? -s : s;
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) return 1.0;  // cos x = 1 - x^2/2 rounds to 1
  DD r;
  switch (Reduce(ax, r)) {
    case 0:
      return KernelCos(r);
    case 1:
      return -KernelSin(r);
    case 2:
      return -KernelCos(r);
    default:
      return KernelSin(r);
  }
}

void SinCos(double x, double& s, double& c) {
  if (!std::isfinite(x)) {
    s = c = x - x;
    return;
  }
  const double ax = std::fabs(x);
  if (ax < 0x1p-27) {
    s = x;
    c = 1.0;
    return;
  }
  DD r;
  const int n = Reduce(ax, r);
  const double ks = KernelSin(r), kc = KernelCos(r);
  switch (n) {
    case 0:
      s = ks, c = kc;
      break;
    case 1:
      s = kc, c = -ks;
      break;
    case 2:
      s = -ks, c = -kc;
      break;
    default:
      s = -kc, c = ks;
      break;
  }
  if (x < 0) s = -s;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool xNegative = std::signbit(x), yNegative = std::signbit(y);
  const double ax = std::fabs(x), ay = std::fabs(y);
  if (ay == 0) return xNegative ? (yNegative ? -tables::kPi.hi : tables::kPi.hi) : y;
  if (std::isinf(ax) || std::isinf(ay)) {
    double a = tables::kHalfPi.hi;
    if (std::isinf(ax) && std::isinf(ay))
      a = xNegative ? kThreeQuarterPi : kQuarterPi;
    else if (std::isinf(ax))
      a = xNegative ? tables::kPi.hi : 0.0;
    return yNegative ? -a : a;
  }
  if (ax == 0) return yNegative ? -tables::kHalfPi.hi : tables::kHalfPi.hi;

  const bool swapped = ay > ax;
  double num = swapped ? ax : ay, den = swapped ? ay : ax;
  if (num < den * 0x1p-60) {
    // The quotient rounded once is the arc: it may be subnormal, so before any scaling.
    return ArcOfQuotient({num, 0.0}, {den, 0.0}, swapped, xNegative, yNegative);
  }
  // Scaled by one power of two (exact) so that den lies in [1, 2) and every double-double step
  // stays far from overflow and underflow.
  if (den < 0x1p-1000) {
    num *= 0x1p600;
    den *= 0x1p600;
  }
  const int scale = static_cast<int>(Bits(den) >> 52) - 1023;
  const double s1 = Pow2(-scale / 2), s2 = Pow2(-scale + scale / 2);
  num = num * s1 * s2;
  den = den * s1 * s2;
  return Arc(Div({num, 0.0}, {den, 0.0}), swapped, xNegative, yNegative);
}

double Atan(double x) {
  return Atan2(x, 1.0);
}

double Asin(double x) {
  if (std::isnan(x)) return x + x;
  const double ax = std::fabs(x);
  if (ax > 1) return std::numeric_limits<double>::quiet_NaN();
  if (ax == 1) return x > 0 ? tables::kHalfPi.hi : -tables::kHalfPi.hi;
  // asin x = atan2(x, sqrt(1 - x^2)).
  const DD s = Sqrt(OneMinusSquare(x));
  const DD a{ax, 0.0};
  const bool swapped = Greater(a, s);
  return swapped ? ArcOfQuotient(s, a, true, false, std::signbit(x))
                 : ArcOfQuotient(a, s, false, false, std::signbit(x));
}

double Acos(double x) {
  if (std::isnan(x)) return x + x;
  const double ax = std::fabs(x);
  if (ax > 1) return std::numeric_limits<double>::quiet_NaN();
  if (ax == 1) return x > 0 ? 0.0 : tables::kPi.hi;
  // acos x = atan2(sqrt(1 - x^2), x).
  const DD s = Sqrt(OneMinusSquare(x));
  const DD a{ax, 0.0};
  const bool swapped = Greater(s, a);
  return swapped ? ArcOfQuotient(a, s, true, x < 0, false)
                 : ArcOfQuotient(s, a, false, x < 0, false);
}

}  // namespace mathx
