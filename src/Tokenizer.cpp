// Splitting one line of the host's exchange file into tokens. Runs once per line of a file that
// may be tens of megabytes, so it writes into reused buffers and looks at each code unit once.
#include "Tokenizer.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Four code units at a time: most of a line is digits, signs and points.
constexpr std::uint64_t kLanes = 0x0001000100010001ull;
constexpr std::uint64_t kLaneHighs = 0x8000800080008000ull;

// The top bit of each lane that may hold a blank, a control character, '"' or '=': every lane
// up to '"' is marked (so '!' too, which the caller then copies like any other character: one
// test less for every four code units). Only the lowest marked lane is exact (a borrow may mark
// lanes above it), which is the one that is used.
std::uint64_t SpecialLanes(std::uint64_t v) {
  auto zeroLanes = [](std::uint64_t x) { return (x - kLanes) & ~x & kLaneHighs; };
  return ((v - kLanes * (u'"' + 1)) & ~v & kLaneHighs) | zeroLanes(v ^ (kLanes * u'='));
}

}  // namespace

void SplitLineTokens(std::u16string_view line, TLineTokens& out) {
  // The tokens never hold more code units than the line.
  if (out.chars.size() < line.size()) out.chars.resize(line.size());
  char16_t* const buf = out.chars.data();
  std::size_t w = 0;  // write position in buf
  int i = 0;          // index of the current token
  out.start[0] = 0;

  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();

  // Splitting on, until the first double quote or "=".
  bool splittingOff = false;
  while (p < end) {
    // Ordinary characters four at a time, up to the next special one. All four are copied:
    // those behind the special one are overwritten later or lie behind the last token.
    if constexpr (std::endian::native == std::endian::little) {
      while (end - p >= 4) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        std::memcpy(buf + w, &v, sizeof v);
        const std::uint64_t special = SpecialLanes(v);
        if (special == 0) {
          w += 4;
          p += 4;
          continue;
        }
        const int ordinary = std::countr_zero(special) / 16;
        w += ordinary;
        p += ordinary;
        break;
      }
    }
    if (p == end) break;
    const char16_t c = *p++;
    if (c > u' ' && c != u'"' && c != u'=') {
      buf[w++] = c;
    } else if (c == u' ' || c == u'\t') {
      if (w != out.start[i]) {
        // A 401st token would begin here: the rest of the line is not read.
        if (i + 1 == kMaxLineTokens) break;
        out.start[++i] = w;
      }
    } else if (c == u'"') {
      splittingOff = true;
      break;
    } else if (c == u'=') {
      buf[w++] = c;
      splittingOff = true;
      break;
    }
    // Any other control character is dropped.
  }

  // Splitting off: the rest of the line belongs to token i.
  if (splittingOff) {
    while (p < end) {
      const char16_t c = *p++;
      if (c >= u' ') buf[w++] = c;  // tabs and other control characters are dropped
    }
  }

  out.start[i + 1] = w;
  out.n = (i == 0 && w == 0) ? 0 : i + 1;
}
