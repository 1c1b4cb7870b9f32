// What the exchange-file cases cannot show: the reader on an attribute state or counts that no
// file produces (set by the building calls or by hand, or left by DataFree), and what
// OpenTempFile reports. The record rules themselves are covered by tests/cases/read.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "JwwGaibu.h"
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

// Counts set by hand that do not fit their arrays.
TEST(Reader, CountsThatDoNotFitTheArrays) {
  TJGdata jg;
  jg.EntLineN = -5;
  jg.ParseTempLine(u"1 2 3 4");
  EXPECT_EQ(jg.EntLineN, 1);
  ASSERT_EQ(jg.EntN, 1);
  EXPECT_EQ(jg.EntNo[0].no, 0);

  // A count far beyond the array is brought back to it: the record goes right behind the real
  // ones, and no count makes the reader allocate an array of its size or overflow.
  for (int odd : {4321, INT_MAX}) {
    TJGdata g;
    g.EntCircN = odd;
    g.ParseTempLine(u"ci 0 0 9");
    EXPECT_EQ(g.EntCircN, 1);
    ASSERT_EQ(g.EntCirc.size(), 1000u);
    EXPECT_EQ(g.EntCirc[0].cr, 9);
    ASSERT_EQ(g.EntN, 1);
    EXPECT_EQ(g.EntNo[0].no, 0);
  }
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
    path_ = testing::TempDir() + "reader_test_" + std::to_string(counter_++) + ".txt";
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  std::u16string Name() const { return Utf8ToUtf16(path_); }

 private:
  static inline int counter_ = 0;
  std::string path_;
};

TEST(Reader, OpenTempFileReports) {
  TJGdata jg;
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(u""));
  EXPECT_FALSE(jg.MojiCode);
  jg.MojiCode = true;
  EXPECT_FALSE(jg.OpenTempFile(Utf8ToUtf16(testing::TempDir() + "no_such_file.txt")));
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_FALSE(jg.OpenTempFile(Utf8ToUtf16(testing::TempDir())));  // a folder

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

}  // namespace
