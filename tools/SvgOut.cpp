#include "SvgOut.h"

#include <charconv>
#include <cmath>

void AppendFixed(std::string& out, double v, int decimals) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  if (!std::isfinite(v)) {
    // Callers leave such values out; should one slip through, the picture still parses.
    out += '0';
    return;
  }
  // The usual case goes through one integer: the value in units of the last decimal, rounded
  // half away from zero. Plain IEEE operations, so every build rounds alike.
  const double q = v * kPow10[decimals];
  if (std::fabs(q) < 9.0e15) {
    long long n = std::llround(q);
    if (n == 0) {
      out += '0';
      return;
    }
    if (n < 0) {
      out += '-';
      n = -n;
    }
    char digits[20];
    int len = 0;
    for (unsigned long long u = static_cast<unsigned long long>(n); u; u /= 10) {
      digits[len++] = static_cast<char>('0' + u % 10);
    }
    // digits[] runs from the last decimal up; the fraction is its first `decimals` entries.
    int skip = 0;
    while (skip < decimals && digits[skip] == '0') ++skip;
    if (len <= decimals) {
      out += "0.";
      out.append(static_cast<std::size_t>(decimals - len), '0');
      for (int i = len - 1; i >= skip; --i) out += digits[i];
      return;
    }
    for (int i = len - 1; i >= decimals; --i) out += digits[i];
    if (skip < decimals) {
      out += '.';
      for (int i = decimals - 1; i >= skip; --i) out += digits[i];
    }
    return;
  }
  // Beyond 9e15 units of the last decimal: the exact decimal expansion, cut the same way.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  if (s.find('.') != std::string_view::npos) {
    while (s.back() == '0') s.remove_suffix(1);
    if (s.back() == '.') s.remove_suffix(1);
  }
  out += s;
}

void AppendXmlText(std::string& out, std::u16string_view text) {
  const std::size_t n = text.size();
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
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
        out += "&#9;";
        continue;
      case '\n':
        out += "&#10;";
        continue;
      case '\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

void TSvgOut::Flush() {
  if (!buf.empty() && !failed) {
    failed = std::fwrite(buf.data(), 1, buf.size(), file) != buf.size();
  }
  buf.clear();
}
