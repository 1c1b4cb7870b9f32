// Re-emitting the whole store: the overrides, the commands each kind writes, the polyline blocks
// of S_EntAllp (checked against a plain transcription of the block walk), damaged stores, and
// breaking off with the Escape key.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "BufferLines.h"
#include "JwwGaibu.h"
#include "JwwGaibuReemit.h"
#include "Platform.h"
#include "RecordFields.h"
#include "TempFolder.h"
#include "Utf.h"

namespace {

using Lines = std::vector<std::string>;

Lines Buffer(const TJGdata& d) {
  return BufferLines(d);
}

// The font every appended text gets unless A_Font says otherwise, as its font command.
const std::string kFontLine = "cn\"$" + Utf16ToUtf8(kDefaultFont);

struct Overrides {
  int a1 = -1, a2 = -1, a3 = -1, a4 = -1, a5 = -1, a6 = -1, a7 = -1, a8 = 0;
};

class ReemitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
    SetReemitPollHook(nullptr);
  }
  void TearDown() override {
    SetReemitPollHook(nullptr);
    platform::SetEscapeOverride(platform::EscapeOverride::None);
  }

  // Starts output afresh (empty buffer, attribute tracking as after start-up) and re-emits.
  Lines All(const Overrides& o = {}) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAll(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
    return Buffer(d);
  }
  Lines Allp(const Overrides& o = {}) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAllp(o.a1, o.a2, o.a3, o.a4, o.a5, o.a6, o.a7, o.a8);
    return Buffer(d);
  }

  // A line tagged by its x1 so that the output shows which one it was.
  void Line(double tag, int crv = 0) {
    d.A_Line(tag, 0, tag, 1);
    d.EntLine[static_cast<std::size_t>(d.EntLineN - 1)].CrvNo = crv;
  }
  static std::string LineText(int tag) {
    return std::to_string(tag) + " 0 " + std::to_string(tag) + " 1";
  }

  TJGdata d;
};

// ---------------------------------------------------------------- overrides

TEST_F(ReemitTest, LayerGroupAndLayerOverridesCountOnlyInside0To15) {
  d.A_LGrp(3);
  d.A_Lay(4);
  d.A_Col(5, 0);
  d.A_Ltp(2, 0);
  d.A_Line(0, 0, 1, 1);
  d.A_LGrp(7);
  d.A_Lay(1);
  d.A_Col(6, 0);
  d.A_Ltp(1, 0);
  d.A_Circle(0, 0, 5);
  const Lines stored = {"lg3", "ly4", "lc5", "lt2",      "0 0 1 1", "lg7",
                        "ly1", "lc6", "lt1", "ci 0 0 5", "lg0",     "ly0"};
  struct Case {
    int a1, a2;
    Lines want;
  } cases[] = {
      {-1, -1, stored},
      {16, 16, stored},
      {-7, 99, stored},
      // Moving everything to group 0: the closing group command has nothing left to change.
      {0, -1, {"lg0", "ly4", "lc5", "lt2", "0 0 1 1", "ly1", "lc6", "lt1", "ci 0 0 5", "ly0"}},
      {15, 15, {"lgF", "lyF", "lc5", "lt2", "0 0 1 1", "lc6", "lt1", "ci 0 0 5", "lg0", "ly0"}},
  };
  for (const Case& c : cases) {
    Overrides o;
    o.a1 = c.a1;
    o.a2 = c.a2;
    EXPECT_EQ(All(o), c.want) << "a1=" << c.a1 << " a2=" << c.a2;
    EXPECT_EQ(Allp(o), c.want) << "S_EntAllp a1=" << c.a1 << " a2=" << c.a2;
  }
}

TEST_F(ReemitTest, OnlyMinusOneSelectsTheStoredValue) {
  d.WidF = true;
  d.A_Col(5, 0);
  d.A_Ltp(2, 0);
  d.A_Wid(3);
  d.A_Line(0, 0, 1, 1);
  d.A_PCol(6, 0);
  d.A_Ten(1, 2);
  struct Case {
    int a3, a4, a5;
    Lines want;
  } cases[] = {
      {-1, -1, -1, {"lg0", "ly0", "lc5", "lt2", "lw3", "0 0 1 1", "pn6", "pt 1 2"}},
      // Other negative values reach the attribute commands unchanged; their own range rules
      // apply (a width outside 0..30000 is written as 0).
      {-2, -3, -4, {"lg0", "ly0", "lc-2", "lt-3", "lw0", "0 0 1 1", "pn-2", "pt 1 2"}},
      {9, 4, 7, {"lg0", "ly0", "lc9", "lt4", "lw7", "0 0 1 1", "pn9", "pt 1 2"}},
  };
  for (const Case& c : cases) {
    Overrides o;
    o.a3 = c.a3;
    o.a4 = c.a4;
    o.a5 = c.a5;
    EXPECT_EQ(All(o), c.want) << "a3=" << c.a3;
  }
}

// Each kind writes its own selection of attribute commands, then its markers, then the entity
// with its stored fields in the entity command's order (all values distinct, so a swap shows).
TEST_F(ReemitTest, EachKindWritesItsCommandsInOrder) {
  const Lines head = {"lg0", "ly0"};
  const Lines text = {"cn1", "cc0", kFontLine};
  struct Case {
    const char* name;
    void (*append)(TJGdata&);
    Lines want;  // after the layer group and layer
  } cases[] = {
      {"line",
       [](TJGdata& g) { g.A_Line(1, 2, 3, 4); },
       {"lc104", "lt13", "lw6", "z1", "z3", "1 2 3 4"}},
      {"circle",
       [](TJGdata& g) { g.A_Circle(1, 2, 5); },
       {"lc104", "lt13", "lw6", "z1", "z3", "ci 1 2 5"}},
      {"arc",
       [](TJGdata& g) { g.A_Arc(1, 2, 5, 10, 20, 0.5, 30); },
       {"lc104", "lt13", "lw6", "z1", "z3", "ci 1 2 5 10 20 0.5 30"}},
      {"point", [](TJGdata& g) { g.A_Ten(1, 2); }, {"pn104", "lw6", "z1", "z3", "pt 1 2"}},
      {"mark",
       [](TJGdata& g) { g.A_Mark(1, 2, 3, 45, 4); },
       {"pn104", "lw6", "z1", "z3", "pt 1 2 3 45 4"}},
      {"text",
       [](TJGdata& g) {
         g.A_Mjs(0, 2, 2.5, 0.5, 105, 0);
         g.A_Text(3, 1, 2, 3, 4, u"a b");
       },
       {"cn0 2 2.5 0.5 105", text[1], text[2], "z1", "z3", "cr 1 2 3 4 \"a b"}},
      {"dimension",
       [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u""); },
       {"lc104", "lt13", "lw6", text[0], text[1], text[2], "z1", "z3", "msg", "0 0 3 4",
        "cs 1 2 1 0 \"", "5"}},
      {"solid2",
       [](TJGdata& g) { g.A_Solid2(1, 2, 3, 4); },
       {"lc104", "lw6", "z1", "z3", "sl 1 2 3 4"}},
      {"solid3",
       [](TJGdata& g) { g.A_Solid3(1, 2, 3, 4, 5, 7); },
       {"lc104", "z1", "z3", "sl 1 2 3 4 5 7"}},
      {"solid4",
       [](TJGdata& g) { g.A_Solid4(0, 0, 4, 0, 5, 3, 1, 2); },
       {"lc104", "z1", "z3", "sl 0 0 4 0 5 3 1 2"}},
      {"solidC",
       [](TJGdata& g) { g.A_SolidC(1, 2, 5, 0.5, 30, 10, 20, 5); },
       {"lc104", "z1", "z3", "sc 1 2 5 0.5 30 10 20 5"}},
      {"solidE",
       [](TJGdata& g) { g.A_SolidD(1, 2, 5, 0.5, 30, 10, 20, 100); },
       {"lc104", "lw6", "z1", "z3", "se 1 2 5 0.5 30 10 20 100"}},
      {"solidO",
       [](TJGdata& g) { g.A_SolidO(1, 2, 5, 0.5, 30, 10, 20, 2); },
       {"lc104", "z1", "z3", "so 1 2 5 0.5 30 10 20 2"}},
      {"solidG",
       [](TJGdata& g) { g.A_SolidG(1, 2, 5, 0.5, 30, 10, 20, 2); },
       {"lc104", "z1", "z3", "sg 1 2 5 0.5 30 10 20 2"}},
  };
  Overrides o;
  // Colour and line type beyond the list positions 1 to 9, which a conversion would change:
  // the overrides are host codes.
  o.a3 = 104;
  o.a4 = 13;
  o.a5 = 6;
  for (const Case& c : cases) {
    d.DataInit();
    d.WidF = true;
    d.A_Attr(5);
    c.append(d);
    ASSERT_EQ(d.EntN, 1) << c.name;
    Lines want = head;
    want.insert(want.end(), c.want.begin(), c.want.end());
    EXPECT_EQ(All(o), want) << c.name;
    EXPECT_EQ(Allp(o), want) << "S_EntAllp " << c.name;
  }
}

TEST_F(ReemitTest, TextColourOverrideWritesFreeKindWithStoredSizes) {
  d.Mojisyu[3] = {4, 5, 0.5, 7};
  d.A_Mjs(3, 0, 0, 0, 0, 0);
  d.A_Mbs(2);
  d.A_Font(u"F");
  d.A_Text(0, 1, 2, 1, 0, u"t");
  d.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u"d");
  const Lines dimTail = {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "d"};
  struct Case {
    int a6, a7;
    Lines want;
  } cases[] = {
      {-1, -1, {"lg0", "ly0", "cn3", "cc2", "cn\"$F", "ch 1 2 1 0 \"t", "lc1", "lt1"}},
      {6, 5, {"lg0", "ly0", "cn0 4 5 0.5 6", "cc5", "cn\"$F", "ch 1 2 1 0 \"t", "lc1", "lt1"}},
      // A text code outside 0..8 is written as 0; -2 is no request for the stored value.
      {-2, 9, {"lg0", "ly0", "cn0 4 5 0.5 -2", "cc0", "cn\"$F", "ch 1 2 1 0 \"t", "lc1", "lt1"}},
  };
  for (const Case& c : cases) {
    Overrides o;
    o.a6 = c.a6;
    o.a7 = c.a7;
    Lines want = c.want;
    want.insert(want.end(), dimTail.begin(), dimTail.end());
    EXPECT_EQ(All(o), want) << "a6=" << c.a6;
  }
}

TEST_F(ReemitTest, SolidColourFollowsStoredColourOrOverride) {
  d.A_SCol(255);
  d.A_Col(10, 0);
  d.A_Solid2(0, 0, 1, 1);
  d.A_Col(103, 0);  // a host code, written as it is
  d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 2);
  const std::string s2 = "sl 0 0 1 1", so = "so 0 0 5 1 0 0 360 2";
  struct Case {
    int a3, a8;
    Lines want;
  } cases[] = {
      {-1, 7, {"lg0", "ly0", "lc10 255", s2, "lc103", so}},
      {10, 65280, {"lg0", "ly0", "lc10 65280", s2, so}},
      {10, -1, {"lg0", "ly0", "lc10 0", s2, so}},
      {5, 65280, {"lg0", "ly0", "lc5", s2, so}},
  };
  for (const Case& c : cases) {
    Overrides o;
    o.a3 = c.a3;
    o.a8 = c.a8;
    EXPECT_EQ(All(o), c.want) << "a3=" << c.a3 << " a8=" << c.a8;
  }
}

// ---------------------------------------------------------------- what is never written

TEST_F(ReemitTest, BlockInsertsAndUnknownKindsWriteNothing) {
  GrowAppend(d.EntBlk, d.EntBlkN) = {{0, 2, 3, 4, 5, 0, 1}, 1, 2, u"B"};
  for (int yn : {8, 0, -1, 16, INT_MAX}) d.AddEntNo(yn, 0);
  d.Zusun = true;
  d.CurLGrp = 2;
  d.CurLay = 3;
  Overrides all0{0, 0, 1, 1, 0, 1, 0, 0};
  EXPECT_EQ(All(all0), (Lines{"bz", "lg2", "ly3"}));
  EXPECT_EQ(Allp(all0), (Lines{"bz", "lg2", "ly3"}));
  EXPECT_EQ(Allp(), (Lines{"bz", "lg2", "ly3"}));
}

// Counts that no longer fit their arrays, order-list entries that point nowhere and an EntN
// beyond the order list: such entries are passed over, the rest is written.
TEST_F(ReemitTest, EntriesOutsideTheStoreAreSkipped) {
  Line(1);
  Line(2, 4);
  d.A_Circle(0, 0, 5);
  d.AddEntNo(kEntLine, 7);
  d.AddEntNo(kEntLine, -1);
  d.AddEntNo(kEntCirc, 1);
  d.AddEntNo(kEntSldG, 0);
  d.AddEntNo(kEntDim, INT_MAX);
  Line(3, 4);
  d.EntSld3N = 5000;         // a count beyond its array, as a script's Set can leave it
  d.AddEntNo(kEntSld3, 10);  // inside the count, outside the (empty) array
  d.EntN = INT_MAX;          // beyond the order list
  const Lines all = {"lg0", "ly0", "lc1", "lt1", "1 0 1 1", "2 0 2 1", "ci 0 0 5", "3 0 3 1"};
  EXPECT_EQ(All(), all);
  EXPECT_EQ(Allp(), (Lines{"lg0", "ly0", "lc1", "lt1", "1 0 1 1", "ci 0 0 5", "pl", "2 0 2 1",
                           "3 0 3 1", "#"}));
}

TEST_F(ReemitTest, AfterDataFreeNothingIsRead) {
  Line(1);
  Line(2, 1);
  d.A_Circle(0, 0, 5);
  d.DataFree();
  d.CurLGrp = 1;
  for (int pass = 0; pass < 2; ++pass) {
    d.S_Init();
    if (pass == 0)
      d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    else
      d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Buffer(d), (Lines{"lg1", "ly0"}));
    d.StopJwwGaibu();
  }
}

// A polyline member followed by an entry that points outside the store closes its block.
TEST_F(ReemitTest, BlockEndsAtAnEntryOutsideTheStore) {
  Line(1, 2);
  d.AddEntNo(kEntLine, 900);
  Line(2, 2);
  EXPECT_EQ(Allp(), (Lines{"lg0", "ly0", "lc1", "lt1", "pl", "1 0 1 1", "2 0 2 1", "#"}));
  int crv = 2;
  d.StopJwwGaibu();
  EXPECT_FALSE(d.S_EntLineP(0, 0, crv, -1, -1, -1, -1, -1));  // next entry: index 900
  EXPECT_EQ(crv, 0);
  EXPECT_EQ(Buffer(d).back(), "#");
}

// ---------------------------------------------------------------- polylines

TEST_F(ReemitTest, S_EntAllWritesCurveMembersInPlace) {
  Line(1, 3);
  d.A_Circle(0, 0, 5);
  Line(2, 3);
  EXPECT_EQ(All(), (Lines{"lg0", "ly0", "lc1", "lt1", "1 0 1 1", "ci 0 0 5", "2 0 2 1"}));
}

TEST_F(ReemitTest, S_EntAllpWritesCurvesAfterEverythingElse) {
  Line(0);              // 0
  d.A_Ten(1, 1);        // 1
  Line(2, 1);           // 2
  Line(3, -5);          // 3: not a curve member
  d.A_Circle(0, 0, 5);  // 4
  Line(5, 3);           // 5: curve 3 has a single member
  d.A_Col(5, 0);
  Line(6, 1);  // 6: further member with a colour of its own
  d.A_Col(1, 0);
  EXPECT_EQ(Allp(), (Lines{"lg0", "ly0", "lc1", "lt1", LineText(0), "pn1", "pt 1 1", LineText(3),
                           "ci 0 0 5", "pl", LineText(2), "lc5", LineText(6), "#", "lc1", "pl",
                           LineText(5), "#"}));
}

TEST_F(ReemitTest, DegenerateMemberKeepsTheBracket) {
  Line(1, 1);
  Line(2, 1);
  Line(3, 2);
  d.EntLine[1].x2 = d.EntLine[1].x1 + 1e-11;
  d.EntLine[1].y2 = d.EntLine[1].y1;
  d.EntLine[2].x2 = d.EntLine[2].x1;
  d.EntLine[2].y2 = d.EntLine[2].y1;
  d.EntLine[2].att.Attr = 1;
  EXPECT_EQ(Allp(), (Lines{"lg0", "ly0", "lc1", "lt1", "pl", LineText(1), "#", "pl", "z1", "#"}));
}

TEST_F(ReemitTest, S_EntLinePContinuesOnlyIntoTheSameCurve) {
  Line(1, 4);           // 0
  Line(2, 4);           // 1
  Line(3, 5);           // 2
  d.A_Circle(0, 0, 5);  // 3
  Line(4, 0);           // 4
  struct Case {
    int idx, pos, crvIn;
    bool more;
    int crvOut;
    Lines want;  // after the attribute commands
  } cases[] = {
      {0, 0, 0, true, 4, {"pl", LineText(1)}},
      {0, 0, 4, true, 4, {LineText(1)}},              // the block is open already
      {1, 1, 4, false, 0, {LineText(2), "#"}},        // next: another curve
      {2, 2, 0, false, 0, {"pl", LineText(3), "#"}},  // next: a circle
      {2, 3, 0, false, 0, {"pl", LineText(3), "#"}},  // next: a line with no curve
      {1, 4, 0, false, 0, {"pl", LineText(2), "#"}},  // next: past the end
      {1, INT_MAX, 4, false, 0, {LineText(2), "#"}},
      {1, -1, 4, true, 4, {LineText(2)}},       // next: position 0, curve 4
      {3, 0, 0, false, 0, {LineText(4)}},       // no curve: exactly what S_EntLine writes
      {3, 3, 0, false, 0, {LineText(4)}},       // no curve, and a line of no curve behind it
      {3, 0, 9, false, 0, {LineText(4), "#"}},  // no curve inside an open block closes it
      {7, 0, 4, false, 4, {}},                  // outside the store: nothing, the block stays
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    d.StopJwwGaibu();
    d.S_Init();
    d.S_LGrp(0);
    d.S_Lay(0);
    d.S_Col(1, 0);
    d.S_Ltp(1, 0);
    const int before = d.t_MemN;
    int crv = c.crvIn;
    EXPECT_EQ(d.S_EntLineP(c.idx, c.pos, crv, -1, -1, -1, -1, -1), c.more) << "row " << k;
    EXPECT_EQ(crv, c.crvOut) << "row " << k;
    Lines got = Buffer(d);
    got.erase(got.begin(), got.begin() + before);
    EXPECT_EQ(got, c.want) << "row " << k;
  }
}

// ---------------------------------------------------------------- against the block walk

// The polyline pass as the host's interface describes it: every curve number in ascending order,
// for each the whole order list, and from each member a forward search for the next one. Curve
// numbers no line carries write nothing and are left out here, so huge numbers stay testable.
void ReferenceAllp(TJGdata& d, const Overrides& o) {
  auto lineAt = [&](std::int64_t i) -> const TJwwEntLine* {
    if (i < 0 || i >= d.EntN || static_cast<std::size_t>(i) >= d.EntNo.size()) return nullptr;
    const TJwwEntNo& e = d.EntNo[static_cast<std::size_t>(i)];
    return e.yn == kEntLine ? EntryAt(d.EntLine, d.EntLineN, e.no) : nullptr;
  };
  if (d.Zusun) d.SendMem(u"bz");
  std::set<int> curves;
  for (std::int64_t i = 0; i < d.EntN && static_cast<std::size_t>(i) < d.EntNo.size(); ++i) {
    const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
    switch (e.yn) {
      case kEntLine:
        if (const TJwwEntLine* l = lineAt(i)) {
          if (l->CrvNo > 0)
            curves.insert(l->CrvNo);
          else
            d.S_EntLine(e.no, o.a1, o.a2, o.a3, o.a4, o.a5);
        }
        break;
      case kEntCirc:
        d.S_EntCirc(e.no, o.a1, o.a2, o.a3, o.a4, o.a5);
        break;
      case kEntPnt:
        d.S_EntPnt(e.no, o.a1, o.a2, o.a3, o.a5);
        break;
      case kEntText:
        d.S_EntText(e.no, o.a1, o.a2, o.a6, o.a7);
        break;
      case kEntSld2:
        d.S_EntSld2(e.no, o.a1, o.a2, o.a3, o.a8, o.a5);
        break;
      default:
        break;  // the random stores below hold no other kinds that write
    }
  }
  for (int j : curves) {
    int crv = 0;
    for (std::int64_t i = 0; i < d.EntN; ++i) {
      const TJwwEntLine* l = lineAt(i);
      if (!l || l->CrvNo != j) continue;
      std::int64_t next = i + 1;
      while (next < d.EntN && !(lineAt(next) && lineAt(next)->CrvNo == j)) ++next;
      const std::int64_t pos = next < d.EntN ? next - 1 : static_cast<std::int64_t>(d.EntN) + 1;
      d.S_EntLineP(d.EntNo[static_cast<std::size_t>(i)].no, static_cast<int>(pos), crv, o.a1, o.a2,
                   o.a3, o.a4, o.a5);
    }
  }
  d.S_LGrp(d.CurLGrp);
  d.S_Lay(d.CurLay);
}

TEST_F(ReemitTest, PolylinePassMatchesTheBlockWalkOnVariedStores) {
  std::mt19937 rng(326);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Curve numbers around the byte boundaries and the very top, besides small ones with gaps.
  const int bigCurves[] = {255, 256, 257, 65535, 65536, 65537, 16777216, 2000000000, INT_MAX};
  int blocksSeen = 0;
  for (int store = 0; store < 150; ++store) {
    d.DataInit();
    d.WidF = pick(2) == 0;
    d.CurLGrp = pick(3);
    const int n = pick(400);
    for (int k = 0; k < n; ++k) {
      d.A_LGrp(pick(3));
      d.A_Col(1 + pick(3), 0);
      d.A_Wid(pick(2));
      d.A_Attr(pick(4) == 0 ? 3 : 0);
      const int what = pick(20);
      if (what < 12) {
        int crv = 0;
        const int c = pick(10);
        if (c < 5)
          crv = 1 + pick(store % 2 ? 6 : 40);
        else if (c == 5)
          crv = bigCurves[pick(std::size(bigCurves))];
        else if (c == 6)
          crv = -pick(3);
        Line(k, crv);
        if (pick(15) == 0) d.EntLine[static_cast<std::size_t>(d.EntLineN - 1)].y2 = 0;
      } else if (what < 14) {
        d.A_Circle(k, 0, 1);
      } else if (what < 16) {
        d.A_Ten(k, 0);
      } else if (what == 16) {
        d.A_Text(0, k, 0, 1, 0, u"t");
      } else if (what == 17) {
        d.A_Solid2(k, 0, k + 1, 1);
      } else if (what == 18) {
        d.AddEntNo(kEntLine, 5000 + k);  // points nowhere
      } else {
        d.AddEntNo(kEntBlk, 0);
      }
    }
    Overrides o;
    o.a1 = std::vector<int>{-1, 0, 16}[pick(3)];
    o.a3 = std::vector<int>{-1, -1, 2, 10}[pick(4)];
    o.a5 = pick(2) ? -1 : 5;
    o.a8 = 99;
    d.Zusun = pick(2) == 0;

    const Lines got = Allp(o);
    d.StopJwwGaibu();
    d.S_Init();
    ReferenceAllp(d, o);
    const Lines want = Buffer(d);
    ASSERT_EQ(got, want) << "store " << store;
    for (const std::string& s : got) blocksSeen += s == "pl";
  }
  EXPECT_GT(blocksSeen, 1000);  // the stores did exercise the blocks
}

// ---------------------------------------------------------------- Escape

int g_polls = 0;
int g_pressAt = 0;  // press Escape at this poll (1-based); 0: never
void CountPoll() {
  ++g_polls;
  if (g_polls == g_pressAt) platform::SetEscapeOverride(platform::EscapeOverride::Down);
}

TEST_F(ReemitTest, EscapeHeldFromTheStartEmptiesTheBuffer) {
  Line(1);
  Line(2, 1);
  d.A_Circle(0, 0, 5);
  d.Zusun = true;
  d.CurLGrp = 2;
  d.CurLay = 3;
  for (int pass = 0; pass < 2; ++pass) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_Comment(u"before");
    d.S_LGrp(2);
    platform::SetEscapeOverride(platform::EscapeOverride::Down);
    if (pass == 0)
      d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    else
      d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    // The caller's lines and "bz" are gone; the layer group is already 2, the layer is forced.
    EXPECT_EQ(Buffer(d), (Lines{"ly3"})) << "pass " << pass;
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
  }
}

// Escape is polled at every hundredth order-list entry and once before each curve block.
TEST_F(ReemitTest, EscapePressedInTheMiddleBreaksOff) {
  Line(1, 7);  // a curve before the poll of entry 100: the blocks must not start after a break
  for (int k = 0; k < 250; ++k) d.A_Circle(k, 0, 1);
  Line(2, 3);
  Line(3, 900000);
  d.CurLGrp = 4;
  SetReemitPollHook(CountPoll);

  g_polls = 0;
  g_pressAt = 0;
  Lines full = All();
  EXPECT_EQ(g_polls, 3);
  EXPECT_EQ(full.size(), 4u + 250 + 3 + 2);
  g_polls = 0;
  Lines fullp = Allp();
  EXPECT_EQ(g_polls, 3 + 3);
  EXPECT_EQ(fullp.size(), 4u + 250 + 3 * 3 + 2);

  struct Case {
    bool p;
    int pressAt;
  } cases[] = {{false, 2}, {false, 3}, {true, 2}, {true, 3}, {true, 4}, {true, 6}};
  for (const Case& c : cases) {
    platform::SetEscapeOverride(platform::EscapeOverride::Up);
    g_polls = 0;
    g_pressAt = c.pressAt;
    const Lines got = c.p ? Allp() : All();
    EXPECT_EQ(got, (Lines{"lg4", "ly0"}))
        << (c.p ? "S_EntAllp" : "S_EntAll") << " at " << c.pressAt;
    EXPECT_EQ(g_polls, c.pressAt) << "no poll after the one that saw the key";
  }
}

// ---------------------------------------------------------------- round trip through a file

// Every field of a record, nested records included, in one line (RecordFields.h).
template <class R>
void DescribeFields(std::ostringstream& o, const R& r) {
  ForEachField(r, [&](const char* name, const auto& v, TFrom) {
    using V = std::remove_cvref_t<decltype(v)>;
    o << ' ' << name << '=';
    if constexpr (FieldRecord<V>) {
      o << '[';
      DescribeFields(o, v);
      o << " ]";
    } else if constexpr (std::is_same_v<V, std::u16string>) {
      o << '"' << Utf16ToUtf8(v) << '"';
    } else {
      o << v;
    }
  });
}

// Everything an entity carries, in one line, for comparing stores. The text of a dimension is
// left out: it is written on a line of its own behind the "cs" line, which the host reads but
// this reader does not.
std::string Describe(TJGdata& d, const TJwwEntNo& e) {
  std::ostringstream o;
  o.precision(17);
  o << e.yn << ':';
  ForEachEntityArray(d, [&](int kind, const char*, auto& a, int n) {
    if (kind != e.yn) return;
    const auto* r = EntryAt(a, n, e.no);
    if (!r) return;
    auto copy = *r;
    if constexpr (std::is_same_v<decltype(copy), TJwwEntDim>) copy.txt.st.clear();
    DescribeFields(o, copy);
  });
  return o.str();
}

// A host file with every kind, attribute markers, two polylines (one in the middle of the file),
// a block insert, free and numbered text kinds and RGB solids. S_EntAllp writes it back, the
// result is read again: every entity but the block insert comes back, the polyline members after
// all others, by curve.
TEST_F(ReemitTest, HostFileRoundTripsThroughS_EntAllp) {
  const std::string host =
      "\xEF\xBB\xBF"
      "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n"
      "hcd 0 0 0.5 0 0 0 0 0 0 0\r\nhcc 1 2 3 4 5 6 7 8 9 1\r\n"
      "bz\r\nlg2\r\nly5\r\nlc3\r\nlt2\r\nlw4\r\n0 0 10 0\r\n"
      "pl\r\n0 0 1 0\r\n1 0 1 1\r\n1 1 0 1\r\n#\r\n"
      "z1\r\nz3\r\nci 5 5 2\r\nci 5 5 3 0 90 0.5 30\r\nlgA\r\nlyF\r\npn4\r\npt 1 2\r\n"
      "pt 1 2 3 45 5\r\ncn3\r\ncc2\r\ncn\"$ＭＳ 明朝\r\nch 0 0 1 0 \"abc  def\r\n"
      "cn0 2.5 3 0.5 4\r\ncv 1 1 0 1 \"縦書き\r\nlc5\r\nlt1\r\nmsg\r\n0 0 3 4\r\n"
      "cs 1 2 1 0 \"5\r\n#\r\nlc10 255\r\nsl 0 0 1 1\r\nsl 0 0 1 0 0 1\r\n"
      "sl 0 0 4 0 5 3 1 2\r\nsc 1 2 5 0.5 30 10 20 5\r\nse 1 2 5 0.5 30 10 20 100\r\n"
      "so 1 2 5 0.5 30 10 20 2\r\nsg 1 2 5 0.5 30 10 20 2\r\nlc1\r\nlt1\r\nlw0\r\n"
      "BL 5 5 blk\r\n20 20 30 30\r\npl\r\nz2\r\n5 5 6 6\r\n#\r\nlg0\r\nly0\r\n40 40 50 50\r\n";
  const std::filesystem::path dir = NewTempFolder("reemit");
  ASSERT_FALSE(dir.empty());
  const std::filesystem::path in = dir / "in.txt", out = dir / "out.txt";
  std::ofstream(in, std::ios::binary) << host;

  d.OpenTempFile(Utf8ToUtf16(in.string()));
  ASSERT_EQ(d.EntN, 22);
  // What should come back: all but the block insert, curve members moved behind by curve.
  Lines want, curves;
  for (int i = 0; i < d.EntN; ++i) {
    const TJwwEntNo e = d.EntNo[static_cast<std::size_t>(i)];
    if (e.yn == kEntBlk) continue;
    const bool member = e.yn == kEntLine && d.EntLine[static_cast<std::size_t>(e.no)].CrvNo > 0;
    (member ? curves : want).push_back(Describe(d, e));
  }
  ASSERT_EQ(curves.size(), 4u);
  want.insert(want.end(), curves.begin(), curves.end());

  d.S_Init();
  d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  d.SaveTempFile(Utf8ToUtf16(out.string()));

  TJGdata back;
  back.Mojisyu = d.Mojisyu;  // the host's text kinds, which the commands refer to
  back.OpenTempFile(Utf8ToUtf16(out.string()));
  EXPECT_TRUE(back.Zusun);
  Lines got;
  for (int i = 0; i < back.EntN; ++i)
    got.push_back(Describe(back, back.EntNo[static_cast<std::size_t>(i)]));
  EXPECT_EQ(got, want);
  std::filesystem::remove_all(dir);
}

}  // namespace
