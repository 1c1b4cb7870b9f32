// The table of constructions, and what start-up, OK and the tools do with a row.
#include "Constructions.h"

#include <cmath>

#include "Commands.h"
#include "IntersectionPoints.h"
#include "Tolerances.h"

namespace {

// Keeps the construction rows as constant data and serves them to callers: the whole list, one row
// by its switch, the check of what a row needs, and the run itself. A caller gets a row from
// FindConstruction; for a row with a parameter page, the form's fields must be filled and Accepts
// asked before RunConstruction, which does not ask it. RunConstruction then repeats the check of
// the store, writes the prologue and calls the row's function. The rows never change, and what
// varies between runs lives in the form and its JG.
bool IsCount(int n) {
  // Both ends are allowed: 1 and 10000 pass, 0 and 10001 fail. The "/R11" row has its own test
  // because its count starts at 2.
  return n >= 1 && n <= 10000;
}

// The row holds a pointer to a member, not to a value, so the one constant table works with
// whichever form is passed in later. The integer pointer stays null, and DatSlots tells the two
// kinds of field apart by that.
constexpr TParamField FloatField(const char16_t* caption, double TForm1::*field, double def) {
  return {caption, TParamTake::Float, field, nullptr, def};
}

// Stored like a plain float; only the way of taking the text differs. The tilt of "/R10" is
// written out in its row instead, because it is brought into range at a later moment.
constexpr TParamField AngleField(const char16_t* caption, double TForm1::*field, double def) {
  return {caption, TParamTake::Angle, field, nullptr, def};
}

constexpr TParamField IntField(const char16_t* caption, int TForm1::*field, int def) {
  // TParamField has one default for both kinds of field, so the integer is kept as a double. No
  // int loses digits that way: 2 becomes 2.0 here, and OpenDatFile casts it back to 2.
  return {caption, TParamTake::Int, nullptr, field, static_cast<double>(def)};
}

// The fields of the parameter pages are, in this order, lines 7 to 19 of the settings file: a
// stored form, so a new parameter command's fields can only come after them.
const TConstruction kConstructions[] = {
    {u"/R1", TSwitchArg::None, u"2点を通る無限線", "endless line through points 1 and 2",
     TNeeds::Nothing, TPrologue::None, LineThroughPoints},
    {u"/R2", TSwitchArg::None, u"点1を通り軸に沿う無限線",
     "endless line through point 1 along the axis", TNeeds::Nothing, TPrologue::None,
     LineAlongAxis},
    {u"/R3", TSwitchArg::None, u"点1を通り軸に直交する無限線",
     "endless line through point 1 across the axis", TNeeds::Nothing, TPrologue::None,
     LineAcrossAxis},
    {u"/R4", TSwitchArg::Angle, u"点1を通り軸に対して角度ANGLEの無限線",
     "endless line through point 1 at ANGLE degrees to the axis", TNeeds::Nothing, TPrologue::None,
     LineAtAngleToAxis},
    {u"/R5", TSwitchArg::None, u"点2を通り最初の線に平行な無限線",
     "endless line through point 2 parallel to the first line", TNeeds::PickedLine, TPrologue::None,
     LineParallelToPicked},
    {u"/R6", TSwitchArg::None, u"点2を通り最初の線に直交する無限線",
     "endless line through point 2 perpendicular to the first line", TNeeds::PickedLine,
     TPrologue::None, LinePerpendicularToPicked},
    {u"/R7", TSwitchArg::Angle, u"点2を通り最初の線に対して角度ANGLEの無限線",
     "endless line through point 2 at ANGLE degrees to the first line", TNeeds::PickedLine,
     TPrologue::None, LineAtAngleToPicked},
    {u"/R8", TSwitchArg::None, u"点1に点", "a point at point 1", TNeeds::Nothing,
     TPrologue::PointColour, PointAtPoint1},
    {u"/R9", TSwitchArg::None, u"点1を中心に点2を通る円", "circle about point 1 through point 2",
     TNeeds::Nothing, TPrologue::None, CircleThroughPoint2},
    {u"/R10",
     TSwitchArg::None,
     u"点1を中心とする円・楕円（半径・偏平率・傾きを入力）",
     "circle or ellipse about point 1 (radius, flattening, tilt asked)",
     TNeeds::Nothing,
     TPrologue::None,
     CircleOrEllipse,
     {FloatField(u"半　径", &TForm1::c10_r, 100),
      FloatField(u"偏平率", &TForm1::c10_h, 1),
      {u"傾き角度[°]", TParamTake::AngleWhenAccepted, &TForm1::c10_a, nullptr, 0}},
     [](const TForm1& f) { return f.c10_r > kPointTol && f.c10_h > kPointTol; }},
    {u"/R11",
     TSwitchArg::None,
     u"線・円・円弧の等分点（分割数を入力）",
     "points dividing every line, circle and arc into N parts (N asked)",
     TNeeds::Nothing,
     TPrologue::Points,
     DivisionPoints,
     {IntField(u"分割数", &TForm1::c11_n, 2)},
     [](const TForm1& f) { return f.c11_n >= 2 && f.c11_n <= 10000; }},
    {u"/R12",
     TSwitchArg::None,
     u"点1を中心とする同心円（開始半径・増分・作図数を入力）",
     "concentric circles about point 1 (start radius, step, count asked)",
     TNeeds::Nothing,
     TPrologue::None,
     ConcentricCircles,
     {FloatField(u"開始半径", &TForm1::c12_r, 100), FloatField(u"半径増分", &TForm1::c12_d, 10),
      IntField(u"作図数", &TForm1::c12_n, 2)},
     [](const TForm1& f) {
       // The radius step is tested by its size alone, so -10 passes as well as 10, while 0 is
       // refused. A NaN fails too, since a comparison with it is false.
       return f.c12_r > kPointTol && std::fabs(f.c12_d) > kPointTol && IsCount(f.c12_n);
     }},
    {u"/R13",
     TSwitchArg::None,
     u"点1から軸に対して角度をもつ平行線群（角度・間隔・作図数を入力）",
     "parallel endless lines from point 1 at an angle to the axis (angle, step, count asked)",
     TNeeds::Nothing,
     TPrologue::None,
     ParallelsToAxis,
     {AngleField(u"角度［°］", &TForm1::c13_a, 0), FloatField(u"距離増分", &TForm1::c13_d, 10),
      IntField(u"作図数", &TForm1::c13_n, 2)},
     [](const TForm1& f) { return std::fabs(f.c13_d) > kPointTol && IsCount(f.c13_n); }},
    {u"/R14",
     TSwitchArg::None,
     u"点2から最初の線に対して角度をもつ平行線群（角度・間隔・作図数を入力）",
     "parallel endless lines from point 2 at an angle to the first line (angle, step, count "
     "asked)",
     TNeeds::PickedLine,
     TPrologue::None,
     ParallelsToPickedLine,
     {AngleField(u"角度［°］", &TForm1::c14_a, 0), FloatField(u"距離増分", &TForm1::c14_d, 10),
      IntField(u"作図数", &TForm1::c14_n, 2)},
     [](const TForm1& f) { return std::fabs(f.c14_d) > kPointTol && IsCount(f.c14_n); }},
    {u"/R15", TSwitchArg::None, u"2線の2等分線（平行なら中心線）",
     "the two bisectors of the first two lines; their centre line when they are parallel",
     TNeeds::TwoLines, TPrologue::None, Bisectors},
    {u"/R16", TSwitchArg::None, u"点1から円・円弧（楕円）への接線",
     "tangents from point 1 to every circle and to the whole circle or ellipse of every arc",
     TNeeds::Nothing, TPrologue::None, TangentsFromPoint1},
    {u"/R17", TSwitchArg::Step, u"線・円・円弧上に間隔STEPごとの点",
     "a point every STEP along every line, circle and arc", TNeeds::Nothing, TPrologue::Points,
     StepPoints},
    {u"/R18", TSwitchArg::None, u"2円の共通接線",
     "the tangents common to the first two circles (also circular arcs, taken whole)",
     TNeeds::Nothing, TPrologue::None, CommonTangents},
    {u"/R19", TSwitchArg::None, u"3点を通る円", "the circle through points 1, 2 and 3",
     TNeeds::Nothing, TPrologue::None, CircleThroughThreePoints},
    {u"/R20", TSwitchArg::None, u"2点の垂直二等分線と中点",
     "the perpendicular bisector of points 1 and 2, and their midpoint", TNeeds::Nothing,
     TPrologue::None, PerpendicularBisector},
    {u"/R21", TSwitchArg::None, u"線・円・円弧（楕円も）の交点",
     "a point wherever two of the picked lines, circles and arcs meet", TNeeds::Nothing,
     TPrologue::Points, [](TForm1& f) { IntersectionPoints(*f.JG); }},
    {u"/R22", TSwitchArg::None, u"円・円弧の中心点", "the centre of every circle and arc",
     TNeeds::Nothing, TPrologue::Points, CentrePoints},
};

}  // namespace

std::span<const TConstruction> Constructions() {
  // A view of the static array, not a copy: it stays valid as long as the program runs.
  return kConstructions;
}

// Walks the rows from the top and compares whole strings, so "/R10" is not taken for "/R1", and
// "/r1" finds nothing. The result points into the table, and the caller must not free it.
const TConstruction* FindConstruction(const std::u16string& sw) {
  for (const TConstruction& c : kConstructions)
    if (sw == c.Switch) return &c;
  return nullptr;
}

// Asks only whether the entries are there, and writes no output, so it can be called ahead of
// RunConstruction.
bool NeedsMet(const TConstruction& c, TJGdata& jg) {
  switch (c.Needs) {
    case TNeeds::Nothing:
      return true;
    case TNeeds::PickedLine:
      return PickedLine(jg, 0) != nullptr;
    case TNeeds::TwoLines:
      return PickedLine(jg, 0) != nullptr && PickedLine(jg, 1) != nullptr;
  }
  // Reached only by a value outside the enumeration, which is refused. The switch has no default,
  // so a compiler can warn when a new need is added without its case.
  return false;
}

bool RunConstruction(TForm1& f, const TConstruction& c) {
  // The null test must come first, because NeedsMet takes a reference to what JG points to. Both
  // tests stand before the first output, which is what keeps a refused run from leaving half a
  // result.
  if (!f.JG || !NeedsMet(c, *f.JG)) return false;
  // A row has one prologue, so at most one of these two lines acts. It has to precede the run,
  // since the colour must be set before the points are written.
  if (c.Prologue == TPrologue::Points) BeginPoints(*f.JG);
  if (c.Prologue == TPrologue::PointColour) f.JG->S_PCol(9, 0);
  c.Run(f);
  // Says that the run was called, not that it drew anything: Run returns nothing, and "/R21" with
  // no entities picked still gives true.
  return true;
}

const char* SwitchArgName(TSwitchArg arg) {
  switch (arg) {
    case TSwitchArg::None:
      // Empty text rather than null, so a caller can print or join it without a test.
      return "";
    case TSwitchArg::Angle:
      return "ANGLE";
    case TSwitchArg::Step:
      return "STEP";
  }
  return "";
}
