// Splitting one line of the host's exchange file into tokens.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A line carries at most this many tokens. The host never writes more; whatever a longer line
// holds behind its 400th token is ignored, which also keeps a huge line cheap to read.
constexpr int kMaxLineTokens = 400;

// The tokens of one line. The buffers are meant to be reused from line to line, so that reading
// a file allocates only when a line is longer than every line before it.
struct TLineTokens {
  // Number of tokens: the last token's index + 1, at most kMaxLineTokens. 0 for a line that
  // holds nothing (empty, blanks only), which the reader ignores.
  int n = 0;
  // The tokens. A token that is a piece of the line as it stands is a view into the line (valid
  // as long as the line is); one that lost characters, and every token behind it, is built in
  // `chars`.
  std::array<std::u16string_view, kMaxLineTokens> tok{};
  std::u16string chars;

  // Token i, or the empty text for an i outside 0 .. n - 1.
  std::u16string_view Token(int i) const {
    if (i < 0 || i >= n) return {};
    return tok[static_cast<std::size_t>(i)];
  }
};

// Splits `line` into `out`. While splitting is on, runs of blanks and tabs separate tokens
// (leading ones make no empty token, a trailing one makes an empty last token) and a double
// quote is dropped; the first double quote or "=" turns splitting off, and everything behind it,
// blanks and double quotes included, belongs to the current token. Tabs behind that point and
// every other control character are dropped everywhere. All other code units are copied as they
// are: surrogate pairs, lone surrogates (kept rather than lost, so a text survives unchanged)
// and the half-width katakana (layer names and texts are written in them).
void SplitLineTokens(std::u16string_view line, TLineTokens& out);
