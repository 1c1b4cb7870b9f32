// The table of constructions: one row per switch, holding all there is to know of it: the
// switch and its argument, the one-line descriptions the console, the docs and the demo show,
// what it needs among the picked entities, the construction itself and, for a command with a
// parameter page, the page's rows with the test each value must pass and the settings-file slot
// of each. Start-up, dispatch, the page, OK, the settings file and `jgtool switches` read this
// table and nothing else; a new construction is its row, its function and its cases.
#pragma once

#include <array>
#include <span>
#include <string>

#include "Drawing.h"
#include "Inputs.h"
#include "Unit1.h"

// How the text of a field's edit becomes the field's value.
enum class TParamTake {
  Int,                // StrToIntZero
  Float,              // StrToFloatZero
  Angle,              // StrToFloatZero, brought into [0, 360) as it is taken
  AngleWhenAccepted,  // StrToFloatZero, brought into [0, 360) only once the test has passed
};

// One row of the page: LabelAk's caption and the field EditAk shows. The field is also a line
// of the settings file, with its default.
struct TParamField {
  const char16_t* Caption = nullptr;  // none: the row stays hidden
  TParamTake Take = TParamTake::Float;
  double TForm1::*Float = nullptr;  // the field, unless it is an Int
  int TForm1::*Int = nullptr;       // the field of an Int
  double Default = 0;               // without a settings file
  bool (*Valid)(double) = nullptr;  // the value OK accepts; none: any
};

// The argument after the switch on the command line.
enum class TSwitchArg { None, Angle, Step };

// What the construction must find among the picked entities; without it nothing is drawn.
enum class TNeeds { Nothing, PickedLine, TwoLines };

struct TConstruction {
  const char16_t* Switch;
  TSwitchArg Arg;
  const char16_t* Japanese;  // one line each, for the console, the docs and the demo
  const char* English;
  TNeeds Needs;
  TDrawing (*Run)(const TInputs&);
  // The parameter page: none when no field has a caption (the construction runs at once).
  std::array<TParamField, 3> Fields{};

  bool ShowsPage() const { return Fields[0].Caption != nullptr; }
};

// Every construction, in the order of their switches.
std::span<const TConstruction> Constructions();

// The row of `sw` (compared exactly), or nullptr when `sw` is no switch of the tool.
const TConstruction* FindConstruction(const std::u16string& sw);

// True when the inputs hold what the construction needs.
bool NeedsMet(const TConstruction& c, const TInputs& in);

// The first of the page's fields whose value the row's test turns down, or -1 when every one
// passes.
int RejectedField(const TConstruction& c, const std::array<double, 3>& values);

// The drawing of the row on the form's store, arguments and fields, and whether the store held
// what it needs (nothing is drawn when it does not).
bool RunConstruction(TForm1& f, const TConstruction& c);

// Texts of the table for scripts and docs.
const char* SwitchArgName(TSwitchArg arg);  // "ANGLE", "STEP" or ""
