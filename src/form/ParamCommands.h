// The parameter commands, "/R10" to "/R14": one row each, holding the switch, the rows of the
// parameter page with the form field each one shows and takes back, the test OK makes of the
// values taken, and the construction OK then runs. Start-up, the page and OK all read this
// table, so a new parameter command is its row (in Commands.cpp) and its slots in the settings
// file.
#pragma once

#include <array>
#include <string>

#include "Unit1.h"

// How the text of a field's edit becomes the field's value.
enum class TParamTake {
  Int,                // StrToIntZero
  Float,              // StrToFloatZero
  Angle,              // StrToFloatZero, brought into [0, 360) as it is taken
  AngleWhenAccepted,  // StrToFloatZero, brought into [0, 360) only once the test has passed
};

// One row of the page: LabelAk's caption and the field EditAk shows.
struct TParamField {
  const char16_t* Caption = nullptr;  // none: the row stays hidden
  TParamTake Take = TParamTake::Float;
  double TForm1::*Float = nullptr;  // the field, unless it is an Int
  int TForm1::*Int = nullptr;       // the field of an Int
};

struct TParamCommand {
  const char16_t* Switch;
  std::array<TParamField, 3> Fields;  // the rows of EditA1, EditA2, EditA3
  bool (*Accepts)(const TForm1&);     // the values just taken
  void (*Run)(TForm1&);
};

// The row of `sw`, or nullptr when `sw` is no parameter command.
const TParamCommand* FindParamCommand(const std::u16string& sw);
