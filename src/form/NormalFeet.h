// The feet of the normals from a point to an ellipse: the places on the curve where the line from
// the point meets it at a right angle ("/R23").
#pragma once

#include <vector>

#include "Vec2.h"

// A place on the curve by the cosine and sine of its parameter angle.
struct TFootParam {
  double c = 1, s = 0;
};

// The curve is (a cos t, b sin t) in its own frame (centred and untilted; a and b nonzero and
// apart, b may be negative) and q the point in that frame. The feet are the parameters where
// (a^2 - b^2) sin t cos t - a x sin t + b y cos t = 0, (x, y) = q: two to four of them round
// the whole curve, in no particular order. Where two or three feet run together (q on the
// evolute, within tol of it) they are one foot: the place whose normal passes nearest q there.
// tol is a length of the drawing.
std::vector<TFootParam> NormalFeet(double a, double b, TPoint q, double tol);
