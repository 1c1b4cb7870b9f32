// The plane geometry of jgtool draw's pictures: which coordinates are drawn, sines and cosines
// alike on every build, arcs of ellipses as the drawing defines them and their extent, the view
// and the clipping of lines to it.
#pragma once

#include <algorithm>
#include <cmath>

#include "Vec2.h"

// Coordinates beyond this, and those that are not finite, are left out of view and picture.
constexpr double kLimit = 1e15;
constexpr double kMinViewSize = 100.0;
constexpr int kPictureSize = 800;  // px on the longer side

inline bool Fine(double v) {
  return std::isfinite(v) && std::fabs(v) <= kLimit;
}
template <class... More>
bool Fine(double v, More... more) {
  return Fine(v) && Fine(more...);
}

// Sine and cosine of an angle in degrees, the same bits on every build: whole degrees from a
// table made once with mathx's correctly rounded functions, the fraction of a degree by its
// series, plain IEEE operations throughout. Within two units of the last place (plenty for a
// picture) and a fraction of the time of the correctly rounded ones, which told on a file of a
// hundred thousand arcs. Whole quarter turns are exact, so that an arc from 0 to 90 ends on the
// axis and not 6e-17 beside it.
void SinCosDeg(double deg, double& s, double& c);

// The part of an ellipse from the parameter angle `start` counter-clockwise over `span` degrees,
// as the drawing defines arcs: the point at parameter t is (a cos t, b sin t) turned by the tilt
// and moved to the centre, with a the radius and b the radius times the flattening (either may
// be negative as the file gives them).
struct TArc {
  double cx = 0, cy = 0, a = 0, b = 0;
  double tilt = 0, kc = 1, ks = 0;        // tilt in degrees, its cosine and sine
  double sc = 1, ss = 0, ec = 1, es = 0;  // cosine and sine of the start and end parameter
  double span = 360;                      // (0, 360]
  bool whole = true;

  // The point whose parameter angle has the cosine c and the sine s.
  TPoint At(double c, double s) const {
    return {cx + a * c * kc - b * s * ks, cy + a * c * ks + b * s * kc};
  }
};

// False when a value is out of range. A span of 360 or more, or of 0, is the whole ellipse.
bool MakeArc(double cx, double cy, double r, double he, double tilt, double start, double span,
             TArc& e);

// The span of an arc record: from `sa` to `ea` counter-clockwise, into (0, 360]; equal angles
// make the whole ellipse.
double ArcSpan(double sa, double ea);

// The extent of what is drawn, in drawing coordinates; empty at first.
struct TBox {
  double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
  bool Empty() const { return x1 > x2; }
  void Add(double x, double y) {
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  void Add(TPoint p) { Add(p.x, p.y); }
  // The extent of an arc: its ends and wherever x or y is extreme on the ellipse between them.
  void AddArc(const TArc& e);
};

// What the picture shows.
struct TView {
  double x1, y1, x2, y2;  // drawing coordinates
  double unit;            // drawing units per px at the picture's own size
  int width, height;      // px
};

// The view of an extent: grown by a tenth on each side, at least kMinViewSize wide and high about
// its middle (about the origin when the extent is empty); kPictureSize px on the longer side.
TView ViewOf(const TBox& box);

// Decimals of the coordinates: a millionth of the view and finer, whatever its size.
int DecimalsFor(const TView& v);

// Clips the segment to the view (Liang and Barsky); false when nothing of it is inside. An end
// cut off by a border lies exactly on it.
bool ClipToView(const TView& v, double& x1, double& y1, double& x2, double& y2);
