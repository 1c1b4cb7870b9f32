// Measures for the tests of what an answer means: distances of points from lines and curves,
// where a point lies along an arc, how far a line misses touching a curve, lengths along a
// curve. Each is worked out the tests' own way (the standard library's functions, the true pi,
// lengths that do not overflow), never by the product's formulas, so that a fault in those
// shows here rather than being repeated.
//
// A conic is given as the product's inputs hold it (TConic: centre, radius, flattening, tilt,
// start and span in degrees, whole or not); only its numbers are read.
#pragma once

#include <algorithm>

#include "Conic.h"
#include "Vec2.h"

namespace meaning {

// The host writes 15 significant digits, which leave 5e-15 of the largest coordinate; the rest
// is room for the handful of operations a construction and a check do on them.
constexpr double kRel = 1e-13;
inline double Tol(double s) {
  return kRel * std::max(1.0, s);
}

// The tolerance rule of the constructions beyond the first fourteen, max(1e-10, 1e-12 S): what
// tells "the same point" from "another" at the drawing's scale. The checks use it only to tell
// which answer is due (a point on the curve or off it, circles touching or apart), and with a
// band around it where either answer is right.
inline double SameTol(double s) {
  return std::max(1e-10, 1e-12 * std::max(1.0, s));
}

constexpr double kPiD = 3.14159265358979323846;

double Rad(double deg);
TPoint Dir(double deg);
// The length of v without overflow, for coordinates up to the largest Double.
double Len(TPoint v);
double Dist(TPoint a, TPoint b);
TPoint Unit(TPoint v);
TPoint Rotate(TPoint v, double deg);

// The distance of q from the line through p along the unit vector u.
double OffLine(TPoint q, TPoint p, TPoint u);

// ---- a conic ----

bool Circular(const TConic& k);   // flattening +-1: a circle or an arc of one
double SpanDeg(const TConic& k);  // 360 when whole
// The point at parameter angle t degrees.
TPoint CurvePoint(const TConic& k, double tdeg);
// The unit tangent at parameter angle t degrees, counter-clockwise along the parameter.
TPoint CurveTangent(const TConic& k, double tdeg);
// p in the conic's own frame (centred, turned back by the tilt, the flattening undone), where
// the curve is the circle of radius r about the origin.
TPoint InFrame(const TConic& k, TPoint p);
// How far p lies off the whole curve, in drawing units: its radial distance in the frame times
// the smaller half axis's share (at most the true distance, at least half of it for the
// flattenings drafters use).
double OffCurve(const TConic& k, TPoint p);
// p's parameter angle in [0, 360), and degrees from the conic's start (0 on a whole one)
// counter-clockwise to it, in [0, 360).
double ParamDeg(const TConic& k, TPoint p);
double FromStartDeg(const TConic& k, TPoint p);
// Inside the span, or within `slackDeg` of one of its ends.
bool InSpan(const TConic& k, TPoint p, double slackDeg);
// The distance from the centre to the tangent of unit normal n (its support in that direction).
double Support(const TConic& k, TPoint n);
// How far the line through p along the unit vector u misses touching the whole curve.
double TouchError(const TConic& k, TPoint p, TPoint u);
// The length along the curve from parameter t0 to t1 degrees (t0 <= t1): exact on a circle, by
// Simpson's rule on pieces of a fraction of a degree on an ellipse.
double ArcLength(const TConic& k, double t0deg, double t1deg);

}  // namespace meaning
