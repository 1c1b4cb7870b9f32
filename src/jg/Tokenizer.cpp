// Splitting one line of the host's exchange file into tokens. Runs once per line of a file that
// may be tens of megabytes, so it writes into reused buffers and looks at each code unit once.
#include "Tokenizer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Scan16.h"

namespace {

// Splitting from the first code unit that is neither a separator nor copied as it stands (a
// control character, '"' or '='): token i so far is [cur, p) of the line, and it and the tokens
// behind it are built in out.chars.
void SplitCopying(const char16_t* cur, const char16_t* p, const char16_t* const end, int i,
                  std::size_t lineSize, TLineTokens& out) {
  // The tokens never hold more code units than the line.
  if (out.chars.size() < lineSize) out.chars.resize(lineSize);
  char16_t* const buf = out.chars.data();
  std::size_t w = static_cast<std::size_t>(p - cur);  // write position in buf
  std::memcpy(buf, cur, w * sizeof(char16_t));
  std::size_t start = 0;  // where token i begins in buf
  auto finish = [&]() { out.tok[static_cast<std::size_t>(i)] = {buf + start, w - start}; };

  // Splitting on, until the first double quote or "=".
  bool splittingOff = false;
  while (p < end) {
    // Ordinary characters sixteen at a time, up to the next blank or special one (the units
    // TokenScan16 marks). All sixteen are copied: those behind it are overwritten later or lie
    // behind the last token. (buf has room: no more units are written than have been read.)
    while (end - p >= 16) {
      std::memcpy(buf + w, p, 16 * sizeof(char16_t));
      const TUnitScan s = TokenScan16(p);
      const std::uint32_t special = s.blanks | s.stops;
      if (special == 0) {
        w += 16;
        p += 16;
        continue;
      }
      const int ordinary = std::countr_zero(special);
      w += static_cast<std::size_t>(ordinary);
      p += ordinary;
      break;
    }
    if (p == end) break;
    const char16_t c = *p++;
    if (c > u' ' && c != u'"' && c != u'=') {
      buf[w++] = c;
    } else if (c == u' ' || c == u'\t') {
      if (w != start) {
        finish();
        // A 401st token would begin here: the rest of the line is not read.
        if (i + 1 == kMaxLineTokens) {
          out.n = i + 1;
          return;
        }
        ++i;
        start = w;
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

  finish();
  out.n = (i == 0 && w == 0) ? 0 : i + 1;
}

}  // namespace

// Most lines are numbers between blanks: their tokens are pieces of the line, and only the
// token boundaries are recorded, found sixteen code units at a time.
void SplitLineTokens(std::u16string_view line, TLineTokens& out) {
  const char16_t* const begin = line.data();
  const std::size_t size = line.size();
  std::size_t cur = 0;  // where token i begins
  int i = 0;
  for (std::size_t base = 0; base < size; base += 16) {
    TUnitScan s;
    if (size - base >= 16) {
      s = TokenScan16(begin + base);
    } else {
      // The last units, behind ordinary ones that change nothing.
      char16_t tail[16];
      std::fill(tail, tail + 16, u'0');
      std::memcpy(tail, begin + base, (size - base) * sizeof(char16_t));
      s = TokenScan16(tail);
    }
    const int stop = s.stops != 0 ? std::countr_zero(s.stops) : 16;
    std::uint32_t blanks = stop < 16 ? s.blanks & ((1u << stop) - 1) : s.blanks;
    while (blanks != 0) {
      const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(blanks));
      blanks &= blanks - 1;
      if (at != cur) {
        out.tok[static_cast<std::size_t>(i)] = {begin + cur, at - cur};
        // A 401st token would begin here: the rest of the line is not read.
        if (i + 1 == kMaxLineTokens) {
          out.n = i + 1;
          return;
        }
        ++i;
      }
      cur = at + 1;
    }
    if (stop < 16) {
      SplitCopying(begin + cur, begin + base + stop, begin + size, i, size, out);
      return;
    }
  }
  out.tok[static_cast<std::size_t>(i)] = {begin + cur, size - cur};
  out.n = (i == 0 && cur == size) ? 0 : i + 1;
}
