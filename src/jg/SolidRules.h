// When the corners and sizes of a solid make one worth storing or writing. The appenders
// (A_Solid2 to A_SolidG) and the output commands (S_Solid2 to S_SolidG) share these tests, so
// that a solid stored by program writes back as it was given; beside them, how the reader
// stores the degenerate solids of the host's file as the simpler ones they are.
#pragma once

#include <cmath>

#include "JwwGaibuLine.h"

class TJGdata;

// The corners of one solid: n of them (2, 3 or 4), the x and y of each in turn; n = 0 when no
// solid is left.
struct TSolidCorners {
  int n = 0;
  double xy[8] = {};
};

// By program: corners closer than kPointTol count as one. Two coinciding corners leave no
// solid; a four-corner solid with one corner on a neighbour's leaves a triangle, with
// coinciding opposite corners nothing.
TSolidCorners AcceptSolid2(double x1, double y1, double x2, double y2);
TSolidCorners AcceptSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
TSolidCorners AcceptSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4);

// From the host's file: corners at most kCornerTol apart count as one, and nothing is dropped; a
// solid whose corners coincide is stored with fewer.
TSolidCorners ReadSolid3(double x1, double y1, double x2, double y2, double x3, double y3);
TSolidCorners ReadSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4);

// A circle or ellipse solid ("sc", "se") needs a radius and a flattening, and one of the codes
// of its kind. (Written as the tests that reject, so that a NaN passes, as it always has.)
inline bool SolidCAccepted(double r, double h, int cod) {
  return !(r <= kPointTol || std::fabs(h) <= kPointTol) &&
         (cod == -1 || cod == 0 || cod == 5 || cod == 100);
}
inline bool SolidDAccepted(double r, double h, int cod) {
  return !(r <= kPointTol || std::fabs(h) <= kPointTol) && (cod == 0 || cod == 100);
}

// A ring ("so", "sg") needs an inner radius strictly between zero and the outer one.
inline bool RingAccepted(double r, double h, double ri) {
  return !(r <= kPointTol || ri <= kPointTol || ri >= r - kPointTol || std::fabs(h) <= kPointTol);
}

// Stores the solid of 2, 3 or 4 corners (kinds 9, 10, 11) with the attribute state and the
// solid colour; nothing for n = 0.
void StoreSolid(TJGdata& jg, const TSolidCorners& s);

// Writes the solid's "sl" command; nothing for n = 0 or a corner that is not finite.
void SendSolid(TJGdata& jg, const TSolidCorners& s);
