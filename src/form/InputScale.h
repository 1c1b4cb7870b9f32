// The scale of a construction's inputs: the S of its tolerance ScaledTol(S), the largest absolute
// coordinate or radius it reads.
#pragma once

#include <algorithm>
#include <cmath>

#include "Inputs.h"
#include "MyFunc.h"

// The ends of the picked lines.
inline double LinesScale(const TInputs& in) {
  double s = 0;
  for (const TSegment& l : in.lines) s = std::max(s, LargestOf({l.a.x, l.a.y, l.b.x, l.b.y}));
  return s;
}

// The centres of the picked circles and arcs and both their half axes (an arc's r and r he; a
// half axis beyond the largest number is no curve a construction draws from, so it sets no
// scale).
inline double CurvesScale(const TInputs& in) {
  double s = 0;
  for (const auto* curves : {&in.circles, &in.arcs}) {
    for (const TConic& k : *curves) {
      const double b = std::isfinite(k.r * k.he) ? k.r * k.he : 0;
      s = std::max(s, LargestOf({k.c.x, k.c.y, k.r, b}));
    }
  }
  return s;
}

// Every picked entity's.
inline double PickedScale(const TInputs& in) {
  return std::max(LinesScale(in), CurvesScale(in));
}
