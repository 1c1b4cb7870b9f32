// "/R21" over drawings as drafters make them (DraftedDrawings.h), against a reference of this
// file's own: exact big integers for two lines (where they cross, and whether at all), exact
// discriminants for a line or a circle with a circle, worked out further in higher precision,
// and dense sampling with refinement where an ellipse takes part. For every pair of entities:
// every place where the two cross, touch, or come within half the tolerance (an end on the
// other, a closest approach) lies on a stretch of the first entity within tol of the second
// that holds one of the pair's points; every point lies within tol of both; no stretch holds two
// points; pieces the two share give none. Over the whole drawing, as the tool writes it: no point
// twice, each within tol of two entities, none of the pairs' points lost.
//
// The quick set runs in the quick loop; every drawing (DraftedDrawingsSlow) in the slow suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "Constructions.h"
#include "DraftedDrawings.h"
#include "ExactInt.h"
#include "HighPrecision.h"
#include "IntersectionPoints.h"
#include "Intersections.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Tolerances.h"
#include "Utf.h"

namespace {

const Real kTurn = 2 * kRealPi;

struct RP {
  Real x = 0, y = 0;
};
RP operator+(RP a, RP b) {
  return {a.x + b.x, a.y + b.y};
}
RP operator-(RP a, RP b) {
  return {a.x - b.x, a.y - b.y};
}
RP operator*(Real k, RP a) {
  return {k * a.x, k * a.y};
}
Real Dot(RP a, RP b) {
  return a.x * b.x + a.y * b.y;
}
Real Cross(RP a, RP b) {
  return a.x * b.y - a.y * b.x;
}
Real Len(RP a) {
  return RSqrt(Dot(a, a));
}
RP R(TPoint p) {
  return {p.x, p.y};
}

// Where t lies after `from`, counter-clockwise, in [0, 2 pi).
Real Ccw(Real from, Real t) {
  Real w = t - from;
  while (w < 0) w += kTurn;
  while (w >= kTurn) w -= kTurn;
  return w;
}

// ---- an entity as the host's records define it ----

struct TEnt {
  bool line = true;
  TShape shape;         // what the tool is given
  RP a, b;              // a line's ends
  double raw[4] = {};   // a line's numbers, or a circle's centre and radius, for exact sums
  RP c;                 // a conic's centre
  Real ra = 0, rb = 0;  // its half axes, r and r he
  Real kc = 1, ks = 0;  // the cosine and sine of its tilt, ka * pi / 180 as the host rounds it
  bool circular = false, whole = true;
  Real t0 = 0, w = 0;  // its parameter range in radians, from the degrees as the host turns them
  std::string text;

  RP At(Real t) const {
    const Real x = ra * RCos(t), y = rb * RSin(t);
    return {c.x + x * kc - y * ks, c.y + x * ks + y * kc};
  }
  // A point in the conic's own axes.
  RP Axes(RP p) const {
    const RP v = p - c;
    return {v.x * kc + v.y * ks, -v.x * ks + v.y * kc};
  }
  bool InRange(Real t) const { return whole || Ccw(t0, t) <= w; }
};

TEnt LineEnt(const TDraftLine& l) {
  TEnt e;
  e.shape = SegmentShape(l.a, l.b);
  e.a = R(l.a);
  e.b = R(l.b);
  e.raw[0] = l.a.x;
  e.raw[1] = l.a.y;
  e.raw[2] = l.b.x;
  e.raw[3] = l.b.y;
  char t[200];
  std::snprintf(t, sizeof t, "line %.15g %.15g %.15g %.15g", l.a.x, l.a.y, l.b.x, l.b.y);
  e.text = t;
  return e;
}

TEnt ConicEnt(TPoint c, double r, double sa, double ea, double he, double ka, bool arcRecord) {
  TEnt e;
  e.line = false;
  e.c = R(c);
  e.ra = r;
  e.rb = Real(r) * he;
  const double tilt = ka * kPi / 180;
  e.kc = RCos(tilt);
  e.ks = RSin(tilt);
  e.circular = he == 1 && ka == 0;
  double span = std::fmod(ea - sa, 360.0);
  if (span <= 0) span += 360;
  e.whole = !arcRecord || std::fabs(span - 360) <= kPointTol;
  e.t0 = e.whole ? 0 : Real(sa / 180 * kPi);
  e.w = e.whole ? kTurn : Real(span / 180 * kPi);
  e.raw[0] = c.x;
  e.raw[1] = c.y;
  e.raw[2] = r;
  TConic k{c, r, he, ka, sa, span, e.whole};
  if (!arcRecord) k = TConic{c, r};
  e.shape = ConicShape(k);
  char t[240];
  std::snprintf(t, sizeof t, "ci %.15g %.15g %.15g %.15g %.15g %.15g %.15g", c.x, c.y, r, sa, ea,
                he, ka);
  e.text = t;
  if (!arcRecord) {
    std::snprintf(t, sizeof t, "ci %.15g %.15g %.15g", c.x, c.y, r);
    e.text = t;
  }
  return e;
}

std::vector<TEnt> Entities(const TDraftedDrawing& d) {
  std::vector<TEnt> out;
  for (const TDraftLine& l : d.lines) out.push_back(LineEnt(l));
  for (const TDraftCircle& c : d.circles) out.push_back(ConicEnt(c.c, c.r, 0, 0, 1, 0, false));
  for (const TDraftArc& a : d.arcs) out.push_back(ConicEnt(a.c, a.r, a.sa, a.ea, a.he, a.ka, true));
  return out;
}

// The tolerance "/R21" works to: ScaledTol of the largest absolute coordinate or radius.
double DrawingTol(const TDraftedDrawing& d) {
  double s = 1;
  for (const TDraftLine& l : d.lines)
    for (const double v : {l.a.x, l.a.y, l.b.x, l.b.y}) s = std::max(s, std::fabs(v));
  for (const TDraftCircle& c : d.circles)
    for (const double v : {c.c.x, c.c.y, c.r}) s = std::max(s, std::fabs(v));
  for (const TDraftArc& a : d.arcs)
    for (const double v : {a.c.x, a.c.y, a.r}) s = std::max(s, std::fabs(v));
  return ScaledTol(s);
}

// ---- distances ----

// The parameter of the conic's point nearest p (p near the curve; elsewhere a good guess is
// enough): Newton's method on the derivative of the squared distance, from the angle in the
// conic's axes, and a search along the whole curve where that does not settle.
Real FootParam(const TEnt& e, RP p) {
  const RP q = e.Axes(p);
  if (e.ra == e.rb) return RAtan2(q.y, q.x);
  const Real a = e.ra, b = e.rb, k = a * a - b * b;
  const auto f = [&](Real t) {
    const Real s = RSin(t), c = RCos(t);
    return a * q.x * s - b * q.y * c - k * s * c;
  };
  const auto df = [&](Real t) {
    const Real s = RSin(t), c = RCos(t);
    return a * q.x * c + b * q.y * s - k * (c * c - s * s);
  };
  Real t = RAtan2(q.y * a, q.x * b);
  for (int i = 0; i < 40; ++i) {
    const Real d = df(t);
    if (!(d > 0)) break;
    const Real step = f(t) / d;
    t -= step;
    if (RAbs(step) < 1e-30) return t;
  }
  // Along the whole curve, then a golden-section search about the nearest sample.
  const auto dist = [&](Real u) { return Len(e.At(u) - p); };
  int best = 0;
  Real bd = dist(0);
  for (int i = 1; i < 720; ++i) {
    const Real di = dist(kTurn * i / 720);
    if (di < bd) {
      bd = di;
      best = i;
    }
  }
  Real lo = kTurn * (best - 1) / 720, hi = kTurn * (best + 1) / 720;
  const Real g = (RSqrt(5) - 1) / 2;
  for (int i = 0; i < 150; ++i) {
    const Real m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
    if (dist(m1) < dist(m2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return (lo + hi) / 2;
}

// From p to the entity's part (its segment, or its curve over its range).
Real DistanceTo(const TEnt& e, RP p) {
  if (e.line) {
    const RP d = e.b - e.a;
    Real u = Dot(p - e.a, d) / Dot(d, d);
    u = u < 0 ? 0 : (u > 1 ? 1 : u);
    return Len(p - (e.a + u * d));
  }
  const Real t = FootParam(e, p);
  if (e.InRange(t)) return Len(p - e.At(t));
  return std::min(Len(p - e.At(e.t0)), Len(p - e.At(e.t0 + e.w)));
}

// The ends of a part (none for a whole curve).
std::vector<RP> Ends(const TEnt& e) {
  if (e.line) return {e.a, e.b};
  if (e.whole) return {};
  return {e.At(e.t0), e.At(e.t0 + e.w)};
}

// A point of the first entity's curve or carrier, by a parameter: t in [0, 1] along a line, or
// the parameter angle.
RP PointOf(const TEnt& e, Real t) {
  return e.line ? e.a + t * (e.b - e.a) : e.At(t);
}
Real ParamOf(const TEnt& e, RP p) {
  if (!e.line) return FootParam(e, p);
  const RP d = e.b - e.a;
  return Dot(p - e.a, d) / Dot(d, d);
}
bool OnPart(const TEnt& e, Real t) {
  return e.line ? (t >= 0 && t <= 1) : e.InRange(t);
}

// Whether the first entity runs from (near) p to (near) x within `limit` of the second all the
// way, along its part: the two lie on one stretch where they meet.
bool OneStretch(const TEnt& e1, const TEnt& e2, RP p, RP x, Real limit) {
  Real tp = ParamOf(e1, p), tx = ParamOf(e1, x);
  if (!e1.line) {
    // Along the part: measured from its start (a whole curve: the shorter way round).
    if (e1.whole) {
      if (Ccw(tp, tx) > kTurn / 2) std::swap(tp, tx);
      tx = tp + Ccw(tp, tx);
    } else {
      Real up = Ccw(e1.t0, tp), ux = Ccw(e1.t0, tx);
      if (up > (e1.w + kTurn) / 2) up -= kTurn;
      if (ux > (e1.w + kTurn) / 2) ux -= kTurn;
      tp = e1.t0 + up;
      tx = e1.t0 + ux;
    }
  }
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    const RP q = PointOf(e1, tp + (tx - tp) * i / n);
    if (DistanceTo(e2, q) > limit) return false;
  }
  return true;
}

// ---- the reference: where two entities must meet ----

// The places of the first entity (on its part, or within tol / 2 of it) where the two cross,
// touch or come within tol / 2, each to be found; `shared` when they share a piece of one
// carrier or curve, which gives no point.
struct TReference {
  std::vector<RP> places;
  bool shared = false;
};

// The smallest unit that the numbers carry, for exact sums and products.
int UnitOf(std::initializer_list<double> v) {
  int u = 2000;
  for (const double x : v)
    if (x != 0) u = std::min(u, TExactInt::LastBit(x));
  return u;
}

Real ToReal(const TExactInt& v, int unit) {
  return static_cast<Real>(v.Scaled(unit));
}

void AddEndsNear(const TEnt& e1, const TEnt& e2, Real tol, TReference& ref) {
  for (const RP p : Ends(e1))
    if (DistanceTo(e2, p) <= tol / 2) ref.places.push_back(p);
  for (const RP p : Ends(e2))
    if (DistanceTo(e1, p) <= tol / 2) ref.places.push_back(p);
}

// A place on the first curve that is to be met: on its part, and within tol / 2 of the second's.
void AddIfOnBoth(const TEnt& e1, const TEnt& e2, RP x, Real tol, TReference& ref) {
  if (DistanceTo(e1, x) <= tol / 2 && DistanceTo(e2, x) <= tol / 2) ref.places.push_back(x);
}

void LineLine(const TEnt& l1, const TEnt& l2, Real tol, TReference& ref) {
  // One carrier: both ends of one within tol of the other's carrier.
  const auto off = [](const TEnt& l, RP p) {
    return RAbs(Cross(l.b - l.a, p - l.a)) / Len(l.b - l.a);
  };
  if ((off(l1, l2.a) <= tol && off(l1, l2.b) <= tol) ||
      (off(l2, l1.a) <= tol && off(l2, l1.b) <= tol)) {
    const TEnt& base = Len(l1.b - l1.a) >= Len(l2.b - l2.a) ? l1 : l2;
    const RP u = (1 / Len(base.b - base.a)) * (base.b - base.a);
    const auto at = [&](RP p) { return Dot(p - base.a, u); };
    const Real lo = std::max(std::min(at(l1.a), at(l1.b)), std::min(at(l2.a), at(l2.b)));
    const Real hi = std::min(std::max(at(l1.a), at(l1.b)), std::max(at(l2.a), at(l2.b)));
    if (hi - lo > tol) {
      ref.shared = true;
    } else if (hi - lo >= -tol / 2) {
      ref.places.push_back(base.a + ((lo + hi) / 2) * u);
    }
    return;
  }
  const double* p = l1.raw;
  const double* q = l2.raw;
  const int unit = UnitOf({p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3]});
  const auto X = [&](double v) { return TExactInt::Of(v, unit); };
  const TExactInt dx1 = X(p[2]) - X(p[0]), dy1 = X(p[3]) - X(p[1]);
  const TExactInt dx2 = X(q[2]) - X(q[0]), dy2 = X(q[3]) - X(q[1]);
  const TExactInt ex = X(q[0]) - X(p[0]), ey = X(q[1]) - X(p[1]);
  TExactInt d = dx1 * dy2 - dy1 * dx2;
  if (d.Sign() != 0) {
    TExactInt tn = ex * dy2 - ey * dx2, un = ex * dy1 - ey * dx1;
    if (d.Sign() < 0) {
      d = -d;
      tn = -tn;
      un = -un;
    }
    // 0 <= tn / d <= 1 and 0 <= un / d <= 1, exactly.
    if (tn.Sign() >= 0 && Compare(tn, d) <= 0 && un.Sign() >= 0 && Compare(un, d) <= 0) {
      const Real t = ToReal(tn, 0) / ToReal(d, 0);
      ref.places.push_back(l1.a + t * (l1.b - l1.a));
    }
  }
  AddEndsNear(l1, l2, tol, ref);
}

// A line with a circle or an arc of one.
void LineCircle(const TEnt& l, const TEnt& k, Real tol, TReference& ref) {
  const double* p = l.raw;
  const double cx = k.raw[0], cy = k.raw[1], r = k.raw[2];
  const int unit = UnitOf({p[0], p[1], p[2], p[3], cx, cy, r});
  const auto X = [&](double v) { return TExactInt::Of(v, unit); };
  const TExactInt dx = X(p[2]) - X(p[0]), dy = X(p[3]) - X(p[1]);
  const TExactInt wx = X(p[0]) - X(cx), wy = X(p[1]) - X(cy);
  const TExactInt dd = dx * dx + dy * dy, wd = wx * dx + wy * dy, ww = wx * wx + wy * wy;
  const TExactInt disc = wd * wd - dd * (ww - X(r) * X(r));
  // In units of unit^2 and unit^4: t = (-wd +- sqrt(disc)) / dd.
  const Real rdd = ToReal(dd, 0), rwd = ToReal(wd, 0);
  const RP d = l.b - l.a;
  if (disc.Sign() >= 0) {
    const Real root = RSqrt(ToReal(disc, 0));
    for (const Real t : {(-rwd - root) / rdd, (-rwd + root) / rdd}) {
      const RP x = l.a + t * d;
      if (OnPart(l, t) && k.InRange(RAtan2(x.y - k.c.y, x.x - k.c.x))) ref.places.push_back(x);
    }
  } else {
    // Passing outside: the closest approach, where it comes within tol / 2.
    const RP foot = l.a + (-rwd / rdd) * d;
    const RP v = foot - k.c;
    const RP x = k.c + (k.ra / Len(v)) * v;
    AddIfOnBoth(l, k, foot, tol, ref);
    AddIfOnBoth(l, k, x, tol, ref);
  }
  AddEndsNear(l, k, tol, ref);
}

// Two circles or arcs of circles.
void CircleCircle(const TEnt& k1, const TEnt& k2, Real tol, TReference& ref) {
  const Real r1 = k1.ra, r2 = k2.ra;
  if (Len(k2.c - k1.c) <= tol && RAbs(r1 - r2) <= tol) {
    // One circle: the parts share a piece unless they only meet at ends.
    if (k1.whole || k2.whole) {
      ref.shared = true;
      return;
    }
    const Real into = Ccw(k1.t0, k2.t0), back = Ccw(k2.t0, k1.t0);
    const Real overlap =
        std::max(std::min(k1.w, into + k2.w) - into, std::min(k2.w, back + k1.w) - back);
    const Real wrap = std::max(Real(0), std::min(k1.w, into + k2.w - kTurn));
    if (std::max(overlap, wrap) * r1 > tol) {
      ref.shared = true;
      return;
    }
    AddEndsNear(k1, k2, tol, ref);
    return;
  }
  const int unit = UnitOf({k1.raw[0], k1.raw[1], k1.raw[2], k2.raw[0], k2.raw[1], k2.raw[2]});
  const auto X = [&](double v) { return TExactInt::Of(v, unit); };
  const TExactInt vx = X(k2.raw[0]) - X(k1.raw[0]), vy = X(k2.raw[1]) - X(k1.raw[1]);
  const TExactInt d2 = vx * vx + vy * vy;
  const TExactInt sum = X(k1.raw[2]) + X(k2.raw[2]), diff = X(k1.raw[2]) - X(k2.raw[2]);
  const int outer = Compare(d2, sum * sum), inner = Compare(d2, diff * diff);
  const RP v = k2.c - k1.c;
  const Real d = Len(v);
  const RP u = (1 / d) * v, n{-u.y, u.x};
  if (outer <= 0 && inner >= 0) {
    const Real rd2 = ToReal(d2, 2 * unit);
    const Real x = (rd2 + (r1 - r2) * (r1 + r2)) / (2 * d);
    const Real h2 = (r1 - x) * (r1 + x);
    const Real h = h2 > 0 ? RSqrt(h2) : 0;
    for (const Real s : {Real(1), Real(-1)}) {
      const RP p = k1.c + x * u + (s * h) * n;
      if (k1.InRange(RAtan2(p.y - k1.c.y, p.x - k1.c.x)) &&
          k2.InRange(RAtan2(p.y - k2.c.y, p.x - k2.c.x)))
        ref.places.push_back(p);
    }
  } else {
    // Apart or one inside the other: the closest approach on the centre line.
    for (const Real s : {Real(1), Real(-1)}) AddIfOnBoth(k1, k2, k1.c + (s * r1) * u, tol, ref);
  }
  AddEndsNear(k1, k2, tol, ref);
}

// How far p lies off the second entity's whole carrier or curve, signed, to first order.
Real Side(const TEnt& e, RP p) {
  if (e.line) return Cross(e.b - e.a, p - e.a) / Len(e.b - e.a);
  const RP q = e.Axes(p);
  if (e.ra == e.rb) return Len(q) - e.ra;
  const Real ux = q.x / e.ra, uy = q.y / e.rb;
  const Real f = ux * ux + uy * uy - 1;
  const Real gx = 2 * ux / e.ra, gy = 2 * uy / e.rb;
  return f / RSqrt(gx * gx + gy * gy);
}

// Any pair with an ellipse: the first entity's whole carrier or curve sampled densely in the
// second's signed distance; each change of sign bisected to a crossing, each local least
// distance searched about (a golden-section search) for a shallow cut between samples, which
// is split there, or a touch.
void Sampled(const TEnt& e1, const TEnt& e2, Real tol, TReference& ref) {
  if (!e1.line && !e2.line && e1.raw[0] == e2.raw[0] && e1.raw[1] == e2.raw[1] &&
      e1.raw[2] == e2.raw[2] && e1.ra == e2.ra && e1.rb == e2.rb && e1.kc == e2.kc &&
      e1.ks == e2.ks) {
    // One ellipse: the parts share a piece unless they only meet at ends.
    if (e1.whole || e2.whole) {
      ref.shared = true;
      return;
    }
    const Real into = Ccw(e1.t0, e2.t0), back = Ccw(e2.t0, e1.t0);
    const Real overlap =
        std::max(std::min(e1.w, into + e2.w) - into, std::min(e2.w, back + e1.w) - back);
    if (overlap * std::min(e1.ra, e1.rb) > tol) {
      ref.shared = true;
      return;
    }
    AddEndsNear(e1, e2, tol, ref);
    return;
  }
  // A line is sampled a little beyond its ends (whatever lies there is found by its ends).
  const int n = e1.line ? 400 : 2400;
  const Real lo = e1.line ? Real(-0.01) : Real(0), span = e1.line ? Real(1.02) : kTurn;
  const auto param = [&](int i) { return lo + span * i / n; };
  const auto g = [&](Real t) { return Side(e2, PointOf(e1, t)); };
  std::vector<Real> v(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) v[static_cast<std::size_t>(i)] = g(param(i));
  std::vector<Real> crossings;
  const auto bisect = [&](Real a, Real b) {
    Real ga = g(a);
    for (int j = 0; j < 120; ++j) {
      const Real m = (a + b) / 2, gm = g(m);
      if ((gm < 0) == (ga < 0)) {
        a = m;
        ga = gm;
      } else {
        b = m;
      }
    }
    crossings.push_back((a + b) / 2);
  };
  for (int i = 0; i < n; ++i) {
    const Real a = v[static_cast<std::size_t>(i)], b = v[static_cast<std::size_t>(i) + 1];
    if ((a < 0) != (b < 0)) bisect(param(i), param(i + 1));
  }
  for (int i = 1; i < n; ++i) {
    const Real a = RAbs(v[static_cast<std::size_t>(i) - 1]),
               m = RAbs(v[static_cast<std::size_t>(i)]),
               b = RAbs(v[static_cast<std::size_t>(i) + 1]);
    if (!(m <= a && m <= b)) continue;
    // The extreme of g between the neighbours, on the side of the sample.
    const Real sgn = v[static_cast<std::size_t>(i)] < 0 ? -1 : 1;
    Real l = param(i - 1), h = param(i + 1);
    const Real gr = (RSqrt(5) - 1) / 2;
    for (int j = 0; j < 120; ++j) {
      const Real m1 = h - gr * (h - l), m2 = l + gr * (h - l);
      if (sgn * g(m1) < sgn * g(m2)) {
        h = m2;
      } else {
        l = m1;
      }
    }
    const Real t = (l + h) / 2, gt = g(t);
    if ((gt < 0) != (sgn < 0) && (v[static_cast<std::size_t>(i) - 1] < 0) == (sgn < 0) &&
        (v[static_cast<std::size_t>(i) + 1] < 0) == (sgn < 0)) {
      bisect(param(i - 1), t);
      bisect(t, param(i + 1));
    } else if (RAbs(gt) <= tol) {
      AddIfOnBoth(e1, e2, PointOf(e1, t), tol, ref);
    }
  }
  for (const Real t : crossings) {
    const RP x = PointOf(e1, t);
    if (OnPart(e1, t) && DistanceTo(e2, x) <= tol / 2) ref.places.push_back(x);
  }
  AddEndsNear(e1, e2, tol, ref);
}

TReference Reference(const TEnt& e1, const TEnt& e2, Real tol) {
  TReference ref;
  if (e1.line && e2.line) {
    LineLine(e1, e2, tol, ref);
  } else if (e1.line && e2.circular) {
    LineCircle(e1, e2, tol, ref);
  } else if (e2.line && e1.circular) {
    LineCircle(e2, e1, tol, ref);
  } else if (e1.circular && e2.circular) {
    CircleCircle(e1, e2, tol, ref);
  } else {
    Sampled(e1, e2, tol, ref);
  }
  return ref;
}

// The extent of an entity's whole carrier piece or curve, for passing over pairs far apart.
void Box(const TEnt& e, Real box[4]) {
  if (e.line) {
    box[0] = std::min(e.a.x, e.b.x);
    box[1] = std::min(e.a.y, e.b.y);
    box[2] = std::max(e.a.x, e.b.x);
    box[3] = std::max(e.a.y, e.b.y);
    return;
  }
  const Real m = std::max(RAbs(e.ra), RAbs(e.rb));
  box[0] = e.c.x - m;
  box[1] = e.c.y - m;
  box[2] = e.c.x + m;
  box[3] = e.c.y + m;
}

// ---- "/R21" as the tool runs it ----

// The points "/R21" draws for the drawing read from its host file: the one place that runs the
// construction.
std::vector<TPoint> R21Points(const TDraftedDrawing& d) {
  TJGdata jg;
  for (const std::string& line : HostLines(d)) jg.ParseTempLine(Utf8ToUtf16(line));
  const TDrawing out = IntersectionPoints(MakeInputs(jg, *FindConstruction(u"/R21"), u"", {}));
  std::vector<TPoint> pts;
  for (const TDrawingPart& part : out.parts) {
    if (const TPointSeries* s = std::get_if<TPointSeries>(&part)) {
      pts.insert(pts.end(), s->points.begin(), s->points.end());
    } else {
      ADD_FAILURE() << "not a series of points";
    }
  }
  return pts;
}

std::string Show(RP p) {
  char t[80];
  std::snprintf(t, sizeof t, "(%.17g, %.17g)", static_cast<double>(p.x), static_cast<double>(p.y));
  return t;
}

struct TTally {
  long pairs = 0, places = 0, points = 0;
};

// Every check of the file's header over one drawing.
void CheckDrawing(const TDraftedDrawing& d, TTally& tally) {
  SCOPED_TRACE(d.name);
  const std::vector<TEnt> ents = Entities(d);
  const double tol = DrawingTol(d);
  const Real rtol = tol;
  std::vector<std::vector<Real>> boxes(ents.size(), std::vector<Real>(4));
  for (std::size_t i = 0; i < ents.size(); ++i) Box(ents[i], boxes[i].data());
  std::vector<TPoint> pairPoints;
  for (std::size_t i = 0; i < ents.size(); ++i) {
    for (std::size_t j = i + 1; j < ents.size(); ++j) {
      const TEnt &e1 = ents[i], &e2 = ents[j];
      const std::vector<TPoint> got = Intersections(e1.shape, e2.shape, tol);
      pairPoints.insert(pairPoints.end(), got.begin(), got.end());
      const std::vector<Real>&a = boxes[i], &b = boxes[j];
      const bool apart = a[0] > b[2] + 2 * rtol || b[0] > a[2] + 2 * rtol ||
                         a[1] > b[3] + 2 * rtol || b[1] > a[3] + 2 * rtol;
      if (apart && got.empty()) continue;
      ++tally.pairs;
      const std::string pair = e1.text + " with " + e2.text;
      for (const TPoint p : got) {
        EXPECT_LE(static_cast<double>(DistanceTo(e1, R(p)) / rtol), 1.01)
            << pair << " " << Show(R(p));
        EXPECT_LE(static_cast<double>(DistanceTo(e2, R(p)) / rtol), 1.01)
            << pair << " " << Show(R(p));
      }
      const TReference ref = Reference(e1, e2, rtol);
      if (ref.shared) {
        EXPECT_TRUE(got.empty()) << pair << ": they share a piece, yet " << got.size() << " points";
        continue;
      }
      tally.places += static_cast<long>(ref.places.size());
      // Each place to be met lies on a stretch that holds one of the points.
      for (const RP x : ref.places) {
        bool found = false;
        for (const TPoint p : got) {
          const RP rp = R(p);
          const Real off = DistanceTo(e1, rp);
          if (OneStretch(e1, e2, rp, x, 1.01 * rtol + off)) {
            found = true;
            break;
          }
        }
        EXPECT_TRUE(found) << pair << ": nothing found at " << Show(x) << " of " << got.size()
                           << " points";
      }
      // One point a stretch, none within tol of another.
      for (std::size_t m = 0; m < got.size(); ++m) {
        for (std::size_t k = m + 1; k < got.size(); ++k) {
          EXPECT_GT(Distance(got[m], got[k]), tol) << pair;
          EXPECT_FALSE(DistanceTo(e1, R(got[m])) < 0.5 * rtol &&
                       DistanceTo(e1, R(got[k])) < 0.5 * rtol &&
                       OneStretch(e1, e2, R(got[m]), R(got[k]), 0.9 * rtol))
              << pair << ": two points on one stretch " << Show(R(got[m])) << " "
              << Show(R(got[k]));
        }
      }
    }
  }
  // The drawing as the tool writes it.
  const std::vector<TPoint> written = R21Points(d);
  tally.points += static_cast<long>(written.size());
  for (std::size_t m = 0; m < written.size(); ++m) {
    int on = 0;
    for (const TEnt& e : ents) on += DistanceTo(e, R(written[m])) <= 1.01 * rtol ? 1 : 0;
    EXPECT_GE(on, 2) << Show(R(written[m]));
    for (std::size_t k = m + 1; k < written.size(); ++k) {
      const Real gap = Len(R(written[m]) - R(written[k]));
      EXPECT_GT(static_cast<double>(gap / rtol), 1.0) << "written twice: " << Show(R(written[m]));
    }
  }
  for (const TPoint p : pairPoints) {
    bool kept = false;
    for (const TPoint w : written) kept = kept || Len(R(p) - R(w)) <= rtol;
    EXPECT_TRUE(kept) << "not written: " << Show(R(p));
  }
}

void CheckSet(TDraftSet set) {
  TTally tally;
  const std::vector<TDraftedDrawing> drawings = DraftedDrawings(set);
  for (const TDraftedDrawing& d : drawings) {
    CheckDrawing(d, tally);
    if (::testing::Test::HasFailure()) break;  // one drawing's report is enough to go on
  }
  ::testing::Test::RecordProperty("drawings", static_cast<int>(drawings.size()));
  ::testing::Test::RecordProperty("pairs", static_cast<int>(tally.pairs));
  ::testing::Test::RecordProperty("places", static_cast<int>(tally.places));
  ::testing::Test::RecordProperty("points", static_cast<int>(tally.points));
}

TEST(DraftedDrawings, R21MeetsEveryPlaceOnTheQuickSet) {
  CheckSet(TDraftSet::kQuick);
}

// The slow suite's: every part on every grid, turn, move and scale (tests/CMakeLists.txt runs
// it on its own, labelled slow).
TEST(DraftedDrawingsSlow, R21MeetsEveryPlaceOnEveryDrawing) {
  CheckSet(TDraftSet::kAll);
}

}  // namespace
