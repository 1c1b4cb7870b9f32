// The tests' own arithmetic for references: __float128 where GCC ships quadmath
// (W326_HAVE_QUADMATH), long double elsewhere, with the few functions the references take.
#pragma once

#include <cmath>

#ifdef W326_HAVE_QUADMATH
#include <quadmath.h>
#endif

#ifdef W326_HAVE_QUADMATH
using Real = __float128;
inline Real RSqrt(Real x) {
  return sqrtq(x);
}
inline Real RSin(Real x) {
  return sinq(x);
}
inline Real RCos(Real x) {
  return cosq(x);
}
inline Real RAtan2(Real y, Real x) {
  return atan2q(y, x);
}
#else
using Real = long double;
inline Real RSqrt(Real x) {
  return std::sqrt(x);
}
inline Real RSin(Real x) {
  return std::sin(x);
}
inline Real RCos(Real x) {
  return std::cos(x);
}
inline Real RAtan2(Real y, Real x) {
  return std::atan2(y, x);
}
#endif

inline Real RAbs(Real x) {
  return x < 0 ? -x : x;
}

const Real kRealPi = RAtan2(0, -1);
