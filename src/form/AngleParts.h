// "/R26": the angle between the first two picked lines in N equal parts (N the page's field).
#pragma once

#include "Drawing.h"
#include "Inputs.h"

TDrawing AngleParts(const TInputs& in);
