// "/R24 ANGLE": the tangents of one direction to every picked circle and to the whole circle or
// ellipse of every arc.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

TDrawing TangentsInDirection(const TInputs& in);
