/*
 * Turns two to four corner points into a TSolidCorners, then puts that into the store or sends it
 * out as a command. The Accept functions compare with PointsCoincide and can return an empty
 * result, while the Read functions compare with SameCorner and return at least two corners.
 * StoreSolid and SendSolid go by the count n alone, so an empty result passes through without
 * effect.
 */
#include "SolidRules.h"

#include <cmath>

#include "JwwGaibu.h"
#include "JwwGaibuLine.h"

namespace {

TSolidCorners Corners2(double x1, double y1, double x2, double y2) {
  return {2, {x1, y1, x2, y2}};
}

TSolidCorners Corners3(double x1, double y1, double x2, double y2, double x3, double y3) {
  return {3, {x1, y1, x2, y2, x3, y3}};
}

// Corners of the host's file are one when both coordinates differ by at most kCornerTol.
bool SameCorner(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) <= kCornerTol && std::fabs(y1 - y2) <= kCornerTol;
}

}  // namespace

TSolidCorners AcceptSolid2(double x1, double y1, double x2, double y2) {
  if (PointsCoincide(x1, y1, x2, y2)) return {};
  return Corners2(x1, y1, x2, y2);
}

TSolidCorners AcceptSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (PointsCoincide(x1, y1, x2, y2) || PointsCoincide(x2, y2, x3, y3) ||
      PointsCoincide(x3, y3, x1, y1))
    return {};
  return Corners3(x1, y1, x2, y2, x3, y3);
}

// A reduced triangle is tested again by AcceptSolid3, so a second coinciding pair leaves nothing:
// (0,0), (0,0), (5,0), (5,0) becomes (0,0), (5,0), (5,0) and then an empty result.
TSolidCorners AcceptSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4) {
  // Tested in this order: the first that holds decides which triangle is kept.
  if (PointsCoincide(x1, y1, x2, y2)) return AcceptSolid3(x1, y1, x3, y3, x4, y4);
  // With opposite corners on one point the outline folds back on itself and encloses no area.
  if (PointsCoincide(x1, y1, x3, y3)) return {};
  if (PointsCoincide(x1, y1, x4, y4)) return AcceptSolid3(x1, y1, x2, y2, x3, y3);
  if (PointsCoincide(x2, y2, x3, y3)) return AcceptSolid3(x1, y1, x2, y2, x4, y4);
  if (PointsCoincide(x2, y2, x4, y4)) return {};
  if (PointsCoincide(x3, y3, x4, y4)) return AcceptSolid3(x1, y1, x2, y2, x3, y3);
  return {4, {x1, y1, x2, y2, x3, y3, x4, y4}};
}

TSolidCorners ReadSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (SameCorner(x1, y1, x2, y2)) return Corners2(x1, y1, x3, y3);
  if (SameCorner(x2, y2, x3, y3)) return Corners2(x1, y1, x2, y2);
  return Corners3(x1, y1, x2, y2, x3, y3);
}

TSolidCorners ReadSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4) {
  // Closeness does not carry over: corners 1 and 2, and 2 and 3, can each be kCornerTol apart
  // while 1 and 3 are twice that, so each pair has its own flag.
  const bool e12 = SameCorner(x1, y1, x2, y2), e13 = SameCorner(x1, y1, x3, y3);
  const bool e23 = SameCorner(x2, y2, x3, y3), e24 = SameCorner(x2, y2, x4, y4);
  const bool e34 = SameCorner(x3, y3, x4, y4), e14 = SameCorner(x1, y1, x4, y4);
  // Tested in this order: the first case that fits decides. The three-corner results are
  // kept as they are, without the reductions of a three-corner record.
  if (e12 && e13) return Corners2(x1, y1, x4, y4);
  if (e23 && e24) return Corners2(x1, y1, x2, y2);
  if (e12 && e34) return Corners2(x1, y1, x3, y3);
  // From here the corner that repeats another is left out: 4 first, then 3, then 2. So (0,0),
  // (5,0), (5,5), (0,0) keeps its first three.
  if (e14 || e24 || e34) return Corners3(x1, y1, x2, y2, x3, y3);
  if (e13 || e23) return Corners3(x1, y1, x2, y2, x4, y4);
  if (e12) return Corners3(x1, y1, x3, y3, x4, y4);
  return {4, {x1, y1, x2, y2, x3, y3, x4, y4}};
}

// The colour is read from w_SlCol at the moment of storing, so it must be set before the call.
void StoreSolid(TJGdata& jg, const TSolidCorners& s) {
  const double* v = s.xy;
  if (s.n == 2) {
    TJwwEntSld2& r = StoreEntity(jg, kEntSld2, jg.EntSld2, jg.EntSld2N);
    r.Color = jg.w_SlCol;
    r.x1 = v[0], r.y1 = v[1], r.x2 = v[2], r.y2 = v[3];
  } else if (s.n == 3) {
    TJwwEntSld3& r = StoreEntity(jg, kEntSld3, jg.EntSld3, jg.EntSld3N);
    r.Color = jg.w_SlCol;
    r.x1 = v[0], r.y1 = v[1], r.x2 = v[2], r.y2 = v[3], r.x3 = v[4], r.y3 = v[5];
  } else if (s.n == 4) {
    TJwwEntSld4& r = StoreEntity(jg, kEntSld4, jg.EntSld4, jg.EntSld4N);
    r.Color = jg.w_SlCol;
    r.x1 = v[0], r.y1 = v[1], r.x2 = v[2], r.y2 = v[3], r.x3 = v[4], r.y3 = v[5];
    r.x4 = v[6], r.y4 = v[7];
  }
}

// Each corner is two reals, so a triangle tests and writes the first six of the eight values.
void SendSolid(TJGdata& jg, const TSolidCorners& s) {
  if (s.n == 0 || !AllFinite(s.xy, static_cast<std::size_t>(2 * s.n))) return;
  jg.SendMem(RealsLine(u"sl", s.xy, static_cast<std::size_t>(2 * s.n)));
}
