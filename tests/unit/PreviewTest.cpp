// The parameter page's picture on the control models: for the fields as typed it shows what OK
// then writes, over the picked entities and the points, in a view that holds all of it; a value
// the page turns down draws nothing and marks its field, and OK then beeps and puts the keyboard
// there. The page names its command.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "BufferLines.h"
#include "Constructions.h"
#include "DrawingWriter.h"
#include "Inputs.h"
#include "JwwGaibu.h"
#include "Preview.h"
#include "TempFolder.h"
#include "Unit1.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPiD = std::numbers::pi;

// Points 1 to 3, a line, a circle in colour 3, an arc in line type 2, a tilted ellipse and a
// point: every kind of entity the picture shows.
const char kHost[] =
    "hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 13 24\r\nhp3 -30 5\r\n"
    "100 0 100 50\r\nlc3\r\nci 50 50 20\r\nlt2\r\nci 0 0 40 30 120 1 0\r\nlt1\r\n"
    "ci 0 0 60 0 0 0.5 30\r\npt 5 5\r\n";
// The same with a second line, for a page that needs two.
const char kHostTwoLines[] =
    "hk 0\r\nlg2\r\nly5\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 13 24\r\nhp3 -30 5\r\n"
    "100 0 100 50\r\n0 30 80 90\r\nlc3\r\nci 50 50 20\r\nlt2\r\nci 0 0 40 30 120 1 0\r\nlt1\r\n"
    "ci 0 0 60 0 0 0.5 30\r\npt 5 5\r\n";

// Texts typed into one field, the others as the page shows them: plain values, each row's bounds
// (a length must exceed 1e-10, a flattening 1e-10, a count lies in 1 to 10000, a division count
// in 2 to 10000), angles beyond a turn either way, and texts that are no number.
const char* const kTexts[] = {"",      "0",      "1",      "2",     "-1",    "2.5",  "1e-10",
                              "2e-10", "-1e-10", "-2e-10", "10000", "10001", "-7.5", "725",
                              "-30",   "360",    "1e6",    "abc",   " 12"};

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewTempFolder("preview");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // A form shown for `sw` over `host` (none: no exchange file), without a settings file.
  std::unique_ptr<TForm1> Shown(const std::string& sw, const char* host = kHost) {
    fs::remove(dir_ / "w326.dat");
    fs::remove(dir_ / "JWC_TEMP.TXT");
    if (host) std::ofstream(dir_ / "JWC_TEMP.TXT", std::ios::binary) << host;
    std::vector<std::u16string> args;
    if (!sw.empty()) args.push_back(Utf8ToUtf16(sw));
    auto f = std::make_unique<TForm1>(args, Utf8ToUtf16((dir_ / "w326").string()));
    f->FormShow();
    return f;
  }

  fs::path dir_;
};

TEditModel& Edit(TForm1& f, int k) {
  return k == 0 ? f.EditA1 : k == 1 ? f.EditA2 : f.EditA3;
}

std::vector<std::string> Written(const TDrawing& d) {
  TJGdata jg;
  WriteDrawing(jg, d);
  return BufferLines(jg);
}

std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- the view holds everything finite ----

struct TInView {
  const TPreviewView& v;
  std::string what;
  // The extent of the points held against the view.
  double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;

  // Room for the rounding of the view's own corners.
  double Slack() const { return 1e-12 * (v.x2 - v.x1); }
  void Point(TPoint p) {
    x1 = std::min(x1, p.x), y1 = std::min(y1, p.y), x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
    EXPECT_TRUE(p.x >= v.x1 - Slack() && p.x <= v.x2 + Slack() && p.y >= v.y1 - Slack() &&
                p.y <= v.y2 + Slack())
        << what << ": (" << p.x << ", " << p.y << ") outside " << v.x1 << " " << v.y1 << " " << v.x2
        << " " << v.y2;
  }
  void operator()(const TEndlessLine& l) {
    Point(l.p);
    // Cut at the border: both ends on the line, each on the view's border or where the host's
    // 1e8-long line ends.
    TLineSeg cut;
    ASSERT_TRUE(CutToView(l, v, cut)) << what;
    const TPoint u{std::cos(l.th), std::sin(l.th)};
    const TLineSeg ends = EndsOf(l);
    const double tol = 1e-9 * (v.x2 - v.x1);
    for (const TPoint e : {cut.a, cut.b}) {
      EXPECT_TRUE(e.x >= v.x1 && e.x <= v.x2 && e.y >= v.y1 && e.y <= v.y2) << what;
      EXPECT_NEAR(Cross(u, e - l.p), 0, tol) << what;
      const double border = std::min({e.x - v.x1, v.x2 - e.x, e.y - v.y1, v.y2 - e.y});
      EXPECT_TRUE(border <= tol || Distance(e, ends.a) <= tol || Distance(e, ends.b) <= tol)
          << what << ": a cut end inside the view, " << border << " from its border";
    }
  }
  void operator()(const TLineSeg& l) { Point(l.a), Point(l.b); }
  void operator()(const TCircle& c) {
    for (int i = 0; i < 360; ++i) {
      const double t = i * kPiD / 180;
      Point({c.c.x + std::fabs(c.r) * std::cos(t), c.c.y + std::fabs(c.r) * std::sin(t)});
    }
  }
  void operator()(const TConic& k) {
    for (const TPoint p : ConicOutline(k, 3600)) Point(p);
  }
  void operator()(const TLonePoint& p) { Point(p.p); }
  void operator()(const TPointSeries& s) {
    for (const TPoint p : s.points) Point(p);
  }
};

void ExpectViewHoldsAll(const TPreview& p, const std::string& what) {
  const TPreviewView& v = p.view;
  EXPECT_LT(v.x1, v.x2) << what;
  EXPECT_NEAR(v.x2 - v.x1, v.y2 - v.y1, 1e-12 * (v.x2 - v.x1)) << what << ": not a square";
  TInView in{v, what};
  for (const TPickedEntity& e : p.picked) std::visit(in, e.shape);
  for (const TRingedPoint& r : p.points) in.Point(r.p);
  for (const TDrawingPart& part : p.drawing.parts) std::visit(in, part);
  // And no more than a tenth to spare on each side of the longer way: the endless lines' 1e8-long
  // ends do not widen it.
  const double longer = std::max(in.x2 - in.x1, in.y2 - in.y1);
  EXPECT_NEAR(v.x2 - v.x1, 1.2 * longer, 1e-3 * longer) << what;
}

}  // namespace

// For every page command and every text in each of its fields: the picture's drawing, put through
// the writer, is what OK writes for the same texts; each of its parts reaches the host; the view
// holds it all. A value OK turns down draws nothing, marks its field, and OK then beeps and puts
// the keyboard on that field.
TEST_F(PreviewTest, DrawsWhatOkWrites) {
  int pages = 0, accepted = 0, rejected = 0, drawn = 0;
  for (const TConstruction& row : Constructions()) {
    if (!row.ShowsPage()) continue;
    ++pages;
    // Each field alone (the others as the page shows them), then all of them at once (-1).
    for (int k = -1; k < 3; ++k) {
      if (k >= 0 && !row.Fields[static_cast<std::size_t>(k)].Caption) continue;
      for (const char* text : kTexts) {
        const std::string what = Utf16ToUtf8(row.Switch) + " EditA" +
                                 (k < 0 ? std::string("*") : std::to_string(k + 1)) + "=\"" + text +
                                 "\"";
        SCOPED_TRACE(what);
        const bool twoLines = row.Needs == TNeeds::TwoLines;
        auto f = Shown(Utf16ToUtf8(row.Switch), twoLines ? kHostTwoLines : kHost);
        for (int i = 0; i < 3; ++i)
          if (k < 0 || i == k) Edit(*f, i).Text = Utf8ToUtf16(text);
        const std::vector<std::string> before = BufferLines(*f->JG);
        const TPreview p = f->PagePreview();
        ASSERT_TRUE(p.shown);
        EXPECT_EQ(p.points.size(), 3u);
        EXPECT_EQ(p.picked.size(), twoLines ? 6u : 5u);
        ExpectViewHoldsAll(p, what);
        for (const TDrawingPart& part : p.drawing.parts) {
          // One command at least for each part (a series: its start and a command a point).
          const std::size_t n = Written(TDrawing{{part}}).size();
          const auto* series = std::get_if<TPointSeries>(&part);
          EXPECT_GE(n, series ? series->points.size() + 1 : 1u) << "a part the host never gets";
        }

        f->Button1Click();
        if (p.marked >= 0) {
          ++rejected;
          if (k >= 0) {
            EXPECT_EQ(p.marked, k);
          }
          EXPECT_TRUE(p.drawing.parts.empty());
          EXPECT_FALSE(f->CloseRequested);
          EXPECT_TRUE(f->BeepRequested);
          EXPECT_EQ(f->FocusRequested, &Edit(*f, p.marked));
          EXPECT_EQ(BufferLines(*f->JG), before);
        } else {
          ++accepted;
          EXPECT_TRUE(f->CloseRequested);
          EXPECT_FALSE(f->BeepRequested);
          if (!p.drawing.parts.empty()) ++drawn;
          EXPECT_EQ(BufferLines(*f->JG), Plus(before, Written(p.drawing)));
        }
      }
    }
  }
  EXPECT_GE(pages, 5);
  EXPECT_GT(accepted, 0);
  EXPECT_GT(drawn, accepted / 2);
  EXPECT_GT(rejected, 0);
}

// The drawing is taken as the host gets it: of parallels 1e300 apart only the first has ends the
// host tells apart (the others' ends 1e8 apart round to one point so far out), so the host gets
// one line of the three, and the picture shows one.
TEST_F(PreviewTest, LeavesOutWhatTheHostIsNotGiven) {
  auto f = Shown("/R13", "hp1 0 0\r\n");
  f->EditA1.Text = u"0";
  f->EditA2.Text = u"1e300";
  f->EditA3.Text = u"3";
  const TConstruction& row = *FindConstruction(u"/R13");
  EXPECT_EQ(row.Run(MakeInputs(*f->JG, row, u"", {0, 1e300, 3})).parts.size(), 3u);
  const TPreview p = f->PagePreview();
  ASSERT_EQ(p.drawing.parts.size(), 1u);
  EXPECT_EQ(std::get<TEndlessLine>(p.drawing.parts[0]).p.y, 0);
  const std::vector<std::string> before = BufferLines(*f->JG);
  f->Button1Click();
  EXPECT_EQ(BufferLines(*f->JG).size(), before.size() + 1);
}

// The view, worked out by hand: the finite parts with a tenth to spare on each side, as a square,
// y up; the endless lines only by the points they are drawn through.
TEST_F(PreviewTest, ViewFitsTheFiniteParts) {
  struct Row {
    const char* what;
    const char* sw;
    const char* host;
    std::vector<std::string> edits;
    TPreviewView view;
  };
  const Row rows[] = {
      // A circle of 100 about (10, 20): 200 across, 240 with the margins.
      {"circle", "/R10", "hp1 10 20\r\n", {"100", "1", "0"}, {-110, -100, 130, 140}},
      // An ellipse of half axes 100 and 50 turned upright: 100 wide, 200 high.
      {"upright ellipse", "/R10", "hp1 0 0\r\n", {"100", "0.5", "90"}, {-120, -120, 120, 120}},
      // Three parallels 10 apart through (0, 0), (0, 10), (0, 20): 20 high, nothing wide.
      {"parallels", "/R13", "hp1 0 0\r\n", {"0", "10", "3"}, {-12, -2, 12, 22}},
      // Turned down: the point alone, with the empty picture's size about it.
      {"rejected", "/R10", "hp1 10 20\r\n", {"0", "1", "0"}, {-40, -30, 60, 70}},
      // Nothing at all: the empty picture about the origin.
      {"empty", "/R11", "", {"4"}, {-50, -50, 50, 50}},
      // A picked quarter arc reaches its extreme at 90 degrees only.
      {"quarter arc", "/R11", "ci 0 0 50 0 90 1 0\r\n", {"1"}, {-5, -5, 55, 55}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    auto f = Shown(r.sw, r.host);
    for (std::size_t i = 0; i < r.edits.size(); ++i)
      Edit(*f, static_cast<int>(i)).Text = Utf8ToUtf16(r.edits[i]);
    const TPreviewView v = f->PagePreview().view;
    EXPECT_NEAR(v.x1, r.view.x1, 1e-9);
    EXPECT_NEAR(v.y1, r.view.y1, 1e-9);
    EXPECT_NEAR(v.x2, r.view.x2, 1e-9);
    EXPECT_NEAR(v.y2, r.view.y2, 1e-9);
  }
}

// What the picture takes from the store: the picked entities in their colours and line types,
// the indicated points by number, the construction in the tool's colour.
TEST_F(PreviewTest, EntitiesInTheirColours) {
  auto f = Shown("/R11");
  const TPreview p = f->PagePreview();
  ASSERT_EQ(p.picked.size(), 5u);
  EXPECT_TRUE(std::holds_alternative<TLineSeg>(p.picked[0].shape));
  EXPECT_EQ(p.picked[0].rgb, f->JG->ColRGB(1));
  EXPECT_TRUE(std::holds_alternative<TCircle>(p.picked[1].shape));
  EXPECT_EQ(p.picked[1].rgb, f->JG->ColRGB(3));
  EXPECT_TRUE(std::holds_alternative<TConic>(p.picked[2].shape));
  EXPECT_EQ(p.picked[2].ltp, 2);
  EXPECT_TRUE(std::holds_alternative<TConic>(p.picked[3].shape));
  EXPECT_EQ(p.picked[3].ltp, 1);
  EXPECT_TRUE(std::holds_alternative<TLonePoint>(p.picked[4].shape));
  ASSERT_EQ(p.points.size(), 3u);
  EXPECT_EQ(p.points[2].number, 3);
  EXPECT_EQ(p.points[2].p.x, -30);
  EXPECT_EQ(p.drawingRgb, f->JG->ColRGB(9));
  EXPECT_NE(p.drawingRgb, p.picked[0].rgb);
}

// Without what the construction needs OK cannot draw either: the picture shows the points alone,
// marks no field, and OK beeps without moving the keyboard.
TEST_F(PreviewTest, NeedsUnmet) {
  auto f = Shown("/R14", "hp1 10 20\r\nhp2 13 24\r\n");
  const TPreview p = f->PagePreview();
  EXPECT_TRUE(p.drawing.parts.empty());
  EXPECT_EQ(p.marked, -1);
  EXPECT_EQ(p.points.size(), 2u);
  f->Button1Click();
  EXPECT_FALSE(f->CloseRequested);
  EXPECT_TRUE(f->BeepRequested);
  EXPECT_EQ(f->FocusRequested, nullptr);
}

// The marked field is the first one turned down, and the texts are read as OK reads them but
// left as typed.
TEST_F(PreviewTest, MarksTheFirstFieldTurnedDown) {
  auto f = Shown("/R12");
  f->EditA1.Text = u"100";
  f->EditA2.Text = u"0";
  f->EditA3.Text = u"0";
  EXPECT_EQ(f->PagePreview().marked, 1);
  f->EditA2.Text = u"5";
  EXPECT_EQ(f->PagePreview().marked, 2);
  f->EditA3.Text = u"4";
  EXPECT_EQ(f->PagePreview().marked, -1);
  EXPECT_EQ(f->PagePreview().drawing.parts.size(), 4u);
  EXPECT_EQ(f->EditA2.Text, u"5");
  EXPECT_EQ(f->c12_d, 10);  // the form's fields change only on OK
}

// The page's line names its command, so that two pages of the same fields differ; the settings
// page alone and an immediate command have no picture and no such line.
TEST_F(PreviewTest, PageNamesItsCommand) {
  std::vector<std::u16string> seen;
  for (const TConstruction& row : Constructions()) {
    if (!row.ShowsPage()) continue;
    auto f = Shown(Utf16ToUtf8(row.Switch));
    EXPECT_TRUE(f->LabelCommand.Visible);
    EXPECT_NE(f->LabelCommand.Caption.find(row.Japanese), std::u16string::npos);
    EXPECT_EQ(f->LabelCommand.Caption.rfind(row.Switch, 0), 0u);
    for (const std::u16string& other : seen) EXPECT_NE(f->LabelCommand.Caption, other);
    seen.push_back(f->LabelCommand.Caption);
  }
  auto settings = Shown("");
  EXPECT_FALSE(settings->LabelCommand.Visible);
  EXPECT_FALSE(settings->PagePreview().shown);
  EXPECT_FALSE(Shown("/R1")->PagePreview().shown);
}

// An endless line is cut where it crosses the view's border, wherever it runs, and ends where the
// line written for it does, 5e7 from its point either way; one that passes the view by has no
// piece in it.
TEST(CutToView, AtTheBorder) {
  const TPreviewView v{-10, -10, 10, 10};
  struct Row {
    TPoint p;
    double th;
    bool crosses;
    TLineSeg cut;  // when it crosses (either order)
  };
  const Row rows[] = {
      {{0, 0}, 0, true, {{-10, 0}, {10, 0}}},
      {{0, 5}, kPiD / 2, true, {{0, -10}, {0, 10}}},
      {{0, 0}, kPiD / 4, true, {{-10, -10}, {10, 10}}},
      {{100, 0}, kPiD, true, {{-10, 0}, {10, 0}}},    // through a point far outside
      {{5e7 + 5, 0}, 0, true, {{5, 0}, {10, 0}}},     // ending in the view, one end
      {{5e7 + 5, 0}, kPiD, true, {{5, 0}, {10, 0}}},  // and the other
      {{0, 20}, 0, false, {}},
      {{30, 0}, kPiD / 4, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.th);
    TLineSeg cut;
    ASSERT_EQ(CutToView({r.p, r.th}, v, cut), r.crosses);
    if (!r.crosses) continue;
    const bool same = Distance(cut.a, r.cut.a) < 1e-6 && Distance(cut.b, r.cut.b) < 1e-6;
    const bool swapped = Distance(cut.a, r.cut.b) < 1e-6 && Distance(cut.b, r.cut.a) < 1e-6;
    EXPECT_TRUE(same || swapped) << cut.a.x << " " << cut.a.y << " " << cut.b.x << " " << cut.b.y;
  }
}
