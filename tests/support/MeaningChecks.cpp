/*
 * Treats a conic as a circle of radius r, flattened by he along one axis, turned by ka and moved
 * to c. CurvePoint applies those steps and InFrame undoes them, so that questions about a point's
 * distance or angle become questions about a circle. Angles are passed in degrees and become
 * radians only for the trigonometry.
 */
#include "MeaningChecks.h"

#include <cmath>

namespace meaning {

double Rad(double deg) {
  return deg * (kPiD / 180);
}

TPoint Dir(double deg) {
  return {std::cos(Rad(deg)), std::sin(Rad(deg))};
}

double Len(TPoint v) {
  return std::hypot(v.x, v.y);
}

double Dist(TPoint a, TPoint b) {
  return Len(b - a);
}

TPoint Unit(TPoint v) {
  return v / Len(v);
}

TPoint Rotate(TPoint v, double deg) {
  const TPoint u = Dir(deg);
  return {v.x * u.x - v.y * u.y, v.x * u.y + v.y * u.x};
}

double OffLine(TPoint q, TPoint p, TPoint u) {
  return std::fabs(Cross(u, q - p));
}

bool Circular(const TConic& k) {
  return std::fabs(std::fabs(k.he) - 1) <= 1e-10;
}

double SpanDeg(const TConic& k) {
  return k.whole ? 360 : k.span;
}

TPoint CurvePoint(const TConic& k, double tdeg) {
  const TPoint q{k.r * std::cos(Rad(tdeg)), k.r * k.he * std::sin(Rad(tdeg))};
  return k.c + Rotate(q, k.ka);
}

TPoint CurveTangent(const TConic& k, double tdeg) {
  return Unit(Rotate({-k.r * std::sin(Rad(tdeg)), k.r * k.he * std::cos(Rad(tdeg))}, k.ka));
}

// Divides by the flattening, so k.he must not be 0.
TPoint InFrame(const TConic& k, TPoint p) {
  const TPoint q = Rotate(p - k.c, -k.ka);
  return {q.x, q.y / k.he};
}

double OffCurve(const TConic& k, TPoint p) {
  return std::fabs(Len(InFrame(k, p)) - std::fabs(k.r)) * std::min(1.0, std::fabs(k.he));
}

// A tiny negative angle plus 360 can round to 360 itself; the last line turns that into 0.
double ParamDeg(const TConic& k, TPoint p) {
  const TPoint q = InFrame(k, p);
  double t = std::atan2(q.y, q.x) * (180 / kPiD);
  if (t < 0) t += 360;
  return t >= 360 ? t - 360 : t;
}

double FromStartDeg(const TConic& k, TPoint p) {
  if (k.whole) return ParamDeg(k, p);
  double t = std::fmod(ParamDeg(k, p) - k.sa, 360.0);
  if (t < 0) t += 360;
  return t >= 360 ? t - 360 : t;
}

// A point just before the start measures almost a full turn: 0.05 degrees short gives 359.95,
// which a slack of 0.1 accepts through the second test.
bool InSpan(const TConic& k, TPoint p, double slackDeg) {
  if (k.whole) return true;
  const double t = FromStartDeg(k, p);
  return t <= k.span + slackDeg || t >= 360 - slackDeg;
}

// Combines the two half axes, each projected on n.
double Support(const TConic& k, TPoint n) {
  const TPoint major = Dir(k.ka), minor = Rot90(major);
  return std::hypot(k.r * Dot(n, major), k.r * k.he * Dot(n, minor));
}

double TouchError(const TConic& k, TPoint p, TPoint u) {
  return std::fabs(OffLine(k.c, p, u) - Support(k, Rot90(u)));
}

double ArcLength(const TConic& k, double t0deg, double t1deg) {
  const double r = std::fabs(k.r);
  if (Circular(k)) return r * Rad(t1deg - t0deg);
  const double a = Rad(t0deg), b = Rad(t1deg);
  // Pieces of at most 0.2 degrees: far below the micro-unit the checks ask of a length.
  const int n = 2 * std::max(8, static_cast<int>(std::ceil((t1deg - t0deg) / 0.4)));
  // Simpson's rule needs n even, hence the doubling above: 90 degrees give 2 * 225 = 450 pieces,
  // and a very short arc still gets 16.
  const double h = (b - a) / n;
  const auto speed = [&](double t) { return std::hypot(r * std::sin(t), r * k.he * std::cos(t)); };
  double sum = speed(a) + speed(b);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * speed(a + i * h);
  return sum * h / 3;
}

}  // namespace meaning
