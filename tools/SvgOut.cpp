#include "SvgOut.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Below this many units of the last decimal a value goes through one integer.
constexpr double kIntegerPath = 9.0e15;

constexpr auto kPow10Int = [] {
  std::array<unsigned long long, 20> p{1};
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// The `len` last decimal digits of `u`, leading zeros included, at `p`. Filled from the back,
// two at a time, straight into place: forming them elsewhere and copying them over made the
// copy wait for every byte written (a third of drawing a big file).
template <class U>
void PutDigits(char* p, U u, int len) {
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* q = p + len;
  for (; len >= 2; len -= 2) {
    const unsigned d = static_cast<unsigned>(u % 100) * 2;
    u /= 100;
    *--q = kPairs[d + 1];
    *--q = kPairs[d];
  }
  if (len) *--q = static_cast<char>('0' + u % 10);
}

// Writes the integer `n`, in units of the `decimals`-th decimal, at `p`; returns the end.
char* WriteScaled(char* p, long long n, int decimals) {
  if (n < 0) *p++ = '-';
  unsigned long long u =
      n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  int frac = decimals;
  while (frac > 0 && u % 10 == 0) u /= 10, --frac;
  char digits[16];
  for (int i = frac - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  int len = 1;
  while (len < 20 && u >= kPow10Int[len]) ++len;
  // Most coordinates fit 32 bits, whose divisions are the cheaper ones.
  if (u <= 0xFFFFFFFFu) {
    PutDigits(p, static_cast<unsigned>(u), len);
  } else {
    PutDigits(p, u, len);
  }
  p += len;
  if (frac > 0) {
    *p++ = '.';
    std::memcpy(p, digits, static_cast<std::size_t>(frac));
    p += frac;
  }
  return p;
}

int ClampDecimals(int d) {
  return d < 0 ? 0 : d > 15 ? 15 : d;
}

}  // namespace

char* WriteFixed(char* p, double v, int digits) {
  digits = ClampDecimals(digits);
  if (!std::isfinite(v)) {
    // Callers leave such values out; should one slip through, the picture still parses.
    *p++ = '0';
    return p;
  }
  // The usual case: the value in units of the last decimal, rounded half away from zero. Plain
  // IEEE operations, so every build rounds alike.
  const double q = v * kPow10[digits];
  if (std::fabs(q) < kIntegerPath) return WriteScaled(p, std::llround(q), digits);
  // Beyond that: the exact decimal expansion, cut the same way.
  char* end = std::to_chars(p, p + kMaxFixed, v, std::chars_format::fixed, digits).ptr;
  if (digits > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  return end;
}

namespace {

// The escaped UTF-8 of `text` from `p` on; at most kXmlBytesPerUnit bytes a code unit. Returns
// the end.
constexpr std::size_t kXmlBytesPerUnit = 6;  // "&quot;"
char* WriteXmlText(char* p, std::u16string_view text) {
  const std::size_t n = text.size();
  auto put = [&](std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    }
    switch (c) {
      case '&':
        put("&amp;");
        continue;
      case '<':
        put("&lt;");
        continue;
      case '>':
        put("&gt;");
        continue;
      case '"':
        put("&quot;");
        continue;
      case '\t':
        put("&#9;");
        continue;
      case '\n':
        put("&#10;");
        continue;
      case '\r':
        put("&#13;");
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return p;
}

}  // namespace

void TSvgOut::Text(std::u16string_view t) {
  Room(t.size() * kXmlBytesPerUnit);
  used = static_cast<std::size_t>(WriteXmlText(buf.data() + used, t) - buf.data());
}

void TSvgOut::Colour(int rgb) {
  static const char kHex[] = "0123456789abcdef";
  char s[7] = {'#'};
  for (int i = 0; i < 3; ++i) {
    const int c = (rgb >> (8 * i)) & 0xFF;
    s[1 + 2 * i] = kHex[c >> 4];
    s[2 + 2 * i] = kHex[c & 15];
  }
  *this << std::string_view(s, sizeof s);
}

void TSvgOut::MakeRoom(std::size_t n) {
  if (file) {
    Flush();
    if (buf.size() < n) buf.resize(n);
  } else {
    buf.resize(std::max(buf.size() * 2, used + n));
  }
}

void TSvgOut::Write(std::string_view s) {
  if (s.size() < buf.size() / 4) {
    *this << s;
    return;
  }
  Flush();
  if (!failed) failed = std::fwrite(s.data(), 1, s.size(), file) != s.size();
}

void TSvgOut::Flush() {
  if (used > 0 && !failed) failed = std::fwrite(buf.data(), 1, used, file) != used;
  used = 0;
}
