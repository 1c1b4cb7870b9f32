// What a circle of "/R29" and "/R30" is drawn to touch: the picked lines as their endless
// carriers, the curves that count as circles (the picked circles, then the whole circles of the
// circular arcs, each in store order; elliptic arcs are left out) and, for "/R30", the points the
// host gave, as circles of radius 0. The geometry runs in a frame of its own: the drawing moved
// to the entities' middle and scaled by a power of two to about 1, which changes no digit (the
// scaling is exact) but keeps every square finite for coordinates up to the largest Double.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Inputs.h"
#include "MyFunc.h"
#include "Tolerances.h"
#include "Vec2.h"

struct TTangentEntity {
  enum class Kind { Line, Circle, Point };
  Kind kind = Kind::Point;
  TPoint p;        // a point of the line (its middle), the centre, the point
  TPoint u;        // the line's unit direction (from its first end to its second)
  double r = 0;    // the circle's radius; 0 for a line or a point
  double len = 0;  // the line's length as picked (how far its direction can be trusted)
};

// The first `count` of: the picked lines (longer than kLengthTol), then the circles and
// circular arcs of radius above kLengthTol, then (withPoints) the given points among points 1
// to 3; in the drawing's own coordinates. A line as parallel to an earlier one as 15 digits of
// their ends tell over the shorter (/R15's rule) takes that one's direction.
std::vector<TTangentEntity> TangentEntities(const TInputs& in, std::size_t count, bool withPoints);

// The frame: a point of the drawing p is (p - o) * k there, k a power of two.
struct TTangentFrame {
  TPoint ok;  // o * k
  double k = 1;
  double tol = 0;    // ScaledTol(S) in the frame
  double scale = 1;  // S in the frame, in [1, 2)

  // How sharply a point on the circle (x, rho) of the frame is placed: to tol, or to the digits
  // of the circle's own numbers where it is larger than the drawing (a circle touching two
  // entities where they touch each other comes out of a double root, to some 1e-13 of itself).
  double TolOn(TPoint x, double rho) const {
    return std::max(tol, kRelativeTol * (LargestOf({x.x + ok.x, x.y + ok.y}) + rho));
  }

  TPoint In(TPoint p) const { return p * k - ok; }
  double In(double length) const { return length * k; }
  TPoint Out(TPoint q) const { return (q + ok) / k; }
  double Out(double length) const { return length / k; }
};

// The frame of `entities` and the further lengths `lengths` (the typed radius): S is the
// largest absolute coordinate or radius among them (at least 1), o the middle of the entities'
// points. The entities are carried into it.
TTangentFrame FrameOf(std::vector<TTangentEntity>& entities, std::initializer_list<double> lengths);

// The touching points written, each once: a point is new unless it lies within its own
// tolerance, or that of a point written, of one written.
class TTouchingPoints {
 public:
  bool Insert(TPoint p, double tol) {
    for (const auto& [q, qtol] : written_)
      if (Distance(p, q) <= std::max(tol, qtol)) return false;
    written_.push_back({p, tol});
    return true;
  }

 private:
  std::vector<std::pair<TPoint, double>> written_;  // at most some 24
};

// The point where the circle (x, rho) touches the entity: the foot of x on a line; on a circle
// the end of its diameter through x that lies rho from x (the near end when the two touch from
// outside or the circle holds the other, the far end when the other holds it); the point itself.
TPoint TouchingPoint(const TTangentEntity& e, TPoint x, double rho);

// How far the circle (x, rho) is from touching the entity, in either way it may touch it: for a
// line | |distance| - rho |, for a circle the smaller of | |x - c| - (rho + r) | and
// | |x - c| - |rho - r| | (a point being a circle of radius 0).
double TouchGap(const TTangentEntity& e, TPoint x, double rho);
