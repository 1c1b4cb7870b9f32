/*
 * Turns angles in degrees into sines and cosines, builds elliptical arcs from them, and works out
 * extents, views and clipped segments. MakeArc resolves the tilt and both end angles once through
 * SinCosDeg, so AddArc measures an arc from stored cosines and sines alone. The box that fills up
 * goes to ViewOf, whose view then sets the decimals and the borders for clipping. Apart from the
 * sine table, built on first use and constant afterwards, nothing is shared between calls.
 */
#include "DrawGeometry.h"

#include <numbers>

#include "Mathx.h"

namespace {

struct TDegreeTable {
  double s[360], c[360];
  TDegreeTable() {
    for (int i = 0; i < 360; ++i) {
      const double x = i * (std::numbers::pi / 180.0);
      mathx::SinCos(x, s[i], c[i]);
    }
    // Pi is rounded, so the computed values at 0, 90, 180 and 270 may miss 0 and 1 slightly; they
    // are overwritten with exact ones.
    for (int q = 0; q < 4; ++q) {
      s[q * 90] = q == 1 ? 1 : q == 3 ? -1 : 0;
      c[q * 90] = q == 0 ? 1 : q == 2 ? -1 : 0;
    }
  }
};

// A monotonic stand-in for the angle of (x, y) in [0, 4): compares directions without atan2.
double PseudoAngle(TPoint v) {
  const double d = std::fabs(v.x) + std::fabs(v.y);
  if (d == 0) return 0;
  const double r = v.x / d;
  // The upper half gives 0 to 2, the lower half 2 to 4: (0, 1) gives 1, (-1, 0) gives 2, (0, -1)
  // gives 3.
  return v.y >= 0 ? 1 - r : 3 + r;
}

// The direction of `to` seen from `from` (both unit vectors): its cosine and sine, so that
// PseudoAngle orders the directions counter-clockwise from `from`.
TPoint Relative(TPoint from, TPoint to) {
  return {Dot(to, from), Cross(from, to)};
}

}  // namespace

void SinCosDeg(double deg, double& s, double& c) {
  static const TDegreeTable table;
  double r = std::fmod(deg, 360.0);
  // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 here.
  if (r < 0) r += 360.0;
  int n = static_cast<int>(r);
  if (n >= 360) n = 0, r = 0;                             // -1e-20 + 360 rounds to 360
  const double f = (r - n) * (std::numbers::pi / 180.0);  // [0, pi / 180)
  if (f == 0) {
    s = table.s[n], c = table.c[n];
    return;
  }
  const double f2 = f * f;
  const double sf = f * (1 - f2 / 6 * (1 - f2 / 20 * (1 - f2 / 42)));
  const double cf = 1 - f2 / 2 * (1 - f2 / 12 * (1 - f2 / 30 * (1 - f2 / 56)));
  // Angle addition: the whole degree n from the table, the rest f from the series.
  s = table.s[n] * cf + table.c[n] * sf;
  c = table.c[n] * cf - table.s[n] * sf;
}

bool MakeArc(double cx, double cy, double r, double he, double tilt, double start, double span,
             TArc& e) {
  // The product is checked too, as two factors in range can exceed the limit together. On failure
  // `e` is left untouched.
  if (!Fine(cx, cy, r, he, tilt, start, span) || !Fine(r * he)) return false;
  e.cx = cx, e.cy = cy, e.a = r, e.b = r * he, e.tilt = std::fmod(tilt, 360.0);
  SinCosDeg(tilt, e.ks, e.kc);
  e.whole = span <= 0 || span >= 360;
  e.span = e.whole ? 360 : span;
  SinCosDeg(start, e.ss, e.sc);
  SinCosDeg(start + e.span, e.es, e.ec);
  return true;
}

double ArcSpan(double sa, double ea) {
  double w = std::fmod(ea - sa, 360.0);
  // From 350 to 10 the remainder is -340, giving 20; equal angles give 0, hence 360.
  if (w <= 0) w += 360.0;
  return w;
}

void TBox::AddArc(const TArc& e) {
  if (e.whole) {
    const double ax = std::sqrt(e.a * e.kc * e.a * e.kc + e.b * e.ks * e.b * e.ks);
    const double ay = std::sqrt(e.a * e.ks * e.a * e.ks + e.b * e.kc * e.b * e.kc);
    Add(e.cx - ax, e.cy - ay);
    Add(e.cx + ax, e.cy + ay);
    return;
  }
  const TPoint start{e.sc, e.ss};
  Add(e.At(e.sc, e.ss));
  Add(e.At(e.ec, e.es));
  // Where x and y are extreme on the ellipse, when the arc gets there.
  const double end = PseudoAngle(Relative(start, {e.ec, e.es}));
  // x varies as a kc cos t - b ks sin t, so it peaks where (cos t, sin t) points along the first
  // vector, and is least opposite; the second does the same for y.
  const TPoint dirs[2] = {{e.a * e.kc, -e.b * e.ks}, {e.a * e.ks, e.b * e.kc}};
  for (const TPoint d : dirs) {
    const double n = Length(d);
    // This coordinate is constant over the ellipse, so the ends already cover it.
    if (n == 0) continue;
    for (double sign : {1.0, -1.0}) {
      const TPoint u = sign * d / n;
      if (PseudoAngle(Relative(start, u)) <= end) Add(e.At(u.x, u.y));
    }
  }
}

TView ViewOf(const TBox& box) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!box.Empty()) {
    const double gx = (box.x2 - box.x1) * 0.1, gy = (box.y2 - box.y1) * 0.1;
    x1 = box.x1 - gx, x2 = box.x2 + gx, y1 = box.y1 - gy, y2 = box.y2 + gy;
  }
  // Negated so that a NaN width also takes this branch.
  if (!(x2 - x1 >= kMinViewSize)) {
    const double c = x1 / 2 + x2 / 2;
    x1 = c - kMinViewSize / 2, x2 = c + kMinViewSize / 2;
  }
  if (!(y2 - y1 >= kMinViewSize)) {
    const double c = y1 / 2 + y2 / 2;
    y1 = c - kMinViewSize / 2, y2 = c + kMinViewSize / 2;
  }
  const double w = x2 - x1, h = y2 - y1, side = std::max(w, h);
  const int shorter =
      std::max(1, static_cast<int>(std::lround(kPictureSize * std::min(w, h) / side)));
  return {x1,
          y1,
          x2,
          y2,
          side / kPictureSize,
          w >= h ? kPictureSize : shorter,
          w >= h ? shorter : kPictureSize};
}

int DecimalsFor(const TView& v) {
  const double side = std::max(v.x2 - v.x1, v.y2 - v.y1);
  int e = 0;
  // A side of 1000 counts three powers of ten, leaving 3 decimals.
  for (double p = 10; p <= side && e < 20; p *= 10) ++e;
  return std::clamp(6 - e, 0, 15);
}

bool ClipToView(const TView& v, double& x1, double& y1, double& x2, double& y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  int edge0 = -1, edge1 = -1;  // the border that cut each end: 0 left, 1 right, 2 bottom, 3 top
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - v.x1, v.x2 - x1, y1 - v.y1, v.y2 - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // The border is crossed at fraction r of the segment: entering when p is negative, leaving
    // when positive.
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      if (r > t0) t0 = r, edge0 = i;
    } else {
      if (r < t0) return false;
      if (r < t1) t1 = r, edge1 = i;
    }
  }
  const double border[4] = {v.x1, v.x2, v.y1, v.y2};
  const double ox = x1, oy = y1;
  if (edge1 >= 0) {
    // The cut coordinate is copied from the border, not computed, so it is exact; the clamp keeps
    // rounding from pushing the other one outside.
    x2 = edge1 < 2 ? border[edge1] : std::clamp(ox + t1 * dx, v.x1, v.x2);
    y2 = edge1 >= 2 ? border[edge1] : std::clamp(oy + t1 * dy, v.y1, v.y2);
  }
  if (edge0 >= 0) {
    x1 = edge0 < 2 ? border[edge0] : std::clamp(ox + t0 * dx, v.x1, v.x2);
    y1 = edge0 >= 2 ? border[edge0] : std::clamp(oy + t0 * dy, v.y1, v.y2);
  }
  return true;
}
