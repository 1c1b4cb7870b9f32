// A point or vector of the plane, with the handful of operations the constructions are written
// in. Each operation is the plain formula in the order written here, so a construction that
// uses them computes exactly the digits its formula states.
#pragma once

#include <cmath>

#include "MyFunc.h"

struct TPoint {
  double x = 0, y = 0;
};

constexpr TPoint operator+(TPoint a, TPoint b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr TPoint operator-(TPoint a, TPoint b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr TPoint operator-(TPoint a) {
  return {-a.x, -a.y};
}
constexpr TPoint operator*(double k, TPoint a) {
  return {k * a.x, k * a.y};
}
constexpr TPoint operator*(TPoint a, double k) {
  return {a.x * k, a.y * k};
}
constexpr TPoint operator/(TPoint a, double k) {
  return {a.x / k, a.y / k};
}
constexpr bool operator==(TPoint a, TPoint b) {
  return a.x == b.x && a.y == b.y;
}

constexpr double Dot(TPoint a, TPoint b) {
  return a.x * b.x + a.y * b.y;
}
// The z of the cross product: positive when b turns counter-clockwise from a.
constexpr double Cross(TPoint a, TPoint b) {
  return a.x * b.y - a.y * b.x;
}
// a turned a quarter turn counter-clockwise.
constexpr TPoint Rot90(TPoint a) {
  return {-a.y, a.x};
}
inline double Length(TPoint a) {
  return std::sqrt(a.x * a.x + a.y * a.y);
}
inline double Distance(TPoint a, TPoint b) {
  return PointDist(a.x, a.y, b.x, b.y);
}
// The direction of a in radians, [0, 2π); 0 for a null vector (LineAngle's rules).
inline double Angle(TPoint a) {
  return LineAngle(a.x, a.y);
}
inline bool IsFinite(TPoint a) {
  return std::isfinite(a.x) && std::isfinite(a.y);
}

// |a| also where the squares of its coordinates overflow (beyond about 1e154): there a is scaled
// by a power of two, which is exact, and its length scaled back. Wherever Length(a) is finite it
// is that, digit for digit.
inline double LengthAnyScale(TPoint a) {
  const double plain = Length(a);
  if (std::isfinite(plain) || !IsFinite(a)) return plain;
  const int e = std::ilogb(std::fabs(a.x) > std::fabs(a.y) ? a.x : a.y);
  return std::ldexp(Length({std::ldexp(a.x, -e), std::ldexp(a.y, -e)}), e);
}

// The distance from a to b likewise (Distance(a, b) digit for digit wherever that is finite),
// also where b - a itself overflows, for points far out on either side.
inline double DistanceAnyScale(TPoint a, TPoint b) {
  const TPoint d = b - a;
  if (IsFinite(d)) return LengthAnyScale(d);
  return 2 * LengthAnyScale(b / 2 - a / 2);
}
