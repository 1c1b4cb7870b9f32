// Reading a file big enough that the reader sizes its arrays from the first part of it, and
// reads on three threads where it can: neither may leave a trace in the store. The file's mix of
// records changes after the sampled part, so that some arrays get more room than they need, some
// too little and some none; attributes, polylines and dimensions carry state from line to line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JwwGaibu.h"
#include "TempFolder.h"
#include "Utf.h"

namespace {

std::vector<std::string> MixedLines() {
  std::vector<std::string> lines;
  std::size_t bytes = 0;
  auto add = [&](std::string line) {
    bytes += line.size() + 2;
    lines.push_back(std::move(line));
  };
  for (int k = 0; bytes < (5u << 20); ++k) {
    const std::string a = std::to_string(k % 9973), b = std::to_string(k % 131) + ".25";
    const bool firstPart = bytes < (1u << 20);
    if (firstPart || k % 7 == 0) add(a + " " + b + " -" + b + " " + a);        // lines
    if (firstPart ? k % 5 == 0 : k % 2 == 0) add("ci " + a + " " + b + " 3");  // circles
    if (!firstPart && k % 3 == 0) add("ch " + a + " 0 1 0 \"t" + a);           // texts
    if (!firstPart && k % 50 == 0) add("pl");
    if (!firstPart && k % 50 == 20) add("#");
    if (k % 11 == 0) add("lc" + std::to_string(k % 9));
    if (k % 13 == 0) add("z1");
    if (k % 97 == 0) add("msg");  // the next line of four numbers is a dimension's
    if (k % 97 == 1) add("cs 0 0 1 0 \"d" + a);
    // Lines whose tokens are not all pieces of the line, and lines of nothing.
    if (k % 17 == 0) add("ci " + a + " " + b + " 2 ");  // an empty last token
    if (k % 19 == 0) add("ch " + a + " 0 1 0 \"t=" + b + "\t x");
    if (k % 23 == 0) add("ci\x01 " + b + " 1\x02" + a + " 4");
    if (k % 29 == 0) add(k % 2 == 0 ? "" : "  \t ");
  }
  return lines;
}

template <class T>
void ExpectSameArray(const char* what, const std::vector<T>& a, int an, const std::vector<T>& b,
                     int bn) {
  EXPECT_EQ(an, bn) << what;
  EXPECT_EQ(a.size(), b.size()) << what;
}

TEST(ReadPlan, BigFileReadsAsItsLinesOneByOne) {
  const std::vector<std::string> lines = MixedLines();
  const std::filesystem::path dir = NewTempFolder("read-plan");
  ASSERT_FALSE(dir.empty());
  const std::string path = (dir / "read_plan_test.txt").string();
  {
    std::ofstream f(path, std::ios::binary);
    for (const std::string& l : lines) f << l << "\r\n";
  }
  TJGdata read, parsed;
  ASSERT_TRUE(read.OpenTempFile(Utf8ToUtf16(path)));
  std::filesystem::remove_all(dir);
  for (const std::string& l : lines) parsed.ParseTempLine(Utf8ToUtf16(l));

  ExpectSameArray("EntNo", read.EntNo, read.EntN, parsed.EntNo, parsed.EntN);
  ExpectSameArray("EntLine", read.EntLine, read.EntLineN, parsed.EntLine, parsed.EntLineN);
  ExpectSameArray("EntCirc", read.EntCirc, read.EntCircN, parsed.EntCirc, parsed.EntCircN);
  ExpectSameArray("EntText", read.EntText, read.EntTextN, parsed.EntText, parsed.EntTextN);
  ExpectSameArray("EntArc", read.EntArc, read.EntArcN, parsed.EntArc, parsed.EntArcN);
  ExpectSameArray("EntDim", read.EntDim, read.EntDimN, parsed.EntDim, parsed.EntDimN);
  ASSERT_GT(read.EntDimN, 500);
  ASSERT_GT(read.EntLineN, 30000);
  ASSERT_GT(read.EntTextN, 30000);

  for (std::size_t i = 0; i < read.EntNo.size() && i < parsed.EntNo.size(); ++i) {
    ASSERT_EQ(read.EntNo[i].yn, parsed.EntNo[i].yn) << i;
    ASSERT_EQ(read.EntNo[i].no, parsed.EntNo[i].no) << i;
  }
  for (std::size_t i = 0; i < read.EntLine.size() && i < parsed.EntLine.size(); ++i) {
    const TJwwEntLine &x = read.EntLine[i], &y = parsed.EntLine[i];
    ASSERT_TRUE(x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 && x.CrvNo == y.CrvNo)
        << i;
    ASSERT_TRUE(x.att.Col == y.att.Col && x.att.Attr == y.att.Attr && x.att.Lay == y.att.Lay) << i;
  }
  for (std::size_t i = 0; i < read.EntCirc.size() && i < parsed.EntCirc.size(); ++i) {
    const TJwwEntCircle &x = read.EntCirc[i], &y = parsed.EntCirc[i];
    ASSERT_TRUE(x.cx == y.cx && x.cy == y.cy && x.cr == y.cr) << i;
  }
  for (std::size_t i = 0; i < read.EntText.size() && i < parsed.EntText.size(); ++i)
    ASSERT_EQ(read.EntText[i].st, parsed.EntText[i].st) << i;
  for (std::size_t i = 0; i < read.EntDim.size() && i < parsed.EntDim.size(); ++i) {
    const TJwwEntDim &x = read.EntDim[i], &y = parsed.EntDim[i];
    ASSERT_TRUE(x.lin.x1 == y.lin.x1 && x.lin.y2 == y.lin.y2 && x.txt.st == y.txt.st) << i;
  }
}

}  // namespace
