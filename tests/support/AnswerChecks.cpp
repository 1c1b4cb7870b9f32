#include "AnswerChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "DrawingWriter.h"

namespace meaning {

std::string N(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

std::string P(TPoint p) {
  return "(" + N(p.x) + ", " + N(p.y) + ")";
}

namespace {

TPoint Mid(TPoint a, TPoint b) {
  return a / 2 + b / 2;  // halves first: no overflow near the largest Double
}

double ScaleOf(const TInputs& in) {
  double s = 1;
  const auto grow = [&s](double v) { s = std::max(s, std::fabs(v)); };
  for (int k = 1; k <= 3; ++k)
    if (in.given[k]) grow(in.point[k].x), grow(in.point[k].y);
  for (const TSegment& l : in.lines) grow(l.a.x), grow(l.a.y), grow(l.b.x), grow(l.b.y);
  for (const auto* curves : {&in.circles, &in.arcs})
    for (const TConic& k : *curves) grow(k.c.x), grow(k.c.y), grow(k.r), grow(k.r * k.he);
  return s;
}

bool Finite(double x) {
  return std::isfinite(x);
}

// The answer holds these many parts of each kind and no others.
bool ExpectKinds(TVerdict& v, const TParts& a, std::size_t lines, std::size_t circles,
                 std::size_t points) {
  return v.Expect(a.lines.size() == lines && a.segs.empty() &&
                      a.circles.size() + a.conics.size() == circles && a.points.size() == points,
                  [&] {
                    return "drew " + std::to_string(a.lines.size()) + " endless lines, " +
                           std::to_string(a.segs.size()) + " lines, " +
                           std::to_string(a.circles.size() + a.conics.size()) + " curves, " +
                           std::to_string(a.points.size()) + " points; due " +
                           std::to_string(lines) + ", 0, " + std::to_string(circles) + ", " +
                           std::to_string(points);
                  });
}

void ExpectThrough(TVerdict& v, const TLine& l, TPoint q, double tol, const char* what) {
  v.Expect(OffLine(q, l.p, l.u) <= tol, [&] {
    return std::string("the line ") + P(l.p) + " misses " + what + " " + P(q) + " by " +
           N(OffLine(q, l.p, l.u)) + " (tol " + N(tol) + ")";
  });
}

// At the angle of dir (either way along it).
void ExpectAlong(TVerdict& v, const TLine& l, TPoint dir, double ang, const char* what) {
  const double off = std::fabs(Cross(l.u, Unit(dir)));
  v.Expect(off <= ang, [&] {
    return std::string("the line ") + P(l.p) + " is off " + what + " by " + N(off) + " rad (tol " +
           N(ang) + ")";
  });
}

// Its point where q is.
void ExpectCentredOn(TVerdict& v, const TLine& l, TPoint q, double tol, const char* what) {
  v.Expect(Dist(l.p, q) <= tol, [&] {
    return std::string("the line's point ") + P(l.p) + " is not " + what + " " + P(q);
  });
}

// ---- "/R1" to "/R9": lines through their points, a point, a circle ----

void LineThroughPoints(const TCase& c, const TParts& a, TVerdict& v) {
  if (!ExpectKinds(v, a, 1, 0, 0)) return;
  const TPoint p1 = c.in.point[1], p2 = c.in.point[2];
  ExpectThrough(v, a.lines[0], p1, c.tol, "point 1");
  ExpectThrough(v, a.lines[0], p2, c.tol, "point 2");
  ExpectCentredOn(v, a.lines[0], Mid(p1, p2), c.tol, "their midpoint");
}

// Through point k, centred on it, at the angle of dir.
void LineThroughAt(const TCase& c, const TParts& a, TVerdict& v, int k, TPoint dir) {
  if (!ExpectKinds(v, a, 1, 0, 0)) return;
  ExpectCentredOn(v, a.lines[0], c.in.point[k], c.tol, "its point");
  ExpectAlong(v, a.lines[0], dir, c.ang, "its angle");
}

TPoint FirstLineDir(const TCase& c) {
  return c.in.lines[0].b - c.in.lines[0].a;
}

void LineAlongAxis(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 1, Dir(c.in.axis));
}
void LineAcrossAxis(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 1, Dir(c.in.axis + 90));
}
void LineAtAngleToAxis(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 1, Dir(c.in.axis + c.in.arg));
}
void LineParallel(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 2, FirstLineDir(c));
}
void LinePerpendicular(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 2, Rot90(FirstLineDir(c)));
}
void LineAtAngleToLine(const TCase& c, const TParts& a, TVerdict& v) {
  LineThroughAt(c, a, v, 2, Rotate(Unit(FirstLineDir(c)), c.in.arg));
}

void PointAtPoint1(const TCase& c, const TParts& a, TVerdict& v) {
  if (!ExpectKinds(v, a, 0, 0, 1)) return;
  v.Expect(a.lone == 1, [] { return std::string("not a lone point"); });
  v.Expect(Dist(a.points[0], c.in.point[1]) <= c.tol,
           [&] { return "the point " + P(a.points[0]) + " is not point 1"; });
}

void CircleThroughPoint2(const TCase& c, const TParts& a, TVerdict& v) {
  if (!ExpectKinds(v, a, 0, 1, 0)) return;
  if (!v.Expect(a.circles.size() == 1, [] { return std::string("not a circle"); })) return;
  const TCircle& k = a.circles[0];
  const double want = Dist(c.in.point[1], c.in.point[2]);
  const double tol = Tol(c.s + want);
  v.Expect(Dist(k.c, c.in.point[1]) <= tol,
           [&] { return "the centre " + P(k.c) + " is not point 1"; });
  v.Expect(std::fabs(k.r - want) <= tol,
           [&] { return "the radius " + N(k.r) + " does not reach point 2: " + N(want); });
}

// ---- "/R10": the circle or ellipse of the page ----

// The drawn curve as a conic, whole.
TConic AsConic(const TParts& a) {
  if (!a.circles.empty()) return {a.circles[0].c, a.circles[0].r};
  return a.conics[0];
}

void CircleOrEllipse(const TCase& c, const TParts& a, TVerdict& v) {
  if (!ExpectKinds(v, a, 0, 1, 0)) return;
  const double r = c.in.fields[0], he = c.in.fields[1];
  const TConic want{c.in.point[1], r, he, c.in.axis + c.in.fields[2]};
  const TConic got = AsConic(a);
  v.Expect(got.whole, [] { return std::string("not a whole curve"); });
  const double tol = Tol(c.s + r * std::max(1.0, std::fabs(he)));
  v.Expect(Dist(got.c, want.c) <= tol,
           [&] { return "the centre " + P(got.c) + " is not point 1"; });
  // The same curve: each one's points on the other.
  for (int k = 0; k < 12; ++k) {
    const double t = 30.0 * k + 7;
    const TPoint q = CurvePoint(got, t), w = CurvePoint(want, t);
    v.Expect(OffCurve(want, q) <= tol,
             [&] { return "the drawn curve's point " + P(q) + " is off the asked curve"; });
    v.Expect(OffCurve(got, w) <= tol,
             [&] { return "the asked curve's point " + P(w) + " is off the drawn curve"; });
  }
}

// ---- the points of "/R11" and "/R17", entity by entity ----

// The entities of the inputs in the order the point constructions go over them: lines, circles,
// arcs.
struct TEntity {
  bool isLine = false;
  TSegment l;
  TConic k;
};

std::vector<TEntity> EntitiesOf(const TInputs& in) {
  std::vector<TEntity> out;
  for (const TSegment& l : in.lines) out.push_back({true, l, {}});
  for (const TConic& k : in.circles) out.push_back({false, {}, k});
  for (const TConic& k : in.arcs) out.push_back({false, {}, k});
  return out;
}

std::string EntityText(const TEntity& e) {
  if (e.isLine) return "the line " + P(e.l.a) + "-" + P(e.l.b);
  return "the curve at " + P(e.k.c) + " r " + N(e.k.r) + " from " + N(e.k.sa) + " over " +
         N(SpanDeg(e.k)) + " he " + N(e.k.he) + " ka " + N(e.k.ka);
}

// On the entity: on the segment, or on the curve inside its span.
bool OnEntity(const TEntity& e, TPoint p, double tol) {
  if (e.isLine) {
    const double len = Dist(e.l.a, e.l.b);
    const TPoint u = Unit(e.l.b - e.l.a);
    const double along = Dot(p - e.l.a, u);
    return OffLine(p, e.l.a, u) <= tol && along >= -tol && along <= len + tol;
  }
  const double shrink = std::min(1.0, std::fabs(e.k.he));
  return OffCurve(e.k, p) <= tol && InSpan(e.k, p, tol / (std::fabs(e.k.r) * shrink) * 180 / kPiD);
}

// "/R11": n parts of every entity: the inner points of a line or an open arc, at k / n of it;
// n on a whole curve, at the multiples of 360 / n of its parameter angle, each once.
void DivisionPoints(const TCase& c, const TParts& a, TVerdict& v) {
  const int n = static_cast<int>(c.in.fields[0]);
  const std::vector<TEntity> ents = EntitiesOf(c.in);
  std::size_t due = 0;
  for (const TEntity& e : ents) due += static_cast<std::size_t>(!e.isLine && e.k.whole ? n : n - 1);
  if (!ExpectKinds(v, a, 0, 0, due)) return;
  std::size_t next = 0;
  for (const TEntity& e : ents) {
    const bool whole = !e.isLine && e.k.whole;
    const int count = whole ? n : n - 1;
    std::vector<long> parts;
    for (int k = 1; k <= count; ++k) {
      const TPoint p = a.points[next++];
      const auto where = [&] {
        return EntityText(e) + ", point " + std::to_string(k) + " " + P(p);
      };
      v.Expect(OnEntity(e, p, c.tol), [&] { return "off " + where(); });
      if (e.isLine) {
        const double want = Dist(e.l.a, e.l.b) * k / n, got = Dist(e.l.a, p);
        v.Expect(std::fabs(got - want) <= c.tol,
                 [&] { return where() + ": " + N(got) + " from the start, due " + N(want); });
        continue;
      }
      const double slack =
          c.tol / (std::fabs(e.k.r) * std::min(1.0, std::fabs(e.k.he))) * 180 / kPiD;
      if (whole) {
        const double part = ParamDeg(e.k, p) / (360.0 / n);
        v.Expect(std::fabs(part - std::round(part)) <= slack / (360.0 / n),
                 [&] { return where() + ": at " + N(ParamDeg(e.k, p)) + " degrees"; });
        parts.push_back(std::lround(part) % n);
      } else {
        const double want = SpanDeg(e.k) * k / n, got = FromStartDeg(e.k, p);
        v.Expect(std::fabs(got - want) <= slack,
                 [&] { return where() + ": " + N(got) + " degrees in, due " + N(want); });
      }
    }
    std::sort(parts.begin(), parts.end());
    v.Expect(std::adjacent_find(parts.begin(), parts.end()) == parts.end(),
             [&] { return EntityText(e) + ": a part's point twice"; });
  }
}

// "/R17": a point every step along every entity: on a line from its start, its ends not
// marked; on a whole curve from parameter 0 (marked); on an open arc from its start, its ends
// not marked. A place within the scale's tolerance of an end is that end, and is not marked;
// one within twice that of it may be marked or not.
void StepPoints(const TCase& c, const TParts& a, TVerdict& v) {
  const double step = c.in.arg;
  const std::vector<TEntity> ents = EntitiesOf(c.in);
  if (!v.Expect(a.series == 1 && a.lines.empty() && a.segs.empty() && a.circles.empty() &&
                    a.conics.empty(),
                [] { return std::string("not one series of points"); }))
    return;
  const double band = SameTol(c.s);
  std::size_t next = 0;
  for (const TEntity& e : ents) {
    // Its length, and the length along it to a point of it from its start (parameter 0 of a
    // whole curve, sa of an open arc).
    double len = 0, lenTol = c.tol, start = 0;
    int k0 = 1;
    if (e.isLine) {
      len = Dist(e.l.a, e.l.b);
    } else {
      start = e.k.whole ? 0 : e.k.sa;
      len = ArcLength(e.k, start, start + SpanDeg(e.k));
      if (!Circular(e.k)) lenTol += 1e-9 * std::fabs(e.k.r);  // each point within 1e-9 r
      if (e.k.whole) k0 = 0;
    }
    const auto lengthTo = [&](TPoint p, int k) {
      if (e.isLine) return Dist(e.l.a, p);
      double t = FromStartDeg(e.k, p);
      // The start of a whole curve may lie a hair below 360.
      if (k == 0 && t > 180) t -= 360;
      if (t < 0) return -ArcLength(e.k, start + t, start);
      return ArcLength(e.k, start, start + t);
    };
    // Due: k * step short of the end by more than twice the band; may be: short by more than
    // half of it.
    int must = k0, may = k0;
    while (must < 20000 && must * step < len - 2 * band - lenTol) ++must;
    while (may < 20000 && may * step < len - band / 2) ++may;
    // Where it ends: a line's second end, an open arc's end, a whole curve's start.
    const TPoint end = e.isLine ? e.l.b : CurvePoint(e.k, start + SpanDeg(e.k));
    int k = k0;
    for (; k <= may && next < a.points.size(); ++k) {
      const TPoint p = a.points[next];
      const bool at = OnEntity(e, p, c.tol) &&
                      std::fabs(lengthTo(p, k) - k * step) <= lenTol + 1e-14 * k * step;
      if (k == may) {
        // One more, at the end: the end marked (a whole curve's start twice).
        if (!(std::fabs(k * step - len) <= 2 * band + lenTol && Dist(p, end) <= 2 * band + lenTol))
          break;
        ++next;
        v.Expect(false, [&] {
          return EntityText(e) + ": point " + std::to_string(k) + " " + P(p) + " marks its end " +
                 P(end) + " (length " + N(len) + ", step " + N(step) + ")";
        });
        break;
      }
      if (k >= must && !at) break;  // the last one, within the band of the end, left out
      ++next;
      v.Expect(at, [&] {
        return EntityText(e) + ", point " + std::to_string(k) + " " + P(p) + " is " +
               N(lengthTo(p, k)) + " along, due " + N(k * step) +
               (OnEntity(e, p, c.tol) ? "" : ", off it");
      });
    }
    k = std::min(k, may);
    v.Expect(k >= must, [&] {
      return EntityText(e) + ": " + std::to_string(k - k0) + " points, due " +
             std::to_string(must - k0) + " (length " + N(len) + ", step " + N(step) + ")";
    });
  }
  v.Expect(next == a.points.size(), [&] {
    return std::to_string(a.points.size() - next) + " points beyond the entities', the first " +
           P(a.points[next]) + (next == 0 ? "" : " after " + P(a.points[next - 1]));
  });
}

// ---- "/R12" to "/R14": circles and lines in series ----

void ConcentricCircles(const TCase& c, const TParts& a, TVerdict& v) {
  const double r0 = c.in.fields[0], d = c.in.fields[1];
  const int n = static_cast<int>(c.in.fields[2]);
  const double tol = Tol(c.s + std::fabs(r0) + n * std::fabs(d));
  if (!v.Expect(
          a.lines.empty() && a.segs.empty() && a.conics.empty() && a.points.empty() &&
              a.circles.size() <= static_cast<std::size_t>(n) && !a.circles.empty(),
          [&] { return std::to_string(a.circles.size()) + " circles of " + std::to_string(n); }))
    return;
  for (std::size_t k = 0; k < a.circles.size(); ++k) {
    const TCircle& q = a.circles[k];
    const double want = r0 + static_cast<double>(k) * d;
    v.Expect(Dist(q.c, c.in.point[1]) <= tol, [&] {
      return "circle " + std::to_string(k) + "'s centre " + P(q.c) + " is not point 1";
    });
    v.Expect(std::fabs(q.r - want) <= tol * (1 + k) && q.r > 0, [&] {
      return "circle " + std::to_string(k) + "'s radius " + N(q.r) + ", due " + N(want);
    });
  }
  // Fewer than asked only where the next radius would be none.
  const std::size_t m = a.circles.size();
  if (m < static_cast<std::size_t>(n)) {
    const double next = r0 + static_cast<double>(m) * d;
    v.Expect(next <= tol * (1 + m), [&] {
      return "stopped after " + std::to_string(m) + " circles, the next radius " + N(next);
    });
  }
}

// n endless lines along u, the k-th through from + k step rot90(u) and centred there.
void ExpectSeries(const TCase& c, const TParts& a, TVerdict& v, TPoint from, TPoint u,
                  bool eitherSide) {
  const double step = c.in.fields[1];
  const int n = static_cast<int>(c.in.fields[2]);
  if (!ExpectKinds(v, a, static_cast<std::size_t>(n), 0, 0)) return;
  const double tol = Tol(c.s + n * std::fabs(step));
  for (const double side : {1.0, -1.0}) {
    if (side < 0 && !eitherSide) break;
    TVerdict tried;
    for (int k = 0; k < n; ++k) {
      const TLine& l = a.lines[static_cast<std::size_t>(k)];
      const TPoint q = from + (side * k * step) * Rot90(u);
      ExpectAlong(tried, l, u, c.ang, "the series' angle");
      tried.Expect(Dist(l.p, q) <= tol * (1 + k), [&] {
        return "line " + std::to_string(k) + "'s point " + P(l.p) + " is not " + N(k * step) +
               " to the left of the first, " + P(q);
      });
    }
    if (tried.count == 0) return;
    if (side < 0 || !eitherSide) {
      v.notes.insert(v.notes.end(), tried.notes.begin(), tried.notes.end());
      v.count += tried.count;
    }
  }
}

void ParallelsToAxis(const TCase& c, const TParts& a, TVerdict& v) {
  ExpectSeries(c, a, v, c.in.point[1], Dir(c.in.axis + c.in.fields[0]), false);
}

// The first line's direction as its angle in [0, 180) names it; a line within a hair of the
// horizontal may be taken either way.
void ParallelsToLine(const TCase& c, const TParts& a, TVerdict& v) {
  TPoint d = Unit(FirstLineDir(c));
  if (d.y < 0 || (d.y == 0 && d.x < 0)) d = -1.0 * d;
  const bool nearHorizontal = std::fabs(d.y) <= 1e-12;
  ExpectSeries(c, a, v, c.in.point[2], Rotate(d, c.in.fields[0]), nearHorizontal);
}

// ---- "/R15": the bisectors of the first two lines, the centre line of parallel ones ----

void Bisectors(const TCase& c, const TParts& a, TVerdict& v) {
  const TSegment l1 = c.in.lines[0], l2 = c.in.lines[1];
  const TPoint u1 = Unit(l1.b - l1.a), u2 = Unit(l2.b - l2.a);
  const double sine = std::fabs(Cross(u1, u2));
  // How near the shorter line comes to the other's carrier over its length: within what the
  // digits tell, the lines are parallel; well beyond it, they cross.
  const double approach = sine * std::min(Dist(l1.a, l1.b), Dist(l2.a, l2.b));
  const bool parallel = approach <= 1e-13 * c.s, crossing = approach >= 1e-11 * c.s;
  const std::size_t got = a.lines.size();
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty() && a.points.empty() &&
                    (got == 2 || got == 1) && (!parallel || got == 1) && (!crossing || got == 2),
                [&] {
                  return std::to_string(got) + " lines for lines whose sine is " + N(sine) +
                         " (they come " + N(approach) + " nearer over the shorter)";
                }))
    return;
  const TPoint m0 = Mid(Mid(l1.a, l1.b), Mid(l2.a, l2.b));
  const double extent = std::max({Dist(l1.a, l2.a), Dist(l1.a, l2.b), Dist(l1.b, l2.a),
                                  Dist(l1.b, l2.b), Dist(l1.a, l1.b), Dist(l2.a, l2.b)});
  bool between = false;
  for (const TLine& l : a.lines) {
    // Lines that count as parallel may part by what their digits cannot tell: the centre line
    // strays from the middle by that angle over the distance from the walls.
    const double parting = got == 1 ? sine : 0;
    if (got == 1) ExpectAlong(v, l, u1, c.ang + sine, "the lines' direction");
    for (const double t : {0.0, kHalf, -kHalf}) {
      const TPoint q = l.p + t * l.u;
      const double d1 = OffLine(q, l1.a, u1), d2 = OffLine(q, l2.a, u2);
      v.Expect(std::fabs(d1 - d2) <= c.ltol + parting * Dist(q, m0), [&] {
        return "the line " + P(l.p) + " at " + P(q) + " is " + N(d1) + " from line 1, " + N(d2) +
               " from line 2";
      });
    }
    // Centred where its carrier passes nearest the middle of the four ends; a bisector through
    // a far crossing has its direction from the small angle between the lines, so within a
    // billionth of its distance.
    const double off = std::fabs(Dot(l.p - m0, l.u));
    v.Expect(off <= c.tol + 1e-9 * Dist(l.p, m0), [&] {
      return "the line " + P(l.p) + " is centred " + N(off) + " from the middle of the ends";
    });
    if (Dist(l.p, m0) <= extent) between = true;
  }
  if (got == 2)
    v.Expect(std::fabs(Dot(a.lines[0].u, a.lines[1].u)) <= 1e-12,
             [] { return std::string("the bisectors are not square"); });
  if (!crossing) v.Expect(between, [] { return std::string("no line between the two"); });
}

// ---- "/R16": tangents from point 1 ----

// How many tangents a point `gap` off the curve (in its frame, outside positive) has: [lo, hi].
std::pair<int, int> TangentCount(double gap, double t) {
  if (gap > 2 * t) return {2, 2};
  if (gap >= t / 2) return {1, 2};
  if (gap > -t / 2) return {1, 1};
  if (gap >= -2 * t) return {0, 1};
  return {0, 0};
}

void TangentsFromPoint1(const TCase& c, const TParts& a, TVerdict& v) {
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty() && a.points.empty(),
                [] { return std::string("more than lines"); }))
    return;
  const TPoint p1 = c.in.point[1];
  std::vector<TConic> curves = c.in.circles;
  curves.insert(curves.end(), c.in.arcs.begin(), c.in.arcs.end());
  std::size_t next = 0;
  for (TConic k : curves) {
    k.whole = true;  // an arc stands for its whole curve
    const double sk = std::max(
        {std::fabs(p1.x), std::fabs(p1.y), std::fabs(k.c.x), std::fabs(k.c.y), std::fabs(k.r)});
    const double gap = Len(InFrame(k, p1)) - std::fabs(k.r);
    const auto [lo, hi] = TangentCount(gap, SameTol(sk));
    // Touching within what its point's place allows: a point on the curve within the band gets
    // the curve's tangent there.
    const double touchTol =
        c.tol + (lo == 1 && hi == 1 ? std::fabs(gap) * std::max(1.0, std::fabs(k.he)) : 0);
    const auto fits = [&](const TLine& l) {
      return OffLine(p1, l.p, l.u) <= c.tol && TouchError(k, l.p, l.u) <= touchTol;
    };
    int took = 0;
    while (took < hi && next < a.lines.size()) {
      const TLine& l = a.lines[next];
      if (took >= lo && !fits(l)) break;
      v.Expect(fits(l), [&] {
        return "the line " + P(l.p) + " at " + N(std::atan2(l.u.y, l.u.x)) + " misses point 1 by " +
               N(OffLine(p1, l.p, l.u)) + " or the curve at " + P(k.c) + " r " + N(k.r) + " by " +
               N(TouchError(k, l.p, l.u));
      });
      if (took == 1)
        v.Expect(std::fabs(Cross(l.u, a.lines[next - 1].u)) > 1e-9,
                 [&] { return "one tangent twice to the curve at " + P(k.c); });
      ++took, ++next;
    }
    v.Expect(took >= lo, [&] {
      return std::to_string(took) + " tangents to the curve at " + P(k.c) + " r " + N(k.r) +
             " from point 1 " + N(gap) + " outside it, due " + std::to_string(lo);
    });
  }
  v.Expect(next == a.lines.size(), [&] {
    return std::to_string(a.lines.size() - next) + " lines beyond the curves' tangents";
  });
}

// ---- "/R18": tangents common to two circles ----

std::pair<int, int> Band(double g, double t, int beyond) {
  if (g > 2 * t) return {beyond, beyond};
  if (g >= t / 2) return {1, beyond};
  if (g > -t / 2) return {1, 1};
  if (g >= -2 * t) return {0, 1};
  return {0, 0};
}

void CommonTangents(const TCase& c, const TParts& a, TVerdict& v) {
  std::vector<TConic> circles = c.in.circles;
  for (const TConic& k : c.in.arcs)
    if (Circular(k)) circles.push_back(k);
  if (circles.size() < 2) {
    ExpectKinds(v, a, 0, 0, 0);
    return;
  }
  const TConic k1 = circles[0], k2 = circles[1];
  const double r1 = std::fabs(k1.r), r2 = std::fabs(k2.r);
  const double t = SameTol(std::max(
      {std::fabs(k1.c.x), std::fabs(k1.c.y), std::fabs(k2.c.x), std::fabs(k2.c.y), r1, r2}));
  const double d = Dist(k1.c, k2.c);
  int lo = 0, hi = 0;
  if (d > 2 * t) {
    const auto outer = Band(d - std::fabs(r1 - r2), t, 2), inner = Band(d - (r1 + r2), t, 2);
    lo = outer.first + inner.first;
    hi = outer.second + inner.second;
  } else if (d >= t / 2) {
    hi = 4;
  }
  const int got = static_cast<int>(a.lines.size());
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty() && a.points.empty() &&
                    got >= lo && got <= hi,
                [&] {
                  return std::to_string(got) + " tangents to circles " + N(d) + " apart, radii " +
                         N(r1) + " and " + N(r2) + "; due " + std::to_string(lo) + " to " +
                         std::to_string(hi);
                }))
    return;
  for (std::size_t i = 0; i < a.lines.size(); ++i) {
    const TLine& l = a.lines[i];
    for (const auto* k : {&k1, &k2})
      v.Expect(std::fabs(OffLine(k->c, l.p, l.u) - std::fabs(k->r)) <= c.tol, [&] {
        return "the line " + P(l.p) + " misses the circle at " + P(k->c) + " by " +
               N(OffLine(k->c, l.p, l.u) - std::fabs(k->r));
      });
    // Centred between the places where it touches: the feet of the centres.
    v.Expect(std::fabs(Dot(k1.c - l.p, l.u) + Dot(k2.c - l.p, l.u)) <= c.tol,
             [&] { return "the line " + P(l.p) + " is not centred between its touching points"; });
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(!(std::fabs(Cross(l.u, a.lines[j].u)) <= 1e-12 &&
                 OffLine(a.lines[j].p, l.p, l.u) <= c.tol),
               [&] { return "the line " + P(l.p) + " twice"; });
  }
}

// ---- "/R19", "/R20": a circle through three points, a perpendicular bisector ----

void CircleThroughThreePoints(const TCase& c, const TParts& a, TVerdict& v) {
  const TPoint p1 = c.in.point[1], p2 = c.in.point[2], p3 = c.in.point[3];
  const double t = SameTol(c.s);
  const double apart = std::min({Dist(p1, p2), Dist(p1, p3), Dist(p2, p3)});
  // The sine of the angle at point 1: none on one line, as the issue defines it (1e-10).
  const double sine = apart > 0 ? std::fabs(Cross(Unit(p2 - p1), Unit(p3 - p1))) : 0;
  const bool none = apart <= t / 2 || sine <= 0.5e-10;
  const bool one = apart > 2 * t && sine > 2e-10;
  const std::size_t got = a.circles.size() + a.conics.size();
  if (!v.Expect(a.lines.empty() && a.segs.empty() && a.points.empty() && a.conics.empty() &&
                    got <= 1 && (!none || got == 0) && (!one || got == 1),
                [&] {
                  return std::to_string(got) + " circles for points " + N(apart) +
                         " apart at least, the sine at point 1 " + N(sine);
                }))
    return;
  if (got == 0) return;
  const TCircle& k = a.circles[0];
  const double tol = Tol(c.s + k.r);
  for (const TPoint q : {p1, p2, p3})
    v.Expect(std::fabs(Dist(k.c, q) - k.r) <= tol, [&] {
      return "the circle " + P(k.c) + " r " + N(k.r) + " misses " + P(q) + " by " +
             N(Dist(k.c, q) - k.r);
    });
}

void PerpendicularBisector(const TCase& c, const TParts& a, TVerdict& v) {
  const TPoint p1 = c.in.point[1], p2 = c.in.point[2];
  const double t = SameTol(c.s), apart = Dist(p1, p2);
  if (apart <= t / 2) {
    ExpectKinds(v, a, 0, 0, 0);
    return;
  }
  if (apart < 2 * t && a.lines.empty() && a.points.empty()) return;
  if (!ExpectKinds(v, a, 1, 0, 1)) return;
  const TLine& l = a.lines[0];
  const TPoint m = Mid(p1, p2);
  ExpectCentredOn(v, l, m, c.tol, "the midpoint");
  ExpectAlong(v, l, Rot90(p2 - p1), c.ang, "square to the points");
  for (const double s : {kHalf, -kHalf}) {
    const TPoint q = l.p + s * l.u;
    v.Expect(std::fabs(Dist(q, p1) - Dist(q, p2)) <= c.ltol,
             [&] { return "the line at " + P(q) + " is not as far from point 1 as from point 2"; });
  }
  v.Expect(Dist(a.points[0], m) <= c.tol && a.series == 1,
           [&] { return "the point " + P(a.points[0]) + " is not the midpoint " + P(m); });
}

// ---- "/R22": the centres, each once ----

void CentrePoints(const TCase& c, const TParts& a, TVerdict& v) {
  std::vector<TPoint> centres;
  double s = 1;
  for (const auto* curves : {&c.in.circles, &c.in.arcs})
    for (const TConic& k : *curves) {
      centres.push_back(k.c);
      s = std::max({s, std::fabs(k.c.x), std::fabs(k.c.y), std::fabs(k.r)});
    }
  const double t = SameTol(s);
  if (!v.Expect(a.series == 1 && a.lines.empty() && a.segs.empty() && a.circles.empty() &&
                    a.conics.empty(),
                [] { return std::string("not one series of points"); }))
    return;
  for (const TPoint q : centres) {
    bool seen = false;
    for (const TPoint p : a.points) seen = seen || Dist(p, q) <= t;
    v.Expect(seen, [&] { return "the centre " + P(q) + " not written"; });
  }
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    bool centre = false;
    for (const TPoint q : centres) centre = centre || Dist(a.points[i], q) <= t;
    v.Expect(centre, [&] { return "the point " + P(a.points[i]) + " is no centre"; });
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(Dist(a.points[i], a.points[j]) > t / 2,
               [&] { return "the centre " + P(a.points[i]) + " twice"; });
  }
}

// ---- sets of parts: each written one is due, each due one written, none twice ----

// A line due: its carrier through p along u, centred on p; a point or a circle due. An optional
// one lies within the band of a rule's edge and may be left out.
struct TDueLine {
  TPoint p, u;
  bool optional = false;
};
struct TDuePoint {
  TPoint p;
  double tol = 0;  // how sharply it is due
  bool optional = false;
};
struct TDueCircle {
  TPoint c;
  double r = 0;
  bool optional = false;
};

bool SameCarrier(const TLine& l, TPoint p, TPoint u, double tol, double ang) {
  return std::fabs(Cross(l.u, u)) <= ang && OffLine(p, l.p, l.u) <= tol;
}

// Each line written lies on a due one's carrier, centred on its point; each due one is written
// (a part within the drawing's tolerance of one written is left out, so within that); no two
// written on one carrier.
void ExpectDueLines(const TCase& c, const TParts& a, TVerdict& v, const std::vector<TDueLine>& due,
                    const char* what) {
  const double same = SameTol(c.s);
  for (const TLine& l : a.lines) {
    bool ok = false;
    for (const TDueLine& d : due)
      ok = ok || (SameCarrier(l, d.p, d.u, c.ltol, c.ang) && Dist(l.p, d.p) <= c.tol);
    v.Expect(ok, [&] {
      return "the line " + P(l.p) + " at " + N(std::atan2(l.u.y, l.u.x)) + " is no " + what;
    });
  }
  for (const TDueLine& d : due) {
    if (d.optional) continue;
    bool seen = false;
    for (const TLine& l : a.lines) seen = seen || SameCarrier(l, d.p, d.u, same + c.ltol, 1e-10);
    v.Expect(seen, [&] {
      return std::string("no ") + what + " through " + P(d.p) + " at " +
             N(std::atan2(d.u.y, d.u.x));
    });
  }
  for (std::size_t i = 0; i < a.lines.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(!SameCarrier(a.lines[i], a.lines[j].p, a.lines[j].u, same / 2, 1e-12),
               [&] { return "the line " + P(a.lines[i].p) + " twice"; });
}

void ExpectDuePoints(const TCase& c, const TParts& a, TVerdict& v,
                     const std::vector<TDuePoint>& due, const char* what) {
  const double same = SameTol(c.s);
  for (const TPoint p : a.points) {
    bool ok = false;
    for (const TDuePoint& d : due) ok = ok || Dist(p, d.p) <= d.tol;
    v.Expect(ok, [&] { return "the point " + P(p) + " is no " + what; });
  }
  for (const TDuePoint& d : due) {
    if (d.optional) continue;
    bool seen = false;
    for (const TPoint p : a.points) seen = seen || Dist(p, d.p) <= d.tol + same;
    v.Expect(seen, [&] { return std::string("no ") + what + " at " + P(d.p); });
  }
  for (std::size_t i = 0; i < a.points.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(Dist(a.points[i], a.points[j]) > same / 2,
               [&] { return "the point " + P(a.points[i]) + " twice"; });
  if (!a.points.empty()) v.Expect(a.series == 1, [] { return std::string("not one series"); });
  v.Expect(!a.afterPoints, [] { return std::string("a line or circle after the points"); });
}

void ExpectDueCircles(const TCase& c, const TParts& a, TVerdict& v,
                      const std::vector<TDueCircle>& due, double tol) {
  const double same = SameTol(c.s);
  const auto near = [](const TCircle& k, TPoint centre, double r, double t) {
    return Dist(k.c, centre) <= t && std::fabs(k.r - r) <= t;
  };
  for (const TCircle& k : a.circles) {
    bool ok = false;
    for (const TDueCircle& d : due) ok = ok || near(k, d.c, d.r, tol);
    v.Expect(ok, [&] { return "the circle " + P(k.c) + " r " + N(k.r) + " is none due"; });
  }
  for (const TDueCircle& d : due) {
    if (d.optional) continue;
    bool seen = false;
    for (const TCircle& k : a.circles) seen = seen || near(k, d.c, d.r, tol + same);
    v.Expect(seen, [&] { return "no circle at " + P(d.c) + " r " + N(d.r); });
  }
  for (std::size_t i = 0; i < a.circles.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(!near(a.circles[i], a.circles[j].c, a.circles[j].r, same / 2),
               [&] { return "the circle " + P(a.circles[i].c) + " twice"; });
}

// Where a foot within the band of an arc's end may be dropped: inside the span (true), outside
// (false), or within the band.
enum class TInSpan { kIn, kOut, kEdge };
TInSpan SpanOf(const TConic& k, TPoint p, double tol) {
  if (k.whole) return TInSpan::kIn;
  const double slack = tol / (std::fabs(k.r) * std::min(1.0, std::fabs(k.he))) * 180 / kPiD;
  if (InSpan(k, p, slack / 2)) return InSpan(k, p, -2 * slack) ? TInSpan::kIn : TInSpan::kEdge;
  return InSpan(k, p, 2 * slack) ? TInSpan::kEdge : TInSpan::kOut;
}

// ---- "/R23": the normals from point 1 and their feet ----

// The parameters (degrees) of the feet of the normals from p to the whole conic: where p - E(t)
// stands square to the curve, found by their change of sign over fine samples and halving.
std::vector<double> FootParams(const TConic& k, TPoint p) {
  // From the centre, so that a drawing far from the origin keeps every digit.
  const TPoint q = p - k.c;
  const auto g = [&](double t) {
    const TPoint e = Rotate({k.r * std::cos(Rad(t)), k.r * k.he * std::sin(Rad(t))}, k.ka);
    return Dot(q - e, CurveTangent(k, t)) / std::fabs(k.r);
  };
  std::vector<double> roots;
  const int n = 1440;
  const double t0 = 0.0123456789;  // no root of the drafted points sits on a sample
  double ta = t0, ga = g(ta);
  for (int i = 1; i <= n; ++i) {
    double lo = ta, hi = t0 + 360.0 * i / n;
    const double gb = g(hi);
    if ((ga < 0) != (gb < 0)) {
      double glo = ga;
      for (int it = 0; it < 80; ++it) {
        const double mid = (lo + hi) / 2, gm = g(mid);
        if ((gm < 0) == (glo < 0)) {
          lo = mid, glo = gm;
        } else {
          hi = mid;
        }
      }
      roots.push_back((lo + hi) / 2);
    }
    ta = t0 + 360.0 * i / n;
    ga = gb;
  }
  return roots;
}

void NormalsFromPoint1(const TCase& c, const TParts& a, TVerdict& v) {
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty(),
                [] { return std::string("more than lines and points"); }))
    return;
  const TPoint p1 = c.in.point[1];
  const double same = SameTol(c.s);
  std::vector<TDueLine> lines;
  std::vector<TDuePoint> feet;
  // The entities, with what is square to each at a point of it and how sharply that is told.
  struct TSquare {
    TEntity e;
    double size;
  };
  std::vector<TSquare> ents;
  for (const TEntity& e : EntitiesOf(c.in)) {
    if (e.isLine) {
      const TPoint u = Unit(e.l.b - e.l.a);
      const TPoint f = e.l.a + Dot(p1 - e.l.a, u) * u;
      lines.push_back({f, Rot90(u)});
      feet.push_back({f, c.tol});
      ents.push_back({e, Dist(e.l.a, e.l.b)});
      continue;
    }
    const TConic& k = e.k;
    ents.push_back({e, std::fabs(k.r) * std::min(1.0, std::fabs(k.he))});
    std::vector<TPoint> at;
    if (Circular(k)) {
      // From the centre through point 1; every diameter when point 1 is the centre.
      const double off = Dist(p1, k.c);
      if (off <= same / 2) continue;
      const TPoint w = Unit(p1 - k.c);
      at = {k.c + std::fabs(k.r) * w, k.c - std::fabs(k.r) * w};
      const bool optional = off < 2 * same;
      bool any = false;
      for (const TPoint f : at) {
        const TInSpan in = SpanOf(k, f, same);
        if (in == TInSpan::kOut) continue;
        any = true;
        feet.push_back({f, c.tol, optional || in == TInSpan::kEdge});
      }
      if (any) lines.push_back({k.c, w, true});  // centred on the centre, its feet both ways
      if (any && !optional) lines.back().optional = false;
      continue;
    }
    // An ellipse's feet: its rule asks them within 1e-9 S of the exact ones; they come within
    // the drawing's tolerance.
    for (const double t : FootParams(k, p1)) {
      const TPoint f = CurvePoint(k, t);
      const TInSpan in = SpanOf(k, f, same);
      if (in == TInSpan::kOut) continue;
      const bool optional = in == TInSpan::kEdge;
      feet.push_back({f, same, optional});
      lines.push_back({f, Rot90(CurveTangent(k, t)), optional});
    }
  }
  // Every foot written is on an entity, and a normal written passes through it and point 1,
  // square to the entity there; every normal passes through point 1 and a foot.
  for (const TPoint f : a.points) {
    bool found = false;
    for (const TSquare& s : ents) {
      TPoint square;
      if (s.e.isLine) {
        const TPoint u = Unit(s.e.l.b - s.e.l.a);
        if (OffLine(f, s.e.l.a, u) > c.tol) continue;
        square = Rot90(u);
      } else {
        if (OffCurve(s.e.k, f) > c.tol || SpanOf(s.e.k, f, same) == TInSpan::kOut) continue;
        square = Rot90(CurveTangent(s.e.k, ParamDeg(s.e.k, f)));
      }
      for (const TLine& l : a.lines)
        found = found || (OffLine(f, l.p, l.u) <= c.ltol && OffLine(p1, l.p, l.u) <= c.ltol &&
                          std::fabs(Cross(l.u, square)) <= 4 * c.tol / s.size + c.ang);
    }
    v.Expect(found,
             [&] { return "no normal through point 1 square to an entity at the foot " + P(f); });
  }
  for (const TLine& l : a.lines) {
    ExpectThrough(v, l, p1, c.ltol, "point 1");
    bool foot = false;
    for (const TPoint f : a.points) foot = foot || OffLine(f, l.p, l.u) <= c.ltol;
    v.Expect(foot, [&] { return "the normal " + P(l.p) + " has no foot"; });
  }
  // None lost: every foot of the tests' own, and a normal through it. (A written part the
  // reference does not hold is not asked about here: the meaning above covers it.)
  for (const TDuePoint& d : feet) {
    if (d.optional) continue;
    bool seen = false;
    for (const TPoint p : a.points) seen = seen || Dist(p, d.p) <= d.tol + same;
    v.Expect(seen, [&] { return "no foot at " + P(d.p); });
  }
  for (const TDueLine& d : lines) {
    if (d.optional) continue;
    bool seen = false;
    for (const TLine& l : a.lines) seen = seen || SameCarrier(l, d.p, d.u, same + c.ltol, 1e-10);
    v.Expect(seen, [&] { return "no normal through " + P(d.p); });
  }
  for (std::size_t i = 0; i < a.points.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(Dist(a.points[i], a.points[j]) > same / 2,
               [&] { return "the foot " + P(a.points[i]) + " twice"; });
  v.Expect(!a.afterPoints, [] { return std::string("a normal after the feet"); });
  for (std::size_t i = 0; i < a.lines.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(!SameCarrier(a.lines[i], a.lines[j].p, a.lines[j].u, same / 2, 1e-12),
               [&] { return "the normal " + P(a.lines[i].p) + " twice"; });
}

// ---- "/R24": the tangents in a direction and where they touch ----

void TangentsInDirection(const TCase& c, const TParts& a, TVerdict& v) {
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty(),
                [] { return std::string("more than lines and points"); }))
    return;
  const TPoint d =
      c.in.lines.empty() ? Dir(c.in.axis + c.in.arg) : Rotate(Unit(FirstLineDir(c)), c.in.arg);
  const TPoint n = Rot90(d);
  std::vector<TDueLine> lines;
  std::vector<TDuePoint> points;
  std::vector<TConic> curves = c.in.circles;
  curves.insert(curves.end(), c.in.arcs.begin(), c.in.arcs.end());
  for (TConic k : curves) {
    k.whole = true;
    // Where the curve reaches farthest either way across the direction.
    const TPoint major = Dir(k.ka), minor = Rot90(major);
    const double t = std::atan2(k.he * Dot(n, minor), Dot(n, major)) * 180 / kPiD;
    for (const double s : {t, t + 180}) {
      const TPoint at = CurvePoint(k, s);
      lines.push_back({at, d});
      points.push_back({at, c.tol});
    }
  }
  ExpectDueLines(c, a, v, lines, "tangent in the direction");
  ExpectDuePoints(c, a, v, points, "touching point");
  for (const TLine& l : a.lines) {
    bool touches = false;
    for (const TConic& k : curves) touches = touches || TouchError(k, l.p, l.u) <= c.tol;
    v.Expect(touches, [&] { return "the line " + P(l.p) + " touches no curve"; });
  }
}

// ---- "/R25": offsets at k D ----

void Offsets(const TCase& c, const TParts& a, TVerdict& v) {
  const double dist = c.in.fields[0];
  const int n = static_cast<int>(c.in.fields[1]);
  if (!v.Expect(a.segs.empty() && a.conics.empty() && a.points.empty(),
                [] { return std::string("more than lines and circles"); }))
    return;
  TCase far = c;  // the farthest offset is as much a length of it as the entities'
  far.s = c.s + n * std::fabs(dist);
  far.tol = Tol(far.s), far.ltol = Tol(far.s + kHalf), far.ang = far.ltol / kHalf;
  const double same = SameTol(far.s);
  std::vector<TDueLine> lines;
  for (const TSegment& l : c.in.lines) {
    const TPoint u = Unit(l.b - l.a), mid = Mid(l.a, l.b);
    for (int k = 1; k <= n; ++k)
      for (const double side : {1.0, -1.0})
        lines.push_back({mid + (side * k * dist) * Rot90(u), u});
  }
  std::vector<TDueCircle> circles;
  for (const auto* curves : {&c.in.circles, &c.in.arcs})
    for (const TConic& k : *curves) {
      if (!Circular(k)) continue;  // an ellipse's offset is no ellipse
      const double r = std::fabs(k.r);
      for (int j = 1; j <= n; ++j) {
        circles.push_back({k.c, r + j * std::fabs(dist)});
        const double inner = r - j * std::fabs(dist);
        if (inner > same / 2) circles.push_back({k.c, inner, inner < 2 * same});
      }
    }
  ExpectDueLines(far, a, v, lines, "offset");
  ExpectDueCircles(far, a, v, circles, far.tol * (1 + n));
}

// ---- "/R26": the angle between the first two lines in N parts ----

// Degrees in [0, 360).
double Deg360(double deg) {
  const double m = std::fmod(deg, 360.0);
  return m < 0 ? m + 360 : m;
}

// The lines due for crossing lines: through their crossing, dividing the sector that holds
// point 1 (the one between the lines' directions, each from its first end to its second, when
// point 1 lies on a carrier) into n; `onCarrier` chooses which. Each centred where its carrier
// passes nearest the middle of the four ends.
std::vector<TDueLine> PartsOfCrossing(const TCase& c, int n, bool onCarrier) {
  const TSegment l1 = c.in.lines[0], l2 = c.in.lines[1];
  const TPoint u1 = Unit(l1.b - l1.a), u2 = Unit(l2.b - l2.a);
  const TPoint x = l1.a + (Cross(l2.a - l1.a, u2) / Cross(u1, u2)) * u1;
  const TPoint m0 = Mid(Mid(l1.a, l1.b), Mid(l2.a, l2.b));
  const double r1 = std::atan2(u1.y, u1.x) * 180 / kPiD, r2 = std::atan2(u2.y, u2.x) * 180 / kPiD;
  double lo = 0, width = 0;
  if (onCarrier) {
    const double w = Deg360(r2 - r1);
    lo = w < 180 ? r1 : r2;
    width = w < 180 ? w : 360 - w;
  } else {
    const TPoint q = c.in.point[1] - x;
    const double phi = Deg360(std::atan2(q.y, q.x) * 180 / kPiD);
    // The rays bounding the four sectors; the one holding phi.
    std::vector<double> rays = {Deg360(r1), Deg360(r1 + 180), Deg360(r2), Deg360(r2 + 180)};
    std::sort(rays.begin(), rays.end());
    for (std::size_t i = 0; i < 4; ++i) {
      const double from = rays[i], to = i + 1 < 4 ? rays[i + 1] : rays[0] + 360;
      if (Deg360(phi - from) < to - from) lo = from, width = to - from;
    }
  }
  std::vector<TDueLine> due;
  for (int k = 1; k < n; ++k) {
    const TPoint u = Dir(lo + k * width / n);
    due.push_back({x + Dot(m0 - x, u) * u, u});
  }
  return due;
}

// Parallel lines: the n - 1 lines cutting the strip between them into n, centred beside the
// middle of the ends.
std::vector<TDueLine> PartsOfStrip(const TCase& c, int n) {
  const TSegment l1 = c.in.lines[0], l2 = c.in.lines[1];
  const TPoint u1 = Unit(l1.b - l1.a), left = Rot90(u1);
  const double gap = Dot(l2.a - l1.a, left);
  const TPoint m0 = Mid(Mid(l1.a, l1.b), Mid(l2.a, l2.b));
  std::vector<TDueLine> due;
  for (int k = 1; k < n; ++k) {
    const TPoint q = l1.a + (gap * k / n) * left;
    due.push_back({q + Dot(m0 - q, u1) * u1, u1});
  }
  return due;
}

void AngleParts(const TCase& c, const TParts& a, TVerdict& v) {
  const int n = static_cast<int>(c.in.fields[0]);
  if (!v.Expect(a.segs.empty() && a.circles.empty() && a.conics.empty() && a.points.empty(),
                [] { return std::string("more than lines"); }))
    return;
  const TSegment l1 = c.in.lines[0], l2 = c.in.lines[1];
  const TPoint u1 = Unit(l1.b - l1.a), u2 = Unit(l2.b - l2.a);
  // Parallel or crossing as for "/R15".
  const double approach = std::fabs(Cross(u1, u2)) * std::min(Dist(l1.a, l1.b), Dist(l2.a, l2.b));
  const bool parallel = approach <= 1e-13 * c.s, crossing = approach >= 1e-11 * c.s;
  // Point 1 on a carrier, off both, or within the band of one.
  const double same = SameTol(c.s);
  const double off = std::min(OffLine(c.in.point[1], l1.a, u1), OffLine(c.in.point[1], l2.a, u2));
  std::vector<std::vector<TDueLine>> meanings;
  if (!crossing) meanings.push_back(PartsOfStrip(c, n));
  if (!parallel) {
    if (off <= 2 * same) meanings.push_back(PartsOfCrossing(c, n, true));
    if (off >= same / 2) meanings.push_back(PartsOfCrossing(c, n, false));
  }
  // Far crossings (lines a hair out of parallel) have their place from the small angle between
  // the lines: within a billionth of its distance.
  TCase wide = c;
  if (!parallel) {
    const TPoint x = PartsOfCrossing(c, 2, true)[0].p;
    wide.tol = c.tol + 1e-9 * Dist(x, Mid(l1.a, l2.a));
    wide.ltol = c.ltol + 1e-9 * Dist(x, Mid(l1.a, l2.a));
  }
  TVerdict best;
  for (std::size_t m = 0; m < meanings.size(); ++m) {
    TVerdict tried;
    ExpectDueLines(wide, a, tried, meanings[m], "part of the angle");
    if (tried.count == 0) return;
    if (m == 0) best = tried;
  }
  v.notes.insert(v.notes.end(), best.notes.begin(), best.notes.end());
  v.count += best.count;
}

// ---- "/R27", "/R28": circles through points 1 and 2 ----

void CircleOnDiameter(const TCase& c, const TParts& a, TVerdict& v) {
  const TPoint p1 = c.in.point[1], p2 = c.in.point[2];
  const double same = SameTol(c.s), apart = Dist(p1, p2);
  if (apart <= same / 2) {
    ExpectKinds(v, a, 0, 0, 0);
    return;
  }
  if (apart < 2 * same && a.circles.empty()) return;
  if (!ExpectKinds(v, a, 0, 1, 0) ||
      !v.Expect(a.circles.size() == 1, [] { return std::string("not a circle"); }))
    return;
  const TCircle& k = a.circles[0];
  v.Expect(Dist(k.c, Mid(p1, p2)) <= c.tol,
           [&] { return "the centre " + P(k.c) + " is not halfway between the points"; });
  for (const TPoint q : {p1, p2})
    v.Expect(std::fabs(Dist(k.c, q) - k.r) <= c.tol,
             [&] { return "the circle misses " + P(q) + " by " + N(Dist(k.c, q) - k.r); });
}

void CirclesOfRadiusThroughTwoPoints(const TCase& c, const TParts& a, TVerdict& v) {
  const TPoint p1 = c.in.point[1], p2 = c.in.point[2];
  const double r = c.in.fields[0];
  const double s = c.s + r, tol = Tol(s), same = SameTol(s);
  const double h = Dist(p1, p2) / 2;
  // None where the points coincide or lie farther apart than the diameter; one where they lie
  // a diameter apart; two otherwise.
  int lo = 2, hi = 2;
  if (h <= same / 2) {
    lo = hi = 0;
  } else if (h < 2 * same) {
    lo = 0;
  } else if (r < h - 2 * same) {
    lo = hi = 0;
  } else if (r <= h - same / 2) {
    lo = 0, hi = 1;
  } else if (r < h + same / 2) {
    lo = hi = 1;
  } else if (r <= h + 2 * same) {
    lo = 1;
  }
  const int got = static_cast<int>(a.circles.size());
  if (!v.Expect(a.lines.empty() && a.segs.empty() && a.conics.empty() && a.points.empty() &&
                    got >= lo && got <= hi,
                [&] {
                  return std::to_string(got) + " circles of radius " + N(r) + " through points " +
                         N(2 * h) + " apart; due " + std::to_string(lo) + " to " +
                         std::to_string(hi);
                }))
    return;
  for (const TCircle& k : a.circles) {
    v.Expect(std::fabs(k.r - r) <= tol, [&] { return "the radius " + N(k.r) + ", not " + N(r); });
    for (const TPoint q : {p1, p2})
      v.Expect(std::fabs(Dist(k.c, q) - r) <= tol, [&] {
        return "the circle " + P(k.c) + " misses " + P(q) + " by " + N(Dist(k.c, q) - r);
      });
  }
  if (got == 2)
    v.Expect(Dist(a.circles[0].c, a.circles[1].c) > same / 2,
             [] { return std::string("one circle twice"); });
}

// ---- "/R29", "/R30": circles touching entities ----

// What a circle of theirs touches: a picked line's carrier, a circle (the picked circles, then
// the circular arcs taken whole) or a given point.
struct TTouchee {
  enum { kLine, kCircle, kPoint } kind = kPoint;
  TPoint p, u;  // a point of the line or the centre or the point; the line's unit direction
  double r = 0;
  double len = 0;  // a line's length
};

std::vector<TTouchee> TouchedBy(const TInputs& in, std::size_t count, bool withPoints) {
  std::vector<TTouchee> out;
  for (const TSegment& l : in.lines)
    if (Dist(l.a, l.b) > 1e-10)
      out.push_back({TTouchee::kLine, l.a, Unit(l.b - l.a), 0, Dist(l.a, l.b)});
  for (const auto* curves : {&in.circles, &in.arcs})
    for (const TConic& k : *curves)
      if (Circular(k) && std::fabs(k.r) > 1e-10)
        out.push_back({TTouchee::kCircle, k.c, {}, std::fabs(k.r)});
  for (int k = 1; withPoints && k <= 3; ++k)
    if (in.given[k]) out.push_back({TTouchee::kPoint, in.point[k], {}});
  if (out.size() > count) out.resize(count);
  return out;
}

// How far the circle (x, rho) is from touching e, either way it may touch it.
double TouchGap(const TTouchee& e, TPoint x, double rho) {
  if (e.kind == TTouchee::kLine) return std::fabs(OffLine(x, e.p, e.u) - rho);
  const double d = Dist(x, e.p);
  return std::min(std::fabs(d - (rho + e.r)), std::fabs(d - std::fabs(rho - e.r)));
}

// Where the circle (x, rho) touches e: the foot of its centre on a line; on a circle the end of
// the diameter through x that lies rho from x; the point itself.
TPoint TouchAt(const TTouchee& e, TPoint x, double rho) {
  if (e.kind == TTouchee::kLine) return e.p + Dot(x - e.p, e.u) * e.u;
  if (e.kind == TTouchee::kPoint) return e.p;
  const TPoint w = Unit(x - e.p);
  const TPoint near = e.p + e.r * w, far = e.p - e.r * w;
  return std::fabs(Dist(x, near) - rho) <= std::fabs(Dist(x, far) - rho) ? near : far;
}

bool OnTouchee(const TTouchee& e, TPoint q, double tol) {
  if (e.kind == TTouchee::kLine) return OffLine(q, e.p, e.u) <= tol;
  return std::fabs(Dist(q, e.p) - e.r) <= tol;
}

// The circles drawn touch every entity within `touchTol`, none twice; the points after them,
// each on a circle drawn and an entity, and every place where a circle touches a line or a
// circle among them (a point's own place is none). `tol` is how sharply a point lies on its
// circle and entity.
void ExpectTouching(const TCase& c, const TParts& a, TVerdict& v, const std::vector<TTouchee>& e,
                    double touchTol, double tol) {
  const double same = SameTol(c.s);
  for (const TCircle& k : a.circles)
    for (const TTouchee& t : e)
      v.Expect(TouchGap(t, k.c, k.r) <= touchTol, [&] {
        return "the circle " + P(k.c) + " r " + N(k.r) + " misses touching the entity at " +
               P(t.p) + " by " + N(TouchGap(t, k.c, k.r));
      });
  for (std::size_t i = 0; i < a.circles.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(!(Dist(a.circles[i].c, a.circles[j].c) <= same / 2 &&
                 std::fabs(a.circles[i].r - a.circles[j].r) <= same / 2),
               [&] { return "the circle " + P(a.circles[i].c) + " twice"; });
  for (const TPoint q : a.points) {
    bool onCircle = false, onEntity = false;
    for (const TCircle& k : a.circles) onCircle = onCircle || std::fabs(Dist(k.c, q) - k.r) <= tol;
    for (const TTouchee& t : e)
      onEntity = onEntity || (t.kind != TTouchee::kPoint && OnTouchee(t, q, tol));
    v.Expect(onCircle && onEntity, [&] {
      return "the touching point " + P(q) + (onCircle ? "" : " on no circle") +
             (onEntity ? "" : " on no entity");
    });
  }
  for (const TCircle& k : a.circles)
    for (const TTouchee& t : e) {
      if (t.kind == TTouchee::kPoint) continue;
      const TPoint at = TouchAt(t, k.c, k.r);
      // A given point's own place is not written again.
      bool given = false;
      for (const TTouchee& g : e)
        given = given || (g.kind == TTouchee::kPoint && Dist(g.p, at) <= tol + same);
      if (given) continue;
      bool seen = false;
      for (const TPoint q : a.points) seen = seen || Dist(q, at) <= tol + same;
      v.Expect(seen, [&] { return "no touching point at " + P(at); });
    }
  for (std::size_t i = 0; i < a.points.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      v.Expect(Dist(a.points[i], a.points[j]) > same / 2,
               [&] { return "the touching point " + P(a.points[i]) + " twice"; });
  v.Expect(!a.afterPoints && a.series <= 1 && a.lone == 0,
           [] { return std::string("the points not one series after the circles"); });
  v.Expect(a.lines.empty() && a.segs.empty() && a.conics.empty(),
           [] { return std::string("more than circles and points"); });
}

// The centres of the circles of radius R touching both, as the loci of the two meet: a line's
// two parallels R away, a circle's circles of radius r + R and |r - R|. Near the edge of a rule
// (parallels, a touch) a centre may be there or not.
struct TLocusOf {
  bool isLine = true;
  TPoint p, u;
  double r = 0;
  bool optional = false;
};

std::vector<TLocusOf> LociOf(const TTouchee& e, double radius, double same) {
  if (e.kind == TTouchee::kLine) {
    const TPoint n = Rot90(e.u);
    return {{true, e.p + radius * n, e.u}, {true, e.p - radius * n, e.u}};
  }
  std::vector<TLocusOf> out{{false, e.p, {}, e.r + radius}};
  const double inner = std::fabs(e.r - radius);
  if (inner > same / 2) out.push_back({false, e.p, {}, inner, inner < 2 * same});
  return out;
}

// Where a locus of the first entity meets one of the second: a touch within half the band
// gives its one centre, a crossing beyond twice the band its two; in between either is right.
void DueCentres(const TLocusOf& a, const TLocusOf& b, double s, double same, double len,
                std::vector<TDuePoint>& due) {
  const bool either = a.optional || b.optional;
  if (a.isLine && b.isLine) {
    const double approach = std::fabs(Cross(a.u, b.u)) * len;
    if (approach <= 1e-13 * s) return;  // parallel: none, or a whole line of them
    const TPoint x = a.p + (Cross(b.p - a.p, b.u) / Cross(a.u, b.u)) * a.u;
    due.push_back({x, Tol(s), either || approach < 1e-11 * s});
    return;
  }
  if (!a.isLine && b.isLine) return DueCentres(b, a, s, same, len, due);
  // The gap between the two (negative where they cross), the place where they touch and the
  // two crossings either side of it, half a chord apart.
  double gap = 0, chord = 0;
  TPoint touch, across;
  if (a.isLine) {
    const double h = OffLine(b.p, a.p, a.u);
    gap = h - b.r;
    touch = a.p + Dot(b.p - a.p, a.u) * a.u;
    across = a.u;
    chord = gap < 0 ? std::sqrt((b.r - h) * (b.r + h)) : 0;
  } else {
    const double d = Dist(a.p, b.p);
    if (d <= 2 * same) return;  // concentric: none
    const double outer = d - (a.r + b.r), inner = d - std::fabs(a.r - b.r);
    // Apart or one inside the other: how far from touching.
    gap = std::max(outer, -inner);
    const TPoint u = (b.p - a.p) / d;
    const double along = (d * d + a.r * a.r - b.r * b.r) / (2 * d);
    touch = a.p + along * u;
    across = Rot90(u);
    chord = std::sqrt(std::max(0.0, a.r * a.r - along * along));
  }
  if (gap > 2 * same) return;
  if (gap >= -2 * same) {
    due.push_back({touch, Tol(s), either || std::fabs(gap) > same / 2});
    if (gap >= -same / 2) return;
  }
  for (const double sg : {1.0, -1.0})
    due.push_back({touch + sg * chord * across, Tol(s), either || gap >= -2 * same});
}

void FilletCircles(const TCase& c, const TParts& a, TVerdict& v) {
  const double radius = c.in.fields[0];
  const std::vector<TTouchee> e = TouchedBy(c.in, 2, false);
  if (e.size() < 2) {
    ExpectKinds(v, a, 0, 0, 0);
    return;
  }
  const double s = c.s + radius, same = SameTol(s);
  for (const TCircle& k : a.circles)
    v.Expect(std::fabs(k.r - radius) <= Tol(s),
             [&] { return "the radius " + N(k.r) + ", not " + N(radius); });
  // A centre where the entities touch each other comes out of a double root, to some 1e-13 of
  // itself: the touching within the band of such places.
  ExpectTouching(c, a, v, e, same, same);
  const double len = std::min(e[0].kind == TTouchee::kLine ? e[0].len : 1e300,
                              e[1].kind == TTouchee::kLine ? e[1].len : 1e300);
  // Worked out in a frame of unit scale about the first entity, so that no square overflows.
  const TPoint o = e[0].p;
  const double k = 1 / s;
  std::vector<TTouchee> f = e;
  for (TTouchee& t : f) t.p = (t.p - o) * k, t.r *= k, t.len *= k;
  std::vector<TDuePoint> due;
  for (const TLocusOf& la : LociOf(f[0], radius * k, same * k))
    for (const TLocusOf& lb : LociOf(f[1], radius * k, same * k))
      DueCentres(la, lb, 1, same * k, len * k, due);
  for (TDuePoint& d : due) d.p = o + d.p / k, d.tol = Tol(s);
  for (const TDuePoint& d : due) {
    if (d.optional) continue;
    bool seen = false;
    for (const TCircle& k : a.circles) seen = seen || Dist(k.c, d.p) <= d.tol + same;
    v.Expect(seen, [&] { return "no circle about " + P(d.p); });
  }
}

// Three lines meet in one point (within tol), or two or three of them are parallel: how many
// circles touch all three, [lo, hi].
std::pair<int, int> ThreeLinesCount(const std::vector<TTouchee>& e, double s) {
  int parallel = 0;
  bool unsure = false;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i + 1; j < 3; ++j) {
      const double approach = std::fabs(Cross(e[i].u, e[j].u)) * std::min(e[i].len, e[j].len);
      if (approach <= 1e-13 * s) {
        // Two on one carrier: every circle touching it and the third touches both.
        const double apart = OffLine(e[j].p, e[i].p, e[i].u);
        if (apart <= SameTol(s) / 2) return {0, 0};
        if (apart < 2 * SameTol(s)) unsure = true;
        ++parallel;
      } else if (approach < 1e-11 * s) {
        unsure = true;
      }
    }
  if (unsure) return {0, 4};
  if (parallel == 3) return {0, 0};
  if (parallel == 1) return {2, 2};
  // No two parallel: the incircle and three excircles, unless all three pass through one point.
  const TPoint x = e[0].p + (Cross(e[1].p - e[0].p, e[1].u) / Cross(e[0].u, e[1].u)) * e[0].u;
  const double off = OffLine(x, e[2].p, e[2].u), same = SameTol(s);
  if (off <= same / 2) return {0, 0};
  if (off < 2 * same) return {0, 4};
  return {4, 4};
}

void CirclesTangentToThree(const TCase& c, const TParts& a, TVerdict& v) {
  const std::vector<TTouchee> e = TouchedBy(c.in, 3, true);
  if (e.size() < 3) {
    ExpectKinds(v, a, 0, 0, 0);
    return;
  }
  const double same = SameTol(c.s);
  // Each within 1e-9 S of touching, as its rule asks; the touching points on both as sharply.
  ExpectTouching(c, a, v, e, 1e-9 * c.s, 1e-9 * c.s);
  for (const TCircle& k : a.circles) {
    v.Expect(k.r > same / 2, [&] { return "a circle of radius " + N(k.r); });
    for (const TTouchee& t : e)
      v.Expect(!(t.kind == TTouchee::kCircle && Dist(k.c, t.p) <= same / 2 &&
                 std::fabs(k.r - t.r) <= same / 2),
               [&] { return "a given circle " + P(k.c) + " drawn as its own solution"; });
  }
  const int got = static_cast<int>(a.circles.size());
  int lo = 0, hi = 8;
  if (e[0].kind == TTouchee::kLine && e[1].kind == TTouchee::kLine && e[2].kind == TTouchee::kLine)
    std::tie(lo, hi) = ThreeLinesCount(e, c.s);
  v.Expect(got >= lo && got <= hi, [&] {
    return std::to_string(got) + " circles, due " + std::to_string(lo) + " to " +
           std::to_string(hi);
  });
}

const struct {
  const char16_t* sw;
  TAnswerCheck check;
} kChecks[] = {
    {u"/R1", LineThroughPoints},
    {u"/R2", LineAlongAxis},
    {u"/R3", LineAcrossAxis},
    {u"/R4", LineAtAngleToAxis},
    {u"/R5", LineParallel},
    {u"/R6", LinePerpendicular},
    {u"/R7", LineAtAngleToLine},
    {u"/R8", PointAtPoint1},
    {u"/R9", CircleThroughPoint2},
    {u"/R10", CircleOrEllipse},
    {u"/R11", DivisionPoints},
    {u"/R12", ConcentricCircles},
    {u"/R13", ParallelsToAxis},
    {u"/R14", ParallelsToLine},
    {u"/R15", Bisectors},
    {u"/R16", TangentsFromPoint1},
    {u"/R17", StepPoints},
    {u"/R18", CommonTangents},
    {u"/R19", CircleThroughThreePoints},
    {u"/R20", PerpendicularBisector},
    {u"/R22", CentrePoints},
    {u"/R23", NormalsFromPoint1},
    {u"/R24", TangentsInDirection},
    {u"/R25", Offsets},
    {u"/R26", AngleParts},
    {u"/R27", CircleOnDiameter},
    {u"/R28", CirclesOfRadiusThroughTwoPoints},
    {u"/R29", FilletCircles},
    {u"/R30", CirclesTangentToThree},
};

}  // namespace

TCase MakeCase(const TInputs& in) {
  TCase c;
  c.in = in;
  c.s = ScaleOf(in);
  c.tol = Tol(c.s);
  c.ltol = Tol(c.s + kHalf);
  c.ang = c.ltol / kHalf;
  return c;
}

TParts Read(const TDrawing& d) {
  TParts a;
  for (const TDrawingPart& part : d.parts) {
    const bool point =
        std::holds_alternative<TLonePoint>(part) || std::holds_alternative<TPointSeries>(part);
    a.afterPoints = a.afterPoints || (!point && !a.points.empty());
    if (const auto* l = std::get_if<TEndlessLine>(&part)) {
      a.endless.push_back(*l);
      a.lines.push_back({l->p, {std::cos(l->th), std::sin(l->th)}});
    } else if (const auto* s = std::get_if<TLineSeg>(&part)) {
      a.segs.push_back(*s);
    } else if (const auto* c = std::get_if<TCircle>(&part)) {
      a.circles.push_back(*c);
    } else if (const auto* k = std::get_if<TConic>(&part)) {
      a.conics.push_back(*k);
    } else if (const auto* p = std::get_if<TLonePoint>(&part)) {
      a.points.push_back(p->p);
      ++a.lone;
    } else if (const auto* ps = std::get_if<TPointSeries>(&part)) {
      a.points.insert(a.points.end(), ps->points.begin(), ps->points.end());
      ++a.series;
    }
  }
  return a;
}

void ExpectWellFormed(const TCase& c, const TParts& a, TVerdict& v) {
  for (const TEndlessLine& l : a.endless) {
    if (!v.Expect(Finite(l.p.x) && Finite(l.p.y) && Finite(l.th), [&] {
          return "an endless line with a number that is not finite: " + P(l.p) + " " + N(l.th);
        }))
      continue;
    const TLineSeg e = EndsOf(l);
    const TLine m{l.p, {std::cos(l.th), std::sin(l.th)}};
    for (const auto& [end, along] : {std::pair{e.a, kHalf}, std::pair{e.b, -kHalf}})
      v.Expect(Finite(end.x) && Finite(end.y) && OffLine(end, m.p, m.u) <= c.ltol &&
                   std::fabs(Dot(end - m.p, m.u) - along) <= c.ltol,
               [&] { return "an endless line's end " + P(end) + " not where its line is"; });
  }
  for (const TLineSeg& s : a.segs)
    v.Expect(Finite(s.a.x) && Finite(s.a.y) && Finite(s.b.x) && Finite(s.b.y),
             [&] { return "a line with a number that is not finite"; });
  for (const TCircle& k : a.circles)
    v.Expect(Finite(k.c.x) && Finite(k.c.y) && Finite(k.r),
             [&] { return "a circle with a number that is not finite: " + P(k.c) + " " + N(k.r); });
  for (const TConic& k : a.conics)
    v.Expect(Finite(k.c.x) && Finite(k.c.y) && Finite(k.r) && Finite(k.he) && Finite(k.ka) &&
                 Finite(k.sa) && Finite(k.span),
             [&] { return "a conic with a number that is not finite"; });
  for (const TPoint p : a.points)
    v.Expect(Finite(p.x) && Finite(p.y),
             [&] { return "a point with a number that is not finite: " + P(p); });
}

TAnswerCheck AnswerCheckOf(std::u16string_view sw) {
  for (const auto& row : kChecks)
    if (sw == row.sw) return row.check;
  return nullptr;
}

std::string InputsText(const TInputs& in) {
  std::string s = "\n    hk " + N(in.axis);
  for (int k = 1; k <= 3; ++k)
    if (in.given[k])
      s += "\n    hp" + std::to_string(k) + " " + N(in.point[k].x) + " " + N(in.point[k].y);
  for (const TSegment& l : in.lines)
    s += "\n    " + N(l.a.x) + " " + N(l.a.y) + " " + N(l.b.x) + " " + N(l.b.y);
  for (const TConic& k : in.circles) s += "\n    ci " + N(k.c.x) + " " + N(k.c.y) + " " + N(k.r);
  for (const TConic& k : in.arcs)
    s += "\n    ci " + N(k.c.x) + " " + N(k.c.y) + " " + N(k.r) + " " + N(k.sa) + " " +
         N(k.whole ? k.sa : k.sa + k.span) + " " + N(k.he) + " " + N(k.ka);
  return s;
}

std::string PartsText(const TParts& a) {
  std::string s;
  for (const TLine& l : a.lines)
    s += "\n    line " + P(l.p) + " at " + N(std::atan2(l.u.y, l.u.x) * 180 / kPiD) + " degrees";
  for (const TCircle& k : a.circles) s += "\n    circle " + P(k.c) + " r " + N(k.r);
  for (const TConic& k : a.conics)
    s += "\n    conic " + P(k.c) + " r " + N(k.r) + " he " + N(k.he) + " ka " + N(k.ka);
  for (const TPoint p : a.points) s += "\n    point " + P(p);
  return s;
}

}  // namespace meaning
