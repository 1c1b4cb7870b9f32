// The settings file beside the executable: the window position, the settings of the settings
// page and the last parameters of each parameter command, one value a line.
#include <array>
#include <string>
#include <vector>

#include "Constructions.h"
#include "FileHelpers.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Unit1.h"

namespace {

// One line of the file: an Integer or a Double field, with its default.
struct TDatSlot {
  int* i = nullptr;
  double* d = nullptr;
  double def = 0;
};

constexpr std::size_t kDatLines = 19;

// The lines in their fixed order: the window's place, the settings page, then the fields of the
// parameter pages as the table of constructions lists them.
std::array<TDatSlot, kDatLines> DatSlots(TForm1& f) {
  std::array<TDatSlot, kDatLines> slots{{{&f.Left, nullptr, 50},
                                         {&f.Top, nullptr, 50},
                                         {&f.lgrp, nullptr, -1},
                                         {&f.lay, nullptr, -1},
                                         {&f.ltp, nullptr, 0},
                                         {&f.wid, nullptr, -1}}};
  std::size_t k = 6;
  for (const TConstruction& c : Constructions()) {
    for (const TParamField& field : c.Fields) {
      if (!field.Caption || k >= kDatLines) continue;
      slots[k++] = {field.Int ? &(f.*field.Int) : nullptr, field.Int ? nullptr : &(f.*field.Float),
                    field.Default};
    }
  }
  return slots;
}

}  // namespace

void TForm1::OpenDatFile() {
  const std::array<TDatSlot, kDatLines> slots = DatSlots(*this);
  for (const TDatSlot& s : slots) {
    if (s.i) *s.i = static_cast<int>(s.def);
    if (s.d) *s.d = s.def;
  }

  if (!FileFound(DatFile)) return;
  std::vector<std::u16string> lines;
  platform::Encoding encoding = platform::Encoding::Ansi;
  try {
    if (!platform::LoadTextLines(DatFile, lines, encoding)) return;
  } catch (...) {
    return;  // the defaults stand
  }

  // A missing line keeps its default; a line that is there but is no number gives 0; lines
  // after the last one are not ours.
  for (std::size_t k = 0; k < kDatLines && k < lines.size(); ++k) {
    if (slots[k].i) *slots[k].i = StrToIntZero(lines[k]);
    if (slots[k].d) *slots[k].d = StrToFloatZero(lines[k]);
  }
}

void TForm1::SaveDatFile() {
  try {
    std::array<std::u16string, kDatLines> lines;
    const std::array<TDatSlot, kDatLines> slots = DatSlots(*this);
    for (std::size_t k = 0; k < kDatLines; ++k) {
      lines[k] = slots[k].i ? IntToText(*slots[k].i) : FloatToText(*slots[k].d);
    }
    // Replaced whole or not at all: a save that fails (a full disk, a quota) leaves the settings
    // of the last run as they were, rather than none.
    platform::SaveTextLines(DatFile, lines.data(), lines.size(), true);
  } catch (...) {
  }
}
