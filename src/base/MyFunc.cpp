#include "MyFunc.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "DecimalDigits.h"
#include "Mathx.h"
#include "Tolerances.h"

namespace {

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

std::u16string AsciiToText(const char* first, const char* last) {
  return std::u16string(first, last);
}

}  // namespace

// ---- numbers ----

int StrToIntZero(std::u16string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n && s[i] == u' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) {
    negative = s[i] == u'-';
    ++i;
  }
  if (i >= n) return 0;

  bool hex = false;
  if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
    hex = true;
    ++i;
  } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return 0;

  if (hex) {
    // The host's layer numbers and colour patterns are 32-bit patterns: eight F digits are -1,
    // and any number of leading zeros may stand in front of them.
    std::uint32_t value = 0;
    int significant = 0;
    for (; i < n; ++i) {
      const int d = HexDigitValue(s[i]);
      if (d < 0) return 0;
      if (significant == 0 && d == 0) continue;
      if (++significant > 8) return 0;
      value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    if (negative) value = 0u - value;
    return static_cast<int>(value);
  }

  // Decimal: leading zeros change nothing, and behind them ten digits at most can make a 32-bit
  // number, whose magnitude may reach 2147483648 only with a minus sign.
  const char16_t* p = s.data() + i;
  const char16_t* const end = s.data() + n;
  while (p != end && *p == u'0') ++p;
  const char16_t* const significant = p;
  std::uint64_t value = 0;
  GatherDigits(p, end, value);
  if (p != end || p - significant > 10) return 0;
  if (value > (negative ? 2147483648ull : 2147483647ull)) return 0;
  const std::uint32_t bits =
      negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  return static_cast<int>(bits);
}

std::u16string IntToText(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  return AsciiToText(buf, r.ptr);
}

std::u16string IntToHex(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(n), 16);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
  return AsciiToText(buf, r.ptr);
}

namespace {

// For a valid number text beyond the Double range either way: whether it is tiny (below 1), so
// that it reads as the nearest Double, zero, rather than as a number too large.
bool IsTinyNumberText(std::u16string_view s) {
  std::size_t i = 0;
  long long magnitude = 0;  // the value lies below 10^magnitude
  bool nonZero = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (s[i] != u'0') nonZero = true;
    if (nonZero) ++magnitude;
  }
  if (i < s.size() && s[i] == u'.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      if (s[i] != u'0') nonZero = true;
      if (!nonZero) --magnitude;
    }
  }
  if (!nonZero) return true;
  long long exponent = 0;
  bool negative = false;
  if (i < s.size()) {
    ++i;  // the exponent letter
    if (s[i] == u'-' || s[i] == u'+') negative = s[i++] == u'-';
    // Only the sign of a huge exponent matters once it is beyond any Double.
    for (; i < s.size(); ++i)
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - u'0');
  }
  return magnitude + (negative ? -exponent : exponent) < 0;
}

// A number text of the grammar, without its sign, that the short way cannot read exactly. Kept
// out of StrToFloatZero, whose short way then needs no stack frame for the buffer.
[[gnu::noinline]] double ReadLongNumber(std::u16string_view number, bool negative) {
  // The text is plain ASCII now: narrow it for from_chars. Numbers of the files are short;
  // only an absurdly long one needs the heap.
  const std::size_t len = number.size();
  char stackBuf[128];
  std::string heapBuf;
  char* buf = stackBuf;
  if (len > sizeof stackBuf) {
    heapBuf.resize(len);
    buf = heapBuf.data();
  }
  for (std::size_t k = 0; k < len; ++k) buf[k] = static_cast<char>(number[k]);

  double value = 0;
  const auto r = std::from_chars(buf, buf + len, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small: the nearest Double is zero. Too large: beyond the Double range reads as 0.
    if (negative && IsTinyNumberText(number)) return -0.0;
    return 0.0;
  }
  if (r.ec != std::errc() || r.ptr != buf + len) return 0;
  return negative ? -value : value;
}

}  // namespace

double StrToFloatZero(std::u16string_view s) {
  const char16_t* p = s.data();
  const char16_t* const end = p + s.size();
  while (p != end && *p == u' ') ++p;
  const char16_t* const number = p + (p != end && (*p == u'-' || *p == u'+'));  // unsigned

  // One pass checks the whole grammar, so that from_chars only ever sees a complete number, and
  // gathers the digits on the way: most numbers of the files have few digits and a small
  // exponent, and those are read exactly without from_chars.
  const TDecimal d = GatherDecimal(p, end);
  if (d.count == 0) return 0;
  int exponent = 0;
  if (p != end && (*p == u'E' || *p == u'e')) {
    ++p;
    bool expNegative = false;
    if (p != end && (*p == u'-' || *p == u'+')) {
      expNegative = *p == u'-';
      ++p;
    }
    const char16_t* const expStart = p;
    std::uint64_t e = 0;
    GatherDigits(p, end, e);
    if (p == expStart) return 0;
    // Far outside the fast range it only has to stay far outside it; from_chars reads it.
    exponent = p - expStart > 19 || e > 100000 ? 100000 : static_cast<int>(e);
    if (expNegative) exponent = -exponent;
  }
  if (p != end) return 0;

  double value;
  if (ShortDecimalValue(d, exponent, value)) return value;
  return ReadLongNumber(std::u16string_view(number, static_cast<std::size_t>(end - number)),
                        d.negative);
}

std::u16string FloatToText(double x) {
  if (x == 0) return u"0";
  if (std::isnan(x)) return u"NAN";
  if (std::isinf(x)) return x < 0 ? u"-INF" : u"INF";

  const bool negative = std::signbit(x);
  const double a = std::fabs(x);

  // to_chars in scientific form is exact: "d.ddd...e+XX". 40 significant digits show whether the
  // 16th digit decides the rounding plainly; when it looks like a tie, expand the value fully
  // (a Double never has more than 767 significant digits) and decide on the exact digits.
  char buf[800];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 39);
  auto digitsOf = [&](const char* end, char* digits, int& count, int& exp10) {
    count = 0;
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') digits[count++] = *p;
    exp10 = 0;
    if (p != end) {
      ++p;
      std::from_chars(*p == '+' ? p + 1 : p, end, exp10);
    }
  };
  char digits[800];
  int count = 0;
  int sciExp = 0;
  digitsOf(r.ptr, digits, count, sciExp);

  auto isTieLike = [&]() {
    if (count <= 15) return false;
    if (digits[15] != '5' && digits[15] != '4') return false;
    const char rest = digits[15] == '5' ? '0' : '9';
    for (int k = 16; k < count; ++k)
      if (digits[k] != rest) return false;
    return true;
  };
  if (isTieLike()) {
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 769);
    digitsOf(r.ptr, digits, count, sciExp);
  }

  // Half up at the 16th significant digit.
  int e = sciExp + 1;  // x = 0.d1d2... * 10^e
  const bool roundUp = count > 15 && digits[15] >= '5';
  if (count > 15) count = 15;
  if (roundUp) {
    int k = count - 1;
    while (k >= 0 && digits[k] == '9') {
      digits[k] = '0';
      --k;
    }
    if (k >= 0) {
      ++digits[k];
    } else {
      digits[0] = '1';
      for (int j = 1; j < count; ++j) digits[j] = '0';
      ++e;
    }
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  std::u16string out;
  out.reserve(24);
  if (negative) out += u'-';
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += u"0.";
      out.append(static_cast<std::size_t>(-e), u'0');
      out.append(digits, digits + count);
    } else {
      for (int k = 0; k < e; ++k) out += k < count ? static_cast<char16_t>(digits[k]) : u'0';
      if (count > e) {
        out += u'.';
        out.append(digits + e, digits + count);
      }
    }
  } else {
    out += static_cast<char16_t>(digits[0]);
    if (count > 1) {
      out += u'.';
      out.append(digits + 1, digits + count);
    }
    out += u'E';
    char ebuf[16];
    const auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, e - 1);
    out.append(ebuf, er.ptr);
  }
  return out;
}

// ---- text ----

int TextLen(std::u16string_view s) {
  return s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(s.size());
}

std::u16string TextChar(std::u16string_view s, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
  return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

int TextPos(std::u16string_view sub, std::u16string_view s) {
  if (sub.empty() || s.empty()) return -1;
  const std::size_t p = s.find(sub);
  if (p == std::u16string_view::npos ||
      p > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return -1;
  return static_cast<int>(p);
}

std::u16string TextFrom(std::u16string_view s, int i) {
  const std::size_t from = i < 0 ? 0 : static_cast<std::size_t>(i);
  if (from >= s.size()) return {};
  return std::u16string(s.substr(from));
}

std::u16string TextMid(std::u16string_view s, int i, int n) {
  const std::size_t from = i < 0 ? 0 : static_cast<std::size_t>(i);
  if (n < 1 || from >= s.size()) return {};
  return std::u16string(s.substr(from, static_cast<std::size_t>(n)));
}

std::u16string DeleteBlanks(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (const char16_t c : s)
    if (c > u' ' && c != u'\u3000') out += c;
  return out;
}

bool IsHankaku(std::u16string_view s) {
  return (s >= std::u16string_view(u" ") && s <= std::u16string_view(u"~")) ||
         (s >= std::u16string_view(u"\uFF61") && s <= std::u16string_view(u"\uFF9F"));
}

int SurrogateKind(std::u16string_view s) {
  if (s.empty()) return 0;
  const char16_t c = s[0];
  if (c >= 0xD800 && c <= 0xDBFF) return 1;
  if (c >= 0xDC00 && c <= 0xDFFF) return 2;
  return 0;
}

int MakeRGB(int r, int g, int b) {
  // 32-bit arithmetic that wraps instead of overflowing, for callers outside 0 to 255.
  const std::uint32_t v = static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u +
                          static_cast<std::uint32_t>(b) * 65536u;
  return static_cast<int>(v);
}

// ---- plane geometry ----

bool NearEqual(double a, double b) {
  return std::fabs(a - b) <= kLengthTol;
}

double LineAngle(double dx, double dy) {
  if (std::fabs(dx) < kDirectionTol && std::fabs(dy) < kDirectionTol) return 0;
  const double a = mathx::Atan2(dy, dx);
  if (NearEqual(a, 0)) return 0;
  return a < 0 ? a + kTwoPi : a;
}

double LineAngleDeg(double dx, double dy) {
  return RadToDeg(LineAngle(dx, dy));
}

double PointDist(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

void RotatePoint(double x, double y, double cx, double cy, double ang, double& ox, double& oy) {
  const double t = DegToRadMulFirst(ang);
  const double c = mathx::Cos(t);
  const double s = mathx::Sin(t);
  ox = cx + (x - cx) * c - (y - cy) * s;
  oy = cy + (x - cx) * s + (y - cy) * c;
}
