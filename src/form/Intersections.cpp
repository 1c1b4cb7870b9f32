// Where two shapes meet (Intersections.h). Segments with segments, segments with conics and
// circles with circles by closed forms; any pair with an ellipse through the polynomial of degree
// four that the first curve's parameter gives in the second curve's equation, whose real roots
// and turning points are isolated one by one, so no crossing and no touch can slip between
// samples.
#include "Intersections.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Mathx.h"
#include "MyFunc.h"
#include "PolyRoots.h"
#include "Tolerances.h"

namespace {

// ---- on a shape, along a shape ----

double SegmentDistance(const TSegment& s, TPoint p) {
  const TPoint d = s.b - s.a;
  double u = Dot(p - s.a, d) / Dot(d, d);
  u = std::clamp(u, 0.0, 1.0);
  return Distance(p, s.a + u * d);
}

// Whether p, a point near the shape's segment or curve, lies on the shape's part of it.
bool OnShape(const TShape& s, TPoint p, double tol) {
  if (s.isSegment) return SegmentDistance(s.seg, p) <= tol;
  return OnConicPart(s.conic, p, tol);
}

double Along(const TShape& s, TPoint p) {
  if (s.isSegment) return Dot(p - s.seg.a, s.seg.b - s.seg.a);
  return FromStart(s.conic, ConicParamOf(s.conic, p));
}

// The points of both shapes, in order along the first, none within tol of an earlier one.
std::vector<TPoint> Arrange(const TShape& first, const TShape& second, std::vector<TPoint> pts,
                            double tol) {
  std::vector<std::pair<double, TPoint>> keyed;
  for (const TPoint p : pts)
    if (IsFinite(p) && OnShape(first, p, tol) && OnShape(second, p, tol))
      keyed.push_back({Along(first, p), p});
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TPoint> out;
  for (const auto& [key, p] : keyed) {
    bool seen = false;
    for (const TPoint q : out) seen = seen || Distance(p, q) <= tol;
    if (!seen) out.push_back(p);
  }
  return out;
}

// ---- one point for a stretch where the shapes come within tol ----

// Whether p lies within tol of the shape: of its segment, or of its curve on its part.
bool WithinTol(const TShape& s, TPoint p, double tol) {
  if (!IsFinite(p)) return false;
  if (s.isSegment) return SegmentDistance(s.seg, p) <= tol;
  return std::fabs(TFrame(s.conic).Gap(p)) <= tol && OnShape(s, p, tol);
}

// The ends of a segment or an arc; a whole conic has none.
std::vector<TPoint> Ends(const TShape& s) {
  if (s.isSegment) return {s.seg.a, s.seg.b};
  if (s.conic.whole) return {};
  const double t0 = DegToRad(s.conic.sa);
  return {ConicPointByHalfAxes(s.conic, t0),
          ConicPointByHalfAxes(s.conic, t0 + DegToRad(s.conic.span))};
}

// The one point of a stretch where the whole curves come within tol: `best`, the place of
// closest approach, when it lies on both shapes; otherwise the first of `others` (crossings of
// the whole curves, the parts' ends) that lies within tol of both, for the stretch may reach
// into both parts though its closest place lies outside one of them (a shallow cut beside an
// arc's end, a fillet whose end was rounded short of the touching point). None when the stretch
// lies outside a part.
std::vector<TPoint> OneOnBoth(const TShape& a, const TShape& b, TPoint best,
                              const std::vector<TPoint>& others, double tol) {
  if (OnShape(a, best, tol) && OnShape(b, best, tol)) return {best};
  for (const TPoint p : others)
    if (WithinTol(a, p, tol) && WithinTol(b, p, tol)) return {p};
  return {};
}

std::vector<TPoint> Joined(std::vector<TPoint> a, const std::vector<TPoint>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- segment and segment ----

std::vector<TPoint> SegmentSegment(const TSegment& a, const TSegment& b, double tol) {
  const TPoint da = a.b - a.a, db = b.b - b.a;
  const double la = Length(da), lb = Length(db);
  const TPoint ua = da / la, ub = db / lb;
  const auto offA = [&](TPoint p) { return std::fabs(Cross(ua, p - a.a)); };
  const auto offB = [&](TPoint p) { return std::fabs(Cross(ub, p - b.a)); };
  if ((offA(b.a) <= tol && offA(b.b) <= tol) || (offB(a.a) <= tol && offB(a.b) <= tol)) {
    // One carrier: the two pieces of it, measured along the longer segment.
    const TSegment& base = la >= lb ? a : b;
    const TPoint u = la >= lb ? ua : ub;
    const auto at = [&](TPoint p) { return Dot(p - base.a, u); };
    const double a0 = at(a.a), a1 = at(a.b), b0 = at(b.a), b1 = at(b.b);
    const double lo = std::max(std::min(a0, a1), std::min(b0, b1));
    const double hi = std::min(std::max(a0, a1), std::max(b0, b1));
    if (hi - lo > tol || hi - lo < -tol) return {};  // a shared piece, or apart
    return {base.a + ((lo + hi) / 2) * u};
  }
  const double c = Cross(da, db);
  if (c == 0) return {};
  const double s = Cross(b.a - a.a, db) / c;
  // Segments at a small angle come within tol of each other over a stretch about an end while
  // their carriers cross beyond it: then an end within tol of the other segment stands for it.
  const TShape sa = SegmentShape(a.a, a.b), sb = SegmentShape(b.a, b.b);
  return OneOnBoth(sa, sb, a.a + s * da, Joined(Ends(sa), Ends(sb)), tol);
}

// ---- segment and conic ----

// In the conic's frame the segment's carrier passes its foot m, the point nearest the centre, and
// meets the circle of radius R at m +- sqrt(R^2 - |m|^2) along it: written about the foot the
// quadratic has no cancellation, where from a far end it would lose everything a long line
// passing a small circle has.
std::vector<TPoint> SegmentConic(const TSegment& s, const TConic& k, double tol) {
  const TFrame f(k);
  const TPoint p0 = f.Of(s.a);
  const TPoint d = f.Vec(s.b - s.a);
  const double dd = Dot(d, d);
  const double sf = -Dot(p0, d) / dd;
  const TPoint m = p0 + sf * d;
  const double h = Length(m), rr = std::fabs(k.r);
  std::vector<TPoint> crossings;
  if (h < rr) {
    const double half = std::sqrt((rr - h) * (rr + h)) / std::sqrt(dd);
    crossings = {s.a + (sf - half) * (s.b - s.a), s.a + (sf + half) * (s.b - s.a)};
  }
  // The curve's point whose tangent runs along the carrier (an affine map keeps parallels): how
  // far the carrier passes from it, or how deep it cuts, decides a touch. A carrier through the
  // inner half passes its foot so near the centre that the foot may be all rounding, with no
  // direction of its own (a centre line): there the two such points, square to the carrier on
  // either side, are taken.
  std::vector<TPoint> tops;
  if (h > rr / 2) {
    tops = {ConicPointByHalfAxes(k, f.ParamOf(m))};
  } else {
    tops = {ConicPointByHalfAxes(k, f.ParamOf(Rot90(d))),
            ConicPointByHalfAxes(k, f.ParamOf(-Rot90(d)))};
  }
  const TPoint u = (s.b - s.a) / Length(s.b - s.a);
  for (const TPoint top : tops) {
    if (std::fabs(Cross(u, top - s.a)) > tol) continue;
    const TShape ss = SegmentShape(s.a, s.b), sk = ConicShape(k);
    return OneOnBoth(ss, sk, top, Joined(crossings, Joined(Ends(ss), Ends(sk))), tol);
  }
  return crossings;
}

// ---- two arcs of one curve ----

// How far counter-clockwise from one parameter to another, in [0, 2 pi).
double Ccw(double from, double to) {
  const double w = std::fmod(to - from, kTwoPi);
  return w < 0 ? w + kTwoPi : w;
}

// Both conics trace the same curve (within tol everywhere). Their arcs, taken in the first one's
// parameter, share a piece (no points) or touch at ends (a point at each).
std::vector<TPoint> SameCurve(const TConic& a, const TConic& b, double tol) {
  if (a.whole || b.whole) return {};
  const double b0 = DegToRad(b.sa), wb = DegToRad(b.span);
  const double ts = ConicParamOf(a, ConicPointByHalfAxes(b, b0));
  const double te = ConicParamOf(a, ConicPointByHalfAxes(b, b0 + wb));
  const double tm = ConicParamOf(a, ConicPointByHalfAxes(b, b0 + wb / 2));
  const auto ccw = [](double from, double to) {
    const double w = std::fmod(to - from, kTwoPi);
    return w < 0 ? w + kTwoPi : w;
  };
  // b's arc runs the other way round in a's parameter when the two trace the curve oppositely.
  const bool sameWay = ccw(ts, tm) < ccw(ts, te);
  const double start = sameWay ? ts : te;
  const double width = sameWay ? ccw(ts, te) : ccw(te, ts);

  const double a0 = DegToRad(a.sa), wa = DegToRad(a.span);
  const double d = ccw(a0, start);
  std::vector<TPoint> pts;
  for (const double turn : {-kTwoPi, 0.0, kTwoPi}) {
    const double lo = std::max(0.0, d + turn), hi = std::min(wa, d + turn + width);
    if (std::fabs(hi - lo) > kHalfPi) {
      if (hi > lo) return {};
      continue;
    }
    const bool apart =
        Distance(ConicPointByHalfAxes(a, a0 + lo), ConicPointByHalfAxes(a, a0 + hi)) > tol;
    if (apart && hi > lo) return {};
    if (!apart) pts.push_back(ConicPointByHalfAxes(a, a0 + (lo + hi) / 2));
  }
  return pts;
}

// ---- circle and circle ----

std::vector<TPoint> CircleCircle(const TConic& a, const TConic& b, double tol) {
  const double ra = std::fabs(a.r), rb = std::fabs(b.r);
  const TPoint v = b.c - a.c;
  const double d = Length(v);
  if (d <= tol) return std::fabs(ra - rb) <= tol ? SameCurve(a, b, tol) : std::vector<TPoint>{};
  const TPoint u = v / d;
  const double outer = d - (ra + rb), inner = d - std::fabs(ra - rb);
  if (outer > tol || inner < -tol) return {};
  // Along the centre line to the chord, and half the chord, without forming d^2 + ra^2 - rb^2.
  const double x = (d + (ra - rb) * (ra + rb) / d) / 2;
  const double h = std::sqrt(std::max(0.0, (ra - x) * (ra + x)));
  const TPoint foot = a.c + x * u;
  const std::vector<TPoint> crossings = {foot + h * Rot90(u), foot - h * Rot90(u)};
  const bool outside = std::fabs(outer) <= tol;
  if (outside || std::fabs(inner) <= tol) {
    const TPoint touch = outside || ra >= rb ? a.c + ra * u : a.c - ra * u;
    const TShape sa = ConicShape(a), sb = ConicShape(b);
    return OneOnBoth(sa, sb, touch, Joined(crossings, Joined(Ends(sa), Ends(sb))), tol);
  }
  return crossings;
}

// ---- any two conics ----

// How closely a root of the polynomial in u = tan(t/2) is found: t = 2 atan(u) moves by at most
// twice as much, so a point by a few units of the last place of the radius.
constexpr double kRootWidth = 1e-16;

// Each half turn reaches a little into the other (u = tan(t/2) up to this, t up to 102.5 degrees
// from its middle), so that every place of the curve lies inside one of them: a turning point
// where they join, as at the top of an upright ellipse, is found as one.
constexpr double kHalfReach = 1.25;

// The roots of c0 + c1 u + c2 u^2 strictly inside the half turn's reach, ascending, added to
// `cuts`.
void AddQuadraticRoots(double c0, double c1, double c2, std::vector<double>& cuts) {
  // The discriminant squares the coefficients, themselves squared lengths: past about 1e150
  // they are brought down by a power of two first, which leaves every digit of the roots.
  const double big = std::max({std::fabs(c0), std::fabs(c1), std::fabs(c2)});
  if (big > 0x1p500) {
    const int e = std::ilogb(big);
    c0 = std::ldexp(c0, -e);
    c1 = std::ldexp(c1, -e);
    c2 = std::ldexp(c2, -e);
  }
  std::vector<double> r;
  if (c2 == 0) {
    if (c1 != 0) r.push_back(-c0 / c1);
  } else {
    const double disc = c1 * c1 - 4 * c2 * c0;
    if (disc >= 0) {
      const double q = -(c1 + std::copysign(std::sqrt(disc), c1)) / 2;
      r.push_back(q / c2);
      if (q != 0) r.push_back(c0 / q);
    }
  }
  std::sort(r.begin(), r.end());
  for (const double x : r)
    if (x > -kHalfReach && x < kHalfReach) cuts.push_back(x);
}

// A place along the first curve where the polynomial has a root, a turning point or the end of a
// half turn, with how far the first curve is from the second there.
struct TEvent {
  double t;
  double gap;
  int kind;  // 0 turning point, 1 root, 2 end of a half turn: the order of choice for a stretch
};

// The first curve's point (r cos t, r he sin t), turned and moved, put into the second's frame is
// w + U cos t + V sin t; its squared length less R^2 is a trigonometric polynomial of degree two
// in t, and over each half turn, with u = tan(t/2) about [-1, 1], (1 + u^2)^2 times it is a
// polynomial of degree four in u with the same signs. Its turning points come from its
// derivative's, which come from the roots of its second derivative, a quadratic: between the
// cuts every function in the chain is monotone, so bisection finds every root and turning point.
std::vector<TPoint> ConicConic(const TConic& a, const TConic& b, double tol) {
  const TFrame fa(a), fb(b);
  double x = 0, y = 0;
  const TPoint w = fb.Vec(a.c - b.c);
  RotatePoint(a.r, 0, 0, 0, a.ka, x, y);
  const TPoint U = fb.Vec({x, y});
  RotatePoint(0, a.r * a.he, 0, 0, a.ka, x, y);
  const TPoint V = fb.Vec({x, y});
  const double rr = std::fabs(b.r);
  const double a0 = Dot(w, w) + (Dot(U, U) + Dot(V, V)) / 2 - rr * rr;
  const double a1 = 2 * Dot(w, U), b1 = 2 * Dot(w, V);
  const double a2 = (Dot(U, U) - Dot(V, V)) / 2, b2 = Dot(U, V);

  std::vector<TEvent> events;
  for (int half = 0; half < 2; ++half) {
    // The second half turn is the first one shifted by pi: cos t and sin t change sign.
    const double s = half == 0 ? 1 : -1;
    const double q[5] = {a0 + s * a1 + a2, 2 * s * b1 + 4 * b2, 2 * a0 - 6 * a2,
                         2 * s * b1 - 4 * b2, a0 - s * a1 + a2};
    const double dq[4] = {q[1], 2 * q[2], 3 * q[3], 4 * q[4]};
    std::vector<double> cuts{-kHalfReach};
    AddQuadraticRoots(dq[1], 2 * dq[2], 3 * dq[3], cuts);
    cuts.push_back(kHalfReach);
    const std::vector<double> turns = PieceRoots(dq, 3, cuts, kRootWidth);
    std::vector<double> cuts1{-kHalfReach};
    for (const double u : turns)
      if (u > cuts1.back() && u < kHalfReach) cuts1.push_back(u);
    cuts1.push_back(kHalfReach);
    const auto add = [&](double u, int kind) {
      // All on one turn from -pi/2, so that sorting puts them in order round the curve.
      double t = 2 * mathx::Atan(u) + (half == 0 ? 0 : kPi);
      if (t < -kHalfPi) t += kTwoPi;
      if (t >= 3 * kHalfPi) t -= kTwoPi;
      // The cosine and sine of t from u, without working them out: only the points chosen in
      // the end are placed by the curve's own formula.
      const double c = s * (1 - u * u) / (1 + u * u), sn = s * 2 * u / (1 + u * u);
      const double x = a.r * c, y = a.r * a.he * sn;
      const TPoint p = a.c + TPoint{x * fa.kc - y * fa.ks, x * fa.ks + y * fa.kc};
      events.push_back({t, fb.Gap(p), kind});
    };
    add(-kHalfReach, 2);
    add(kHalfReach, 2);
    for (const double u : turns) add(u, 0);
    for (const double u : PieceRoots(q, 4, cuts1, kRootWidth)) add(u, 1);
  }
  std::sort(events.begin(), events.end(),
            [](const TEvent& l, const TEvent& r) { return l.t < r.t; });

  // Runs of events within tol of the second curve are the stretches where the curves meet (the
  // polynomial is monotone between events, of either half turn); a run all the way round is one
  // curve.
  const auto near = [&](const TEvent& e) { return std::fabs(e.gap) <= tol; };
  const auto far =
      std::find_if(events.begin(), events.end(), [&](const TEvent& e) { return !near(e); });
  if (far == events.end()) return SameCurve(a, b, tol);
  std::rotate(events.begin(), far, events.end());
  events.push_back(events.front());
  const auto before = [](const TEvent& l, const TEvent& r) {
    return l.kind < r.kind || (l.kind == r.kind && std::fabs(l.gap) < std::fabs(r.gap));
  };
  const TShape sa = ConicShape(a), sb = ConicShape(b);
  const std::vector<TPoint> endsA = Ends(sa), endsB = Ends(sb);
  std::vector<TPoint> pts;
  std::size_t start = 1;  // the first event of the run of near ones that events[i] may end
  for (std::size_t i = 1; i < events.size(); ++i) {
    if (near(events[i])) continue;
    if (i > start) {
      // The run's events by preference: its best first, as the run's point wherever it lies on
      // both shapes; then the others and the parts' ends within the run, for a stretch that
      // reaches into both parts though its best place does not.
      std::vector<TEvent> run(events.begin() + static_cast<std::ptrdiff_t>(start),
                              events.begin() + static_cast<std::ptrdiff_t>(i));
      std::stable_sort(run.begin(), run.end(), before);
      std::vector<TPoint> others;
      for (std::size_t j = 1; j < run.size(); ++j)
        others.push_back(ConicPointByHalfAxes(a, run[j].t));
      const double lo = events[start - 1].t, width = Ccw(lo, events[i].t);
      for (const TPoint p : endsA)
        if (Ccw(lo, ConicParamOf(a, p)) < width) others.push_back(p);
      for (const TPoint p : endsB)
        if (Ccw(lo, ConicParamOf(a, p)) < width) others.push_back(p);
      for (const TPoint p : OneOnBoth(sa, sb, ConicPointByHalfAxes(a, run[0].t), others, tol))
        pts.push_back(p);
    }
    start = i + 1;
  }
  return pts;
}

bool Usable(const TShape& s) {
  if (s.isSegment) {
    return IsFinite(s.seg.a) && IsFinite(s.seg.b) && Distance(s.seg.a, s.seg.b) > kLengthTol;
  }
  const TConic& k = s.conic;
  return IsFinite(k.c) && std::isfinite(k.r) && std::isfinite(k.he) && std::isfinite(k.ka) &&
         std::isfinite(k.sa) && std::isfinite(k.span) && std::fabs(k.r) > kLengthTol &&
         std::fabs(k.he) > kFlatteningTol;
}

// ---- beyond the reach of the plain formulas ----

// The power of two by which a pair is brought within the reach of the formulas here, which
// square lengths (in a conic's frame, stretched by 1 / he) and overflow past about 1e154; 0 for
// a pair within reach, worked on as it stands. Every formula here follows a scaling by a power
// of two exactly, so a pair scaled gives the digits it would give if nothing overflowed.
int OverflowExponent(const TShape& a, const TShape& b) {
  int top = INT_MIN, stretch = 0;
  const auto grow = [&](double x) {
    if (x != 0) top = std::max(top, std::ilogb(x));
  };
  for (const TShape* s : {&a, &b}) {
    if (s->isSegment) {
      for (const double x : {s->seg.a.x, s->seg.a.y, s->seg.b.x, s->seg.b.y}) grow(x);
      continue;
    }
    const TConic& k = s->conic;
    for (const double x : {k.c.x, k.c.y, k.r}) grow(x);
    top = std::max(top, std::ilogb(k.r) + std::ilogb(k.he) + 1);  // r he, which may overflow
    stretch = std::max(stretch, -std::ilogb(k.he));
  }
  return top + stretch > 480 ? top : 0;
}

TShape ScaledBy(TShape s, int e) {
  if (s.isSegment) {
    s.seg = {{std::ldexp(s.seg.a.x, e), std::ldexp(s.seg.a.y, e)},
             {std::ldexp(s.seg.b.x, e), std::ldexp(s.seg.b.y, e)}};
  } else {
    s.conic.c = {std::ldexp(s.conic.c.x, e), std::ldexp(s.conic.c.y, e)};
    s.conic.r = std::ldexp(s.conic.r, e);
  }
  return s;
}

// The points of two usable shapes.
std::vector<TPoint> Meet(const TShape& first, const TShape& second, double tol) {
  std::vector<TPoint> pts;
  if (first.isSegment && second.isSegment) {
    pts = SegmentSegment(first.seg, second.seg, tol);
  } else if (first.isSegment) {
    pts = SegmentConic(first.seg, second.conic, tol);
  } else if (second.isSegment) {
    pts = SegmentConic(second.seg, first.conic, tol);
  } else if (IsCircle(first.conic) && IsCircle(second.conic)) {
    pts = CircleCircle(first.conic, second.conic, tol);
  } else {
    pts = ConicConic(first.conic, second.conic, tol);
  }
  return Arrange(first, second, std::move(pts), tol);
}

}  // namespace

TShape SegmentShape(TPoint a, TPoint b) {
  TShape s;
  s.seg = {a, b};
  return s;
}

TShape ConicShape(const TConic& c) {
  TShape s;
  s.isSegment = false;
  s.conic = c;
  return s;
}

std::vector<TPoint> Intersections(const TShape& first, const TShape& second, double tol) {
  if (!Usable(first) || !Usable(second)) return {};
  const int e = OverflowExponent(first, second);
  if (e == 0) return Meet(first, second, tol);
  std::vector<TPoint> pts;
  for (const TPoint p : Meet(ScaledBy(first, -e), ScaledBy(second, -e), std::ldexp(tol, -e))) {
    const TPoint q{std::ldexp(p.x, e), std::ldexp(p.y, e)};
    if (IsFinite(q)) pts.push_back(q);
  }
  return pts;
}
