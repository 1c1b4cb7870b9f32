/*
 * Tests the conversions between UTF-8 and UTF-16 in both directions. Tables cover the first and
 * last code points of the encoded lengths, malformed bytes and unpaired surrogates, where the
 * expected result has U+FFFD in place of what can't be converted. One test writes into a buffer of
 * the smallest promised size, and the last sends all code points except the surrogates through
 * both directions in one string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Utf.h"

namespace {

// Writes each unit as four digits and a blank, so different texts never look alike and a lone
// surrogate can still be read in a failure message.
std::string Hex(std::u16string_view s) {
  std::string out;
  char buf[8];
  for (const char16_t c : s) {
    std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

struct DecodeCase {
  std::string bytes;
  std::u16string text;
};

TEST(Utf8ToUtf16, ValidText) {
  // The row with a NUL inside gives its length explicitly, because a plain literal would end at
  // the NUL and test only "a".
  const DecodeCase cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xC2\x80", u"\u0080"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", u"日本"},
      {"\xEF\xBD\xB1", u"\uFF71"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xEE\x80\x80", u"\uE000"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Utf8ToUtf16(c.bytes)), Hex(c.text)) << c.bytes;
}

TEST(Utf8ToUtf16, OneReplacementPerMaximalInvalidSubpart) {
  // A sequence cut short counts as one error as far as it was valid: E6 97 before "A" gives one
  // U+FFFD. In E0 80 80 the first 80 can't follow E0, so each byte is an error of its own and
  // there are three.
  const DecodeCase cases[] = {
      {"\x80", u"\uFFFD"},
      {"\xBF", u"\uFFFD"},
      {"\xFF", u"\uFFFD"},
      {"\xFE\xFF", u"\uFFFD\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong lead bytes are never valid
      {"\xC1\xBF", u"\uFFFD\uFFFD"},
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {"\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xF5\x80", u"\uFFFD\uFFFD"},
      {"\xC2", u"\uFFFD"},  // cut short at the end
      {"\xE6\x97", u"\uFFFD"},
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"\xE6\x97"
       "A",
       u"\uFFFDA"},  // cut short by an ASCII byte
      {"\xF0\x9F\x98"
       "A",
       u"\uFFFDA"},
      {"\xC2\xC2\x80", u"\uFFFD\u0080"},  // a lead byte after a lead byte
      {"a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Utf8ToUtf16(c.bytes)), Hex(c.text)) << c.bytes;
}

TEST(Utf8ToUtf16Into, NeverNeedsMoreUnitsThanBytes) {
  // The buffer is exactly as long as the input; the sanitizers watch its end.
  const std::string inputs[] = {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "\x80\x80\x80", "\xE6\x97",
                                "abc\xC2", "\xF4\x8F\xBF\xBF"};
  for (const auto& in : inputs) {
    // One unit per byte is the worst case, reached by stray bytes: 80 80 80 fills all three
    // places. Valid text needs no more, as the eight bytes of two emoji become four units.
    std::vector<char16_t> out(in.size());
    const std::size_t n = Utf8ToUtf16Into(in, out.data());
    EXPECT_LE(n, in.size());
    EXPECT_EQ(std::u16string(out.data(), n), Utf8ToUtf16(in));
  }
}

struct EncodeCase {
  std::u16string text;
  std::string bytes;
};

TEST(Utf16ToUtf8, EncodesAndReplacesUnpairedSurrogates) {
  // EF BF BD is U+FFFD in UTF-8. In D83D D83D DE00 the first unit has no partner and is replaced,
  // while the second still pairs with DE00 and gives F0 9F 98 80.
  const EncodeCase cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u0080", "\xC2\x80"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"日本", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {u"\xD800", "\xEF\xBF\xBD"},
      {u"\xDC00", "\xEF\xBF\xBD"},
      {u"\xD83D"
       "a",
       "\xEF\xBF\xBD"
       "a"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the wrong order pairs nothing
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {u"x\xDBFF", "x\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes) << Hex(c.text);
}

TEST(Utf, EveryCodePointRoundTrips) {
  std::u16string all;
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates are left out because they would be encoded as U+FFFD and not come back.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all += static_cast<char16_t>(cp);
    } else {
      // For U+1F600 the offset is F600: its upper bits give 3D and its lower ten bits 200, hence
      // D83D DE00.
      all += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  const std::string bytes = Utf16ToUtf8(all);
  // Code points times bytes, by encoded length. The three-byte group is the 0xF800 non-surrogates
  // below 0x10000 less the 0x800 with shorter forms; the sum is 4382592.
  EXPECT_EQ(bytes.size(), 0x80u * 1 + 0x780u * 2 + (0xF800u - 0x800u) * 3 + 0x100000u * 4);
  // Compared inside EXPECT_TRUE, so a failure doesn't print two strings of over two million units.
  EXPECT_TRUE(Utf8ToUtf16(bytes) == all);
}

}  // namespace
