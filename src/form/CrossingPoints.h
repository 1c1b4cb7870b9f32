// Where the shapes of a drawing meet, every pair of them: the points of "/R21".
#pragma once

#include <cstddef>
#include <vector>

#include "Intersections.h"
#include "Vec2.h"

// The points of Intersections(shapes[i], shapes[j], tol) for every pair i < j, by i and then by
// j, each pair's points in the order Intersections gives them; a point within tol of one already
// taken is left out, and the run stops once `cap` points are taken (the pairs after that are not
// worked out). Only pairs that can meet are worked out: the ones whose extents (an arc's of its
// span) lie within tol of each other, and of concentric curves of one shape only those of
// nearly one size, of parallel segments only those that come near each other; a pair of shapes
// that are copies of a pair already worked out (the same numbers, in the same order) is not
// worked out again, since it gives nothing new.
std::vector<TPoint> CrossingPoints(const std::vector<TShape>& shapes, double tol, std::size_t cap);
