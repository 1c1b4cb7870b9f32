// The settings file beside the executable: the window position, the settings of the settings
// page and the last parameters of each parameter command, one value a line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Constructions.h"
#include "FileHelpers.h"
#include "MyFunc.h"
#include "Platform.h"
#include "Unit1.h"
#include "Utf.h"

namespace {

// One line of the file: an Integer or a Double field, with its default.
struct TDatSlot {
  int* i = nullptr;
  double* d = nullptr;
  double def = 0;
};

// The lines in their fixed order: the window's place, the settings page, then the fields of the
// parameter pages as the table of constructions lists them (lines 7 on). A file of an earlier
// version, written before the later pages were, is shorter: the lines it lacks keep their
// defaults.
std::vector<TDatSlot> DatSlots(TForm1& f) {
  std::vector<TDatSlot> slots{{&f.Left, nullptr, 50}, {&f.Top, nullptr, 50}, {&f.lgrp, nullptr, -1},
                              {&f.lay, nullptr, -1},  {&f.ltp, nullptr, 0},  {&f.wid, nullptr, -1}};
  for (const TConstruction& c : Constructions()) {
    for (const TParamField& field : c.Fields) {
      if (!field.Caption) continue;
      slots.push_back({field.Int ? &(f.*field.Int) : nullptr,
                       field.Int ? nullptr : &(f.*field.Float), field.Default});
    }
  }
  return slots;
}

// The size in bytes of the file a save of `lines` writes: UTF-8 behind its byte-order mark, each
// line followed by CR LF.
std::uint64_t SavedSize(const std::vector<std::u16string>& lines) {
  std::uint64_t bytes = 3;
  for (const std::u16string& line : lines) bytes += Utf16ToUtf8(line).size() + 2;
  return bytes;
}

}  // namespace

void TForm1::OpenDatFile() {
  const std::vector<TDatSlot> slots = DatSlots(*this);
  for (const TDatSlot& s : slots) {
    if (s.i) *s.i = static_cast<int>(s.def);
    if (s.d) *s.d = s.def;
  }
  datUnread_ = false;
  datAsSaved_.clear();

  if (!FileFound(DatFile)) return;
  std::vector<std::u16string> lines;
  platform::Encoding encoding = platform::Encoding::Ansi;
  std::uint64_t size = 0;
  try {
    const platform::LineSink sink([&](std::u16string_view line) { lines.emplace_back(line); },
                                  [&](std::uint64_t bytes) { size = bytes; });
    if (!platform::LoadTextFile(DatFile, encoding, sink)) {
      // The defaults stand for this run, but the user's settings are there: never saved over.
      datUnread_ = true;
      return;
    }
  } catch (...) {
    datUnread_ = true;
    return;
  }

  // A missing line keeps its default; a line that is there but is no number gives 0; lines
  // after the last one are not ours.
  for (std::size_t k = 0; k < slots.size() && k < lines.size(); ++k) {
    if (slots[k].i) *slots[k].i = StrToIntZero(lines[k]);
    if (slots[k].d) *slots[k].d = StrToFloatZero(lines[k]);
  }
  // The file holds byte for byte what a save of these lines writes when it is UTF-8 and as long
  // as that: every one of its line ends is then a CR LF, and nothing follows them.
  if (encoding == platform::Encoding::Utf8 && lines.size() == slots.size() &&
      size == SavedSize(lines))
    datAsSaved_ = std::move(lines);
}

void TForm1::SaveDatFile() {
  // Settings that could not be read (a file held by another program for longer than the reads
  // wait) are never replaced by the defaults this run had to use.
  if (datUnread_) return;
  try {
    const std::vector<TDatSlot> slots = DatSlots(*this);
    std::vector<std::u16string> lines(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
      lines[k] = slots[k].i ? IntToText(*slots[k].i) : FloatToText(*slots[k].d);
    }
    // Nothing changed: the file stays as it is, unflushed and unreplaced, which on a slow disk
    // saves tens of milliseconds and wakes no scanner or sync client.
    if (lines == datAsSaved_) return;
    // Replaced whole or not at all: a save that fails (a full disk, a quota) leaves the settings
    // of the last run as they were, rather than none.
    if (platform::SaveTextLines(DatFile, lines.data(), lines.size(), true))
      datAsSaved_ = std::move(lines);
  } catch (...) {
  }
}
