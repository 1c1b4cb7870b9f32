// The digit-gathering core of the number readers: StrToIntZero, StrToFloatZero and the exchange
// reader's lines of four numbers take their decimal digits by these same steps, so that a number
// read on any of their ways is the same number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Scan16.h"

// Moves p over the decimal digits in front of it, gathering them into `digits` (times ten plus
// the digit, for each; it wraps beyond 19 digits), eight at a time while eight more units are
// there.
[[gnu::always_inline]] inline void GatherDigits(const char16_t*& p, const char16_t* end,
                                                std::uint64_t& digits) {
  static constexpr std::uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};
  while (end - p >= 8) {
    std::uint64_t eight;
    const int k = LeadingDigits8(p, eight);
    digits = digits * kScale[k] + eight;
    p += k;
    if (k < 8) return;
  }
  for (; p != end; ++p) {
    const unsigned d = static_cast<unsigned>(*p) - u'0';
    if (d > 9) break;
    digits = digits * 10 + d;
  }
}

// An optional sign, digits, and a point with more digits behind it, as gathered.
struct TDecimal {
  bool negative = false;
  std::uint64_t digits = 0;     // all of them, the point left out (wrapped beyond 19)
  std::ptrdiff_t count = 0;     // how many digits, in front of the point and behind it
  std::ptrdiff_t fraction = 0;  // how many of them behind the point
};

// Reads a decimal at p, moving p onto whatever follows it (an exponent, a blank, the end ...).
// Nothing of it there gives a count of 0.
[[gnu::always_inline]] inline TDecimal GatherDecimal(const char16_t*& p, const char16_t* end) {
  TDecimal d;
  // Half of the numbers of a file are negative: the sign is taken without a branch to guess.
  d.negative = p != end && *p == u'-';
  p += p != end && (*p == u'-' || *p == u'+');
  const char16_t* const first = p;
  GatherDigits(p, end, d.digits);
  d.count = p - first;
  if (p != end && *p == u'.') {
    const char16_t* const point = ++p;
    GatherDigits(p, end, d.digits);
    d.fraction = p - point;
    d.count += d.fraction;
  }
  return d;
}

// The decimal times 10 to the `exponent` as the nearest Double, where one step gives it exactly:
// up to 2^53 the digits are an exact Double, and so is every power of ten up to 1e22, so one
// multiplication or division rounds once, to the nearest Double, as a full conversion would.
// False for more digits or a larger scale, which need the full conversion.
[[gnu::always_inline]] inline bool ShortDecimalValue(const TDecimal& d, int exponent, double& v) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (d.count > 19 || d.digits > (std::uint64_t{1} << 53)) return false;
  const std::ptrdiff_t scale = exponent - d.fraction;
  if (scale < -22 || scale > 22) return false;
  const double m = static_cast<double>(d.digits);
  const double value = scale >= 0 ? m * kPow10[scale] : m / kPow10[-scale];
  v = d.negative ? -value : value;
  return true;
}
