// The real roots of a polynomial of low degree on an interval, every one of them: the roots of
// its derivative cut the interval into pieces on which it is monotone, and each piece whose ends
// differ in sign holds exactly one, found by bisection to the last bit. A double root where the
// polynomial only touches zero is no sign change: it shows as a root of the derivative, which
// a caller that must not miss touches looks at as well.
#pragma once

#include <vector>

// c[0] + c[1] u + ... + c[n] u^n.
double PolyValue(const double* c, int n, double u);

// The roots of the polynomial c[0..n] (n at most 8) in [lo, hi], ascending, none twice: a root
// at a cut between two pieces is found once.
std::vector<double> PolyRoots(const double* c, int n, double lo, double hi);

// The roots of the polynomial on the pieces between consecutive `cuts` (ascending), on each of
// which it is monotone: one where the ends differ in sign or one end is a root, bisected until
// the piece left is `width` wide or less (0: to the last bit).
std::vector<double> PieceRoots(const double* c, int n, const std::vector<double>& cuts,
                               double width = 0);
