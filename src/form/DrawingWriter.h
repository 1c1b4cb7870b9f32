// The one writer of a drawing: each part through JG's output operations, with what goes before
// it (colour 9 before a lone point; "bz" and colour 9 before a series of points).
#pragma once

#include "Drawing.h"

class TJGdata;

void WriteDrawing(TJGdata& jg, const TDrawing& d);

// The drawing as the host gets it: only the parts the output operations pass on (they drop what
// is degenerate or not finite), a series of points with only its points that go out (and begun
// even when none does, as the writer begins it). What the page's picture shows of a drawing.
TDrawing AsWritten(const TDrawing& d);
