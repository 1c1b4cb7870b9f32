// Drawings as drafters make them, for the tests of what the constructions mean: coordinates on a
// grid (1, 0.5, 0.1 or 0.01) and written with 15 significant digits, as the host writes them;
// lines along the axes and at 45 degrees; centre lines through the centres of circles, arcs and
// ellipses, along and across their axes, and from a centre to its curve; concentric circles and
// arcs; fillets, arcs tangent to two lines whose touching points are written with 15 digits;
// lines ending on lines, circles, arcs and ellipses; shared ends; repeated entities. Each part is
// drawn on each grid and the whole turned by 0, 30 and 90 degrees and moved by 0, 1e5, 1e7 and
// 1e9; a set of them is scaled towards 1e300.
//
// A drawing is a plain list of entities, with every number as the host's file holds it (the
// Double that its 15 digits read back as), so a test may take the structs or the host file's
// lines and get the same store.
#pragma once

#include <string>
#include <vector>

#include "Vec2.h"

struct TDraftLine {
  TPoint a, b;
};

struct TDraftCircle {
  TPoint c;
  double r = 0;
};

// An arc record: centre, radius, start and end parameter angles in degrees (counter-clockwise
// from sa to ea; equal for a whole ellipse), flattening and tilt in degrees.
struct TDraftArc {
  TPoint c;
  double r = 0, sa = 0, ea = 0, he = 1, ka = 0;
};

struct TDraftedDrawing {
  std::string name;  // the part, its grid, turn, move and scale
  std::vector<TDraftLine> lines;
  std::vector<TDraftCircle> circles;
  std::vector<TDraftArc> arcs;
  std::vector<TPoint> points;  // the indicated points 1 to 3
};

// The lines of a host file that holds the drawing: the indicated points ("hp1 x y" ...), then
// its lines ("x1 y1 x2 y2"), circles ("ci cx cy r") and arcs ("ci cx cy r sa ea he ka"), each
// number with 15 significant digits. (The caller adds the header and attribute lines it wants.)
std::vector<std::string> HostLines(const TDraftedDrawing& d);

// x with 15 significant digits, as the host writes it, read back.
double Digits15(double x);

// Which drawings: every part on every grid, turn and move, and the scaled set (kAll); or one grid
// a part, two turns and three moves, and one scale (kQuick), for the quick loop.
enum class TDraftSet { kQuick, kAll };
std::vector<TDraftedDrawing> DraftedDrawings(TDraftSet set);
