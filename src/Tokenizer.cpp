// Splitting one line of the host's exchange file into tokens. Runs once per line of a file that
// may be tens of megabytes, so it writes into reused buffers and looks at each code unit once.
#include "Tokenizer.h"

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
