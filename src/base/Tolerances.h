// The geometry's tolerances, named once. The host writes 15 significant digits, so the absolute
// ones hold near the origin only; the constructions beyond the first seventeen scale theirs
// with the coordinates they work on (ScaledTol).
#pragma once

#include <algorithm>

// Points that coincide, and radii, flattenings, steps and vectors that count as zero.
constexpr double kPointTol = 1e-10;
// A direction vector too short to have a direction.
constexpr double kDirectionTol = 1e-14;
// Corners of a solid read from the host's file that count as one.
constexpr double kCornerTol = 1e-12;
// What 15 digits can tell apart, relative to the largest coordinate involved: a point or a
// distance (kRelativeTol, with a margin for the arithmetic on them), and a number itself
// (kDigitsTol).
constexpr double kRelativeTol = 1e-12;
constexpr double kDigitsTol = 1e-14;

// max(kPointTol, kRelativeTol * S), S the largest absolute coordinate or radius involved (at
// least 1): what separates "the same point" from "another" at the drawing's own scale.
inline double ScaledTol(double s) {
  return std::max(kPointTol, kRelativeTol * std::max(1.0, s));
}
