/*
 * Checks what the append calls of TJGdata store. The tests start from a fresh object, set the
 * attribute state or the host's current values, append entities, and then read the array of that
 * kind and the order list. The attribute state is stamped into an entity when it is appended, so
 * the setters have to run before the appender whose result is checked. The limits are tested from
 * both sides, with one value that is just accepted and one that is just refused or replaced.
 */
#include <gtest/gtest.h>

#include <string>

#include "JwwGaibu.h"

namespace {

// The order list as (kind, index) pairs, for compact comparisons.
std::vector<std::pair<int, int>> Order(const TJGdata& jg) {
  std::vector<std::pair<int, int>> r;
  // yn tells the kind of entity and no its index in the array of that kind, counted from 0 for
  // each kind.
  for (int i = 0; i < jg.EntN; ++i) r.emplace_back(jg.EntNo[i].yn, jg.EntNo[i].no);
  return r;
}

using Pairs = std::vector<std::pair<int, int>>;

}  // namespace

// A refused call must change nothing, so all of them can share one object and be checked together
// at the end.
TEST(Appenders, RejectDegenerateGeometryWithoutATrace) {
  TJGdata jg;
  // Each offset is below 1e-10 in size, which counts as no length; 1e-9 is accepted in the next
  // test.
  jg.A_Line(0, 0, 9e-11, -9e-11);
  jg.A_Circle(0, 0, 0);
  jg.A_Circle(0, 0, 5e-11);
  jg.A_Circle(0, 0, -5);
  jg.A_Arc(0, 0, 1e-10, 0, 90, 1, 0);
  jg.A_Text(0, 0, 0, 1e-10, -1e-10, u"null vector");
  // The full-width space U+3000 counts as blank too, so this text has nothing to show.
  jg.A_Text(0, 0, 0, 1, 0, u" \u3000\t\r\n");
  jg.A_Dim(0, 0, 5e-11, 0, 0, 0, 1, 0, u"");
  jg.A_Dim(0, 0, 1, 0, 0, 0, 0, 0, u"null vector");
  jg.A_Solid2(1, 1, 1, 1);
  // The third corner falls on the first here and on the second in the next call.
  jg.A_Solid3(0, 0, 1, 0, 0, 0);
  jg.A_Solid3(0, 0, 1, 0, 1, 0);
  jg.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1);  // p3 on p1
  jg.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0);  // p4 on p2
  jg.A_Solid4(0, 0, 0, 0, 1, 1, 1, 1);  // reduced to a degenerate triangle
  // The last argument is stored as fl: 3 is refused, while 5 and -1 are accepted in the next test.
  // The two calls after this one pass 0 there, with a fourth argument or a radius of 1e-10.
  jg.A_SolidC(0, 0, 5, 1, 0, 0, 360, 3);
  jg.A_SolidC(0, 0, 5, 1e-10, 0, 0, 360, 0);
  jg.A_SolidC(0, 0, 1e-10, 1, 0, 0, 360, 0);
  jg.A_SolidD(0, 0, 5, 1, 0, 0, 360, 5);
  jg.A_SolidD(0, 0, 5, 1, 0, 0, 360, -1);
  // The last argument is the inner radius ri, which may not reach the outer 5, nor be 0. 5 - 1e-9
  // still passes in the next test.
  jg.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5);
  jg.A_SolidO(0, 0, 5, 1, 0, 0, 360, 0);
  jg.A_SolidG(0, 0, 5, 0, 0, 0, 360, 2);
  jg.A_SolidG(0, 0, 5, 1, 0, 0, 360, 6);
  // Counters and order list are checked apart, since an entity stored without an order entry would
  // show only in the counter of its kind.
  EXPECT_EQ(jg.EntN, 0);
  EXPECT_TRUE(jg.EntNo.empty());
  for (int n : {jg.EntLineN, jg.EntCircN, jg.EntArcN, jg.EntTextN, jg.EntDimN, jg.EntSld2N,
                jg.EntSld3N, jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN})
    EXPECT_EQ(n, 0);
}

TEST(Appenders, AcceptTheSmallestValidGeometry) {
  TJGdata jg;
  jg.A_Line(0, 0, 1e-9, 0);
  jg.A_Circle(0, 0, 1.1e-10);
  jg.A_SolidC(0, 0, 5, 1, 0, 0, 360, 5);
  jg.A_SolidC(0, 0, 5, 1, 0, 0, 360, -1);
  jg.A_SolidD(0, 0, 5, -1, 0, 0, 360, 100);
  jg.A_SolidO(0, 0, 5, 1, 0, 0, 360, 5 - 1e-9);
  jg.A_SolidG(0, 0, 5, 1, 0, 0, 360, 2e-10);
  // Both A_SolidC calls share kind 12 and get the indexes 0 and 1, while every other kind starts
  // at 0.
  EXPECT_EQ(Order(jg), (Pairs{{1, 0}, {2, 0}, {12, 0}, {12, 1}, {13, 0}, {14, 0}, {15, 0}}));
  EXPECT_EQ(jg.EntSldC[1].fl, -1);
  // A negative he is kept with its sign, not refused or turned positive.
  EXPECT_EQ(jg.EntSldE[0].he, -1);
  EXPECT_EQ(jg.EntSldO[0].ri, 5 - 1e-9);
}

// Unlike the degenerate shapes, these calls are stored, with a default in place of the bad value.
TEST(Appenders, SubstituteInvalidCodes) {
  TJGdata jg;
  // The codes -7 and 11 are kept, while their neighbours -8 and 12 become -3. A bai of 0 or 1e-10
  // becomes 1, but -2e-10 stays, so it is the size that counts and not the sign.
  jg.A_Mark(1, 2, 0, 45, 12);
  jg.A_Mark(1, 2, -2e-10, 45, -7);
  jg.A_Mark(1, 2, 1e-10, 45, -8);
  jg.A_Mark(1, 2, 1, 45, 11);
  // An arc with an he of 0 is repaired to 1, whereas A_SolidG refuses the same value.
  jg.A_Arc(0, 0, 5, 10, 20, 0, 30);
  jg.A_Arc(0, 0, 5, 10, 20, -1e-10, 30);
  // The first argument is kept up to 9; 10 and -1 both fall back to 0.
  jg.A_Text(10, 0, 0, 1, 0, u"a");
  jg.A_Text(-1, 0, 0, 1, 0, u"b");
  jg.A_Text(9, 0, 0, 1, 0, u" ab ");
  ASSERT_EQ(jg.EntMarkN, 4);
  EXPECT_EQ(jg.EntMark[0].cod, -3);
  EXPECT_EQ(jg.EntMark[0].bai, 1);
  EXPECT_EQ(jg.EntMark[1].cod, -7);
  EXPECT_EQ(jg.EntMark[1].bai, -2e-10);
  EXPECT_EQ(jg.EntMark[2].cod, -3);
  EXPECT_EQ(jg.EntMark[2].bai, 1);
  EXPECT_EQ(jg.EntMark[3].cod, 11);
  ASSERT_EQ(jg.EntArcN, 2);
  EXPECT_EQ(jg.EntArc[0].he, 1);
  EXPECT_EQ(jg.EntArc[1].he, 1);
  ASSERT_EQ(jg.EntTextN, 3);
  EXPECT_EQ(jg.EntText[0].no, 0);
  EXPECT_EQ(jg.EntText[1].no, 0);
  EXPECT_EQ(jg.EntText[2].no, 9);
  // Blanks decide only whether a text is refused; a text that is stored is not trimmed.
  EXPECT_EQ(jg.EntText[2].st, u" ab ");
}

TEST(Appenders, StampTheAppendAttributes) {
  TJGdata jg;
  jg.w_IPNo = 4;
  jg.A_LGrp(3);
  jg.A_Lay(17);  // not range-checked
  // Mode 1 converts list positions to host codes: colour 10 becomes 101 and, below, line type 19
  // becomes 31.
  jg.A_Col(10, 1);
  jg.A_Ltp(19, 1);
  // Must come before A_Wid(-1), which takes the host's current width at the time of the call.
  jg.CurWid = 25;
  jg.A_Wid(-1);
  jg.A_Attr(31);
  jg.A_PCol(5, 0);
  jg.A_SColRGB(1, 2, 3);
  jg.A_Line(0, 0, 1, 1);
  jg.A_Ten(5, 6);
  jg.A_Mark(5, 6, 2, 0, 1);
  jg.A_Solid2(0, 0, 1, 1);
  // The solid is appended after the mark, yet aCol still holds the mark's colour: a fill does not
  // touch it.
  EXPECT_EQ(jg.aCol, jg.ColRGB(5));
  // Red is in the lowest byte, so 1, 2, 3 gives 1 + 512 + 196608 = 197121.
  EXPECT_EQ(jg.aSCol, 1 + 2 * 256 + 3 * 65536);
  const TJwwEntAttr& a = jg.EntLine[0].att;
  EXPECT_EQ(a.IPNo, 4);
  EXPECT_EQ(a.LGrp, 3);
  EXPECT_EQ(a.Lay, 17);
  EXPECT_EQ(a.Col, 101);
  EXPECT_EQ(a.Ltp, 31);
  EXPECT_EQ(a.Wid, 25);
  EXPECT_EQ(a.Attr, 23);  // z4 is dropped beside z5
  EXPECT_EQ(jg.EntLine[0].CrvNo, 0);
  // points and marks take the point colour, not the line colour
  EXPECT_EQ(jg.EntPnt[0].att.Col, 5);
  EXPECT_EQ(jg.EntMark[0].att.Col, 5);
  EXPECT_EQ(jg.EntPnt[0].att.Ltp, 31);
  EXPECT_EQ(jg.EntSld2[0].Color, 1 + 2 * 256 + 3 * 65536);
  // A solid keeps its fill in Color; its common attributes still carry the line colour.
  EXPECT_EQ(jg.EntSld2[0].att.Col, 101);
}

TEST(Setters, ReplaceOutOfRangeValues) {
  TJGdata jg;
  // Pairs a setter with the field it writes, so that one loop can serve them all.
  struct IntCase {
    void (TJGdata::*set)(int);
    int in;
    int TJGdata::*field;
    int out;
  };
  // One above the widest allowed value, so that A_Wid(-1) finds no usable width at the host either
  // and ends at 0.
  jg.CurWid = 30001;
  // For A_Attr only the five low bits count, and 8 is dropped beside 16: 24 gives 16, 71 gives 7,
  // and -1 gives 31 and then 23.
  const IntCase cases[] = {
      {&TJGdata::A_Wid, 30000, &TJGdata::w_Wid, 30000},
      {&TJGdata::A_Wid, 30001, &TJGdata::w_Wid, 0},
      {&TJGdata::A_Wid, -2, &TJGdata::w_Wid, 0},
      {&TJGdata::A_Wid, -1, &TJGdata::w_Wid, 0},  // CurWid is out of range too
      {&TJGdata::A_Mbs, 8, &TJGdata::w_Mbs, 8},
      {&TJGdata::A_Mbs, 9, &TJGdata::w_Mbs, 0},
      {&TJGdata::A_Mbs, -1, &TJGdata::w_Mbs, 0},
      {&TJGdata::A_SCol, 16777215, &TJGdata::w_SlCol, 16777215},
      {&TJGdata::A_SCol, 16777216, &TJGdata::w_SlCol, 0},
      {&TJGdata::A_SCol, -1, &TJGdata::w_SlCol, 0},
      {&TJGdata::A_Attr, 24, &TJGdata::w_Attr, 16},
      {&TJGdata::A_Attr, 8, &TJGdata::w_Attr, 8},
      {&TJGdata::A_Attr, 32, &TJGdata::w_Attr, 0},
      {&TJGdata::A_Attr, 7 + 64, &TJGdata::w_Attr, 7},
      {&TJGdata::A_Attr, -1, &TJGdata::w_Attr, 23},
  };
  for (const IntCase& c : cases) {
    // No case expects 12345, so a setter that leaves its field alone fails instead of passing on
    // an old value.
    jg.w_Wid = jg.w_Mbs = jg.w_SlCol = jg.w_Attr = 12345;
    (jg.*c.set)(c.in);
    EXPECT_EQ(jg.*c.field, c.out) << c.in;
  }
  jg.A_SColRGB(300, 0, 0);
  EXPECT_EQ(jg.w_SlCol, 0);
  // Each part is judged by itself and becomes 0 when it is outside 0 to 255, it is not clamped:
  // 255, -1, 256 leaves only the red 255.
  jg.A_SColRGB(255, -1, 256);
  EXPECT_EQ(jg.w_SlCol, 255);
  EXPECT_EQ(jg.aSCol, 255);
}

TEST(Setters, FontFallsBackToTheHostsFont) {
  TJGdata jg;
  jg.CurFont = u"ＭＳ 明朝";
  jg.A_Font(u"Arial");
  EXPECT_EQ(jg.w_Font, u"Arial");
  jg.A_Font(u"");
  EXPECT_EQ(jg.w_Font, u"ＭＳ 明朝");
  // Set again so that the fallback for "<>" has something to replace.
  jg.A_Font(u"Arial");
  jg.A_Font(u"<>");
  EXPECT_EQ(jg.w_Font, u"ＭＳ 明朝");
}

TEST(Texts, TakeSizesAndColourFromTheTextKind) {
  TJGdata jg;
  jg.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.5, 7};
  jg.A_Font(u"Gothic");
  jg.A_Mbs(6);
  jg.A_Col(2, 0);
  // The 9s must not show up in the text: a kind of 1 to 10 takes its sizes and colour from
  // Mojisyu.
  jg.A_Mjs(3, 9, 9, 9, 9, 0);
  jg.A_Text(1, 0, 0, 1, 0, u"kind 3");
  // Kind 0 uses the sizes passed here, and its colour 10 is converted to 101 by mode 1.
  jg.A_Mjs(0, 2.5, 3.5, 0.25, 10, 1);
  jg.A_Text(1, 0, 0, 1, 0, u"kind 0");
  jg.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
  ASSERT_EQ(jg.EntTextN, 2);
  const TJwwEntText& k3 = jg.EntText[0];
  EXPECT_EQ(k3.cn, 3);
  EXPECT_EQ(k3.cc, 6);
  EXPECT_EQ(k3.mw, 4.5);
  EXPECT_EQ(k3.mh, 5.5);
  EXPECT_EQ(k3.md, 0.5);
  EXPECT_EQ(k3.att.Col, 7);
  EXPECT_EQ(k3.fo, u"Gothic");
  const TJwwEntText& k0 = jg.EntText[1];
  EXPECT_EQ(k0.cn, 0);
  EXPECT_EQ(k0.mw, 2.5);
  EXPECT_EQ(k0.mh, 3.5);
  EXPECT_EQ(k0.md, 0.25);
  EXPECT_EQ(k0.att.Col, 101);
  // The dimension was appended last, and its text's colour is what remains in aCol, not the colour
  // 2 of its line.
  EXPECT_EQ(jg.aCol, jg.ColRGB(101));
  // the dimension: its own attributes, its line's and its text's, the text in the text kind
  ASSERT_EQ(jg.EntDimN, 1);
  const TJwwEntDim& d = jg.EntDim[0];
  EXPECT_EQ(d.att.Col, 2);
  EXPECT_EQ(d.lin.att.Col, 2);
  EXPECT_EQ(d.txt.att.Col, 101);
  EXPECT_EQ(d.txt.no, 2);
  EXPECT_EQ(d.txt.cn, 0);
  // The empty text is replaced by the length from (0,0) to (3,4), which is 5.
  EXPECT_EQ(d.txt.st, u"5");
  EXPECT_EQ(d.txt.x2, 1);
  EXPECT_EQ(d.lin.x2, 3);
  EXPECT_EQ(d.lin.CrvNo, 0);
}

TEST(Texts, KindOutOfRangeTakesTheHostsKind) {
  TJGdata jg;
  jg.CurMjs = 0;
  jg.CurMjsW = 4.5;
  jg.CurMjsH = 5;
  jg.CurMjsD = 0.25;
  jg.CurMjsC = 6;
  // With the host at kind 0, a bad kind takes the host's sizes and colour as well, and the
  // arguments are ignored.
  jg.A_Mjs(11, 1, 1, 1, 1, 0);
  EXPECT_EQ(jg.w_Mjs, 0);
  EXPECT_EQ(jg.w_MjsW, 4.5);
  EXPECT_EQ(jg.w_MjsH, 5);
  EXPECT_EQ(jg.w_MjsD, 0.25);
  EXPECT_EQ(jg.w_MjsC, 6);
  jg.CurMjs = 4;
  // With the host at kind 4, only the kind comes from the host; the sizes and colour passed here
  // are kept.
  jg.A_Mjs(-1, 1.5, 2.5, 3.5, 8, 0);
  EXPECT_EQ(jg.w_Mjs, 4);
  EXPECT_EQ(jg.w_MjsW, 1.5);
  EXPECT_EQ(jg.w_MjsC, 8);
  // a kind that is not 1..10 in the attribute state never indexes the kind table
  jg.w_Mjs = 11;
  jg.A_Text(0, 0, 0, 1, 0, u"x");
  ASSERT_EQ(jg.EntTextN, 1);
  EXPECT_EQ(jg.EntText[0].cn, 11);
  EXPECT_EQ(jg.EntText[0].mw, 1.5);
}

TEST(Dimensions, LengthTextIsSnappedToTenthsOfANanounit) {
  struct DimCase {
    double x2, y2;
    const char16_t* text;
  };
  // Ten decimals remain and trailing zeros go: the root of 0.05, 0.22360679774..., is written
  // 0.2236067977, and 1.23456789016 rounds up to end in 902.
  const DimCase cases[] = {
      {3, 4, u"5"},
      {0.1, 0.2, u"0.2236067977"},
      {1.23456789016, 0, u"1.2345678902"},
      {0, 1.23456789014, u"1.2345678901"},
      {1e20, 0, u"1E20"},
  };
  for (const DimCase& c : cases) {
    TJGdata jg;
    // A text of blanks alone counts as none, so the length is written; " 12 " below is kept as
    // given.
    jg.A_Dim(0, 0, c.x2, c.y2, 0, 0, 1, 0, u" \u3000");
    ASSERT_EQ(jg.EntDimN, 1);
    EXPECT_EQ(jg.EntDim[0].txt.st, c.text);
  }
  TJGdata jg;
  jg.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u" 12 ");
  EXPECT_EQ(jg.EntDim[0].txt.st, u" 12 ");
}

TEST(Solid4, ReducesCoincidingCornersInOrder) {
  // Corners (0,0) (1,0) (1,1) (0,1); each case moves one onto another.
  struct Case {
    // The corners as x, y pairs in the order of the arguments.
    double p[8];
    int kind;  // 0: nothing stored
    // The corners of the triangle that is left, in their original order, when kind is 10.
    double first[6];
  };
  const Case cases[] = {
      {{0, 0, 1, 0, 1, 1, 0, 1}, 11, {0, 0, 1, 0, 1, 1}},
      {{0, 0, 0, 0, 1, 1, 0, 1}, 10, {0, 0, 1, 1, 0, 1}},  // p2 = p1: p1 p3 p4
      {{0, 0, 1, 0, 0, 0, 0, 1}, 0, {}},                   // p3 = p1
      {{0, 0, 1, 0, 1, 1, 0, 0}, 10, {0, 0, 1, 0, 1, 1}},  // p4 = p1: p1 p2 p3
      {{0, 0, 1, 0, 1, 0, 0, 1}, 10, {0, 0, 1, 0, 0, 1}},  // p3 = p2: p1 p2 p4
      {{0, 0, 1, 0, 1, 1, 1, 0}, 0, {}},                   // p4 = p2
      {{0, 0, 1, 0, 1, 1, 1, 1}, 10, {0, 0, 1, 0, 1, 1}},  // p4 = p3: p1 p2 p3
  };
  for (const Case& c : cases) {
    TJGdata jg;
    jg.A_SCol(99);
    jg.A_Solid4(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
    if (c.kind == 0) {
      EXPECT_EQ(jg.EntN, 0);
      continue;
    }
    ASSERT_EQ(jg.EntN, 1);
    EXPECT_EQ(jg.EntNo[0].yn, c.kind);
    if (c.kind == 10) {
      const TJwwEntSld3& s = jg.EntSld3[0];
      EXPECT_EQ(s.Color, 99);
      const double got[6] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
      for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], c.first[k]) << k;
    } else {
      EXPECT_EQ(jg.EntSld4[0].Color, 99);
      // The fourth corner has no place in first, so it is checked here.
      EXPECT_EQ(jg.EntSld4[0].y4, 1);
    }
  }
}

TEST(Store, OrderListFollowsAppending) {
  TJGdata jg;
  jg.A_Circle(0, 0, 1);
  jg.A_Line(0, 0, 1, 1);
  jg.A_Circle(0, 0, 2);
  // The second circle comes after the line but has index 1 among the circles, so drawing order can
  // be recovered only from this list.
  EXPECT_EQ(Order(jg), (Pairs{{2, 0}, {1, 0}, {2, 1}}));
}
