// The span of an arc record, as every construction reads it.
#pragma once

#include <cmath>

#include "Tolerances.h"

// From sa to ea counter-clockwise, in (0, 360] degrees: an arc whose ends meet is whole. Whole
// turns come off with fmod, which gives exactly what adding or taking away 360 at a time gives
// while that is exact, and still ends for spans far beyond it; a span that is not finite counts
// as a whole turn.
inline double ArcSpan(double sa, double ea) {
  double w = ea - sa;
  if (!std::isfinite(w)) return 360;
  w = std::fmod(w, 360.0);
  if (w <= 0) w += 360.0;
  return w;
}

inline bool IsWholeSpan(double w) {
  return std::fabs(w - 360) <= kDegreesTol;
}
