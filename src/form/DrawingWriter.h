// The one writer of a drawing: each part through JG's output operations, with what goes before
// it (colour 9 before a lone point; "bz" and colour 9 before a series of points).
#pragma once

#include "Drawing.h"

class TJGdata;

void WriteDrawing(TJGdata& jg, const TDrawing& d);
