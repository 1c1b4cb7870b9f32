// The tangents in a direction: the direction is the first picked line's plus ANGLE (as "/R7"
// takes it), or the axis angle's plus ANGLE without a line. Each curve has two, touching it where
// its own tangent runs that way: on a circle at the ends of the diameter square to the
// direction, on an ellipse at the two opposite places that its frame, where it is a circle,
// gives the same way; the one on the left of the direction first. Circles, then arcs, the
// touching points after all the lines.
#include "DirectionTangents.h"

#include <cmath>
#include <utility>

#include "Conic.h"
#include "DrawnOnce.h"
#include "InputScale.h"
#include "LineDirection.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Tolerances.h"

namespace {

void TangentsOf(TDrawnOnce& d, const TConic& k, double th) {
  const double r = std::fabs(k.r);
  if (!(r > d.Tol()) || !(std::fabs(k.he) > kFlatteningTol) || !std::isfinite(k.r * k.he)) return;
  const TPoint dir{mathx::Cos(th), mathx::Sin(th)};
  TPoint touch[2];
  if (IsCircle(k)) {
    touch[0] = k.c + r * Rot90(dir);
    touch[1] = k.c - r * Rot90(dir);
  } else {
    // In the frame the curve is the circle of radius |r| and the direction is dv: the touching
    // places are at the ends of its diameter square to dv.
    const TFrame f(k);
    const TPoint dv = f.Vec(dir);
    const TPoint n = Rot90(dv / Length(dv));
    touch[0] = f.Back(r * n);
    touch[1] = f.Back(-r * n);
    // The frame of a negative flattening is a mirror image: the left one first, as on a circle.
    if (Cross(dir, touch[0] - k.c) < 0) std::swap(touch[0], touch[1]);
  }
  for (const TPoint t : touch) d.EndlessLine(t, th);
  for (const TPoint t : touch) d.Point(t);
}

}  // namespace

TDrawing TangentsInDirection(const TInputs& in) {
  const double deg = in.lines.empty() ? in.axis + in.arg : LineDirectionDeg(in.lines[0]) + in.arg;
  const double th = DegToRad(deg);
  // The line gives a direction only: its place sets no scale.
  TDrawnOnce d(CurvesScale(in));
  for (const TConic& c : in.circles) TangentsOf(d, c, th);
  for (const TConic& a : in.arcs) TangentsOf(d, a, th);
  return d.Take();
}
