// The number helpers against independent references.
//   StrToIntZero, StrToFloatZero: any text (the input as Latin-1 code units, and as UTF-16LE).
//   FloatToText: the first eight bytes as a Double; the text must be the 15-digit general form
//   worked out here from the Double's exact decimal expansion (rounded half up), and
//   StrToFloatZero must read it back as the nearest Double to that text.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "MyFunc.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::u16string& text, const std::string& detail) {
  std::fprintf(stderr, "%s on text of %zu units:", what, text.size());
  for (char16_t c : text) std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
  std::fprintf(stderr, "\n%s\n", detail.c_str());
  std::abort();
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The value of an integer text, or nothing when the text is invalid (then 0 is expected), or
// the flag `unsettled` for the one form whose value the rules leave open (minus applied to the
// pattern 80000000).
std::optional<long long> RefInt(const std::u16string& s, bool& unsettled) {
  unsettled = false;
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
  if (i >= s.size()) return std::nullopt;
  bool hex = false;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hex = true;
    i += 1;
  } else if (s[i] == u'0' && i + 1 < s.size() && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return std::nullopt;
  unsigned long long v = 0;
  int significant = 0;
  for (; i < s.size(); ++i) {
    const int d = hex ? HexValue(s[i]) : (IsDigit(s[i]) ? s[i] - u'0' : -1);
    if (d < 0) return std::nullopt;
    if (v == 0 && d == 0) continue;  // leading zeros do not count
    if (++significant > 20) return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<unsigned>(d);
  }
  if (hex) {
    if (significant > 8) return std::nullopt;
    const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    if (neg && pattern == INT32_MIN) {
      unsettled = true;
      return 0;
    }
    return neg ? -static_cast<long long>(pattern) : pattern;
  }
  if (significant > 10) return std::nullopt;
  const long long value = neg ? -static_cast<long long>(v) : static_cast<long long>(v);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

// The ASCII form of a valid Double text (leading blanks removed), or nothing when invalid.
// `unsettled` marks the forms the rules leave open: no mantissa digit at all.
std::optional<std::string> RefFloatText(const std::u16string& s, bool& unsettled) {
  unsettled = false;
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  std::string out;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) out += static_cast<char>(s[i++]);
  if (i >= s.size()) return std::nullopt;
  int mantissaDigits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) out += static_cast<char>(s[i]);
  if (i < s.size() && s[i] == u'.') {
    out += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) out += static_cast<char>(s[i]);
  }
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) out += static_cast<char>(s[i++]);
    int expDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) out += static_cast<char>(s[i]);
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  if (mantissaDigits == 0) unsettled = true;
  return out;
}

std::string Show(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g (%a)", d, d);
  return buf;
}

void CheckParsers(const std::u16string& text) {
  bool unsettled = false;
  const std::optional<long long> wantInt = RefInt(text, unsettled);
  const int gotInt = StrToIntZero(text);
  if (!unsettled && gotInt != wantInt.value_or(0)) {
    Fail("StrToIntZero", text,
         "got " + std::to_string(gotInt) + ", want " + std::to_string(wantInt.value_or(0)));
  }

  const std::optional<std::string> ascii = RefFloatText(text, unsettled);
  const double got = StrToFloatZero(text);
  if (unsettled) return;
  if (!ascii) {
    if (got != 0.0) Fail("StrToFloatZero (invalid text)", text, "got " + Show(got));
    return;
  }
  const double want = std::strtod(ascii->c_str(), nullptr);
  if (std::isinf(want)) return;  // beyond the range of a Double: left open
  if (!(got == want)) Fail("StrToFloatZero", text, "got " + Show(got) + ", want " + Show(want));
}

// The 15-digit general form of a finite Double, from its exact decimal expansion.
std::string RefFloatToText(double x) {
  if (x == 0) return "0";
  // glibc prints the exact expansion; 767 significant digits is the most a Double has.
  static char buf[1024];
  std::snprintf(buf, sizeof buf, "%.780e", std::fabs(x));
  std::string digits(1, buf[0]);
  const char* p = buf + 2;
  while (*p != 'e') digits += *p++;
  int e = std::atoi(p + 1) + 1;  // x = 0.d1d2d3... * 10^e

  std::string d = digits.substr(0, 15);
  if (digits[15] >= '5') {  // half up, on the exact value
    int k = 14;
    while (k >= 0 && d[k] == '9') d[k--] = '0';
    if (k >= 0) {
      ++d[k];
    } else {
      d = "1" + d.substr(0, 14);
      ++e;
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();

  std::string out = x < 0 ? "-" : "";
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0." + std::string(static_cast<std::size_t>(-e), '0') + d;
    } else {
      const auto whole = static_cast<std::size_t>(e);
      if (d.size() <= whole) {
        out += d + std::string(whole - d.size(), '0');
      } else {
        out += d.substr(0, whole) + "." + d.substr(whole);
      }
    }
  } else {
    out += d.substr(0, 1);
    if (d.size() > 1) out += "." + d.substr(1);
    out += "E" + std::to_string(e - 1);
  }
  return out;
}

void CheckFloatToText(double x) {
  const std::u16string got = FloatToText(x);
  if (!std::isfinite(x)) return;  // only that it returns: the form of these is not settled
  const std::string want = RefFloatToText(x);
  const std::u16string want16(want.begin(), want.end());
  if (got != want16) Fail("FloatToText", got, "for " + Show(x) + ", want " + want);
  const double back = std::strtod(want.c_str(), nullptr);
  if (std::isinf(back)) return;  // rounded beyond the largest Double
  const double read = StrToFloatZero(got);
  if (!(read == back)) {
    Fail("StrToFloatZero(FloatToText(x))", got,
         "for " + Show(x) + ": got " + Show(read) + ", want " + Show(back));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Bytes as code units: numbers are ASCII, so this is where the mutator finds its way.
  CheckParsers(std::u16string(data, data + size));

  // Bytes as UTF-16LE: any code unit, surrogates included.
  std::u16string wide;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    wide += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  CheckParsers(wide);

  // The first eight bytes as a Double, and a few Doubles derived from it.
  if (size >= 8) {
    double x;
    std::memcpy(&x, data, sizeof x);
    CheckFloatToText(x);
    CheckFloatToText(-x);
    if (std::isfinite(x)) {
      CheckFloatToText(std::nextafter(x, 0.0));
      // A text from the input read back through the helpers and written again.
      CheckFloatToText(StrToFloatZero(std::u16string(data + 8, data + size)));
    }
  }
  return 0;
}
