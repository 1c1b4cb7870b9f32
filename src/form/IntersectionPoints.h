// "/R21": the points where the picked lines, circles and arcs meet.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

// Every pair of picked entities, in the order lines, circles, arcs (store order within each),
// pair (i, j) for i < j: a point wherever the two meet (Intersections.h), with
// tol = ScaledTol(S), S the largest absolute coordinate or radius of the picked entities. A point
// within tol of one already written is not written again; at most kMaxIntersectionPoints in all.
// Circles and arcs whose radius is kLengthTol or less, or whose flattening is kFlatteningTol or
// less, in absolute value, take no part. The points are one series.
TDrawing IntersectionPoints(const TInputs& in);

// A drawing of many crossing lines must not write millions of points.
constexpr int kMaxIntersectionPoints = 100000;
