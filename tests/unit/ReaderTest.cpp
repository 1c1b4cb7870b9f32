// What the exchange-file cases cannot show: the reader on an attribute state or counts that no
// file produces (set by the building calls or by hand, or left by DataFree), and what
// OpenTempFile reports. The record rules themselves are covered by tests/cases/read.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "MyFunc.h"
#include "TempFolder.h"
#include "Tokenizer.h"
#include "Utf.h"

namespace {

const char16_t* const kEveryRecord[] = {
    u"file=x",
    u"hk 1",
    u"hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
    u"hzs 1 2",
    u"hcw 1 2 3 4 5 6 7 8 9 10",
    u"hcc 1 2 3 4 5 6 7 8 9 10",
    u"bz",
    u"hn 0 0 1 1",
    u"hrgb 1 2 3 4 5 6 7 8",
    u"lgn\"g",
    u"lyn\"l",
    u"lgF 1",
    u"lyF 1",
    u"lc10 255",
    u"lt2",
    u"lw3",
    u"cn$F",
    u"cn0 1 2 3 4",
    u"cc5",
    u"z1",
    u"pn3",
    u"hp1 1 1",
    u"hp99ch 2 2",
    u"hhp2",
    u"ci 0 0 1",
    u"ci 0 0 1 0 90 1 0",
    u"ch 0 0 1 0 \"t",
    u"pt 1 1",
    u"pt 1 1 1 0 3",
    u"BL 0 0 b",
    u"sl 0 0 1 1",
    u"sl 0 0 1 0 1 1",
    u"sl 0 0 1 0 1 1 0 1",
    u"sc 0 0 1 0 0 0 0 0",
    u"se 0 0 1 0 0 0 0 0",
    u"so 0 0 1 0 0 0 0 0",
    u"sg 0 0 1 0 0 0 0 0",
    u"pl",
    u"0 0 1 1",
    u"#",
    u"msg",
    u"0 0 2 2",
    u"cs 0 0 1 0 \"d",
};

void ReadAll(TJGdata& jg) {
  for (const char16_t* line : kEveryRecord) jg.ParseTempLine(line);
}

// After DataFree every array is empty while the counts stay: every record must still be safe,
// and the entity arrays start again from their (empty) arrays.
TEST(Reader, EveryRecordAfterDataFree) {
  TJGdata jg;
  ReadAll(jg);
  const int lines = jg.EntLineN;
  const int ents = jg.EntN;
  jg.DataFree();
  ReadAll(jg);
  EXPECT_EQ(jg.EntLineN, lines);
  EXPECT_EQ(jg.EntN, ents);
  ASSERT_GE(jg.EntLine.size(), static_cast<std::size_t>(jg.EntLineN));
  EXPECT_EQ(jg.EntLine[jg.EntLineN - 1].x2, 1);
  EXPECT_EQ(jg.EntNo[jg.EntN - 1].yn, kEntDim);
  EXPECT_EQ(jg.EntNo[jg.EntN - 1].no, 0);
  // The fixed arrays stay empty: their records have nowhere to go.
  EXPECT_TRUE(jg.IPoints.empty());
  EXPECT_TRUE(jg.LayName.empty());
  EXPECT_TRUE(jg.LGrpStat.empty());
}

// The building calls can leave the layer group, layer and text kind at any value: names, states
// and text sizes must not be taken from outside their arrays.
TEST(Reader, AttributeStateOutOfRange) {
  const int odd[] = {-1, 16, 99, INT_MAX, INT_MIN};
  for (int v : odd) {
    TJGdata jg;
    jg.w_LGrp = v;
    jg.ParseTempLine(u"lgn\"group");
    jg.ParseTempLine(u"lyn\"layer");
    jg.ParseTempLine(u"ly2 7");
    for (const auto& s : jg.LGrpName) EXPECT_EQ(s, u"") << v;
    for (const auto& s : jg.LayName) EXPECT_EQ(s, u"") << v;
    for (int s : jg.LayStat) EXPECT_EQ(s, 0) << v;

    jg.w_LGrp = 1;
    jg.w_Lay = v;
    jg.ParseTempLine(u"lyn\"layer");
    for (const auto& s : jg.LayName) EXPECT_EQ(s, u"") << v;

    // A text kind outside 1 .. 10 takes the free size.
    jg.w_Mjs = v;
    jg.w_MjsW = 7;
    jg.w_MjsC = 6;
    jg.ParseTempLine(u"ch 0 0 1 0 \"t");
    ASSERT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntText[0].cn, v);
    EXPECT_EQ(jg.EntText[0].mw, 7);
    EXPECT_EQ(jg.EntText[0].att.Col, 6);
  }
}

// The counters of polylines and indicated points stop at the largest int. (The arrays' counts
// are GrowthTest's.)
TEST(Reader, CountersStopAtTheLargestInt) {
  TJGdata jg;
  jg.w_CrvNo = INT_MAX;
  jg.ParseTempLine(u"pl");
  EXPECT_EQ(jg.w_CrvNo, INT_MAX);
  jg.IPointN = INT_MAX;
  jg.ParseTempLine(u"hp3 1 1");
  EXPECT_EQ(jg.IPointN, INT_MAX);
  EXPECT_TRUE(jg.IPoints[3].flg);
}

class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    dir_ = NewTempFolder("reader");
    path_ = (dir_ / "reader_test.txt").string();
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::u16string Name() const { return Utf8ToUtf16(path_); }

 private:
  std::filesystem::path dir_;
  std::string path_;
};

TEST(Reader, OpenTempFileReports) {
  TJGdata jg;
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(u""));
  EXPECT_FALSE(jg.MojiCode);
  jg.MojiCode = true;
  const std::filesystem::path dir = NewTempFolder("reader");
  ASSERT_FALSE(dir.empty());
  EXPECT_FALSE(jg.OpenTempFile(Utf8ToUtf16((dir / "no_such_file.txt").string())));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_FALSE(jg.OpenTempFile(Utf8ToUtf16(dir.string())));  // a folder
  std::filesystem::remove(dir);

  TempFile empty("");
  EXPECT_TRUE(jg.OpenTempFile(empty.Name()));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.EntN, 0);

  TempFile utf8("\xEF\xBB\xBFhk 30\r\n0 0 1 1\r\n");
  EXPECT_TRUE(jg.OpenTempFile(utf8.Name()));
  EXPECT_TRUE(jg.MojiCode);
  EXPECT_EQ(jg.Jikukaku, 30);
  EXPECT_EQ(jg.EntLineN, 1);

  // Reading again adds to the store; MojiCode follows the last file.
  TempFile ansi("0 0 2 2\n");
  EXPECT_TRUE(jg.OpenTempFile(ansi.Name()));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.EntLineN, 2);
}

// Lines of numbers take a short way through the reader; whatever they hold, the line stored
// must be the one their tokens and StrToFloatZero give.
void ExpectReadAsTokens(const std::u16string& line) {
  TLineTokens tokens;
  SplitLineTokens(line, tokens);
  TJGdata jg;
  jg.ParseTempLine(line);
  // A line whose first token starts with a letter may be a record; these have none.
  const bool isLine = tokens.n == 4;
  ASSERT_EQ(jg.EntLineN, isLine ? 1 : 0) << Utf16ToUtf8(line);
  if (!isLine) return;
  const TJwwEntLine& l = jg.EntLine[0];
  const double got[4] = {l.x1, l.y1, l.x2, l.y2};
  for (int k = 0; k < 4; ++k) {
    const double want = StrToFloatZero(tokens.Token(k));
    EXPECT_EQ(std::signbit(got[k]), std::signbit(want)) << Utf16ToUtf8(line) << " #" << k;
    EXPECT_EQ(got[k], want) << Utf16ToUtf8(line) << " #" << k;
  }
}

TEST(Reader, LinesOfFourNumbers) {
  const char16_t* const cases[] = {
      u"0 0 1 1",
      u"-10719.9189692404 27879.77 +5 -0",
      u"-.5 5. .25 00012.50",
      u"1\t2 \t 3    4",
      u" 1 2 3 4",  // a leading blank
      u"1 2 3 4 ",  // a trailing blank makes a fifth, empty token
      u"1 2 3",
      u"1 2 3 4 5",
      u"1e3 2 3 4",
      u"1 2 3 4E-2",
      u"9007199254740993 9007199254740992 9007199254740991 1",  // around 2^53
      u"1234567890123456789 12345678901234567890 1 1",          // 19 and 20 digits
      u"18446744073709551621 1 1 1",                            // 2^64 + 5: the digits wrap to 5
      u"957561568694982.9 1 1 1",  // above 2^53 as digits: m / 10 would round twice
      u"0.0000000000000000000001 0.00000000000000000000001 1 1",  // 22 and 23 decimals
      u"99999999999999999999999999 1 1 1",
      u". 1 2 3",
      u"- 1 2 3",
      u"+ 1 2 3",
      u"1..2 1 2 3",
      u"1.2.3 1 2 3",
      u"--1 1 2 3",
      u"1 2 3 4\x01",
      u"1 2 3 \"4",
      u"1 2 3 ４",
  };
  for (const char16_t* c : cases) ExpectReadAsTokens(c);

  // A record too short for its kind is not taken by it and falls through, like any line of four
  // tokens, to a line.
  const char16_t* const shortRecords[] = {
      u"hs 1 2 3", u"hcw 1 2 3", u"hn 1 2 3", u"hrgb 1 2 3", u"sl 1 2 3",
      u"sc 1 2 3", u"se 1 2 3",  u"so 1 2 3", u"sg 1 2 3",
  };
  for (const char16_t* c : shortRecords) ExpectReadAsTokens(c);

  // And at random, from the pieces numbers are made of.
  std::mt19937 rng(7);
  const char16_t pieces[] = u"0123456789999-+..  \te";
  for (int n = 0; n < 20000; ++n) {
    std::u16string line;
    const int length = static_cast<int>(rng() % 48);
    for (int k = 0; k < length; ++k) line += pieces[rng() % (sizeof pieces / 2 - 1)];
    ExpectReadAsTokens(line);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
