// The one growth rule of every growable array, whichever call fills it: the array is as long as
// the store counts it (whole thousands), the new entry goes right behind the real ones, and the
// order list names it. A count that does not fit its array (after DataFree, or set by a caller
// or a script) is brought back to the array first, so that no count overflows, asks for an array
// of its own size or lets an entry land outside the array.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "JwwGaibu.h"
#include "Utf.h"

namespace {

// One way of filling an array: the call that appends an entry carrying `tag` (1 and up), the
// array's count and length, and the tag of entry i (0 for a cleared entry).
struct Route {
  const char* name;
  void (*append)(TJGdata&, int tag);
  int& (*count)(TJGdata&);
  std::size_t (*length)(const TJGdata&);
  int (*tagAt)(const TJGdata&, std::size_t i);
  int kind;  // the order-list kind of the entry; 0 where the array is no entity array
};

std::u16string Text(const std::string& s) {
  return Utf8ToUtf16(s);
}

const Route kRoutes[] = {
    {"the reader's lines",
     [](TJGdata& g, int t) { g.ParseTempLine(Text(std::to_string(t) + " 0 0 1")); },
     [](TJGdata& g) -> int& { return g.EntLineN; },
     [](const TJGdata& g) { return g.EntLine.size(); },
     [](const TJGdata& g, std::size_t i) { return static_cast<int>(g.EntLine[i].x1); }, kEntLine},
    {"the reader's circles",
     [](TJGdata& g, int t) { g.ParseTempLine(Text("ci " + std::to_string(t) + " 0 1")); },
     [](TJGdata& g) -> int& { return g.EntCircN; },
     [](const TJGdata& g) { return g.EntCirc.size(); },
     [](const TJGdata& g, std::size_t i) { return static_cast<int>(g.EntCirc[i].cx); }, kEntCirc},
    {"A_Text", [](TJGdata& g, int t) { g.A_Text(0, t, 0, 1, 0, u"x"); },
     [](TJGdata& g) -> int& { return g.EntTextN; },
     [](const TJGdata& g) { return g.EntText.size(); },
     [](const TJGdata& g, std::size_t i) { return static_cast<int>(g.EntText[i].x1); }, kEntText},
    {"A_Solid2", [](TJGdata& g, int t) { g.A_Solid2(t, 0, t + 1, 1); },
     [](TJGdata& g) -> int& { return g.EntSld2N; },
     [](const TJGdata& g) { return g.EntSld2.size(); },
     [](const TJGdata& g, std::size_t i) { return static_cast<int>(g.EntSld2[i].x1); }, kEntSld2},
    {"SendMem, the command buffer", [](TJGdata& g, int t) { g.SendMem(Text(std::to_string(t))); },
     [](TJGdata& g) -> int& { return g.t_MemN; }, [](const TJGdata& g) { return g.t_Mem.size(); },
     [](const TJGdata& g, std::size_t i) {
       return g.t_Mem[i].empty() ? 0 : std::stoi(Utf16ToUtf8(g.t_Mem[i]));
     },
     0},
    {"AddEntNo, the order list", [](TJGdata& g, int t) { g.AddEntNo(kEntLine, t); },
     [](TJGdata& g) -> int& { return g.EntN; }, [](const TJGdata& g) { return g.EntNo.size(); },
     [](const TJGdata& g, std::size_t i) { return g.EntNo[i].no; }, 0},
};

// The array before the append: `filled` entries appended (tags 1 to filled), then the count
// set to `count` unless that is kKeep, or DataFree called.
constexpr int kKeep = INT_MIN;
constexpr int kDataFree = INT_MIN + 1;

struct Case {
  const char* name;
  int filled;
  int count;
  int index;  // where the new entry lands
  int countAfter;
  std::size_t length;
};

const Case kCases[] = {
    {"the first entry", 0, kKeep, 0, 1, 1000},
    {"the 1000th entry", 999, kKeep, 999, 1000, 1000},
    {"the 1001st entry: the next thousand", 1000, kKeep, 1000, 1001, 2000},
    {"the 2001st entry", 2000, kKeep, 2000, 2001, 3000},
    {"after DataFree: the empty array", 3, kDataFree, 0, 1, 1000},
    {"a negative count of an empty array", 0, -7, 0, 1, 1000},
    {"a negative count: the array's length", 3, -7, 1000, 1001, 2000},
    {"a count beyond the array", 3, 4321, 1000, 1001, 2000},
    {"the largest count", 3, INT_MAX, 1000, 1001, 2000},
    {"the largest count of an empty array", 0, INT_MAX, 0, 1, 1000},
    {"a count below the entries: the first hidden one is replaced", 3, 1, 1, 2, 1000},
};

TEST(Growth, EveryArrayGrowsAndFitsItsCountTheSameWay) {
  constexpr int kNew = 9999;
  for (const Route& r : kRoutes) {
    for (const Case& c : kCases) {
      TJGdata jg;
      for (int t = 1; t <= c.filled; ++t) r.append(jg, t);
      if (c.count == kDataFree)
        jg.DataFree();
      else if (c.count != kKeep)
        r.count(jg) = c.count;
      r.append(jg, kNew);

      const std::string what = std::string(r.name) + ", " + c.name;
      EXPECT_EQ(r.count(jg), c.countAfter) << what;
      ASSERT_EQ(r.length(jg), c.length) << what;
      const auto at = static_cast<std::size_t>(c.index);
      EXPECT_EQ(r.tagAt(jg, at), kNew) << what;
      if (c.count != kDataFree) {  // the real ones in front of it stay
        for (int k = 0; k < std::min(c.index, c.filled); ++k)
          EXPECT_EQ(r.tagAt(jg, static_cast<std::size_t>(k)), k + 1) << what << ", entry " << k;
      }
      if (at + 1 < c.length && c.index >= c.filled) {  // behind it: cleared spare entries
        EXPECT_EQ(r.tagAt(jg, at + 1), 0) << what;
      }
      if (r.kind != 0) {
        // The order list names the new entry under the index it got.
        ASSERT_GE(jg.EntN, 1) << what;
        const TJwwEntNo& e = jg.EntNo[static_cast<std::size_t>(jg.EntN - 1)];
        EXPECT_EQ(e.yn, r.kind) << what;
        EXPECT_EQ(e.no, c.index) << what;
      }
    }
  }
}

}  // namespace
