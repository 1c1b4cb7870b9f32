#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Tokenizer.h"
#include "Utf.h"

namespace {

std::vector<std::u16string> Split(std::u16string_view line) {
  TLineTokens t;
  SplitLineTokens(line, t);
  std::vector<std::u16string> v;
  for (int i = 0; i < t.n; ++i) v.emplace_back(t.Token(i));
  return v;
}

std::string Show(const std::vector<std::u16string>& v) {
  std::string s;
  for (const auto& t : v) {
    s += '[';
    s += Utf16ToUtf8(t);
    s += ']';
  }
  return s;
}

struct Case {
  const char* what;
  std::u16string line;
  std::vector<std::u16string> tokens;
};

TEST(SplitLineTokens, Table) {
  const Case cases[] = {
      {"empty line", u"", {}},
      {"blanks and tabs only", u"  \t \t", {}},
      {"a double quote alone", u"\"", {}},
      {"control characters only", u"\x01\x02", {}},
      {"four tokens", u"ci 5 5 2", {u"ci", u"5", u"5", u"2"}},
      {"trailing blank gives an empty last token", u"ci 5 5 2 ", {u"ci", u"5", u"5", u"2", u""}},
      {"trailing tab too", u"ci 5\t", {u"ci", u"5", u""}},
      {"leading and repeated separators", u"  ci\t \t5   5", {u"ci", u"5", u"5"}},
      {"quoted text keeps its blanks",
       u"ch 0 0 10 0 \"two  words",
       {u"ch", u"0", u"0", u"10", u"0", u"two  words"}},
      {"quote inside token 0", u"cn\"$ＭＳ ゴシック", {u"cn$ＭＳ ゴシック"}},
      {"a name with a leading blank", u"lgn Name", {u"lgn", u"Name"}},
      {"= is copied and ends splitting",
       u"file=C:\\drawings\\plan a.dat",
       {u"file=C:\\drawings\\plan a.dat"}},
      {"after = quotes and blanks are copied, tabs dropped", u"a=b \"c\"\td", {u"a=b \"c\"d"}},
      {"after a quote a second quote is copied", u"x \"a\"b", {u"x", u"a\"b"}},
      {"quote then blanks only", u"\"  ", {u"  "}},
      {"control characters dropped, DEL kept",
       u"ab\x01"
       u"c d\x7f",
       {u"abc", u"d\x7f"}},
      {"NUL dropped", std::u16string(u"x\0y z", 5), {u"xy", u"z"}},
      {"a control character is no separator",
       u"1\x1f"
       u"2",
       {u"12"}},
      {"tokens before and behind a dropped character",
       u"1 2 3\x01"
       u"4 5\t6",
       {u"1", u"2", u"34", u"5", u"6"}},
      {"leading control character makes no token", u"\x01 x", {u"x"}},
      {"line break characters dropped", u"hk 5\r\n", {u"hk", u"5"}},
      {"full-width blank is a character", u"a\u3000b c", {u"a\u3000b", u"c"}},
      {"! and # are characters", u"!1!!x!# !", {u"!1!!x!#", u"!"}},
      {"half-width katakana kept", u"ｱｲ ﾟ｡", {u"ｱｲ", u"ﾟ｡"}},
      {"half-width katakana in a quoted name", u"lyn\"ｶﾞｲﾄﾞ 1", {u"lynｶﾞｲﾄﾞ 1"}},
      {"surrogate pair copied whole", u"a\U0001F600b c", {u"a\U0001F600b", u"c"}},
      {"lone high surrogate kept", u"a\xD800 b", {u"a\xD800", u"b"}},
      {"lone low surrogate kept",
       u"\xDC00"
       u"a",
       {u"\xDC00"
        u"a"}},
      {"high surrogate at the end kept", u"ab\xDBFF", {u"ab\xDBFF"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(Split(c.line)), Show(c.tokens)) << c.what;
    EXPECT_EQ(Split(c.line), c.tokens) << c.what;
  }
}

std::u16string Numbers(int from, int to) {
  std::u16string s;
  for (int k = from; k <= to; ++k) {
    if (k > from) s += u' ';
    for (char ch : std::to_string(k)) s += static_cast<char16_t>(ch);
  }
  return s;
}

TEST(SplitLineTokens, AtMost400Tokens) {
  // The tokens may view the line: each line is kept while its tokens are looked at.
  TLineTokens t;
  std::u16string line = Numbers(1, 399) + u" ";
  SplitLineTokens(line, t);  // 399 tokens and the empty 400th
  EXPECT_EQ(t.n, 400);
  EXPECT_EQ(t.Token(398), u"399");
  EXPECT_EQ(t.Token(399), u"");

  line = Numbers(1, 400) + u" ";
  SplitLineTokens(line, t);  // the empty 401st is beyond the limit
  EXPECT_EQ(t.n, 400);
  EXPECT_EQ(t.Token(399), u"400");

  // A quote behind the limit belongs to an ignored token and changes nothing.
  line = Numbers(1, 100000) + u" \"a b";
  SplitLineTokens(line, t);
  EXPECT_EQ(t.n, 400);
  EXPECT_EQ(t.Token(0), u"1");
  EXPECT_EQ(t.Token(399), u"400");
  EXPECT_EQ(t.Token(400), u"");  // outside the count

  // Splitting turned off in the 400th token keeps the rest of the line in it.
  line = Numbers(1, 399) + u" \"x y z";
  SplitLineTokens(line, t);
  EXPECT_EQ(t.n, 400);
  EXPECT_EQ(t.Token(399), u"x y z");
}

TEST(SplitLineTokens, BuffersReusedAcrossLines) {
  TLineTokens t;
  SplitLineTokens(u"lyn\"a long layer name with blanks", t);
  SplitLineTokens(u"0 1 2", t);
  ASSERT_EQ(t.n, 3);
  EXPECT_EQ(t.Token(0), u"0");
  EXPECT_EQ(t.Token(2), u"2");
  SplitLineTokens(u"", t);
  EXPECT_EQ(t.n, 0);
  EXPECT_EQ(t.Token(0), u"");
  EXPECT_EQ(t.Token(-1), u"");
}

TEST(SplitLineTokens, HugeSingleToken) {
  std::u16string line = u"z1\"";
  line.append(3'000'000, u'a');
  line += u"\tb";
  TLineTokens t;
  SplitLineTokens(line, t);
  ASSERT_EQ(t.n, 1);
  EXPECT_EQ(t.Token(0).size(), 2u + 3'000'000u + 1u);
  EXPECT_EQ(t.Token(0).substr(0, 3), u"z1a");
  EXPECT_EQ(t.Token(0).back(), u'b');
}

// The splitting rules one code unit at a time, as plainly as they can be written.
std::vector<std::u16string> SplitPlainly(std::u16string_view line) {
  std::vector<std::u16string> tokens(1);
  bool splitting = true;
  for (char16_t c : line) {
    if (splitting && (c == u' ' || c == u'\t')) {
      if (!tokens.back().empty()) {
        if (tokens.size() == 400) break;
        tokens.emplace_back();
      }
    } else if (splitting && c == u'"') {
      splitting = false;
    } else if (splitting && c == u'=') {
      tokens.back() += c;
      splitting = false;
    } else if (c >= u' ') {
      tokens.back() += c;
    }
  }
  if (tokens.size() == 1 && tokens[0].empty()) tokens.clear();
  return tokens;
}

// Lines are scanned sixteen code units at a time: every kind of unit at every place of a block,
// and lines of every length around the block size, against the plain rules.
TEST(SplitLineTokens, AgreesWithThePlainRules) {
  const char16_t units[] = {u'1',  u'.',    u'-',      u'a',      u' ',    u' ',
                            u'\t', u'"',    u'=',      u'!',      u'\x01', u'\x1f',
                            u'\0', u'\x7f', u'\u3000', u'\uFF76', 0xD800,  0xFFFF};
  std::mt19937 rng(11);
  TLineTokens t;
  for (int n = 0; n < 50000; ++n) {
    std::u16string line;
    const int length = static_cast<int>(rng() % 70);
    // Mostly ordinary units, with a special one now and then.
    for (int k = 0; k < length; ++k)
      line += rng() % 4 != 0 ? units[rng() % 5] : units[rng() % std::size(units)];
    SplitLineTokens(line, t);
    std::vector<std::u16string> got;
    for (int i = 0; i < t.n; ++i) got.emplace_back(t.Token(i));
    const std::vector<std::u16string> want = SplitPlainly(line);
    ASSERT_TRUE(got == want) << "line " << n << ": " << Show(got) << " against " << Show(want);
  }
  // Beyond 400 tokens, with the limit reached in every place of a block.
  for (int pad = 0; pad < 16; ++pad) {
    std::u16string line(static_cast<std::size_t>(pad), u'x');
    for (int k = 0; k < 420; ++k) line += u" 7";
    SplitLineTokens(line, t);
    std::vector<std::u16string> got;
    for (int i = 0; i < t.n; ++i) got.emplace_back(t.Token(i));
    ASSERT_EQ(got, SplitPlainly(line)) << "pad " << pad;
  }
}

}  // namespace
