// "/R30": the circles tangent to three entities (Apollonius' problem), every solution.
#pragma once

#include <vector>

#include "Drawing.h"
#include "Inputs.h"
#include "TangentEntities.h"

// A circle found: its centre and radius.
struct TTangentCircle {
  TPoint c;
  double r = 0;
};

// Every circle of radius above tol touching each of the three entities (in the frame of
// TangentEntities.h, tol the frame's): from outside or from inside, through each point; at most
// eight. Where the equations of the touching are dependent as far as 15 digits of the drawing
// tell (lines as parallel, points as collinear as /R15 and /R19 take them), they give none. None
// coincides with a given circle (centre and radius within tol), no two with each other, and each
// touches each entity within kTangencyTol (of the frame's unit scale). They come ordered by how
// they touch the three, entity by entity: a line on the left of its direction before the right; a
// circle from outside, then holding it, then inside it. Two that touch alike (the two roots of one
// system) go by radius, the smaller first, then by x and y.
std::vector<TTangentCircle> ApolloniusCircles(const std::vector<TTangentEntity>& e,
                                              const TTangentFrame& f);

// The three are the first three of the picked lines, the circles and circular arcs, and the
// points the host gave (TangentEntities.h); fewer than three: nothing. The circles above; then,
// when there are any, one series of their touching points, circle by circle and entity by
// entity, none at a given point's own place, each once (TTouchingPoints); no series when
// there is none.
TDrawing CirclesTangentToThree(const TInputs& in);
