/*
 * Converts text between UTF-8 and UTF-16 in both directions without ever failing: malformed input
 * turns into U+FFFD and the scan goes on. Decoding runs in one pass over a buffer the caller has
 * sized, and the string version wraps it by allocating for the worst case and trimming. Encoding
 * appends to an existing string, and the version that returns a new string starts it from an empty
 * one.
 */
#include "Utf.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsTrail(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8ToUtf16Into(std::string_view bytes, char16_t* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  char16_t* o = out;
  while (p != end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      *o++ = b;
      ++p;
      continue;
    }
    // Length of the sequence and the range its second byte must lie in; anything outside makes
    // the bytes read so far one invalid subpart (overlongs, surrogates and values beyond
    // U+10FFFF are refused at the second byte).
    int len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    std::uint32_t cp = 0;
    // C0, C1, F5 and above, and stray trail bytes match no branch and are replaced one byte at a
    // time.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      *o++ = kReplacement;
      ++p;
      continue;
    }
    const unsigned char* q = p + 1;
    int got = 1;
    bool ok = true;
    while (got < len) {
      if (q == end) {
        ok = false;
        break;
      }
      const unsigned char t = *q;
      if (got == 1 ? (t < lo || t > hi) : !IsTrail(t)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (t & 0x3F);
      ++q;
      ++got;
    }
    // The byte that broke a sequence is not consumed but decoded afresh: E3 81 41 gives U+FFFD,
    // then 'A'.
    p = q;
    if (!ok) {
      *o++ = kReplacement;
      continue;
    }
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
  }
  return static_cast<std::size_t>(o - out);
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  // One unit per byte is the upper bound, since even a four-byte sequence yields only two units.
  std::u16string out(bytes.size(), u'\0');
  out.resize(Utf8ToUtf16Into(bytes, out.data()));
  return out;
}

void AppendUtf16AsUtf8(std::u16string_view text, std::string& out) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII go over in one append.
    std::size_t j = i;
    while (j < n && text[j] < 0x80) ++j;
    if (j > i) {
      const std::size_t at = out.size();
      out.resize(at + (j - i));
      for (std::size_t k = i; k < j; ++k) out[at + (k - i)] = static_cast<char>(text[k]);
      i = j;
      if (i >= n) break;
    }
    std::uint32_t cp = text[i];
    ++i;
    // A high surrogate without its partner consumes only itself, so the next unit is still read in
    // its own right.
    if (cp >= 0xD800 && cp <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    // No one-byte case is needed: the ASCII run above leaves only values from 0x80 up. U+00E9
    // becomes C3 A9.
    if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf16AsUtf8(text, out);
  return out;
}
