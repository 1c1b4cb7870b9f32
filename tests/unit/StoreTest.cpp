/*
 * Checks that a TJGdata object begins with its defaults, gets them back through DataInit, and
 * keeps its stored entities, attributes and line buffer consistent. A table pairs probes with
 * expected strings, and one test runs each probe on a new object and on one that was filled and
 * then reinitialised, so both have to give the same text. The other tests feed command lines or
 * set members directly, call one method and read the public arrays and counts. The two release
 * calls differ: StopJwwGaibu resets the buffer's count with the buffer, while DataFree drops the
 * arrays and leaves the counts standing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "JwwGaibu.h"
#include "Utf.h"

namespace {

// What a caller meets in a new object, and again after DataInit, however the object was used
// before (a file full of settings read, text kinds, names, points, thousands of entities): each
// row is one behaviour, described as a line so that the two objects can be compared.
struct DefaultCase {
  const char* what;
  // A plain function pointer, so a probe can't capture anything. The object is not const because
  // several probes store entities or write commands, which is why a probed object is not used for
  // a second row.
  std::string (*probe)(TJGdata&);
  std::string want;
};

// Walks t_MemN and not t_Mem.size(), since the vector may be longer than the number of lines in
// use. The bar goes before each entry but the first, so an empty buffer gives an empty string.
std::string Joined(const TJGdata& jg) {
  std::string r;
  for (int i = 0; i < jg.t_MemN; ++i) {
    if (i > 0) r += '|';
    r += Utf16ToUtf8(jg.t_Mem[static_cast<std::size_t>(i)]);
  }
  return r;
}

const DefaultCase kDefaultCases[] = {
    {"the first attribute commands are written even where they repeat the defaults; no widths "
     "for a file without any",
     [](TJGdata& g) {
       // The comma operator runs the calls from left to right, and the expected string lists their
       // output in that order. Ten calls give nine entries: S_Wid(0) adds none, so lt1 is followed
       // directly by cn1.
       g.S_LGrp(0), g.S_Lay(0), g.S_Col(1, 0), g.S_Ltp(1, 0), g.S_Wid(0);
       g.S_Mjs(1, 2, 2, 0, 1, 0), g.S_Mbs(0), g.S_Font(kDefaultFont), g.S_PCol(1, 0), g.S_SCol(0);
       return Joined(g);
     },
     "lg0|ly0|lc1|lt1|cn1|cc0|cn\"$<ＭＳ ゴシック>|pn1|lc10 0"},
    {"a text appended with nothing set: kind 1 at the host's sizes 3 x 3, colour 2, the default "
     "font",
     [](TJGdata& g) {
       g.A_Text(0, 0, 0, 1, 0, u"t");
       const TJwwEntText& t = g.EntText[0];
       return std::to_string(t.cn) + " " + std::to_string(t.mw) + " " + std::to_string(t.mh) + " " +
              std::to_string(t.md) + " col " + std::to_string(t.att.Col) + " code " +
              std::to_string(t.cc) + " " + Utf16ToUtf8(t.fo);
     },
     "1 3.000000 3.000000 0.000000 col 2 code 0 <ＭＳ ゴシック>"},
    {"a dimension read without its line gets the line (0, 0) (1, 0) in colour 1, type 1",
     [](TJGdata& g) {
       g.ParseTempLine(u"msg");
       g.ParseTempLine(u"cs 5 5 1 0 \"d");
       // Index 0 is this probe's dimension only if the store was empty before. The used object has
       // already stored one from its own cs line, which would be found here if DataInit left it
       // behind.
       const TJwwEntLine& l = g.EntDim[0].lin;
       return std::to_string(l.x1) + " " + std::to_string(l.y1) + " " + std::to_string(l.x2) + " " +
              std::to_string(l.y2) + " col " + std::to_string(l.att.Col) + " type " +
              std::to_string(l.att.Ltp);
     },
     "0.000000 0.000000 1.000000 0.000000 col 1 type 1"},
    {"the host's values the tool restores: group 0, layer 0, colour 1, type 1, width 0, kind 1",
     [](TJGdata& g) {
       return std::to_string(g.CurLGrp) + " " + std::to_string(g.CurLay) + " " +
              std::to_string(g.CurCol) + " " + std::to_string(g.CurLtp) + " " +
              std::to_string(g.CurWid) + " " + std::to_string(g.CurMjs) + " font '" +
              Utf16ToUtf8(g.CurFont) + "'";
     },
     "0 0 1 1 0 1 font ''"},
    {"an A0 sheet at scale 1 in every layer group",
     [](TJGdata& g) {
       std::string r = std::to_string(g.ZumenXsize) + " x " + std::to_string(g.ZumenYsize);
       // Adds a mark for each group whose scale is not 1, so the expected text is the bare sheet
       // size. One group left at 2 would already turn it into "1189.000000 x 841.000000 not 1".
       for (double s : g.LGrpScale) r += s == 1.0 ? "" : " not 1";
       return r;
     },
     "1189.000000 x 841.000000"},
    {"nothing picked, stored or buffered; room for 99 points, 16 groups of 16 layers",
     [](TJGdata& g) {
       // Adds the flags of the points to the count, so either a leftover count or a leftover flag
       // spoils the first 0. EntNo is asked for its capacity, not its size, because its memory
       // must be gone too. Index 255 is the last of the 256 layers.
       int picked = g.IPointN;
       for (const TJwwIndPoint& p : g.IPoints) picked += p.flg;
       return std::to_string(picked) + " " + std::to_string(g.EntN) + " " +
              std::to_string(g.t_MemN) + " " + std::to_string(g.EntNo.capacity()) + " " +
              std::to_string(g.IPoints.size()) + " " + std::to_string(g.LGrpName.size()) + " " +
              std::to_string(g.LayName.size()) + " " + std::to_string(g.LayStat[255]);
     },
     "0 0 0 0 100 16 256 0"},
};

TEST(Store, NewAndReinitialisedObjectsBehaveAlike) {
  for (const DefaultCase& c : kDefaultCases) {
    // Both objects are made anew for each row, so what one probe changes can't reach the next.
    TJGdata fresh;
    EXPECT_EQ(c.probe(fresh), c.want) << "new: " << c.what;

    TJGdata used;
    for (const char16_t* line : {u"hk 30",
                                 u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2",
                                 u"hzs 420 297",
                                 u"hcw 9 9 9 9 9 9 9 9 9 9",
                                 u"hcc 7 7 7 7 7 7 7 7 7 7",
                                 u"hrgb 1 2 3 4 5 6 7 8",
                                 u"lgF 1",
                                 u"lgn\"g",
                                 u"lyF 1",
                                 u"lyn\"l",
                                 u"lc5",
                                 u"lt3",
                                 u"lw4",
                                 u"cn$F",
                                 u"cn4",
                                 u"cc5",
                                 u"hp1 5 5",
                                 u"bz",
                                 u"msg",
                                 u"2 2 3 3",
                                 u"cs 0 0 1 0 \"x"})
      used.ParseTempLine(line);
    // Enough lines to make the arrays grow well past the few entities stored above, so DataInit is
    // tried on large arrays as well.
    for (int k = 0; k < 3000; ++k) used.ParseTempLine(u"0 0 1 1");
    used.S_Line(0, 0, 1, 1);
    used.DataInit();
    EXPECT_EQ(c.probe(used), c.want) << "after DataInit: " << c.what;
    // The host's colour table alone survives.
    EXPECT_EQ(used.RGB[8], 8);
  }
}

// An order entry holds a kind and an index within that kind's own array. Circle, line, circle
// therefore gives (circle, 0), (line, 0), (circle, 1), and the last one leads to EntCirc[1] with
// radius 2.
TEST(Store, OrderListFollowsStoring) {
  TJGdata jg;
  jg.ParseTempLine(u"ci 0 0 5");
  jg.ParseTempLine(u"0 0 1 1");
  jg.ParseTempLine(u"ci 1 1 2");
  // Stops the test when the count is wrong, because the lines below index the list.
  ASSERT_EQ(jg.EntN, 3);
  EXPECT_EQ(jg.EntNo[0].yn, kEntCirc);
  EXPECT_EQ(jg.EntNo[0].no, 0);
  EXPECT_EQ(jg.EntNo[1].yn, kEntLine);
  EXPECT_EQ(jg.EntNo[1].no, 0);
  EXPECT_EQ(jg.EntNo[2].yn, kEntCirc);
  EXPECT_EQ(jg.EntNo[2].no, 1);
  EXPECT_EQ(jg.EntCirc[1].cr, 2);
}

TEST(Store, CopyEntAttrCopiesAllSeven) {
  TJGdata jg;
  // The seven values all differ, so two fields swapped in the copy would show up.
  const TJwwEntAttr src{7, 3, 12, 5, 9, 4, 17};
  TJwwEntAttr dst;
  jg.CopyEntAttr(dst, src);
  EXPECT_EQ(dst.IPNo, 7);
  EXPECT_EQ(dst.LGrp, 3);
  EXPECT_EQ(dst.Lay, 12);
  EXPECT_EQ(dst.Col, 5);
  EXPECT_EQ(dst.Ltp, 9);
  EXPECT_EQ(dst.Wid, 4);
  EXPECT_EQ(dst.Attr, 17);
}

TEST(Store, SetEntAttrTakesTheAttributeState) {
  TJGdata jg;
  jg.w_IPNo = 2;
  jg.w_LGrp = 3;
  jg.w_Lay = 4;
  jg.w_Col = 5;
  jg.w_Ltp = 6;
  jg.w_Wid = 7;
  jg.w_Attr = 8;
  TJwwEntAttr a;
  jg.SetEntAttr(a);
  EXPECT_EQ(a.IPNo, 2);
  EXPECT_EQ(a.LGrp, 3);
  EXPECT_EQ(a.Lay, 4);
  EXPECT_EQ(a.Col, 5);
  EXPECT_EQ(a.Ltp, 6);
  EXPECT_EQ(a.Wid, 7);
  EXPECT_EQ(a.Attr, 8);
}

TEST(Store, StopJwwGaibuEmptiesTheBuffer) {
  TJGdata jg;
  jg.StopJwwGaibu();  // on an empty buffer
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  // The vector is made far longer than the count, so emptying only the three counted lines would
  // not pass. The capacity check further down also rules out a mere clear(), which keeps the
  // memory.
  jg.t_Mem.assign(1000, u"x");
  jg.t_MemN = 3;
  jg.StopJwwGaibu();
  EXPECT_EQ(jg.t_MemN, 0);
  EXPECT_TRUE(jg.t_Mem.empty());
  EXPECT_EQ(jg.t_Mem.capacity(), 0u);
}

// After DataFree the counts no longer describe the arrays: EntN is still 2 while EntNo holds
// nothing. A loop up to a count would then read past the end, so the object can't be walked in
// this state.
TEST(Store, DataFreeReleasesArraysAndKeepsCounts) {
  TJGdata jg;
  jg.ParseTempLine(u"0 0 1 1");
  jg.ParseTempLine(u"ci 0 0 1");
  jg.t_Mem.assign(1000, u"x");
  jg.t_MemN = 1;
  jg.DataFree();
  EXPECT_EQ(jg.EntN, 2);
  EXPECT_EQ(jg.EntLineN, 1);
  EXPECT_EQ(jg.EntCircN, 1);
  EXPECT_EQ(jg.t_MemN, 1);
  EXPECT_EQ(jg.EntNo.capacity(), 0u);
  EXPECT_EQ(jg.EntLine.capacity(), 0u);
  EXPECT_EQ(jg.EntCirc.capacity(), 0u);
  EXPECT_EQ(jg.t_Mem.capacity(), 0u);
  EXPECT_TRUE(jg.IPoints.empty());
  EXPECT_TRUE(jg.LGrpStat.empty());
  EXPECT_TRUE(jg.LGrpName.empty());
  EXPECT_TRUE(jg.LayStat.empty());
  EXPECT_TRUE(jg.LayName.empty());
}

}  // namespace
