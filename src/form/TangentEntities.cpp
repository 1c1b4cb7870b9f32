// The entities a tangent circle touches, and the frame its geometry runs in.
#include "TangentEntities.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Conic.h"
#include "MyFunc.h"
#include "Tolerances.h"

namespace {

// v scaled by a power of two so that its largest coordinate is about 1 (exact, and v's direction
// kept); v itself when it is null.
TPoint ScaledToOne(TPoint v) {
  const double m = std::max(std::fabs(v.x), std::fabs(v.y));
  if (!(m > 0) || !std::isfinite(m)) return v;
  const double k = std::ldexp(1.0, -std::ilogb(m));
  return v * k;
}

}  // namespace

std::vector<TTangentEntity> TangentEntities(const TInputs& in, std::size_t count, bool withPoints) {
  std::vector<TTangentEntity> out;
  const auto add = [&](const TTangentEntity& e) {
    if (out.size() < count) out.push_back(e);
  };
  std::vector<double> lengths;  // of the lines taken, for telling parallels apart
  double ends = 1;              // the largest coordinate of their ends
  for (const TSegment& l : in.lines) {
    // From the halves where the difference of far-out ends overflows: only the direction counts.
    const TPoint full = l.b - l.a;
    const TPoint d = IsFinite(full) ? full : l.b / 2 - l.a / 2;
    const double len = Length(d);
    if (!(len > kLengthTol)) continue;  // no carrier
    if (out.size() == count) break;
    const TPoint s = ScaledToOne(d);
    TTangentEntity e;
    e.kind = TTangentEntity::Kind::Line;
    e.p = IsFinite(full) ? l.a + full / 2 : l.a / 2 + l.b / 2;
    e.u = s / Length(s);
    e.len = len;
    // Lines as parallel as 15 digits of their ends can tell over the shorter (as /R15 takes
    // them) are parallel: two faces of a wall far from the origin would otherwise cross a
    // world away, and the circles between them with it.
    ends = std::max({ends, LargestOf({l.a.x, l.a.y, l.b.x, l.b.y})});
    lengths.push_back(len);
    for (std::size_t k = 0; k + 1 < lengths.size(); ++k) {
      const TPoint v = out[k].u;
      if (std::fabs(Cross(v, e.u)) <=
          std::max(kSineTol, kDigitsTol * ends / std::min(lengths[k], len)))
        e.u = Dot(v, e.u) < 0 ? -v : v;
    }
    add(e);
  }
  const auto addCircle = [&](const TConic& k) {
    if (!(k.r > kLengthTol)) return;
    TTangentEntity e;
    e.kind = TTangentEntity::Kind::Circle;
    e.p = k.c;
    e.r = k.r;
    add(e);
  };
  for (const TConic& c : in.circles) addCircle(c);
  for (const TConic& a : in.arcs)
    if (IsCircle(a)) addCircle(a);
  if (withPoints) {
    for (std::size_t k = 1; k <= 3; ++k) {
      if (!in.given[k]) continue;
      TTangentEntity e;
      e.kind = TTangentEntity::Kind::Point;
      e.p = in.point[k];
      add(e);
    }
  }
  return out;
}

TTangentFrame FrameOf(std::vector<TTangentEntity>& entities,
                      std::initializer_list<double> lengths) {
  double s = LargestOf(lengths);
  for (const TTangentEntity& e : entities)
    s = std::max({s, std::fabs(e.p.x), std::fabs(e.p.y), e.r});
  s = std::max(1.0, s);
  TTangentFrame f;
  f.k = std::ldexp(1.0, -std::ilogb(s));
  TPoint mid;
  for (const TTangentEntity& e : entities)
    mid = mid + e.p * f.k / static_cast<double>(entities.size());
  f.ok = mid;
  f.tol = ScaledTol(s) * f.k;
  f.scale = s * f.k;
  for (TTangentEntity& e : entities) {
    e.p = f.In(e.p);
    e.r = f.In(e.r);
    e.len = f.In(e.len);
  }
  return f;
}

TPoint TouchingPoint(const TTangentEntity& e, TPoint x, double rho) {
  switch (e.kind) {
    case TTangentEntity::Kind::Line:
      return e.p + Dot(x - e.p, e.u) * e.u;
    case TTangentEntity::Kind::Circle: {
      const TPoint v = x - e.p;
      const double d = Length(v);
      if (!(d > 0)) return e.p + TPoint{e.r, 0};  // no direction: concentric
      const TPoint u = v / d;
      const bool far = std::fabs(d + e.r - rho) < std::fabs(std::fabs(d - e.r) - rho);
      return far ? e.p - e.r * u : e.p + e.r * u;
    }
    case TTangentEntity::Kind::Point:
      break;
  }
  return e.p;
}

double TouchGap(const TTangentEntity& e, TPoint x, double rho) {
  if (e.kind == TTangentEntity::Kind::Line) return std::fabs(std::fabs(Cross(e.u, x - e.p)) - rho);
  const double d = Distance(x, e.p);
  return std::min(std::fabs(d - (rho + e.r)), std::fabs(d - std::fabs(rho - e.r)));
}
