// Code page 932 decoding keeps the converter's answer for every byte pair it meets. The cases
// run one after the other in one thread, so that each finds the answers of the ones before it:
// the same lead byte before different bytes, at the end, and behind a one-byte character.
#include <gtest/gtest.h>

#include <string>

#include "Platform.h"
#include "Utf.h"

namespace {

struct Case {
  const char* bytes;
  std::u16string text;
};

TEST(AnsiDecode, SameLeadByteInEveryPlace) {
  const Case cases[] = {
      {"\x82\xA0\x82\xA2", u"あい"},
      {"\x82", u"\uFFFD"},            // the lead byte at the end
      {"\x82\xA0\x82", u"あ\uFFFD"},  // at the end behind a character it started
      {"\x82\x41", u"\uFFFDA"},       // no character: the next byte is read on its own
      {"\x82\xFF", u"\uFFFD\uFFFD"},
      {"\xB1\x82\xA0", u"ｱあ"},  // behind a one-byte character
      {"a\x82\xA0"
       "b\x81",
       u"aあb\uFFFD"},
      {"\x81\x81\x81", u"＝\uFFFD"},  // a lead byte that is also a trail byte
      {"\x82\xA2\x82\xA0", u"いあ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf16ToUtf8(platform::AnsiToUtf16(c.bytes)), Utf16ToUtf8(c.text)) << c.bytes;
}

}  // namespace
