// The direction of a picked line as the constructions of the first line read it ("/R5" to
// "/R7", "/R14", "/R15", "/R24", "/R26"): in degrees within [0, 180), the order of its ends left
// out.
#pragma once

#include "Intersections.h"
#include "MyFunc.h"

inline double LineDirectionDeg(const TSegment& l) {
  double d = LineAngleDeg(l.b.x - l.a.x, l.b.y - l.a.y);
  if (d >= 180) d -= 180;
  return d;
}
