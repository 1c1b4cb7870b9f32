// Roots by monotone pieces and bisection: slower than a closed form, but it cannot lose a root
// to cancellation, and near a double root it finds what the digits hold.
#include "PolyRoots.h"

#include <algorithm>

namespace {

constexpr int kMaxDegree = 8;
// More halvings than a Double has bits between two numbers of one binade and zero: bisection
// stops earlier, when the middle is one of the ends.
constexpr int kMaxHalvings = 1100;

// A root in [lo, hi], whose ends differ in sign or one of which is a root, to `width`.
double Bisect(const double* c, int n, double lo, double hi, double width) {
  const double flo = PolyValue(c, n, lo);
  if (flo == 0) return lo;
  if (PolyValue(c, n, hi) == 0) return hi;
  for (int i = 0; i < kMaxHalvings && hi - lo > width; ++i) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) break;
    const double fm = PolyValue(c, n, mid);
    if (fm == 0) return mid;
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo + (hi - lo) / 2;
}

}  // namespace

double PolyValue(const double* c, int n, double u) {
  double v = c[n];
  for (int i = n - 1; i >= 0; --i) v = v * u + c[i];
  return v;
}

std::vector<double> PieceRoots(const double* c, int n, const std::vector<double>& cuts,
                               double width) {
  std::vector<double> roots;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double f0 = PolyValue(c, n, cuts[i]), f1 = PolyValue(c, n, cuts[i + 1]);
    if (f0 == 0 || f1 == 0 || (f0 < 0) != (f1 < 0)) {
      const double r = Bisect(c, n, cuts[i], cuts[i + 1], width);
      if (roots.empty() || roots.back() != r) roots.push_back(r);
    }
  }
  return roots;
}

std::vector<double> PolyRoots(const double* c, int n, double lo, double hi) {
  while (n > 0 && c[n] == 0) --n;
  if (n <= 0 || n > kMaxDegree || !(lo < hi)) return {};
  if (n == 1) {
    const double r = -c[0] / c[1];
    if (r >= lo && r <= hi) return {r};
    return {};
  }
  double d[kMaxDegree];
  for (int i = 1; i <= n; ++i) d[i - 1] = i * c[i];
  std::vector<double> cuts{lo};
  for (const double r : PolyRoots(d, n - 1, lo, hi))
    if (r > cuts.back() && r < hi) cuts.push_back(r);
  cuts.push_back(hi);
  return PieceRoots(c, n, cuts);
}
