// "/R29": the fillet circles of a typed radius R tangent to the first two picked entities.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

// The two entities are the first two of the picked lines (endless), then the circles and circular
// arcs taken whole (TangentEntities.h); fewer than two: nothing. Each has its loci of centres: a
// line its two parallels at distance R, left of its direction, then right; a circle (c, r) the
// circles about c of radius r + R, then |r - R| (left out when tol or less). Every locus of the
// first meets every locus of the second, in that order, by /R21's rules with lines endless and
// circles whole: a crossing gives its point, a touch within tol one point, loci that coincide or
// are parallel (to kSineTol; lines as parallel as 15 digits tell are made so) none; the points of
// one pair go along the first locus (a line in its direction, a circle counter-clockwise from angle
// 0). Each centre X, once (within tol): the circle (X, R). Then one series of the touching points,
// the first entity's and the second's of each circle in turn, each once (TTouchingPoints).
// tol = ScaledTol(S), S the largest absolute coordinate or radius of the two and R.
TDrawing FilletCircles(const TInputs& in);
