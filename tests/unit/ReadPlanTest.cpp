// Reading a file big enough that the reader sizes its arrays from the first part of it: the
// sizing must leave no trace in the store. The file's mix of records changes after the sampled
// part, so that some arrays get more room than they need, some too little and some none.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "JwwGaibu.h"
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
  const std::string path = testing::TempDir() + "read_plan_test.txt";
  {
    std::ofstream f(path, std::ios::binary);
    for (const std::string& l : lines) f << l << "\r\n";
  }
  TJGdata read, parsed;
  ASSERT_TRUE(read.OpenTempFile(Utf8ToUtf16(path)));
  std::remove(path.c_str());
  for (const std::string& l : lines) parsed.ParseTempLine(Utf8ToUtf16(l));

  ExpectSameArray("EntNo", read.EntNo, read.EntN, parsed.EntNo, parsed.EntN);
  ExpectSameArray("EntLine", read.EntLine, read.EntLineN, parsed.EntLine, parsed.EntLineN);
  ExpectSameArray("EntCirc", read.EntCirc, read.EntCircN, parsed.EntCirc, parsed.EntCircN);
  ExpectSameArray("EntText", read.EntText, read.EntTextN, parsed.EntText, parsed.EntTextN);
  ExpectSameArray("EntArc", read.EntArc, read.EntArcN, parsed.EntArc, parsed.EntArcN);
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
  }
  for (std::size_t i = 0; i < read.EntText.size() && i < parsed.EntText.size(); ++i)
    ASSERT_EQ(read.EntText[i].st, parsed.EntText[i].st) << i;
}

}  // namespace
