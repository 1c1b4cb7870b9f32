// The circles by two points: on them as a diameter ("/R27"), and of a typed radius through both
// ("/R28").
#pragma once

#include "Drawing.h"
#include "Inputs.h"

// "/R27": the circle about the midpoint of points 1 and 2 through both; none when they coincide
// (within tol, S the largest absolute coordinate of the two).
TDrawing CircleOnDiameter(const TInputs& in);

// "/R28": the circles of radius R (the page's field) through points 1 and 2, with h half their
// distance and tol from S, the largest of their coordinates and R: none when h <= tol or
// R < h - tol; the one about their midpoint when R is h within tol; otherwise the two whose
// centres lie on the perpendicular bisector, the one left of the direction from point 1 to
// point 2 first.
TDrawing CirclesOfRadiusThroughTwoPoints(const TInputs& in);
