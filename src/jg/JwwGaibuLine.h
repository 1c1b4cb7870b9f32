// Small pieces shared by the command writers and the store builders of TJGdata: the tolerance
// tests, the dimension's length text and the assembling of one command line. (A command with a
// number that is not finite is dropped as degenerate geometry is: the host reads INF and NAN as
// no number at all; AllFinite, MyFunc.h, tells.)
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "MyFunc.h"
#include "Tolerances.h"

class TJGdata;

// Both coordinate differences strictly below the tolerance of points.
inline bool PointsCoincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kPointTol && std::fabs(y1 - y2) < kPointTol;
}

// The geometry the entity commands pass on to the host; the rest they drop without a trace
// (degenerate, or with a number that is not finite). The commands test with these, and so does
// whatever shows beforehand what they will draw.
inline bool LineGoesOut(double x1, double y1, double x2, double y2) {
  return AllFinite({x1, y1, x2, y2}) && !PointsCoincide(x1, y1, x2, y2);
}
inline bool CircleGoesOut(double x, double y, double r) {
  return r > kPointTol && AllFinite({x, y, r});
}
inline bool ArcGoesOut(double x, double y, double r, double sa, double ea, double h, double ka) {
  return r > kPointTol && std::fabs(h) > kPointTol && AllFinite({x, y, r, sa, ea, h, ka});
}
inline bool PointGoesOut(double x, double y) {
  return AllFinite({x, y});
}

// A text's direction vector that the host cannot place a text along.
inline bool NullVector(double x, double y) {
  return std::fabs(x) <= kPointTol && std::fabs(y) <= kPointTol;
}

// The length of a dimension line as the text the host shows for it: snapped to a multiple of
// 1e-10 (halves up), so that rounding noise of the coordinates does not reach the drawing.
std::u16string DimLengthText(double x1, double y1, double x2, double y2);

// The text kind as A_Mjs and S_Mjs take it: mode 1 converts the colour; a kind outside 0 to 10
// becomes the host's current one, with the host's free sizes and colour when that is 0.
void ResolveTextKind(TJGdata& jg, int& mjs, double& mw, double& mh, double& md, int& col, int mode);

// The width as A_Wid and S_Wid take it: -1 is the host's current width, outside 0 to 30000 is 0.
int ResolveWidth(const TJGdata& jg, int wid);

// The text without CR and LF: one buffer entry must stay one line in the written file, or the
// rest of the text would reach the host as a command of its own.
std::u16string WithoutLineBreaks(std::u16string_view s);

// `head`, then every value as a real, all separated by single blanks (no leading blank when
// `head` is empty).
std::u16string RealsLine(std::u16string_view head, const double* values, std::size_t n);
inline std::u16string RealsLine(std::u16string_view head, std::initializer_list<double> values) {
  return RealsLine(head, values.begin(), values.size());
}
