// The geometry's tolerances, named once by the kind of quantity each bounds. The rule by kind:
// - lengths (points that coincide, radii, steps, distances): the absolute kLengthTol near the
//   origin; a construction that works at the drawing's own scale takes ScaledTol(S), S the
//   largest absolute coordinate or radius it reads, because the host writes 15 significant
//   digits and an absolute bound means nothing at 1e8;
// - flattenings, angles and sines are ratios and do not scale with the drawing;
// - a direction vector and a solid's corners keep the bounds the store's rules were written with.
#pragma once

#include <algorithm>

// A length that counts as zero: two points closer than this coincide; a radius, a step or a
// distance this small is none.
constexpr double kLengthTol = 1e-10;
// A flattening this close to 1 (in absolute value) is a circle's; this close to 0, no curve.
constexpr double kFlatteningTol = 1e-10;
// An angle in degrees that counts as zero (a span this close to 360 is a whole turn).
constexpr double kDegreesTol = 1e-10;
// An angle in radians that counts as zero.
constexpr double kRadiansTol = 1e-10;
// The sine of an angle that counts as zero: directions this close are parallel.
constexpr double kSineTol = 1e-10;
// The store's name for a length that counts as zero (its records' rules).
constexpr double kPointTol = kLengthTol;
// A direction vector too short to have a direction.
constexpr double kDirectionTol = 1e-14;
// Corners of a solid read from the host's file that count as one.
constexpr double kCornerTol = 1e-12;
// What 15 digits can tell apart, relative to the largest coordinate involved: a point or a
// distance (kRelativeTol, with a margin for the arithmetic on them), and a number itself
// (kDigitsTol).
constexpr double kRelativeTol = 1e-12;
constexpr double kDigitsTol = 1e-14;
// How closely a circle found to touch lines, circles and points (every solution of a tangency
// problem) must touch each of them, relative to the drawing's scale: a root of the algebra that
// strays further is no solution (a rounding that only looks like one, far out).
constexpr double kTangencyTol = 1e-9;
// How closely a length along a curve is summed, relative to the curve's size: well below what
// the points written from it may carry.
constexpr double kQuadratureTol = 1e-14;

// max(kLengthTol, kRelativeTol * S), S the largest absolute coordinate or radius involved (at
// least 1): what separates "the same point" from "another" at the drawing's own scale.
inline double ScaledTol(double s) {
  return std::max(kLengthTol, kRelativeTol * std::max(1.0, s));
}
