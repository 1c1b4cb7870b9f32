/*
 * Pins the exact results of the number, text, file, key and plane geometry helpers, largely with
 * tables of inputs and expected values run through one loop. The conversion tests lean on each
 * other: hexadecimal texts are read back by the integer reader, and FloatToText output is read
 * back by StrToFloatZero and compared bit for bit with what printf and strtod give. The random
 * tests use fixed seeds. The file tests share a fixture that makes a temporary folder before each
 * test and removes it afterwards, while the key test sets an override that it must clear again at
 * its end.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "FileHelpers.h"
#include "MyFunc.h"
#include "Platform.h"
#include "TempFolder.h"
#include "Utf.h"

namespace {

// Used mainly for failure messages, and on both sides of some comparisons, so that a failing case
// prints as readable UTF-8 text instead of a list of UTF-16 code units.
std::string U8(std::u16string_view s) {
  return Utf16ToUtf8(s);
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// ---- StrToIntZero ----

struct IntCase {
  std::u16string text;
  int value;
};

// Leading spaces, one sign, then decimal digits or a hexadecimal part after $, x or 0x.
// Hexadecimal covers the full 32 bits and wraps into the signed range, so $FFFFFFFF is -1 and
// -$FFFFFFFF is 1; negating $80000000 gives kIntMin again. Leading zeros do not count towards the
// length, so a limit on the number of digits must skip them first.
TEST(StrToIntZero, ReadsTheStrictGrammar) {
  const IntCase cases[] = {
      {u"12", 12},
      {u" 12", 12},
      {u"   -5", -5},
      {u"+7", 7},
      {u"007", 7},
      {u"0", 0},
      {u"-0", 0},
      {u"2147483647", kIntMax},
      {u"-2147483648", kIntMin},
      {u"0000000000000000000002147483647", kIntMax},
      {u"$1F", 31},
      {u"0x1f", 31},
      {u"0X1F", 31},
      {u"x1f", 31},
      {u"X1F", 31},
      {u"$ab", 171},
      {u"-$1", -1},
      {u"+$10", 16},
      {u"$FFFFFFFF", -1},
      {u"$80000000", kIntMin},
      {u"$7FFFFFFF", kIntMax},
      {u"-$FFFFFFFF", 1},
      {u"-$80000000", kIntMin},
      {u"$0000000000FF", 255},
      {u"$000000000", 0},
      {u" $A", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntZero(c.text), c.value) << U8(c.text);
}

// Zero stands for a refused text as well as for a real 0, so a caller cannot tell the two apart.
// The text must match to its last unit: a trailing space, a tab in front or an embedded null
// refuses the whole text instead of yielding the digits read so far. Decimal values outside the
// int range are refused, not wrapped, unlike hexadecimal ones of up to eight significant digits.
TEST(StrToIntZero, RejectsEverythingElseAsZero) {
  const std::u16string cases[] = {
      u"",
      u" ",
      u"12 ",
      u"\t12",
      u"1 2",
      u"- 5",
      u"-",
      u"+",
      u"$",
      u"0x",
      u"x",
      u"-$",
      u"--1",
      u"+-1",
      u"1.0",
      u"1e3",
      u"12a",
      u"$G",
      u"$1G",
      u"0x-1",
      u"$-1",
      u"$ 1",
      u"0$1",
      u"00x1",
      u"2147483648",
      u"-2147483649",
      u"99999999999999999999",
      u"$100000000",
      u"$123456789",
      u"\uFF11\uFF12",  // full-width digits
      std::u16string(u"1\0", 2),
      u"\u00A012",
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntZero(c), 0) << U8(c);
}

// kIntMin is the case to watch: its magnitude, 2147483648, does not fit in an int, so negating the
// value before writing the digits would overflow.
TEST(IntToText, Decimal) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(-1), u"-1");
  EXPECT_EQ(IntToText(50000000), u"50000000");
  EXPECT_EQ(IntToText(kIntMax), u"2147483647");
  EXPECT_EQ(IntToText(kIntMin), u"-2147483648");
}

// Negative numbers are written as their 32-bit pattern without a sign, and no leading zeros are
// added, so 10 is "A" and not "0000000A".
TEST(IntToHex, UpperCaseAndTwosComplement) {
  EXPECT_EQ(IntToHex(0), u"0");
  EXPECT_EQ(IntToHex(10), u"A");
  EXPECT_EQ(IntToHex(255), u"FF");
  EXPECT_EQ(IntToHex(0xABCDEF), u"ABCDEF");
  EXPECT_EQ(IntToHex(-1), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(kIntMin), u"80000000");
  // The reader puts "$" in front of hexadecimal texts; the pair must agree.
  for (const int n : {0, 1, 15, 16, 4095, -2, kIntMin, kIntMax})
    EXPECT_EQ(StrToIntZero(std::u16string(u"$").append(IntToHex(n))), n) << n;
}

// ---- StrToFloatZero ----

struct FloatCase {
  std::u16string text;
  double value;
};

// The comparison is exact, not approximate: each text must give the very double the compiler gives
// for the same number. Either side of the point may be empty, but not both, and the exponent may
// follow a bare point as in "1.e5". A zero mantissa stays 0 however large its exponent is.
TEST(StrToFloatZero, ReadsTheStrictGrammar) {
  const FloatCase cases[] = {
      {u"1.5E3", 1500},
      {u"1.5e3", 1500},
      {u"-.5", -0.5},
      {u".5", 0.5},
      {u"5.", 5},
      {u"+3", 3},
      {u"  2.5", 2.5},
      {u"00012.50", 12.5},
      {u"1.e5", 1e5},
      {u".5e-1", 0.05},
      {u"1E+2", 100},
      {u"0.1", 0.1},
      {u"-1E-5", -1e-5},
      {u"123456789012345678901234567890", 123456789012345678901234567890.0},
      // Twenty digits whose gathered value wraps to 1: only from_chars reads them right.
      {u"18446744073709551617", 18446744073709551617.0},
      {u"1.7976931348623157e308", std::numeric_limits<double>::max()},
      // Just above the largest Double, yet nearer to it than to the next power of two.
      {u"1.7976931348623158e308", std::numeric_limits<double>::max()},
      {u"2.2250738585072014e-308", std::numeric_limits<double>::min()},
      {u"0e999999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatZero(c.text), c.value) << U8(c.text);
}

// The names for infinity and NaN, hexadecimal and digit separators are refused here, although
// library parsers such as strtod accept some of them. A comma is never a decimal point, whatever
// the locale.
TEST(StrToFloatZero, RejectsEverythingElseAsZero) {
  const std::u16string cases[] = {
      u"",     u" ",     u"-",        u"+",     u".",     u"-.",     u"1,5",
      u"1.5 ", u"\t1",   u"1e",       u"1e+",   u"1E-",   u"e5",     u".e5",
      u"--1",  u"+-1",   u"1.2.3",    u"1e5.0", u"1e5e5", u"0x10",   u"inf",
      u"-INF", u"nan",   u"infinity", u"1 000", u"1d5",   u"\uFF11", std::u16string(u"1\0", 2),
      u"- 1",  u"1_000",
  };
  for (const auto& c : cases) EXPECT_EQ(StrToFloatZero(c), 0) << U8(c);
}

TEST(StrToFloatZero, BeyondTheRangeIsZeroAndUnderflowIsTheNearestDouble) {
  // A number too large has no sign left: only a tiny negative one reads as -0.
  for (const std::u16string t :
       {u"1e309", u"-1e400", u"-1e+400", u"-0.001e400", u"1.7976931348623159e308",
        u"1e99999999999999999999", u"123456789e99999"}) {
    EXPECT_EQ(StrToFloatZero(t), 0) << U8(t);
    // Needs its own check because -0.0 == 0 holds, so the comparison above would also pass for a
    // negative zero.
    EXPECT_FALSE(std::signbit(StrToFloatZero(t))) << U8(t);
  }

  // The smallest subnormal, about 4.94e-324. Values above half of it, about 2.47e-324, round up to
  // it and values below round to zero, which is why the two texts around that half differ only in
  // their last digit.
  const double tiny = std::numeric_limits<double>::denorm_min();
  EXPECT_EQ(StrToFloatZero(u"4.9e-324"), tiny);
  EXPECT_EQ(StrToFloatZero(u"2.4703282292062328e-324"), tiny);  // just above half of it
  EXPECT_EQ(StrToFloatZero(u"-3e-324"), -tiny);
  EXPECT_EQ(StrToFloatZero(u"2.2250738585072009e-308"), 2.2250738585072009e-308);  // subnormal
  EXPECT_EQ(StrToFloatZero(u"1e-310"), 1e-310);

  const double below = StrToFloatZero(u"2.4703282292062327e-324");  // just below half
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(std::signbit(below));
  // Both are negative and far too small, so they keep their sign as -0. The second has 700 zeros
  // before its 1, which makes it -1e-701 * 1e300 = -1e-401: the positive exponent alone must not
  // be taken for an overflow.
  for (const std::u16string& t :
       {std::u16string(u"-1e-400"), u"-0." + std::u16string(700, u'0') + u"1e300"}) {
    const double negBelow = StrToFloatZero(t);
    EXPECT_EQ(negBelow, 0) << U8(t);
    EXPECT_TRUE(std::signbit(negBelow)) << U8(t);
  }
  // The exponent itself has twenty digits and does not fit in 64 bits, so it has to be capped or
  // handled apart, and must still count as hugely negative.
  EXPECT_EQ(StrToFloatZero(u"1e-99999999999999999999"), 0);
  // The exponent alone would be in range; the zeros after the point push the value below the
  // smallest subnormal.
  EXPECT_EQ(StrToFloatZero(u"0.000000000000000000000000000000000000001e-300"), 0);
}

TEST(StrToFloatZero, LongTexts) {
  // Far more digits than any number of the files: still exact.
  const std::u16string ones = u"1" + std::u16string(300, u'0') + u"e-300";
  // A 1 with 300 zeros is 1e300, and e-300 brings it back to exactly 1. Judging the range by the
  // digits or by the exponent alone would go wrong.
  EXPECT_EQ(StrToFloatZero(ones), 1);
  // The 1 stands in decimal place 401, so the value is 1e-401 * 1e402 = 10, although 1e402 by
  // itself is beyond a double.
  const std::u16string small = u"0." + std::u16string(400, u'0') + u"1e402";
  EXPECT_EQ(StrToFloatZero(small), 10);
  EXPECT_EQ(StrToFloatZero(std::u16string(500, u' ') + u"2"), 2);
  EXPECT_EQ(StrToFloatZero(std::u16string(500, u'9') + u"x"), 0);
}

// ---- FloatToText ----

struct TextCase {
  double value;
  std::u16string text;
};

// At most 15 significant digits, with trailing zeros removed. With the value written as 0.d1d2...
// * 10^E, the fixed form serves E from -3 to 15 and the E form the rest. So 0.0001 has E = -3 and
// stays fixed, 0.00001 has E = -4 and becomes 1E-5, and 1e15 has E = 16 and becomes 1E15. The
// exponent carries no plus sign and no padding, and negative zero loses its sign.
TEST(FloatToText, GeneralForm) {
  const TextCase cases[] = {
      {100, u"100"},
      {0.5, u"0.5"},
      {-2.25, u"-2.25"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {5e7, u"50000000"},
      {1e-4, u"0.0001"},
      {1e-5, u"1E-5"},
      {1.5e-7, u"1.5E-7"},
      {1e15, u"1E15"},
      {999999999999999, u"999999999999999"},
      {123456789012345, u"123456789012345"},
      {1234567890123456, u"1.23456789012346E15"},
      {0.1 + 0.2, u"0.3"},
      {0.0, u"0"},
      {-0.0, u"0"},
      {1, u"1"},
      {-1e-5, u"-1E-5"},
      {0.000123, u"0.000123"},  // E = -3, still fixed
      {0.0000123, u"1.23E-5"},  // E = -4
      {12345.678, u"12345.678"},
      {1e16, u"1E16"},
      {1e21, u"1E21"},
      {1e300, u"1E300"},
      {1.5e-300, u"1.5E-300"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {std::numeric_limits<double>::denorm_min(), u"4.94065645841247E-324"},
      {std::numeric_limits<double>::min(), u"2.2250738585072E-308"},
      // Rounding that carries out of the first digit raises the exponent, and can move the
      // value across a form boundary.
      {0.9999999999999996, u"1"},
      {999999999999999.9, u"1E15"},
      {0.00009999999999999996, u"0.0001"},
      {9.9999999999999996e-6, u"1E-5"},
      {-99999.99999999999, u"-100000"},
      {9999999999999995.0, u"1E16"},
  };
  for (const auto& c : cases) EXPECT_EQ(U8(FloatToText(c.value)), U8(c.text)) << c.value;
}

// For 1234567890123445 the 15 kept digits end in 4 and the rest is exactly a half: half-even would
// keep the 4, half up makes it 5. The negative case shows that the rounding goes by magnitude,
// away from zero.
TEST(FloatToText, ExactTiesRoundHalfUp) {
  // Doubles whose exact value ends with a 5 as the 16th significant digit: half up, not the
  // half-even of printf.
  const TextCase cases[] = {
      {1000000000000005, u"1.00000000000001E15"},
      {1234567890123445, u"1.23456789012345E15"},
      {-1234567890123445, u"-1.23456789012345E15"},
      {123456789012344.5, u"123456789012345"},
      {12345678901234.25, u"12345678901234.3"},
      {0.1000000000000000055511151231257827, u"0.1"},  // not a tie: far below it
  };
  for (const auto& c : cases) EXPECT_EQ(U8(FloatToText(c.value)), U8(c.text)) << c.value;
}

// StrToFloatZero refuses these three texts and gives 0 for them, so such values do not survive
// being written and read back.
TEST(FloatToText, NonFiniteValuesHaveAText) {
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::infinity()), u"INF");
  EXPECT_EQ(FloatToText(-std::numeric_limits<double>::infinity()), u"-INF");
  EXPECT_EQ(FloatToText(std::numeric_limits<double>::quiet_NaN()), u"NAN");
}

// The decimal exponent E of the text's value in 0.d1d2... * 10^E form, from printf.
int DecimalExponent(double x) {
  char buf[64];
  // Fourteen decimals after the first digit make 15 significant digits, the same precision as
  // FloatToText.
  std::snprintf(buf, sizeof buf, "%.14e", x);
  // printf writes d.ddd, so one is added to get the 0.ddd form: 100 prints as 1.00000000000000e+02
  // and gives 2 + 1 = 3.
  return std::atoi(std::strchr(buf, 'e') + 1) + 1;
}

// Compares FloatToText with an independent route: printf rounds x to 15 digits, strtod reads that,
// and StrToFloatZero must get the same double from our text. Afterwards the shape of the text is
// checked. The function returns void because the ASSERT macros need that; a failed one leaves only
// this function, so a calling loop goes on. x must be finite and not zero.
void CheckRoundTrip(double x) {
  const std::u16string text = FloatToText(x);
  // printf rounds the exact value half to even; an exact tie is made to round away from zero,
  // as ours does, by moving x one step outwards first.
  char exact[1100];
  // The absolute value keeps a minus sign out, so exact[0] is the first digit and exact[1] the
  // point. A double has at most 767 significant digits, so these 801 show its value exactly.
  std::snprintf(exact, sizeof exact, "%.800e", std::fabs(x));
  const std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 799);
  // Index 15 is the 16th significant digit, the first one dropped. It is a tie only if that digit
  // is 5 and zeros alone follow.
  const bool tie = digits[15] == '5' && digits.find_first_not_of('0', 16) == std::string::npos;
  const double nudged = tie ? std::nextafter(x, x < 0 ? -INFINITY : INFINITY) : x;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", nudged);
  const double rounded = std::strtod(buf, nullptr);
  // Reading ours back and comparing bits, rather than comparing texts, leaves the differences in
  // notation out, such as 1E-5 against 1.00000000000000e-05.
  const double back = StrToFloatZero(text);
  ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(rounded))
      << U8(text) << " for " << buf;

  // The shape: at most 15 significant digits, no trailing zero after a point, the form by
  // the exponent.
  const std::string t = U8(text);
  // Without an E the position is npos, and substr then takes the whole text as the mantissa.
  const std::size_t ePos = t.find('E');
  const std::string mantissa = t.substr(0, ePos);
  // Gathers digits from the first nonzero one on, skipping sign and point: 0.000123 gives 123,
  // three digits.
  std::string significant;
  for (const char c : mantissa)
    if (c >= '0' && c <= '9' && (c != '0' || !significant.empty())) significant += c;
  ASSERT_LE(significant.size(), 15u) << t;
  // Taken from the rounded value, not from x, because a carry can change the form:
  // 999999999999999.9 rounds to 1e15, whose E is 16 instead of 15.
  const int e = DecimalExponent(rounded);
  ASSERT_EQ(ePos == std::string::npos, e >= -3 && e <= 15) << t;
  // Whole numbers are left out, since the zeros of 100 belong to the value.
  if (mantissa.find('.') != std::string::npos) {
    ASSERT_NE(mantissa.back(), '0') << t;
    ASSERT_NE(mantissa.back(), '.') << t;
  }
}

TEST(FloatToText, RoundTripsThroughStrToFloatZero) {
  std::mt19937_64 rng(20240601);
  for (int k = 0; k < 200000; ++k) {
    // Random bit patterns cover every exponent, subnormals included.
    const double x = std::bit_cast<double>(rng());
    // Infinities and NaN have texts that read back as 0. Zero is skipped because -0 is written as
    // "0", and the lost sign would fail the bit comparison.
    if (!std::isfinite(x) || x == 0) continue;
    CheckRoundTrip(x);
  }
  std::uniform_real_distribution<double> drawing(-1e6, 1e6);
  for (int k = 0; k < 100000; ++k) CheckRoundTrip(drawing(rng));
  // Up to 17 digits, so that most of these numbers need rounding to 15 and some are exact ties.
  std::uniform_int_distribution<long long> integers(-99999999999999999, 99999999999999999);
  for (int k = 0; k < 20000; ++k) CheckRoundTrip(static_cast<double>(integers(rng)));
  // Scaled down to magnitudes below about 0.001, these fall on both sides of 0.0001, where the
  // fixed form gives way to the E form.
  for (int k = 0; k < 20000; ++k) CheckRoundTrip(static_cast<double>(integers(rng)) * 1e-20);
}

// ---- text ----

TEST(TextHelpers, LengthAndChar) {
  EXPECT_EQ(TextLen(u""), 0);
  EXPECT_EQ(TextLen(u"日本"), 2);
  EXPECT_EQ(TextLen(u"\U0001F600"), 2);  // code units, not characters
  // Positions count from 0, and one outside the text gives an empty text instead of failing.
  EXPECT_EQ(TextChar(u"abc", 1), u"b");
  EXPECT_EQ(TextChar(u"abc", 0), u"a");
  EXPECT_EQ(TextChar(u"abc", -1), u"");
  EXPECT_EQ(TextChar(u"abc", 3), u"");
  EXPECT_EQ(TextChar(u"", 0), u"");
  // A pair can be split: the result is the second half alone, which is not valid UTF-16 by itself.
  EXPECT_EQ(TextChar(u"\U0001F600", 1), u"\xDE00");
}

// Gives the 0-based position of the first match, or -1. An empty text to look for is never found,
// even in an empty text, unlike std::u16string::find, which would answer 0.
TEST(TextHelpers, Pos) {
  struct Case {
    std::u16string sub, s;
    int pos;
  };
  const Case cases[] = {
      {u"-", u"ab1-", 3},    {u"", u"abc", -1},    {u"a", u"", -1},
      {u"", u"", -1},        {u"bc", u"abcbc", 1}, {u"x", u"abc", -1},
      {u"abcd", u"abc", -1}, {u"abc", u"abc", 0},  {u"本", u"日本語", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TextPos(c.sub, c.s), c.pos) << U8(c.sub) << U8(c.s);
}

TEST(TextHelpers, FromAndMid) {
  EXPECT_EQ(TextFrom(u"abcd", 2), u"cd");
  EXPECT_EQ(TextFrom(u"abcd", 0), u"abcd");
  // A negative start counts as 0, down to kIntMin, and a start at or past the end gives an empty
  // text.
  EXPECT_EQ(TextFrom(u"abcd", -5), u"abcd");
  EXPECT_EQ(TextFrom(u"abcd", kIntMin), u"abcd");
  EXPECT_EQ(TextFrom(u"abcd", 3), u"d");
  EXPECT_EQ(TextFrom(u"abcd", 4), u"");
  EXPECT_EQ(TextFrom(u"abcd", kIntMax), u"");

  EXPECT_EQ(TextMid(u"abcdef", 2, 2), u"cd");
  EXPECT_EQ(TextMid(u"abcdef", -1, 3), u"abc");  // n is not reduced for the negative i
  EXPECT_EQ(TextMid(u"abcdef", kIntMin, 2), u"ab");
  EXPECT_EQ(TextMid(u"abcdef", 4, 100), u"ef");
  // Here i + n does not fit in an int, so the end cannot be worked out as a plain int sum; the
  // count has to be limited to what is left after i.
  EXPECT_EQ(TextMid(u"abcdef", 2, kIntMax), u"cdef");
  EXPECT_EQ(TextMid(u"abcdef", 0, 0), u"");
  EXPECT_EQ(TextMid(u"abcdef", 0, -1), u"");
  EXPECT_EQ(TextMid(u"abcdef", 6, 1), u"");
  EXPECT_EQ(TextMid(u"abcdef", kIntMax, kIntMax), u"");
}

TEST(TextHelpers, DeleteBlanks) {
  EXPECT_EQ(DeleteBlanks(u" \u3000\t\r\n  \u3000"), u"");
  EXPECT_EQ(DeleteBlanks(u" a\u3000b\tc \u0001d"), u"abcd");
  // The explicit length keeps the embedded null in the text; built from the literal alone, it
  // would end after x.
  EXPECT_EQ(DeleteBlanks(std::u16string(u"x\0y", 3)), u"xy");
  // Only U+0020, U+3000 and the controls below U+0020 go.
  EXPECT_EQ(DeleteBlanks(u"\u007F\u00A0!\uFF01"), u"\u007F\u00A0!\uFF01");
}

// The cases sit on the edges of two ranges, U+0020 to U+007E and U+FF61 to U+FF9F, with their
// outer neighbours U+007F, U+FF60 and U+FFA0 giving false. An empty text is false too.
TEST(TextHelpers, IsHankaku) {
  struct Case {
    std::u16string s;
    bool hankaku;
  };
  const Case cases[] = {
      {u"\uFF71", true},  {u"\u30A2", false}, {u"A", true},       {u"\t", false},
      {u" ", true},       {u"~", true},       {u"\u007F", false}, {u"\uFF61", true},
      {u"\uFF9F", true},  {u"\uFF60", false}, {u"\uFFA0", false}, {u"", false},
      {u"\u3000", false}, {u"日", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsHankaku(c.s), c.hankaku) << U8(c.s);
}

TEST(TextHelpers, SurrogateKind) {
  EXPECT_EQ(SurrogateKind(u"\xD800"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDBFFx"), 1);
  EXPECT_EQ(SurrogateKind(u"\xDC00"), 2);
  EXPECT_EQ(SurrogateKind(u"\xDFFF"), 2);
  EXPECT_EQ(SurrogateKind(u"\xD7FF"), 0);
  EXPECT_EQ(SurrogateKind(u"\xE000"), 0);
  EXPECT_EQ(SurrogateKind(u"a\xD800"), 0);  // only the first unit counts
  EXPECT_EQ(SurrogateKind(u""), 0);
}

// The first argument takes the lowest byte, so 1, 2, 3 gives 1 + 512 + 196608 = 197121. A part
// above 255 carries into the next byte: 256 as the first equals 1 as the second.
TEST(MakeRGB, PacksWithoutMasking) {
  EXPECT_EQ(MakeRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
  EXPECT_EQ(MakeRGB(255, 255, 255), 0xFFFFFF);
  EXPECT_EQ(MakeRGB(256, 0, 0), 256);
  EXPECT_EQ(MakeRGB(0, 0, 256), 1 << 24);
  EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
  // Out of the 0 to 255 range the sum wraps in 32 bits instead of overflowing.
  EXPECT_EQ(MakeRGB(0, 0, 65536), 0);
  // No result is compared; the call only runs the sum with products far beyond the int range.
  MakeRGB(kIntMax, kIntMax, kIntMax);
}

// ---- files and keys ----

class FileHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempFolder("myfunc").string();
    // A fatal failure here keeps the test body from running. With an empty folder name, Path and
    // Touch would point into the root folder.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::u16string Path(const std::string& name) const { return Utf8ToUtf16(dir_ + "/" + name); }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the next call looks for it.
  void Touch(const std::string& name) const { std::ofstream(dir_ + "/" + name) << "x"; }
  std::string dir_;
};

TEST_F(FileHelpers, FoundAndDeleted) {
  Touch("a.txt");
  EXPECT_TRUE(FileFound(Path("a.txt")));
  EXPECT_FALSE(FileFound(Path("b.txt")));
  EXPECT_FALSE(FileFound(Path("")));  // the folder itself
  EXPECT_FALSE(FileFound(u""));

  EXPECT_TRUE(DeleteFileQuiet(Path("a.txt")));
  EXPECT_FALSE(FileFound(Path("a.txt")));
  // The result tells whether a file was really removed, so deleting the same one twice gives false
  // the second time.
  EXPECT_FALSE(DeleteFileQuiet(Path("a.txt")));
  EXPECT_FALSE(DeleteFileQuiet(u""));

  // A folder counts neither as found nor as deletable, even when empty, which a plain remove call
  // could delete.
  std::filesystem::create_directory(dir_ + "/sub");
  EXPECT_FALSE(FileFound(Path("sub")));
  EXPECT_FALSE(DeleteFileQuiet(Path("sub")));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/sub"));
}

TEST(EscPressed, AnswersThePlatformKeyState) {
  platform::SetEscapeOverride(platform::EscapeOverride::Down);
  EXPECT_TRUE(EscPressed());
  platform::SetEscapeOverride(platform::EscapeOverride::Up);
  EXPECT_FALSE(EscPressed());
  // The override outlasts the test, so it is cleared last; left at Down or Up, it would decide the
  // answer for whatever asks next.
  platform::SetEscapeOverride(platform::EscapeOverride::None);
  EXPECT_FALSE(EscPressed());  // no keyboard to ask here
}

// ---- plane geometry ----

TEST(Geometry, NearEqualIsAbsoluteAndInclusive) {
  // 1 + 1e-10 is a little more than 1e-10 away from 1 in binary; these differences are exact.
  EXPECT_TRUE(NearEqual(0, 1e-10));
  EXPECT_TRUE(NearEqual(-1e-10, 0));
  // The next double above 1e-10 already fails, which places the inclusive limit exactly.
  EXPECT_FALSE(NearEqual(0, std::nextafter(1e-10, 1.0)));
  EXPECT_TRUE(NearEqual(1, 1 + 0.9e-10));
  EXPECT_FALSE(NearEqual(1, 1 + 2e-10));
  EXPECT_FALSE(NearEqual(1e6, 1e6 + 1e-9));  // absolute, not relative
  // Doubles near 1e6 lie about 1.16e-10 apart, so this sum rounds back to 1e6 and both arguments
  // are the same number.
  EXPECT_TRUE(NearEqual(1e6, 1e6 + 5e-11));
  EXPECT_FALSE(NearEqual(std::nan(""), std::nan("")));
  EXPECT_FALSE(NearEqual(0, std::nan("")));
}

// Angles run from 0 up to, but not including, a full turn. A negative atan2 result gets the
// decimal constant 6.28318530717958 added, not the closest double to 2 pi, and the exact
// comparison depends on that same constant. Angles very near 0 from either side become 0, and a
// vector counts as null, with angle 0, only if both parts are below 1e-14 in size.
TEST(Geometry, LineAngle) {
  const double halfPi = std::atan2(1.0, 0.0);
  const double pi = std::atan2(0.0, -1.0);
  struct Case {
    double dx, dy, angle;
  };
  const Case cases[] = {
      {1, 0, 0},
      {0, 1, halfPi},
      {-1, 0, pi},
      {0, -1, -halfPi + 6.28318530717958},
      {-1, -1, std::atan2(-1.0, -1.0) + 6.28318530717958},
      {1, -1e-12, 0},  // exactly 0, not just below 2 pi
      {1, 1e-12, 0},
      {1e-15, 1e-15, 0},
      {0, 0, 0},
      {1e-15, 1, std::atan2(1.0, 1e-15)},  // only both parts tiny make a null vector
      {-1e-14, 0, pi},                     // the null test is strict
  };
  for (const auto& c : cases) EXPECT_EQ(LineAngle(c.dx, c.dy), c.angle) << c.dx << " " << c.dy;

  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> d(-10, 10);
  for (int k = 0; k < 10000; ++k) {
    const double a = LineAngle(d(rng), d(rng));
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 6.28318530717958);
  }
}

TEST(Geometry, LineAngleDeg) {
  // The degrees come from dividing by a pi cut to 15 digits, so a right angle is about 1e-13 off
  // 90 and needs a tolerance.
  EXPECT_NEAR(LineAngleDeg(-1, -1), 225, 1e-12);
  EXPECT_NEAR(LineAngleDeg(0, 1), 90, 1e-12);
  EXPECT_EQ(LineAngleDeg(0, 0), 0);
  EXPECT_EQ(LineAngleDeg(1, 0), 0);
  EXPECT_EQ(LineAngleDeg(3, 4), LineAngle(3, 4) / (3.14159265358979 / 180));
}

TEST(Geometry, PointDist) {
  EXPECT_EQ(PointDist(0, 0, 3, 4), 5);
  EXPECT_EQ(PointDist(3, 4, 0, 0), 5);
  EXPECT_EQ(PointDist(-1, -1, -1, -1), 0);
}

TEST(Geometry, RotatePointUsesTheDecimalPi) {
  double ox = 0, oy = 0;
  RotatePoint(1, 0, 0, 0, 90, ox, oy);
  EXPECT_NE(ox, 0);  // cos of the decimal half pi is not 0
  // The decimal pi is about 3.2e-15 short, so half of it misses the right angle by 1.6e-15, and
  // the cosine is about that size.
  EXPECT_NEAR(ox, 1.6e-15, 0.5e-15);
  EXPECT_EQ(oy, 1);

  RotatePoint(3, 1, 2, 1, 180, ox, oy);
  EXPECT_NEAR(ox, 1, 1e-14);
  EXPECT_NEAR(oy, 1, 1e-14);

  RotatePoint(0, 1, 0, 0, -90, ox, oy);  // clockwise
  EXPECT_NEAR(ox, 1, 1e-14);
  EXPECT_NEAR(oy, 0, 1e-14);

  // The offset from the centre is zero, so nothing is left to round and the comparison can be
  // exact at any angle.
  RotatePoint(5, 7, 5, 7, 33, ox, oy);  // the centre stays
  EXPECT_EQ(ox, 5);
  EXPECT_EQ(oy, 7);
}

}  // namespace
