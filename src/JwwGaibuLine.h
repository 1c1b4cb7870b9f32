// Small pieces shared by the command writers and the store builders of TJGdata: the tolerance
// tests, the dimension's length text and the assembling of one command line.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Below this, coordinates count as the same and radii, flattenings and vectors as zero.
constexpr double kJgTol = 1e-10;

// Both coordinate differences strictly below the tolerance.
inline bool PointsCoincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kJgTol && std::fabs(y1 - y2) < kJgTol;
}

// A text's direction vector that the host cannot place a text along.
inline bool NullVector(double x, double y) {
  return std::fabs(x) <= kJgTol && std::fabs(y) <= kJgTol;
}

// The length of a dimension line as the text the host shows for it: snapped to a multiple of
// 1e-10 (halves up), so that rounding noise of the coordinates does not reach the drawing.
std::u16string DimLengthText(double x1, double y1, double x2, double y2);

// The text without CR and LF: one buffer entry must stay one line in the written file, or the
// rest of the text would reach the host as a command of its own.
std::u16string WithoutLineBreaks(std::u16string_view s);

// A count set by hand, or left by DataFree, may not fit its array. The entries beyond the array do
// not exist, so before anything is appended the count is brought back to the array: the new entry
// then lands right behind the real ones, and no count can make an append overflow or allocate
// an array of its own size.
template <class T>
void FitCount(const std::vector<T>& a, int& n) {
  if (n < 0)
    n = 0;
  else if (static_cast<std::size_t>(n) > a.size())
    n = static_cast<int>(a.size());
}

// `head`, then every value as a real, all separated by single blanks (no leading blank when
// `head` is empty).
std::u16string RealsLine(std::u16string_view head, std::initializer_list<double> values);
