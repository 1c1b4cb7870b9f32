// A run's two ends around the construction: the inputs gathered from the store (what is left out,
// how the argument is taken, counts that lie), and the one writer (what goes before each part).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BufferLines.h"
#include "Constructions.h"
#include "DrawingWriter.h"
#include "Inputs.h"
#include "JwwGaibu.h"
#include "Utf.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TInputs FromHost(const std::vector<std::string>& host, const char16_t* sw = u"/R21",
                 const std::u16string& arg = u"") {
  TJGdata jg;
  for (const std::string& line : host) jg.ParseTempLine(Utf8ToUtf16(line));
  return MakeInputs(jg, *FindConstruction(sw), arg, {});
}

// Every number of every kind of entity, spoiled one at a time: the entity is left out, the
// others stay, in store order.
TEST(Inputs, AnEntityWithANumberThatIsNotFiniteIsLeftOut) {
  for (const double bad : {kInf, -kInf, kNaN}) {
    for (int field = 0; field < 4; ++field) {
      TJGdata jg;
      for (int i = 0; i < 3; ++i) {
        TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
        l.x1 = i, l.y1 = 0, l.x2 = i, l.y2 = 1;
      }
      double* spoil[] = {&jg.EntLine[0].x1, &jg.EntLine[0].y1, &jg.EntLine[0].x2,
                         &jg.EntLine[0].y2};
      *spoil[field] = bad;
      const TInputs in = MakeInputs(jg, *FindConstruction(u"/R5"), u"", {});
      ASSERT_EQ(in.lines.size(), 2u) << "line field " << field;
      EXPECT_EQ(in.lines[0].a.x, 1);
      EXPECT_EQ(in.lines[1].a.x, 2);
    }
    for (int field = 0; field < 3; ++field) {
      TJGdata jg;
      for (int i = 0; i < 2; ++i) {
        TJwwEntCircle& c = GrowAppend(jg.EntCirc, jg.EntCircN);
        c.cx = i, c.cr = 1;
      }
      double* spoil[] = {&jg.EntCirc[0].cx, &jg.EntCirc[0].cy, &jg.EntCirc[0].cr};
      *spoil[field] = bad;
      const TInputs in = MakeInputs(jg, *FindConstruction(u"/R22"), u"", {});
      ASSERT_EQ(in.circles.size(), 1u) << "circle field " << field;
      EXPECT_EQ(in.circles[0].c.x, 1);
    }
    for (int field = 0; field < 7; ++field) {
      TJGdata jg;
      for (int i = 0; i < 2; ++i) {
        TJwwEntArc& a = GrowAppend(jg.EntArc, jg.EntArcN);
        a.cx = i, a.cr = 1, a.sa = 0, a.ea = 90, a.he = 1, a.ka = 0;
      }
      TJwwEntArc& a = jg.EntArc[0];
      double* spoil[] = {&a.cx, &a.cy, &a.cr, &a.sa, &a.ea, &a.he, &a.ka};
      *spoil[field] = bad;
      const TInputs in = MakeInputs(jg, *FindConstruction(u"/R22"), u"", {});
      ASSERT_EQ(in.arcs.size(), 1u) << "arc field " << field;
      EXPECT_EQ(in.arcs[0].c.x, 1);
    }
  }
}

// So a construction of the first picked line takes the first one there is.
TEST(Inputs, TheFirstLineIsTheFirstFiniteOne) {
  TJGdata jg;
  for (const double y : {kInf, 5.0}) {
    TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
    l.y2 = y;
  }
  const TInputs in = MakeInputs(jg, *FindConstruction(u"/R5"), u"", {});
  ASSERT_EQ(in.lines.size(), 1u);
  EXPECT_EQ(in.lines[0].b.y, 5);
}

TEST(Inputs, CountsBeyondTheArraysReadWhatIsThere) {
  TJGdata jg;
  TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
  l.x2 = 1;
  jg.EntLineN = 1 << 30;
  jg.EntCircN = -5;
  const TInputs in = MakeInputs(jg, *FindConstruction(u"/R21"), u"", {});
  EXPECT_EQ(in.lines.size(), jg.EntLine.size());
  EXPECT_TRUE(in.circles.empty());
}

TEST(Inputs, TheArgumentIsTakenOnlyWhereTheRowTakesOne) {
  struct Case {
    const char16_t* sw;
    const char16_t* arg;
    double want;
  };
  const Case cases[] = {
      {u"/R4", u"30", 30}, {u"/R7", u"-12.5", -12.5}, {u"/R17", u"2.5", 2.5},
      {u"/R4", u"x", 0},   {u"/R1", u"30", 0},        {u"/R21", u"7", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FromHost({}, c.sw, c.arg).arg, c.want) << Utf16ToUtf8(c.sw);
}

TEST(Inputs, ArcsAreConicsWithTheirSpan) {
  const TInputs in = FromHost({"ci 1 2 3 350 10 0.5 30", "ci 0 0 1 45 45 1 0", "ci 5 5 2"});
  ASSERT_EQ(in.arcs.size(), 2u);
  EXPECT_EQ(in.arcs[0].span, 20);
  EXPECT_FALSE(in.arcs[0].whole);
  EXPECT_EQ(in.arcs[0].he, 0.5);
  EXPECT_EQ(in.arcs[0].ka, 30);
  EXPECT_TRUE(in.arcs[1].whole);  // ends that meet: a whole ellipse
  ASSERT_EQ(in.circles.size(), 1u);
  EXPECT_TRUE(in.circles[0].whole);
  EXPECT_EQ(in.circles[0].he, 1);
}

// ---- the writer ----

std::vector<std::string> Written(const TDrawing& d) {
  TJGdata jg;
  WriteDrawing(jg, d);
  return BufferLines(jg);
}

TEST(DrawingWriter, WritesWhatGoesBeforeEachPart) {
  struct Case {
    const char* what;
    TDrawing drawing;
    std::vector<std::string> want;
  };
  TDrawing lone, series, empty, lineThenPoints, twoSeries, conics;
  lone.LonePoint({1, 2});
  series.Points() = {{1, 2}, {3, 4}};
  empty.Points();
  lineThenPoints.Line({0, 0}, {1, 1});
  lineThenPoints.Points().push_back({5, 6});
  twoSeries.Points().push_back({1, 1});
  twoSeries.Circle({0, 0}, 2);
  twoSeries.Points().push_back({2, 2});
  conics.Conic({{1, 2}, 3, 0.5, 30});
  conics.Conic({{1, 2}, 3, 0.5, 30, 10, 20, false});
  const Case cases[] = {
      {"a lone point", lone, {"pn9", "pt 1 2"}},
      {"a series", series, {"bz", "pn9", "pt 1 2", "pt 3 4"}},
      {"an empty series is still begun", empty, {"bz", "pn9"}},
      {"a series after a line", lineThenPoints, {"0 0 1 1", "bz", "pn9", "pt 5 6"}},
      // The colour is the store's attribute state: set once, it is not written again.
      {"each series begun", twoSeries, {"bz", "pn9", "pt 1 1", "ci 0 0 2", "bz", "pt 2 2"}},
      {"a whole conic from sa to sa, an arc to sa + span",
       conics,
       {"ci 1 2 3 0 0 0.5 30", "ci 1 2 3 10 30 0.5 30"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.drawing), c.want) << c.what;
}

// An endless line is 1e8 long, centred on its point, its first end towards its angle (the
// second end half a turn of the decimal pi away: a hair off the axis, as the host has always
// been given it).
TEST(DrawingWriter, AnEndlessLineIsCentredOnItsPoint) {
  TDrawing d;
  d.EndlessLine({10, 20}, 0);
  const std::vector<std::string> got = Written(d);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].rfind("50000010 20 -49999990 20.00000", 0), 0u) << got[0];
}

}  // namespace
