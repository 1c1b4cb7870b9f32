// "/R21": the points where the picked lines, circles and arcs meet.
#pragma once

class TJGdata;

// Every pair of picked entities, in the order lines, circles, arcs (store order within each),
// pair (i, j) for i < j: a point (S_Ten) wherever the two meet (Intersections.h), with
// tol = ScaledTol(S), S the largest absolute coordinate or radius of the picked entities. A point
// within tol of one already written is not written again; at most kMaxIntersectionPoints in all.
// Entities with numbers that are not finite, and circles and arcs whose radius or flattening is
// kPointTol or less in absolute value, take no part. The point colour and the rest of the
// prologue are the caller's.
void IntersectionPoints(TJGdata& jg);

// A drawing of many crossing lines must not write millions of points.
constexpr int kMaxIntersectionPoints = 100000;
