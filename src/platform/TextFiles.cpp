// Loading lines, the ANSI conversions and the Escape key's pinned answer: the same on every
// platform, over the files and the code page that each platform's own part provides. (Saving
// lines is in Replacement.cpp.)
#include <atomic>
#include <memory>
#include <utility>

#include "Platform.h"
#include "SystemFiles.h"
#include "TextLines.h"

namespace platform {
namespace {

std::atomic<EscapeOverride> gEscapeOverride{EscapeOverride::None};

}  // namespace

bool LoadTextFile(const std::u16string& path, Encoding& encoding, const LineSink& onLine) {
  try {
    const std::unique_ptr<FileSource> file = OpenFileSource(path);
    if (!file) return false;
    return ReadTextLines(*file, file->Size(), DecodeAnsiInto, encoding, onLine);
  } catch (...) {
    // Out of memory for an absurdly long line: as unreadable.
    return false;
  }
}

bool LoadTextLines(const std::u16string& path, std::vector<std::u16string>& lines,
                   Encoding& encoding) {
  try {
    std::vector<std::u16string> got;
    const bool ok =
        LoadTextFile(path, encoding, [&](std::u16string_view line) { got.emplace_back(line); });
    if (ok) lines = std::move(got);
    return ok;
  } catch (...) {
    return false;
  }
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  try {
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeAnsiInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              out.data()));
    return out;
  } catch (...) {
    return {};
  }
}

std::string Utf16ToAnsi(std::u16string_view text) {
  try {
    std::string out;
    out.reserve(text.size());
    if (!AppendAnsi(text, out)) return {};
    return out;
  } catch (...) {
    return {};
  }
}

bool EscapeKeyDown() {
  switch (gEscapeOverride.load()) {
    case EscapeOverride::Up:
      return false;
    case EscapeOverride::Down:
      return true;
    case EscapeOverride::None:
      break;
  }
  return SystemEscapeKeyDown();
}

void SetEscapeOverride(EscapeOverride state) {
  gEscapeOverride.store(state);
}

}  // namespace platform
