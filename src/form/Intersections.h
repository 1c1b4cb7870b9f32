// Where two lines or curves of the drawing meet, for the intersection points ("/R21").
//
// The shapes: a segment is its two ends and everything between them. A conic is the curve
// centre + RotatePoint(r cos t, r he sin t, 0, 0, ka) over the parameter angles t from sa
// counter-clockwise over span degrees, ends included, or all of it when `whole`; a circle is
// the whole conic with he = 1 and ka = 0.
//
// What counts as meeting: the two shapes come within tol of each other. Every connected stretch
// of the first shape that stays within tol of the second gives one point, so a crossing gives its
// crossing point, and a touch (a tangent, two curves touching, or shapes that pass within tol of
// each other without crossing) gives one point, at the place of closest approach. The points
// are on the first shape, or within tol of both.
//
// Order: along the first shape, from its first end (a segment), from parameter 0 (a whole
// conic) or from sa (an arc). No two points lie within tol of each other.
//
// Overlap: shapes that share a piece (two segments on one carrier whose common part is longer
// than tol, two arcs of one circle or ellipse sharing a stretch, anything with a whole conic
// on the same curve) have no points at all; segments of one carrier, or arcs of one curve, that
// only touch end to end meet at the touching ends.
//
// Nothing for a segment shorter than kLengthTol (it has no carrier), a conic whose r is
// kLengthTol or less, or whose he is kFlatteningTol or less in absolute value, or a number that is
// not finite.
//
// Accuracy: a crossing lies within a few units of the last place of the coordinates, over the
// sine of the crossing angle, of the exact one; a touch is placed where the turning point of the
// distance between the curves is, as sharply (its own place is no sharper than the drawing's
// numbers make it: a touch rounded into a shallow cut of depth e moves by about sqrt(e r)).
#pragma once

#include <vector>

#include "Conic.h"
#include "Vec2.h"

struct TSegment {
  TPoint a, b;
};

struct TShape {
  bool isSegment = true;
  TSegment seg;  // when isSegment
  TConic conic;  // otherwise
};

TShape SegmentShape(TPoint a, TPoint b);
TShape ConicShape(const TConic& c);

// The points where `first` and `second` meet within tol, as the contract above says.
std::vector<TPoint> Intersections(const TShape& first, const TShape& second, double tol);
