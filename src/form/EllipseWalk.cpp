// The length of an elliptic arc has no closed form in elementary functions, so it is integrated:
// the span is cut at the quarter turns (where a flat ellipse bends sharply), each piece is halved
// until the ten-point Gauss-Legendre rule agrees with itself on the two halves, and the point
// where the length reaches a target is found by Newton's method inside its piece, kept inside
// the piece by bisection. Plain double arithmetic, sine, cosine and square root only, so every
// build finds the same bits.
#include "EllipseWalk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Mathx.h"
#include "MyFunc.h"
#include "Tolerances.h"

namespace {

// Ten-point Gauss-Legendre rule on [-1, 1]: the positive nodes and their weights.
constexpr double kNode[5] = {0.1488743389816312108848260, 0.4333953941292471907992659,
                             0.6794095682990244062343274, 0.8650633666889845107320967,
                             0.9739065285171717200779640};
constexpr double kWeight[5] = {0.2955242247147528701738930, 0.2692667193099963550912269,
                               0.2190863625159820439955349, 0.1494513491505805931457763,
                               0.0666713443086881375935688};

// Pieces never get narrower than the budget allows: a span far from zero, where the parameter
// itself is coarse, must not halve for ever.
constexpr std::size_t kMaxPieces = 1 << 16;
constexpr int kMaxDepth = 48;

// The speed of the point (cr cos u, cr he sin u) along the curve.
struct TSpeed {
  double cr, he;
  double operator()(double u) const {
    const double s = mathx::Sin(u), c = mathx::Cos(u);
    return cr * std::sqrt(s * s + he * he * c * c);
  }
};

// The length of the curve from parameter a to b by the ten-point rule.
double Length(const TSpeed& f, double a, double b) {
  const double mid = (a + b) / 2, half = (b - a) / 2;
  double sum = 0;
  for (int i = 0; i < 5; ++i)
    sum += kWeight[i] * (f(mid - half * kNode[i]) + f(mid + half * kNode[i]));
  return sum * half;
}

struct TPiece {
  double a, b, length;
};

// Appends [a, b] (whose length by the rule is `whole`) as pieces on which the rule is exact to
// `tol`. A comparison with a NaN ends the halving, so a curve that is not finite cannot loop.
void AddPieces(const TSpeed& f, double a, double b, double whole, double tol, int depth,
               std::vector<TPiece>& out) {
  const double mid = (a + b) / 2;
  const double left = Length(f, a, mid), right = Length(f, mid, b);
  const bool fine = !(std::fabs(left + right - whole) > tol);
  if (fine || depth == 0 || !(mid > a && mid < b) || out.size() >= kMaxPieces) {
    out.push_back({a, mid, left});
    out.push_back({mid, b, right});
    return;
  }
  AddPieces(f, a, mid, left, tol, depth - 1, out);
  AddPieces(f, mid, b, right, tol, depth - 1, out);
}

// The parameter in piece p at which the length from p.a is `rest` (0 <= rest < p.length).
double Solve(const TSpeed& f, const TPiece& p, double rest, double tol) {
  if (!(p.length > 0)) return p.a;
  double lo = p.a, hi = p.b;
  double t = p.a + (p.b - p.a) * (rest / p.length);
  for (int i = 0; i < 100; ++i) {
    const double g = Length(f, p.a, t) - rest;
    if (!(std::fabs(g) > tol)) break;
    if (g > 0) {
      hi = t;
    } else {
      lo = t;
    }
    double next = t - g / f(t);
    if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
    if (next == t) break;
    t = next;
  }
  return t;
}

}  // namespace

std::vector<double> EllipseStepParameters(double cr, double he, double t0, double span, double step,
                                          int firstK, int maxCount) {
  std::vector<double> ts;
  if (!std::isfinite(cr) || !std::isfinite(he) || !std::isfinite(t0) || !std::isfinite(span) ||
      maxCount <= 0)
    return ts;
  const TSpeed f{cr, he};
  // The rule's error is held well below the error the points may have: about kQuadratureTol of
  // the fastest speed per piece.
  const double tol = kQuadratureTol * cr * std::max(1.0, std::fabs(he));

  std::vector<double> cuts = {t0};
  const double end = t0 + span;
  const double first = std::floor(t0 / kHalfPi) + 1;
  for (int i = 0; i < 8; ++i) {
    const double cut = (first + i) * kHalfPi;
    if (!(cut < end)) break;
    if (cut > cuts.back()) cuts.push_back(cut);
  }
  cuts.push_back(end);

  std::vector<TPiece> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
    AddPieces(f, cuts[i], cuts[i + 1], Length(f, cuts[i], cuts[i + 1]), tol, kMaxDepth, pieces);
  double total = 0;
  for (const TPiece& p : pieces) total += p.length;
  if (!std::isfinite(total)) return ts;

  std::size_t i = 0;
  double before = 0;  // the length of the pieces before pieces[i]
  for (int k = firstK; static_cast<int>(ts.size()) < maxCount; ++k) {
    const double target = k * step;
    if (!(target < total - kLengthTol)) break;
    while (i + 1 < pieces.size() && before + pieces[i].length <= target) {
      before += pieces[i].length;
      ++i;
    }
    ts.push_back(Solve(f, pieces[i], target - before, tol));
  }
  return ts;
}
