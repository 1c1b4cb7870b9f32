// What a construction draws: an ordered list of parts, each one command of the host's (or, for a
// series of points, the commands that start the series and one point each). A construction
// returns one; the writer (DrawingWriter.h) puts it through the output operations, the page's
// picture and the tests of meaning read it as it is.
#pragma once

#include <variant>
#include <vector>

#include "Conic.h"
#include "Vec2.h"

// A line 1e8 long centred on p, its first end in the direction th (radians).
struct TEndlessLine {
  TPoint p;
  double th = 0;
};

// A line between two ends.
struct TLineSeg {
  TPoint a, b;
};

struct TCircle {
  TPoint c;
  double r = 0;
};

// A point drawn on its own, in colour 9.
struct TLonePoint {
  TPoint p;
};

// A series of points in colour 9: the series is begun even when it holds none, as the host has
// always been given it for the point constructions.
struct TPointSeries {
  std::vector<TPoint> points;
};

// An arc or an ellipse: a conic, written as an arc record (a whole one from sa to sa).
using TDrawingPart =
    std::variant<TEndlessLine, TLineSeg, TCircle, TConic, TLonePoint, TPointSeries>;

struct TDrawing {
  std::vector<TDrawingPart> parts;

  void EndlessLine(TPoint p, double th) { parts.push_back(TEndlessLine{p, th}); }
  void Line(TPoint a, TPoint b) { parts.push_back(TLineSeg{a, b}); }
  void Circle(TPoint c, double r) { parts.push_back(TCircle{c, r}); }
  void Conic(const TConic& k) { parts.push_back(k); }
  void LonePoint(TPoint p) { parts.push_back(TLonePoint{p}); }
  // Begins a series of points (when the last part is none) and returns it to add to.
  std::vector<TPoint>& Points() {
    if (parts.empty() || !std::holds_alternative<TPointSeries>(parts.back()))
      parts.push_back(TPointSeries{});
    return std::get<TPointSeries>(parts.back()).points;
  }
};

// Every endless line is this long on either side of its point.
constexpr double kHalfLength = 5e7;

// The ends of an endless line, as the host is given them.
TLineSeg EndsOf(const TEndlessLine& l);
