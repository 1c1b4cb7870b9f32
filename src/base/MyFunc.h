// Small text, number and plane-geometry helpers. None of them fails: bad number text reads as 0,
// out-of-range arguments give neutral results. (The file and key helpers sit in the platform
// layer's FileHelpers.h: this layer knows no operating system.)
// Texts are UTF-16; every index is 0-based and counts UTF-16 code units.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// ---- numbers ----
int StrToIntZero(std::u16string_view s);
std::u16string IntToText(int n);
double StrToFloatZero(std::u16string_view s);
std::u16string FloatToText(double x);
// Upper-case hexadecimal, at least one digit, no prefix; negative values as 32-bit two's
// complement.
std::u16string IntToHex(int n);

// ---- text ----
int TextLen(std::u16string_view s);
std::u16string TextChar(std::u16string_view s, int i);
int TextPos(std::u16string_view sub, std::u16string_view s);
std::u16string TextFrom(std::u16string_view s, int i);
std::u16string TextMid(std::u16string_view s, int i, int n);
std::u16string DeleteBlanks(std::u16string_view s);
bool IsHankaku(std::u16string_view s);
int SurrogateKind(std::u16string_view s);

int MakeRGB(int r, int g, int b);

// ---- plane geometry (radians unless the name says degrees) ----
bool NearEqual(double a, double b);
double LineAngle(double dx, double dy);
double LineAngleDeg(double dx, double dy);
double PointDist(double x1, double y1, double x2, double y2);
void RotatePoint(double x, double y, double cx, double cy, double ang, double& ox, double& oy);

// The decimal angle constants every construction uses (not full precision, on purpose: the
// host's own figures are computed with them).
constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;
constexpr double kHalfPi = 1.570796326794895;

// Degrees and radians with the decimal pi. The two orders of the same formula round
// differently, and each place keeps the digits it was first computed with, so each order has a
// name of its own:
// - divided first, deg / 180 * kPi: the digits every construction is computed with;
// - multiplied first, deg * kPi / 180: RotatePoint's, and the conic frame's that must agree with
//   it;
// - radians to degrees, rad / (kPi / 180): LineAngleDeg's.
constexpr double DegToRad(double deg) {
  return deg / 180 * kPi;
}
constexpr double DegToRadMulFirst(double deg) {
  return deg * kPi / 180;
}
constexpr double RadToDeg(double rad) {
  return rad / (kPi / 180);
}

// True when every value is a finite number (none for none).
inline bool AllFinite(const double* values, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (!std::isfinite(values[k])) return false;
  return true;
}
inline bool AllFinite(std::initializer_list<double> values) {
  return AllFinite(values.begin(), values.size());
}

// The largest absolute value of `values`, 0 for none: the scale of a construction's inputs.
inline double LargestOf(std::initializer_list<double> values) {
  double s = 0;
  for (const double v : values) s = s < std::fabs(v) ? std::fabs(v) : s;
  return s;
}
