// "/R25": the offsets of every picked line and circle at a distance, a count of times.
#pragma once

#include "Drawing.h"
#include "Inputs.h"

TDrawing Offsets(const TInputs& in);
