// The feet as roots of a polynomial of degree four. Over each half turn u = tan(t/2) (reaching a
// little into the other half, as the meeting points of two conics do) turns the condition
// f(t) = 0 into g(u) = (1 + u^2)^2 f(t) = 0, a quartic with the same signs; its roots, turning
// points and points of inflection are isolated one by one (PolyRoots.h), so no foot slips
// between samples, and a double or triple foot, where g only touches zero or flattens out
// through it, is found where its derivatives vanish. The places found are told apart by how far
// the normal there passes from the point (f over the curve's speed): each run of places whose
// normals pass within tol of it is one foot.
#include "NormalFeet.h"

#include <algorithm>
#include <cmath>

#include "Mathx.h"
#include "MyFunc.h"
#include "PolyRoots.h"

namespace {

// Each half turn reaches u = tan(t/2) up to this, t up to 102.7 degrees from its middle.
constexpr double kHalfReach = 1.25;

// The kinds of place, in the order a foot is taken from a run of them: where feet run together,
// the root of the lowest derivative there is the sharpest (a double foot is a turning point of
// g, a triple one, at a cusp of the evolute, its point of inflection), while the root of g itself
// is as blunt as the digits of g near it.
enum TKind { kInflection, kTurn, kRoot, kEnd };

struct TPlace {
  double t;  // the parameter angle, on one turn from -pi/2, for the order round the curve
  TFootParam f;
  double gap;  // how far the normal there passes from the point
  TKind kind;
};

}  // namespace

std::vector<TFootParam> NormalFeet(double a, double b, TPoint q, double tol) {
  // In units of the larger half axis: no square of a coordinate far beyond the curve overflows.
  const double unit = std::max(std::fabs(a), std::fabs(b));
  a /= unit;
  b /= unit;
  q = q / unit;
  tol /= unit;
  const double A = (a - b) * (a + b);

  std::vector<TPlace> places;
  for (int half = 0; half < 2; ++half) {
    // The second half turn is the first shifted by pi: cos t and sin t change sign, as if the
    // point stood opposite.
    const double sg = half == 0 ? 1 : -1;
    const double x = sg * q.x, y = sg * q.y;
    const double g[5] = {b * y, 2 * A - 2 * a * x, 0, -2 * A - 2 * a * x, -b * y};
    const double dg[4] = {g[1], 2 * g[2], 3 * g[3], 4 * g[4]};
    const double ddg[3] = {dg[1], 2 * dg[2], 3 * dg[3]};
    const std::vector<double> turns = PolyRoots(dg, 3, -kHalfReach, kHalfReach);
    std::vector<double> cuts{-kHalfReach};
    for (const double u : turns)
      if (u > cuts.back() && u < kHalfReach) cuts.push_back(u);
    cuts.push_back(kHalfReach);
    const auto add = [&](double u, TKind kind) {
      double t = 2 * mathx::Atan(u) + (half == 0 ? 0 : kPi);
      if (t < -kHalfPi) t += kTwoPi;
      if (t >= 3 * kHalfPi) t -= kTwoPi;
      // The cosine and sine from u itself: exact to rounding, with no pi in them.
      const TFootParam f{sg * (1 - u * u) / (1 + u * u), sg * 2 * u / (1 + u * u)};
      const TPoint foot{a * f.c, b * f.s}, along{-a * f.s, b * f.c};
      places.push_back({t, f, Dot(q - foot, along) / Length(along), kind});
    };
    add(-kHalfReach, kEnd);
    add(kHalfReach, kEnd);
    for (const double u : PolyRoots(ddg, 2, -kHalfReach, kHalfReach)) add(u, kInflection);
    for (const double u : turns) add(u, kTurn);
    for (const double u : PieceRoots(g, 4, cuts)) add(u, kRoot);
  }
  std::sort(places.begin(), places.end(),
            [](const TPlace& l, const TPlace& r) { return l.t < r.t; });

  const auto near = [&](const TPlace& p) { return std::fabs(p.gap) <= tol; };
  const auto far =
      std::find_if(places.begin(), places.end(), [&](const TPlace& p) { return !near(p); });
  // Every normal through the point: a circle about it, which is no ellipse.
  if (far == places.end()) return {};
  std::rotate(places.begin(), far, places.end());
  places.push_back(places.front());

  // One foot a run: the place of the sharpest kind in it, and of that kind the one whose normal
  // passes nearest. A simple foot has only its root near it.
  std::vector<TFootParam> feet;
  std::vector<const TPlace*> run;
  const auto flush = [&]() {
    if (run.empty()) return;
    const TPlace* pick = run.front();
    for (const TPlace* p : run)
      if (p->kind < pick->kind ||
          (p->kind == pick->kind && std::fabs(p->gap) < std::fabs(pick->gap)))
        pick = p;
    feet.push_back(pick->f);
    run.clear();
  };
  for (const TPlace& p : places) {
    if (near(p)) {
      run.push_back(&p);
    } else {
      flush();
    }
  }
  flush();
  return feet;
}
