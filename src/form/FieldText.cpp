/*
 * Turns a page field's text into its number in two stages, before and after the field's test,
 * wrapping an angle in whichever stage its Take names.
 */
#include "FieldText.h"

#include <cmath>

#include "Constructions.h"
#include "MyFunc.h"

double NormalizeAngle(double a) {
  if (!std::isfinite(a)) return 0;
  // The remainder keeps the sign of a: -450 leaves -90, which the next line lifts to 270.
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;  // a tiny negative remainder rounds up to a whole turn
  return r == 0 ? 0.0 : r;     // no -0
}

double TakenValue(const TParamField& field, const std::u16string& text) {
  switch (field.Take) {
    case TParamTake::Int:
      return static_cast<double>(StrToIntZero(text));
    case TParamTake::Float:
    case TParamTake::AngleWhenAccepted:
      return StrToFloatZero(text);
    case TParamTake::Angle:
      return NormalizeAngle(StrToFloatZero(text));
  }
  return 0;
}

double AcceptedValue(const TParamField& field, double taken) {
  return field.Take == TParamTake::AngleWhenAccepted ? NormalizeAngle(taken) : taken;
}
