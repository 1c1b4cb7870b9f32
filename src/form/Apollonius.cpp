// "/R30": Apollonius' problem by the classic reduction. A circle (x, rho) touches a line when its
// centre lies rho from it on one side or the other, n . x - s rho = n . p with s = +1 or -1; it
// touches a circle (c, r) when |x - c| = |rho + s r|, from outside (s = +1) or inside (s = -1);
// a point is a circle of radius 0. For each choice of the signs the lines give linear equations
// in (x, y, rho), and the circles' equations, all with the same quadratic part |x|^2 - rho^2,
// give more by their differences from the first circle's: two linear equations and one of the
// circles, or three linear ones for three lines. Two planes of (x, y, rho) meet in a line,
// found without asking which unknown to solve for, so parallel lines, collinear centres and
// equal radii need no case of their own; that line meets the cone of the circle in up to two
// points. rho may come out negative: flipping every sign flips rho, so the first sign is kept
// +1 and |rho| is the radius. Every candidate is then checked to touch all three.
#include "Apollonius.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Tolerances.h"
#include "Vec2.h"

namespace {

using Kind = TTangentEntity::Kind;

// A point of (x, y, rho).
struct TVec3 {
  double x = 0, y = 0, z = 0;
};

TVec3 operator+(TVec3 a, TVec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
TVec3 operator*(double k, TVec3 a) {
  return {k * a.x, k * a.y, k * a.z};
}
double Dot3(TVec3 a, TVec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
TVec3 Cross3(TVec3 a, TVec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Norm3(TVec3 a) {
  return std::sqrt(Dot3(a, a));
}

// The plane a . (x, y, rho) = k, a of unit length once Normalized, and how far its direction
// may be off for the 15 digits of the drawing's numbers it comes from.
struct TPlane {
  TVec3 a;
  double k = 0;
  double blur = 0;
};

// `blur` from the digits of numbers of the frame's scale over the plane's unscaled length
// (a line's own length for a line: its normal is already of unit length).
bool Normalize(TPlane& p, double scale, double length) {
  const double n = Norm3(p.a);
  if (!(n > 0) || !std::isfinite(n) || !(length > 0)) return false;
  p.a = (1 / n) * p.a;
  p.k /= n;
  p.blur = kDigitsTol * scale / length;
  return true;
}

// The signed radius of candidates: the roots of one choice of signs.
std::vector<TVec3> Solve(const std::vector<TTangentEntity>& e, const std::array<double, 3>& s,
                         const TTangentFrame& f) {
  std::vector<TPlane> planes;
  int q = -1;  // the circle whose equation is kept
  for (std::size_t i = 0; i < e.size(); ++i) {
    TPlane p;
    double length = 0;
    if (e[i].kind == Kind::Line) {
      const TPoint n = Rot90(e[i].u);
      p = {{n.x, n.y, -s[i]}, Dot(n, e[i].p)};
      length = e[i].len;
    } else if (q < 0) {
      q = static_cast<int>(i);
      continue;
    } else {
      const TTangentEntity& c = e[static_cast<std::size_t>(q)];
      const double sq = s[static_cast<std::size_t>(q)];
      const TPoint dc = e[i].p - c.p;
      p = {{dc.x, dc.y, -(sq * c.r - s[i] * e[i].r)},
           Dot(dc, e[i].p + c.p) / 2 + (c.r - e[i].r) * (c.r + e[i].r) / 2};
      length = Norm3(p.a);
    }
    // A plane of nothing: one circle twice, which gives none or a whole family.
    if (!Normalize(p, f.scale, length)) return {};
    planes.push_back(p);
  }
  const double tol = f.tol;

  if (q < 0) {
    // Three lines: three planes meet in one point unless two lines are parallel on the sides
    // chosen (or all three meet in one point, which gives radius 0).
    const TVec3 c12 = Cross3(planes[1].a, planes[2].a), c20 = Cross3(planes[2].a, planes[0].a),
                c01 = Cross3(planes[0].a, planes[1].a);
    const double det = Dot3(planes[0].a, c12);
    const double blur = planes[0].blur + planes[1].blur + planes[2].blur;
    if (!(std::fabs(det) > std::max(kSineTol, blur))) return {};
    return {(1 / det) * (planes[0].k * c12 + planes[1].k * c20 + planes[2].k * c01)};
  }

  // The two planes' line: through p0 along the unit d.
  const TPlane& p1 = planes[0];
  const TPlane& p2 = planes[1];
  TVec3 d = Cross3(p1.a, p2.a);
  const double dn = Norm3(d);
  // Parallel planes (as far as the digits tell): none, or one plane's worth.
  if (!(dn > std::max(kSineTol, p1.blur + p2.blur))) return {};
  // By cross products, not by the planes' cosine: nearly parallel planes lose their digits to
  // 1 - cos^2, and the point with them, where these keep all but 1 / sin of them.
  const TVec3 p0 = (1 / (dn * dn)) * (p1.k * Cross3(p2.a, d) + p2.k * Cross3(d, p1.a));
  d = (1 / dn) * d;

  // Where it meets the cone |x - c| = |rho + s r| of the circle kept: a t^2 + b t + cc = 0.
  const TTangentEntity& k = e[static_cast<std::size_t>(q)];
  const double sr = s[static_cast<std::size_t>(q)] * k.r;
  const TPoint d2{d.x, d.y};
  const auto at = [&](double t) { return p0 + t * d; };
  const auto gap = [&](double t) {
    const TVec3 v = at(t);
    return Distance({v.x, v.y}, k.p) - std::fabs(v.z + sr);
  };
  const TPoint e0 = TPoint{p0.x, p0.y} - k.p;
  const double m0 = p0.z + sr;
  const double lenD = Length(d2), lenE = Length(e0);
  const double a = (lenD - std::fabs(d.z)) * (lenD + std::fabs(d.z));
  const double b = 2 * (Dot(e0, d2) - m0 * d.z);
  const double cc = (lenE - std::fabs(m0)) * (lenE + std::fabs(m0));
  // The line runs along the cone (a is 0 as far as the planes' digits tell): its second root
  // lies at infinity, the circle grown into a line (through two points on a line and touching
  // it, say); a rounding would put it a world away. Where b is 0 as well, so is the first (two
  // points on the line: none).
  const double blur = 4 * (p1.blur + p2.blur);
  if (std::fabs(a) <= blur) {
    if (!(std::fabs(b) > blur * (lenE + std::fabs(m0)))) return {};
    return {at(-cc / b)};
  }
  // Where the line passes the cone within tol it touches it: one circle, at the closest pass.
  const double tm = -b / (2 * a);
  if (std::fabs(gap(tm)) <= tol) return {at(tm)};
  const double disc = b * b - 4 * a * cc;
  if (!(disc > 0)) return {};
  const double h = -(b + std::copysign(std::sqrt(disc), b)) / 2;
  return {at(h / a), at(cc / h)};
}

// How a circle touches each entity, as a number: entity by entity (the first the most
// significant), a line 0 on the left of its direction, 1 on the right; a circle 0 from outside,
// 1 holding it, 2 inside it; a point 0.
int TouchKinds(const std::vector<TTangentEntity>& e, const TTangentCircle& k) {
  int kinds = 0;
  for (const TTangentEntity& x : e) {
    int kind = 0;
    if (x.kind == Kind::Line) {
      kind = Cross(x.u, k.c - x.p) > 0 ? 0 : 1;
    } else if (x.kind == Kind::Circle) {
      const double dist = Distance(k.c, x.p);
      const double gaps[] = {std::fabs(dist - (k.r + x.r)), std::fabs(dist - (k.r - x.r)),
                             std::fabs(dist - (x.r - k.r))};
      kind = static_cast<int>(std::min_element(gaps, gaps + 3) - gaps);
    }
    kinds = kinds * 3 + kind;
  }
  return kinds;
}

}  // namespace

std::vector<TTangentCircle> ApolloniusCircles(const std::vector<TTangentEntity>& e,
                                              const TTangentFrame& f) {
  const double tol = f.tol;
  std::vector<TTangentCircle> found;
  if (e.size() != 3) return found;
  // The signs each entity may take; the first that has two keeps +1.
  std::array<std::vector<double>, 3> signs;
  bool fixed = false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (e[i].kind == Kind::Point || !fixed) {
      signs[i] = {1};
      fixed = fixed || e[i].kind != Kind::Point;
    } else {
      signs[i] = {1, -1};
    }
  }
  for (const double s0 : signs[0]) {
    for (const double s1 : signs[1]) {
      for (const double s2 : signs[2]) {
        for (const TVec3 v : Solve(e, {s0, s1, s2}, f)) {
          const TTangentCircle k{{v.x, v.y}, std::fabs(v.z)};
          if (!IsFinite(k.c) || !(k.r > tol) || !std::isfinite(k.r)) continue;
          bool touches = true, known = false;
          for (const TTangentEntity& x : e) {
            touches = touches && TouchGap(x, k.c, k.r) <= kTangencyTol;
            // A given circle touches itself and whatever touches it: no solution of its own.
            known = known || (x.kind == Kind::Circle && Distance(k.c, x.p) <= tol &&
                              std::fabs(k.r - x.r) <= tol);
          }
          for (const TTangentCircle& o : found)
            known = known || (Distance(k.c, o.c) <= tol && std::fabs(k.r - o.r) <= tol);
          if (touches && !known) found.push_back(k);
        }
      }
    }
  }
  std::vector<std::pair<int, TTangentCircle>> keyed;
  for (const TTangentCircle& k : found) keyed.push_back({TouchKinds(e, k), k});
  // At most two share their kinds (the roots of one choice of signs), so this order is total.
  std::stable_sort(keyed.begin(), keyed.end(), [tol](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    const TTangentCircle &p = a.second, &q = b.second;
    if (std::fabs(p.r - q.r) > tol) return p.r < q.r;
    if (std::fabs(p.c.x - q.c.x) > tol) return p.c.x < q.c.x;
    return p.c.y < q.c.y;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].second;
  return found;
}

TDrawing CirclesTangentToThree(const TInputs& in) {
  TDrawing d;
  std::vector<TTangentEntity> e = TangentEntities(in, 3, true);
  if (e.size() < 3) return d;
  const TTangentFrame f = FrameOf(e, {});
  const std::vector<TTangentCircle> circles = ApolloniusCircles(e, f);
  for (const TTangentCircle& k : circles) d.Circle(f.Out(k.c), f.Out(k.r));
  std::vector<TPoint> pts;
  TTouchingPoints written;
  for (const TTangentEntity& x : e)
    if (x.kind == Kind::Point) written.Insert(x.p, f.tol);
  for (const TTangentCircle& k : circles)
    for (const TTangentEntity& x : e)
      if (x.kind != Kind::Point)
        if (const TPoint t = TouchingPoint(x, k.c, k.r); written.Insert(t, f.TolOn(k.c, k.r)))
          pts.push_back(f.Out(t));
  // The series is begun only when it has a point: three points give none of their own.
  if (!pts.empty()) d.Points() = pts;
  return d;
}
