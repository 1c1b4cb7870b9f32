// What the answer of each construction of the table means, checked on the drawing it returns:
// an endless line through its point at its angle, a tangent touching its curve, a point on its
// entity, inside its span and at its length along it, a bisector as far from one line as from
// the other, a circle through its points, each part once, no number that is not finite. Each
// check reads only the inputs it ran on and what it drew, and measures with MeaningChecks.h,
// never with the construction's own formulas, so any inputs will do (DraftedMeaningTest runs
// them over drafted drawings).
//
// Tolerances follow the inputs' scale: S is the largest absolute coordinate or radius of the
// inputs, and a length is right within Tol(S), an endless line's angle within
// Tol(S + 5e7) / 5e7. Which answer is due (a point on a curve or off it, two circles touching or
// apart, lines parallel or crossing) is told by the constructions' own rule of 1e-12 S
// (SameTol), with a band around it where either answer is right.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Drawing.h"
#include "Inputs.h"
#include "MeaningChecks.h"

namespace meaning {

constexpr double kHalf = 5e7;  // every endless line is 1e8 long, centred on its point

// A number with all its digits, a point, for the reports.
std::string N(double x);
std::string P(TPoint p);

// The inputs a check ran on, and their scale.
struct TCase {
  TInputs in;
  double s = 1;     // the largest absolute coordinate or radius of the inputs
  double tol = 0;   // Tol(s)
  double ltol = 0;  // for an endless line: Tol(s + kHalf)
  double ang = 0;   // an endless line's angle, radians: ltol / kHalf
};

TCase MakeCase(const TInputs& in);

// The answer by kinds of part.
struct TLine {
  TPoint p, u;  // its point and its unit direction, (cos th, sin th)
};

struct TParts {
  std::vector<TEndlessLine> endless;
  std::vector<TLine> lines;  // the endless lines as the checks take them
  std::vector<TLineSeg> segs;
  std::vector<TCircle> circles;
  std::vector<TConic> conics;
  std::vector<TPoint> points;  // lone points and every series', in order
  int lone = 0, series = 0;
  bool afterPoints = false;  // a line or curve after a point
};

TParts Read(const TDrawing& d);

// What one case found wrong: the first few notes and how many.
struct TVerdict {
  std::vector<std::string> notes;
  int count = 0;

  template <class Msg>
  bool Expect(bool ok, const Msg& msg) {
    if (ok) return true;
    if (++count <= 6) notes.push_back(msg());
    return false;
  }
};

// What every answer is: every number of every part finite, and each endless line's ends, as the
// host is given them, on its carrier at its half length either side of its point, the first
// towards its angle.
void ExpectWellFormed(const TCase& c, const TParts& a, TVerdict& v);

// What the answer of a switch means; none where it is not written here.
using TAnswerCheck = void (*)(const TCase&, const TParts&, TVerdict&);
TAnswerCheck AnswerCheckOf(std::u16string_view sw);

// The inputs as host lines, and what a case drew, for a failure's report.
std::string InputsText(const TInputs& in);
std::string PartsText(const TParts& a);

}  // namespace meaning
