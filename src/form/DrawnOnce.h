// A drawing in which no line, circle or point comes twice, its points after all its lines and
// circles: what the normals, the tangents in a direction, the offsets and the parts of an angle
// draw. A part within the tolerance of one already drawn is left out:
// - a point within tol of one drawn;
// - a line whose carrier lies within tol of one drawn: the two directions parallel (their sine
//   within kSineTol) and each line's point within tol of the other's carrier;
// - a circle whose centre and radius lie within tol of one drawn.
// A part with a number that is not finite is no part: the writer would drop it anyway.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Drawing.h"
#include "PointSet.h"
#include "Vec2.h"

class TDrawnOnce {
 public:
  // s: the largest absolute coordinate or radius among the construction's inputs (the scale of
  // its tolerance, ScaledTol(s)); the parts it draws lie within a few times s of the origin.
  explicit TDrawnOnce(double s);

  double Tol() const { return tol_; }

  void EndlessLine(TPoint p, double th);
  void Circle(TPoint c, double r);
  // A point, written after every line and circle.
  void Point(TPoint p);

  // The lines and circles in the order they came, then the points as one series (none when no
  // point came: a construction of lines alone begins no series).
  TDrawing Take();

 private:
  struct TLine {
    TPoint p, u;  // a point and the unit direction
  };
  static std::uint64_t Key(std::int64_t a, std::int64_t b, std::int64_t c);
  std::int64_t Cell(double v, double width) const;
  bool SameLine(const TLine& l, const TLine& m) const;

  double tol_;
  // The widths of the cells the lines are kept in: their doubled direction (the same for either
  // way along a line) and their distance from the origin, wide enough that two lines that count
  // as one lie in the same or neighbouring cells.
  double dirCell_, rhoCell_;
  TDrawing d_;
  std::vector<TPoint> points_;
  TPointSet pointSet_;
  std::vector<TLine> lines_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> lineCells_;
  std::vector<TCircle> circles_;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> circleCells_;
};
