// Sine and cosine with an exact argument reduction, for the Windows build.
//
// The MinGW-w64 runtime computes sin and cos with the x87 instructions, whose reduction by a
// 66-bit pi loses most digits near multiples of pi/2: sin(3.14159265358979) comes out wrong from
// the 12th digit on, and an endless line through a point at the axis angle then ends in a
// different 15th digit than the POSIX build's. The constructions turn decimal-pi angles near
// whole and half turns into coordinates all the time, so the Windows build takes these instead.
//
// Reduction: Cody and Waite with pi/2 in three 33-bit parts, good for |x| < 2^20 * pi/2, far
// beyond any angle here; then the Taylor series on [-pi/4, pi/4] in double-double arithmetic, so
// that the result is the correctly rounded one but in the rarest cases. Plain double operations
// only: the same bits on every platform. Header-only so that the native tests can hold it against
// the C library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace accurate {
namespace trig {

inline std::uint32_t HighWord(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return static_cast<std::uint32_t>(bits >> 32);
}

// Double-double arithmetic: a value as the unevaluated sum hi + lo, |lo| <= ulp(hi) / 2.
struct DD {
  double hi, lo;
};

inline DD QuickTwoSum(double a, double b) {  // |a| >= |b|
  const double s = a + b;
  return {s, b - (s - a)};
}

inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

inline DD TwoProduct(double a, double b) {
  const double p = a * b;
  const double ca = 134217729.0 * a, cb = 134217729.0 * b;  // 2^27 + 1: Dekker's split
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s = QuickTwoSum(s.hi, s.lo + t.hi);
  return QuickTwoSum(s.hi, s.lo + t.lo);
}

inline DD Mul(DD a, DD b) {
  DD p = TwoProduct(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// (-1)^k / (2k+1)! and (-1)^k / (2k)! as double-doubles: the Taylor series, which on
// [-pi/4, pi/4] reaches far below the last bit of a double long before these terms run out.
constexpr DD kSinTerms[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {-0x1.2f49b46814157p-57, -0x1.2650f61dbdcb4p-112},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {-0x1.761b41316381ap-75, 0x1.3423c7d91404fp-130},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {-0x1.d1ab1c2dccea3p-94, -0x1.054d0c78aea14p-149},
};
constexpr DD kCosTerms[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {-0x1.6827863b97d97p-53, -0x1.eec01221a8b0bp-107},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {-0x1.0ce396db7f853p-70, 0x1.aebcdbd20331cp-124},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {-0x1.88e85fc6a4e5ap-89, 0x1.71c37ebd16540p-143},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
};

// sin(r) and cos(r) for |r| <= pi/4 (about), correctly rounded but in the rarest cases.
inline void KernelSinCos(DD r, double& s, double& c) {
  const DD z = Mul(r, r);
  constexpr int ns = sizeof kSinTerms / sizeof kSinTerms[0];
  constexpr int nc = sizeof kCosTerms / sizeof kCosTerms[0];
  DD ps = kSinTerms[ns - 1];
  for (int k = ns - 2; k >= 0; --k) ps = Add(kSinTerms[k], Mul(z, ps));
  DD pc = kCosTerms[nc - 1];
  for (int k = nc - 2; k >= 0; --k) pc = Add(kCosTerms[k], Mul(z, pc));
  s = Mul(r, ps).hi;
  c = pc.hi;
}

// x = n * pi/2 + (y0 + y1), |y0 + y1| <= pi/4 (about); for |x| < 2^20 * pi/2.
inline int ReduceByHalfPi(double x, double& y0, double& y1) {
  constexpr double kInvHalfPi = 0x1.45f306dc9c883p-1;
  constexpr double kHalfPi1 = 0x1.921fb54400000p+0;  // the first 33 bits of pi/2
  constexpr double kHalfPi1Tail = 0x1.0b4611a626331p-34;
  constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;  // the next 33 bits
  constexpr double kHalfPi2Tail = 0x1.3198a2e037073p-69;
  constexpr double kHalfPi3 = 0x1.3198a2e000000p-69;  // and the next
  constexpr double kHalfPi3Tail = 0x1.b839a252049c1p-104;
  const double fn = std::nearbyint(x * kInvHalfPi);
  const int n = static_cast<int>(fn);
  double r = x - fn * kHalfPi1;  // exact: fn has at most 21 bits, kHalfPi1 33
  double w = fn * kHalfPi1Tail;
  y0 = r - w;
  // When x is close to a multiple of pi/2 most bits cancel: take more of pi/2.
  const int ex = static_cast<int>((HighWord(x) >> 20) & 0x7ff);
  if (ex - static_cast<int>((HighWord(y0) >> 20) & 0x7ff) > 16) {
    double t = r;
    w = fn * kHalfPi2;
    r = t - w;
    w = fn * kHalfPi2Tail - ((t - r) - w);
    y0 = r - w;
    if (ex - static_cast<int>((HighWord(y0) >> 20) & 0x7ff) > 49) {
      t = r;
      w = fn * kHalfPi3;
      r = t - w;
      w = fn * kHalfPi3Tail - ((t - r) - w);
      y0 = r - w;
    }
  }
  y1 = (r - y0) - w;
  return n;
}

}  // namespace trig

// Both at once, as the constructions mostly want them. False, leaving s and c alone, for an
// argument beyond 2^20 * pi/2 (about 1.6e6), which the caller hands to the system's functions;
// an infinite argument or not a number gives not a number.
inline bool AccurateSinCos(double x, double& s, double& c) {
  const double ax = std::fabs(x);
  if (!std::isfinite(x)) {
    s = c = x - x;
    return true;
  }
  if (ax > 0x1.921fb54442d18p+20) return false;
  if (ax < 0x1p-27) {  // the series would only add rounding
    s = x;
    c = 1.0;
    return true;
  }
  double y0 = x, y1 = 0.0;
  int n = 0;
  if (ax > 0x1.921fb54442d18p-1) n = trig::ReduceByHalfPi(x, y0, y1);  // beyond pi/4
  double ks, kc;
  trig::KernelSinCos({y0, y1}, ks, kc);
  switch (n & 3) {
    case 0:
      s = ks;
      c = kc;
      break;
    case 1:
      s = kc;
      c = -ks;
      break;
    case 2:
      s = -ks;
      c = -kc;
      break;
    default:
      s = -kc;
      c = ks;
      break;
  }
  return true;
}

}  // namespace accurate
