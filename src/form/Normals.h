// "/R23": the normals from point 1 to every picked line, circle and arc, and their feet.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

TDrawing NormalsFromPoint1(const TInputs& in);
