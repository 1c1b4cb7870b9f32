// The table of constructions, and what start-up, OK and the tools do with a row.
#include "Constructions.h"

#include <cmath>

#include "AngleParts.h"
#include "Apollonius.h"
#include "CircleConstructions.h"
#include "Commands.h"
#include "DirectionTangents.h"
#include "DrawingWriter.h"
#include "Fillets.h"
#include "IntersectionPoints.h"
#include "Normals.h"
#include "Offsets.h"
#include "Tolerances.h"

namespace {

// Both ends count: 1 and 10000 pass, 0 and 10001 fail. The parameter is a double although counts
// are whole, because TParamField has a single Valid signature for Int and Float rows alike. A NaN
// fails both comparisons and is turned down.
bool IsCount(double n) {
  return n >= 1 && n <= 10000;
}
// The bound is strict, so zero, a negative value and the tolerance itself all fail. Radii use this
// test, where a sign would have no meaning; steps use IsNonZeroLength instead.
bool IsLength(double v) {
  return v > kLengthTol;
}
// Steps and offset distances may be negative, so only the magnitude is tested: -10 passes here but
// fails IsLength. A step of zero is turned down because every repeat would land in the same place.
bool IsNonZeroLength(double v) {
  return std::fabs(v) > kLengthTol;
}
// The flattening multiplies the second half axis, so at zero the ellipse would collapse to a
// segment. There is no upper bound: 2 passes and makes the second half axis the longer one.
// Negative values fail, although IsCircle in Conic.h accepts -1 for arc records.
bool IsFlattening(double v) {
  return v > kFlatteningTol;
}
// The lower limit is 2 where IsCount has 1, since a single part leaves nothing to divide. It
// serves /R11 and /R26, which ask for a number of parts and not a number of shapes.
bool IsDivisionCount(double n) {
  return n >= 2 && n <= 10000;
}

// The initializer follows the member order of TParamField, so reordering that struct changes what
// these builders fill in. The Int pointer stays null: Take tells a reader which of the two member
// pointers to use. Leaving out the test means that RejectedField accepts any value.
constexpr TParamField FloatField(const char16_t* caption, double TForm1::*field, double def,
                                 bool (*valid)(double) = nullptr) {
  return {caption, TParamTake::Float, field, nullptr, def, valid};
}

// No test is passed because the Angle take already brings any number into [0, 360), for instance
// -30 to 330. The tilt of /R10 is spelled out in its row instead of built here, as it uses
// AngleWhenAccepted.
constexpr TParamField AngleField(const char16_t* caption, double TForm1::*field, double def) {
  return {caption, TParamTake::Angle, field, nullptr, def, nullptr};
}

// Unlike FloatField, the test has no default argument, so every count has to name its limits. The
// default is widened to double because one Default member serves both kinds of field; an int of
// the usual 32 bits converts exactly.
constexpr TParamField IntField(const char16_t* caption, int TForm1::*field, int def,
                               bool (*valid)(double)) {
  return {caption, TParamTake::Int, nullptr, field, static_cast<double>(def), valid};
}

// The fields of the parameter pages are, in this order, lines 7 on of the settings file: a
// stored form, so a new parameter command's fields can only come after them.
const TConstruction kConstructions[] = {
    {u"/R1", TSwitchArg::None, u"2点を通る無限線", "endless line through points 1 and 2",
     TNeeds::Nothing, LineThroughPoints},
    {u"/R2", TSwitchArg::None, u"点1を通り軸に沿う無限線",
     "endless line through point 1 along the axis", TNeeds::Nothing, LineAlongAxis},
    {u"/R3", TSwitchArg::None, u"点1を通り軸に直交する無限線",
     "endless line through point 1 across the axis", TNeeds::Nothing, LineAcrossAxis},
    {u"/R4", TSwitchArg::Angle, u"点1を通り軸に対して角度ANGLEの無限線",
     "endless line through point 1 at ANGLE degrees to the axis", TNeeds::Nothing,
     LineAtAngleToAxis},
    {u"/R5", TSwitchArg::None, u"点2を通り最初の線に平行な無限線",
     "endless line through point 2 parallel to the first line", TNeeds::PickedLine,
     LineParallelToPicked},
    {u"/R6", TSwitchArg::None, u"点2を通り最初の線に直交する無限線",
     "endless line through point 2 perpendicular to the first line", TNeeds::PickedLine,
     LinePerpendicularToPicked},
    {u"/R7", TSwitchArg::Angle, u"点2を通り最初の線に対して角度ANGLEの無限線",
     "endless line through point 2 at ANGLE degrees to the first line", TNeeds::PickedLine,
     LineAtAngleToPicked},
    {u"/R8", TSwitchArg::None, u"点1に点", "a point at point 1", TNeeds::Nothing, PointAtPoint1},
    {u"/R9", TSwitchArg::None, u"点1を中心に点2を通る円", "circle about point 1 through point 2",
     TNeeds::Nothing, CircleThroughPoint2},
    {u"/R10",
     TSwitchArg::None,
     u"点1を中心とする円・楕円（半径・偏平率・傾きを入力）",
     "circle or ellipse about point 1 (radius, flattening, tilt asked)",
     TNeeds::Nothing,
     CircleOrEllipse,
     {FloatField(u"半　径", &TForm1::c10_r, 100, IsLength),
      FloatField(u"偏平率", &TForm1::c10_h, 1, IsFlattening),
      {u"傾き角度[°]", TParamTake::AngleWhenAccepted, &TForm1::c10_a, nullptr, 0, nullptr}}},
    {u"/R11",
     TSwitchArg::None,
     u"線・円・円弧の等分点（分割数を入力）",
     "points dividing every line, circle and arc into N parts (N asked)",
     TNeeds::Nothing,
     DivisionPoints,
     {IntField(u"分割数", &TForm1::c11_n, 2, IsDivisionCount)}},
    {u"/R12",
     TSwitchArg::None,
     u"点1を中心とする同心円（開始半径・増分・作図数を入力）",
     "concentric circles about point 1 (start radius, step, count asked)",
     TNeeds::Nothing,
     ConcentricCircles,
     {FloatField(u"開始半径", &TForm1::c12_r, 100, IsLength),
      FloatField(u"半径増分", &TForm1::c12_d, 10, IsNonZeroLength),
      IntField(u"作図数", &TForm1::c12_n, 2, IsCount)}},
    {u"/R13",
     TSwitchArg::None,
     u"点1から軸に対して角度をもつ平行線群（角度・間隔・作図数を入力）",
     "parallel endless lines from point 1 at an angle to the axis (angle, step, count asked)",
     TNeeds::Nothing,
     ParallelsToAxis,
     {AngleField(u"角度［°］", &TForm1::c13_a, 0),
      FloatField(u"距離増分", &TForm1::c13_d, 10, IsNonZeroLength),
      IntField(u"作図数", &TForm1::c13_n, 2, IsCount)}},
    {u"/R14",
     TSwitchArg::None,
     u"点2から最初の線に対して角度をもつ平行線群（角度・間隔・作図数を入力）",
     "parallel endless lines from point 2 at an angle to the first line (angle, step, count "
     "asked)",
     TNeeds::PickedLine,
     ParallelsToPickedLine,
     {AngleField(u"角度［°］", &TForm1::c14_a, 0),
      FloatField(u"距離増分", &TForm1::c14_d, 10, IsNonZeroLength),
      IntField(u"作図数", &TForm1::c14_n, 2, IsCount)}},
    {u"/R15", TSwitchArg::None, u"2線の2等分線（平行なら中心線）",
     "the two bisectors of the first two lines; their centre line when they are parallel",
     TNeeds::TwoLines, Bisectors},
    {u"/R16", TSwitchArg::None, u"点1から円・円弧（楕円）への接線",
     "tangents from point 1 to every circle and to the whole circle or ellipse of every arc",
     TNeeds::Nothing, TangentsFromPoint1},
    {u"/R17", TSwitchArg::Step, u"線・円・円弧上に間隔STEPごとの点",
     "a point every STEP along every line, circle and arc", TNeeds::Nothing, StepPoints},
    {u"/R18", TSwitchArg::None, u"2円の共通接線",
     "the tangents common to the first two circles (also circular arcs, taken whole)",
     TNeeds::Nothing, CommonTangents},
    {u"/R19", TSwitchArg::None, u"3点を通る円", "the circle through points 1, 2 and 3",
     TNeeds::Nothing, CircleThroughThreePoints},
    {u"/R20", TSwitchArg::None, u"2点の垂直二等分線と中点",
     "the perpendicular bisector of points 1 and 2, and their midpoint", TNeeds::Nothing,
     PerpendicularBisector},
    {u"/R21", TSwitchArg::None, u"線・円・円弧（楕円も）の交点",
     "a point wherever two of the picked lines, circles and arcs meet", TNeeds::Nothing,
     IntersectionPoints},
    {u"/R22", TSwitchArg::None, u"円・円弧の中心点", "the centre of every circle and arc",
     TNeeds::Nothing, CentrePoints},
    {u"/R23", TSwitchArg::None, u"点1から線・円・円弧（楕円も）への垂線とその足",
     "the normals from point 1 to every line, circle and arc (elliptic ones too), and their feet",
     TNeeds::Nothing, NormalsFromPoint1},
    {u"/R24", TSwitchArg::Angle,
     u"最初の線（なければ軸）に対して角度ANGLEの方向の円・円弧（楕円）の接線",
     "the tangents at ANGLE degrees to the first line (the axis without one) to every circle and "
     "to the whole circle or ellipse of every arc, and where they touch",
     TNeeds::Nothing, TangentsInDirection},
    {u"/R25",
     TSwitchArg::None,
     u"線・円・円弧のオフセット（距離・作図数を入力）",
     "offsets of every line, circle and circular arc at k times a distance, k = 1 to N (distance, "
     "count asked)",
     TNeeds::Nothing,
     Offsets,
     {FloatField(u"距離", &TForm1::c25_d, 10, IsNonZeroLength),
      IntField(u"作図数", &TForm1::c25_n, 1, IsCount)}},
    {u"/R26",
     TSwitchArg::None,
     u"2線のなす角の等分線（分割数を入力）",
     "the lines dividing the angle between the first two lines into N equal parts, the sector "
     "holding point 1 (N asked)",
     TNeeds::TwoLines,
     AngleParts,
     {IntField(u"分割数", &TForm1::c26_n, 3, IsDivisionCount)}},
    {u"/R27", TSwitchArg::None, u"2点を直径とする円",
     "the circle on points 1 and 2 as its diameter", TNeeds::Nothing, CircleOnDiameter},
    {u"/R28",
     TSwitchArg::None,
     u"2点を通る半径指定の円（半径を入力）",
     "the circles of radius R through points 1 and 2 (R asked)",
     TNeeds::Nothing,
     CirclesOfRadiusThroughTwoPoints,
     {FloatField(u"半　径", &TForm1::c28_r, 100, IsLength)}},
    {u"/R29",
     TSwitchArg::None,
     u"2つの線・円に接する半径指定の円（半径を入力）",
     "the circles of radius R tangent to the first two picked lines and circles, and where they "
     "touch (R asked)",
     TNeeds::Nothing,
     FilletCircles,
     {FloatField(u"半　径", &TForm1::c29_r, 10, IsLength)}},
    {u"/R30", TSwitchArg::None, u"3つの線・円・点に接する円",
     "every circle tangent to the first three picked lines, circles and given points, and where "
     "they touch",
     TNeeds::Nothing, CirclesTangentToThree},
};

}  // namespace

// The span is a view of the static table, not a copy, so it and pointers to its rows stay valid
// for the whole run.
std::span<const TConstruction> Constructions() {
  return kConstructions;
}

// The whole text is compared, case included: "/R1" does not match the row "/R10", and "/r1" finds
// nothing. The result points into the table, so the caller must not free it.
const TConstruction* FindConstruction(const std::u16string& sw) {
  // The loop variable has to be a reference: with a copy, the address returned would dangle.
  for (const TConstruction& c : kConstructions)
    if (sw == c.Switch) return &c;
  return nullptr;
}

// Only the number of picked lines is checked. A row marked Nothing runs whatever was picked, /R18
// with fewer than two circles included, so such a construction must cope with missing shapes
// itself.
bool NeedsMet(const TConstruction& c, const TInputs& in) {
  switch (c.Needs) {
    case TNeeds::Nothing:
      return true;
    case TNeeds::PickedLine:
      return !in.lines.empty();
    case TNeeds::TwoLines:
      return in.lines.size() >= 2;
  }
  // Reached only when Needs holds a value outside the enumeration; the row is then refused. With
  // no default label, a compiler can warn when a new need is not handled above.
  return false;
}

// values[k] belongs to Fields[k], with counts passed as doubles. For /R12 with 100, 0 and 2, the
// radius passes and the zero step fails, so the result is 1 and the count is not looked at.
int RejectedField(const TConstruction& c, const std::array<double, 3>& values) {
  for (std::size_t k = 0; k < c.Fields.size(); ++k) {
    const TParamField& field = c.Fields[k];
    // The order of the conditions matters: a row without a caption is unused and skipped, and a
    // null test must be caught before the call through it. The tilt of /R10 has no test and so is
    // never the rejected field.
    if (field.Caption && field.Valid && !field.Valid(values[k])) return static_cast<int>(k);
  }
  return -1;
}

// False covers two cases, no store and needs not met, and nothing is written in either. True means
// that the row ran, even if its drawing came out empty, since the result is not inspected.
bool RunConstruction(TForm1& f, const TConstruction& c) {
  // This comes first because JG is dereferenced below.
  if (!f.JG) return false;
  const TInputs in = MakeInputs(f, c);
  // The constructions rely on this check and do not repeat it, so it has to stay ahead of Run.
  if (!NeedsMet(c, in)) return false;
  // Run finishes the whole drawing before the writer gets the store, so what is written cannot
  // feed back into the inputs of the same run.
  WriteDrawing(*f.JG, c.Run(in));
  return true;
}

// The results are string literals, so the caller frees nothing. A switch without an argument gives
// an empty text and not a null pointer, which lets a caller print it unchecked.
const char* SwitchArgName(TSwitchArg arg) {
  switch (arg) {
    case TSwitchArg::None:
      return "";
    case TSwitchArg::Angle:
      return "ANGLE";
    case TSwitchArg::Step:
      return "STEP";
  }
  return "";
}
