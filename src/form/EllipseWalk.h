// Equal steps of length along an arc of an ellipse, for the points at a fixed step ("/R17").
#pragma once

#include <vector>

// The parameters t of the ellipse (cr cos t, cr he sin t), counter-clockwise from t0 over `span`
// radians, at which the length of the curve from t0 is k * step, for k = firstK, firstK + 1, ...
// while k * step is below the length of the whole span less 1e-10; at most maxCount of them.
// Each point lies within about 1e-12 * cr * max(1, |he|) of the exact one, measured along the
// curve. Nothing for a curve or span that is not finite.
std::vector<double> EllipseStepParameters(double cr, double he, double t0, double span, double step,
                                          int firstK, int maxCount);
