// Every construction of the table over drawings as drafters make them (DraftedDrawings.h), with
// the points indicated as drafters pick them (on the part's own grid points, at centres, on the
// ends of lines and arcs, on curves, two or three of them at one place), the axis along and
// across the turned part, the angles and steps and page values a drafter types, and the lines or
// circles picked first in turn; each answer checked for what it means on its drawing
// (AnswerChecks.h).
//
// The switches come from the table, so a new row is run as soon as it is added, and fails until
// its choices here and its meaning in AnswerChecks.cpp are written. "/R21" has a reference of
// its own (DraftedR21Test.cpp).
//
// The quick set runs in the quick loop; every drawing and choice (DraftedMeaningSlow) in the slow
// suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AnswerChecks.h"
#include "Constructions.h"
#include "DraftedDrawings.h"
#include "JwwGaibu.h"
#include "Utf.h"

namespace {

using namespace meaning;

// ---- which choices each row runs over ----

// Whose picked entities a row is run on: all of them; each line first in turn (a row that
// takes the first line); each pair of lines (the first two lines); each pair of circles and
// circular arcs (the first two circles).
enum class TPick {
  kAll,
  kEachLineFirst,
  kEachLineFirstOrNone,
  kLinePairs,
  kCirclePairs,
  kEntityPairs,
  kEntityTriples
};

// What of the indicated points and the axis a row reads: it runs over every choice of them.
enum class TReads { kNeither, kAxis, kPoints };

struct TMeaning {
  const char16_t* sw;
  TReads reads;
  TPick pick;
  bool elsewhere = false;  // checked by a test of its own
};

const TMeaning kMeanings[] = {
    {u"/R1", TReads::kPoints, TPick::kAll},
    {u"/R2", TReads::kPoints, TPick::kAll},
    {u"/R3", TReads::kPoints, TPick::kAll},
    {u"/R4", TReads::kPoints, TPick::kAll},
    {u"/R5", TReads::kPoints, TPick::kEachLineFirst},
    {u"/R6", TReads::kPoints, TPick::kEachLineFirst},
    {u"/R7", TReads::kPoints, TPick::kEachLineFirst},
    {u"/R8", TReads::kPoints, TPick::kAll},
    {u"/R9", TReads::kPoints, TPick::kAll},
    {u"/R10", TReads::kPoints, TPick::kAll},
    {u"/R11", TReads::kNeither, TPick::kAll},
    {u"/R12", TReads::kPoints, TPick::kAll},
    {u"/R13", TReads::kPoints, TPick::kAll},
    {u"/R14", TReads::kPoints, TPick::kEachLineFirst},
    {u"/R15", TReads::kNeither, TPick::kLinePairs},
    {u"/R16", TReads::kPoints, TPick::kAll},
    {u"/R17", TReads::kNeither, TPick::kAll},
    {u"/R18", TReads::kNeither, TPick::kCirclePairs},
    {u"/R19", TReads::kPoints, TPick::kAll},
    {u"/R20", TReads::kPoints, TPick::kAll},
    {u"/R21", TReads::kNeither, TPick::kAll, true},  // DraftedR21Test.cpp
    {u"/R22", TReads::kNeither, TPick::kAll},
    {u"/R23", TReads::kPoints, TPick::kAll},
    {u"/R24", TReads::kAxis, TPick::kEachLineFirstOrNone},
    {u"/R25", TReads::kNeither, TPick::kAll},
    {u"/R26", TReads::kPoints, TPick::kLinePairs},
    {u"/R27", TReads::kPoints, TPick::kAll},
    {u"/R28", TReads::kPoints, TPick::kAll},
    {u"/R29", TReads::kNeither, TPick::kEntityPairs},
    {u"/R30", TReads::kPoints, TPick::kEntityTriples},
};

const TMeaning* FindMeaning(const std::u16string& sw) {
  for (const TMeaning& m : kMeanings)
    if (sw == m.sw) return &m;
  return nullptr;
}

// The drawing's size: the larger side of its entities' extent.
double SizeOf(const TDraftedDrawing& d) {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  const auto take = [&](TPoint p, double r) {
    x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
    x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
  };
  for (const TDraftLine& l : d.lines) take(l.a, 0), take(l.b, 0);
  for (const TDraftCircle& c : d.circles) take(c.c, c.r);
  for (const TDraftArc& a : d.arcs) take(a.c, a.r);
  return std::max(x1 - x0, y1 - y0);
}

// A round number at most x, as a drafter types one: 1, 2, 2.5 or 5 times a power of ten.
double Round(double x) {
  const double p = std::pow(10.0, std::floor(std::log10(x)));
  double best = p;
  for (const double m : {2.0, 2.5, 5.0})
    if (m * p <= x) best = m * p;
  return Digits15(best);
}

TConic ConicOf(const TDraftArc& a) {
  double span = std::fmod(a.ea - a.sa, 360.0);
  if (span <= 0) span += 360;
  return {a.c, a.r, a.he, a.ka, a.sa, span, a.sa == a.ea};
}

TPoint Host(TPoint p) {
  return {Digits15(p.x), Digits15(p.y)};
}

// Points 1 to 3 as a drafter indicates them: the part's own (grid points, centres, corners),
// the centres of curves, the ends of lines and arcs, points on curves (the top and 45 degrees
// of a circle, the middle of an arc), mixed; every fourth choice two at one place.
std::vector<std::array<TPoint, 3>> PointChoices(const TDraftedDrawing& d, bool all) {
  std::vector<std::vector<TPoint>> kinds(4);
  kinds[0] = d.points;
  for (const TDraftCircle& c : d.circles) {
    kinds[1].push_back(c.c);
    kinds[3].push_back(Host(c.c + c.r * Dir(90)));
    kinds[3].push_back(Host(c.c + c.r * Dir(45)));
  }
  for (const TDraftArc& a : d.arcs) {
    const TConic k = ConicOf(a);
    kinds[1].push_back(a.c);
    if (!k.whole)
      kinds[2].push_back(Host(CurvePoint(k, a.sa))), kinds[2].push_back(Host(CurvePoint(k, a.ea)));
    kinds[3].push_back(Host(CurvePoint(k, a.sa + SpanDeg(k) / 2)));
  }
  for (const TDraftLine& l : d.lines) kinds[2].push_back(l.a), kinds[2].push_back(l.b);
  std::vector<const std::vector<TPoint>*> ks;
  for (const auto& k : kinds)
    if (!k.empty()) ks.push_back(&k);
  std::vector<std::array<TPoint, 3>> out;
  const int count = all ? 16 : 5;
  for (int t = 0; t < count; ++t) {
    std::array<TPoint, 3> p;
    for (std::size_t m = 0; m < 3; ++m) {
      const std::vector<TPoint>& kind = *ks[(static_cast<std::size_t>(t) + m) % ks.size()];
      p[m] = kind[(3 * static_cast<std::size_t>(t) + 5 * m) % kind.size()];
    }
    if (t % 4 == 2) p[1] = p[0];
    if (t % 4 == 3) p[2] = p[1];
    out.push_back(p);
  }
  return out;
}

std::vector<std::string> Arguments(const TConstruction& row, const TDraftedDrawing& d, bool all) {
  if (row.Arg == TSwitchArg::Angle) {
    if (!all) return {"30", "-123.4"};
    return {"0", "30", "45", "90", "-123.4", "270"};
  }
  if (row.Arg == TSwitchArg::Step) {
    const double size = SizeOf(d);
    std::vector<std::string> out;
    for (const double part : all ? std::vector<double>{20, 7, 50} : std::vector<double>{20}) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.15g", Round(size / part));
      out.push_back(buf);
    }
    return out;
  }
  return {""};
}

using TFields = std::array<double, 3>;

// The page's values a drafter types for the drawing: round lengths of its size, counts, angles
// (in [0, 360), as the page takes them).
std::vector<TFields> PageValues(const TConstruction& row, const TDraftedDrawing& d, bool all) {
  if (!row.ShowsPage()) return {TFields{}};
  const std::u16string sw = row.Switch;
  const double size = SizeOf(d);
  const double u = Round(size / 20);
  std::vector<TFields> out;
  if (sw == u"/R10") {
    const double r = d.circles.empty() ? Round(size / 5) : d.circles[0].r;
    out = {{r, 1, 0}, {Round(size / 4), 0.5, 30}, {Round(size / 6), 2, 90}};
  } else if (sw == u"/R11") {
    out = {{3, 0, 0}, {7, 0, 0}, {2, 0, 0}};
  } else if (sw == u"/R12") {
    // Growing, and shrinking to none after four circles.
    out = {
        {Round(size / 10), u, 3}, {4 * u, -u, 6}, {d.circles.empty() ? u : d.circles[0].r, u, 2}};
  } else if (sw == u"/R13" || sw == u"/R14") {
    out = {{0, 2 * u, 3}, {30, -u, 4}, {90, 5 * u, 2}, {135, u, 3}};
  } else if (sw == u"/R25") {
    out = {{u, 2, 0}, {-2 * u, 3, 0}, {Round(size / 3), 1, 0}};
  } else if (sw == u"/R26") {
    out = {{3, 0, 0}, {2, 0, 0}, {7, 0, 0}};
  } else if (sw == u"/R28") {
    out = {{Round(size / 5), 0, 0}, {Round(size / 50), 0, 0}, {Round(size / 2), 0, 0}};
  } else if (sw == u"/R29") {
    // A radius of the drawing's own circles among them: the inner locus of one is its centre.
    const double r = d.circles.empty() ? (d.arcs.empty() ? u : d.arcs[0].r) : d.circles[0].r;
    out = {{u, 0, 0}, {r, 0, 0}, {Round(size / 5), 0, 0}};
  } else {
    ADD_FAILURE() << "no page values for " << Utf16ToUtf8(sw) << " over drafted drawings";
    return {};
  }
  if (!all) out.resize(2);
  return out;
}

// The picked entities a row is run on, from every entity of the drawing.
struct TPicked {
  std::string what;
  std::vector<TSegment> lines;
  std::vector<TConic> circles, arcs;
};

std::vector<TPicked> Picks(TPick pick, const TInputs& in, bool all) {
  std::vector<TPicked> out;
  const std::size_t nl = in.lines.size();
  switch (pick) {
    case TPick::kAll:
      out.push_back({"all", in.lines, in.circles, in.arcs});
      break;
    case TPick::kEachLineFirstOrNone:
      out.push_back({"no line", {}, in.circles, in.arcs});
      [[fallthrough]];
    case TPick::kEachLineFirst:
      for (std::size_t i = 0; i < nl && (all || i < 4); ++i) {
        TPicked p{"line " + std::to_string(i) + " first", {}, in.circles, in.arcs};
        for (std::size_t k = 0; k < nl; ++k) p.lines.push_back(in.lines[(i + k) % nl]);
        out.push_back(p);
      }
      break;
    case TPick::kLinePairs:
      for (std::size_t i = 0; i < nl; ++i)
        for (std::size_t j = 0; j < nl; ++j)
          if (j != i && (all ? j > i || j == i + 1 : (j == i + 1 && i < 8) || (i == 0 && j > 1)))
            out.push_back({"lines " + std::to_string(i) + " and " + std::to_string(j),
                           {in.lines[i], in.lines[j]},
                           {},
                           {}});
      break;
    case TPick::kEntityPairs:
    case TPick::kEntityTriples: {
      // The lines, then the circles and circular arcs, as the rows take them; with fewer than
      // three entities "/R30" takes the given points after them.
      struct TOne {
        int kind;  // 0 line, 1 circle, 2 arc
        std::size_t i;
      };
      std::vector<TOne> ents;
      for (std::size_t i = 0; i < nl; ++i) ents.push_back({0, i});
      for (std::size_t i = 0; i < in.circles.size(); ++i) ents.push_back({1, i});
      for (std::size_t i = 0; i < in.arcs.size(); ++i)
        if (Circular(in.arcs[i])) ents.push_back({2, i});
      const auto pickOf = [&](std::vector<std::size_t> which) {
        TPicked p{"entities", {}, {}, {}};
        for (const std::size_t w : which) {
          p.what.push_back(' ');
          p.what.append(std::to_string(w));
          const TOne& o = ents[w];
          if (o.kind == 0) p.lines.push_back(in.lines[o.i]);
          if (o.kind == 1) p.circles.push_back(in.circles[o.i]);
          if (o.kind == 2) p.arcs.push_back(in.arcs[o.i]);
        }
        return p;
      };
      const std::size_t ne = ents.size();
      if (pick == TPick::kEntityPairs) {
        for (std::size_t i = 0; i < ne; ++i)
          for (std::size_t j = i + 1; j < ne; ++j)
            if (all || j == i + 1 || (i == 0 && j < 8) || j == ne - 1 - i)
              out.push_back(pickOf({i, j}));
      } else {
        for (std::size_t i = 0; i < ne; ++i) {
          if (!all && i % 3 != 0) continue;
          if (i + 2 < ne) out.push_back(pickOf({i, i + 1, i + 2}));
          const std::size_t j = (i + ne / 2) % ne, k = ne - 1 - i;
          if (i != j && j != k && i != k) out.push_back(pickOf({i, j, k}));
          if (i + 1 < ne) out.push_back(pickOf({i, i + 1}));
          out.push_back(pickOf({i}));
        }
        out.push_back(pickOf({}));
      }
      break;
    }
    case TPick::kCirclePairs: {
      // Circles as circles, circular arcs as arcs.
      std::vector<std::pair<TConic, bool>> curves;
      for (const TConic& k : in.circles) curves.push_back({k, false});
      for (const TConic& k : in.arcs)
        if (Circular(k)) curves.push_back({k, true});
      for (std::size_t i = 0; i < curves.size(); ++i)
        for (std::size_t j = i + 1; j < curves.size() && (all || j < i + 3); ++j) {
          TPicked p{"curves " + std::to_string(i) + " and " + std::to_string(j), {}, {}, {}};
          for (const auto* k : {&curves[i], &curves[j]})
            (k->second ? p.arcs : p.circles).push_back(k->first);
          out.push_back(p);
        }
      break;
    }
  }
  return out;
}

struct TTally {
  long cases = 0, failed = 0;
  std::vector<std::string> first;
};

// The stores the rows run on for one drawing, each made once: its entities with the part's own
// points and axis 0, with them and each axis, and with every choice of points and each axis.
class TStores {
 public:
  TStores(const TDraftedDrawing& d, bool all) : d_(d), all_(all) {}

  const std::vector<std::unique_ptr<TJGdata>>& For(TReads reads) {
    std::vector<std::unique_ptr<TJGdata>>& out = made_[static_cast<int>(reads)];
    if (!out.empty()) return out;
    const std::vector<double> axes =
        all_ ? std::vector<double>{0, 30, 90} : std::vector<double>{0, 30};
    if (reads == TReads::kNeither) Add(out, d_.points, 0);
    if (reads == TReads::kAxis)
      for (const double axis : axes) Add(out, d_.points, axis);
    if (reads == TReads::kPoints)
      for (const auto& p : PointChoices(d_, all_))
        for (const double axis : axes) Add(out, {p[0], p[1], p[2]}, axis);
    return out;
  }

 private:
  void Add(std::vector<std::unique_ptr<TJGdata>>& out, const std::vector<TPoint>& pts,
           double axis) const {
    TDraftedDrawing e = d_;
    e.points = pts;
    out.push_back(std::make_unique<TJGdata>());
    out.back()->ParseTempLine(Utf8ToUtf16("hk " + N(axis)));
    for (const std::string& line : HostLines(e)) out.back()->ParseTempLine(Utf8ToUtf16(line));
  }

  const TDraftedDrawing& d_;
  bool all_;
  std::vector<std::unique_ptr<TJGdata>> made_[3];
};

// One row over one drawing: every store, argument, page value and pick.
void RunRow(const TConstruction& row, const TMeaning& m, TAnswerCheck check,
            const TDraftedDrawing& d, TStores& stores, bool all, TTally& tally) {
  // Every pair of lines for a row that reads no point; for one that reads them too, the quick
  // set's pairs for each of its many stores.
  const bool allPicks = all && !(m.reads == TReads::kPoints && m.pick == TPick::kLinePairs);
  for (const std::string& arg : Arguments(row, d, all)) {
    for (const TFields& fields : PageValues(row, d, all)) {
      if (row.ShowsPage() && RejectedField(row, fields) >= 0) {
        ADD_FAILURE() << "the page turns down the values given for " << d.name;
        continue;
      }
      for (const auto& jg : stores.For(m.reads)) {
        const TInputs base = MakeInputs(*jg, row, Utf8ToUtf16(arg), fields);
        for (const TPicked& pick : Picks(m.pick, base, allPicks)) {
          TInputs in = base;
          in.lines = pick.lines;
          in.circles = pick.circles;
          in.arcs = pick.arcs;
          if (!NeedsMet(row, in)) continue;
          ++tally.cases;
          const TCase c = MakeCase(in);
          const TParts parts = Read(row.Run(in));
          TVerdict v;
          ExpectWellFormed(c, parts, v);
          if (v.count == 0) check(c, parts, v);
          if (v.count == 0) continue;
          if (++tally.failed > 3) continue;
          std::string report = d.name + "; " + Utf16ToUtf8(row.Switch) + " " + arg;
          if (row.ShowsPage())
            report += ", page " + N(fields[0]) + " " + N(fields[1]) + " " + N(fields[2]);
          report += "; picked " + pick.what + ":";
          for (const std::string& note : v.notes) report += "\n  " + note;
          if (v.count > static_cast<int>(v.notes.size()))
            report += "\n  ... " + std::to_string(v.count) + " in all";
          if (tally.failed == 1)
            report += "\n  inputs:" + InputsText(in) + "\n  drawn:" + PartsText(parts);
          tally.first.push_back(report);
        }
      }
    }
  }
}

void CheckSet(TDraftSet set) {
  const bool all = set == TDraftSet::kAll;
  const std::vector<TDraftedDrawing> drawings = DraftedDrawings(set);
  const std::span<const TConstruction> rows = Constructions();
  // Each row's choices and the meaning of its answer; both are written for every row.
  std::vector<const TMeaning*> meanings;
  std::vector<TAnswerCheck> checks;
  for (const TConstruction& row : rows) {
    const std::string sw = Utf16ToUtf8(row.Switch);
    const TMeaning* m = FindMeaning(row.Switch);
    const TAnswerCheck check = m && !m->elsewhere ? AnswerCheckOf(row.Switch) : nullptr;
    if (!m) ADD_FAILURE() << sw << ": no choices to run it on over the drafted drawings";
    if (m && !m->elsewhere && !check) ADD_FAILURE() << sw << ": no meaning of its answer written";
    meanings.push_back(check ? m : nullptr);
    checks.push_back(check);
  }
  std::vector<TTally> tallies(rows.size());
  for (const TDraftedDrawing& d : drawings) {
    TStores stores(d, all);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (checks[i]) RunRow(rows[i], *meanings[i], checks[i], d, stores, all, tallies[i]);
  }
  long cases = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!checks[i]) continue;
    const std::string sw = Utf16ToUtf8(rows[i].Switch);
    const TTally& tally = tallies[i];
    cases += tally.cases;
    ::testing::Test::RecordProperty(sw, static_cast<int>(tally.cases));
    EXPECT_GT(tally.cases, 0) << sw << " never ran on a drafted drawing";
    if (tally.failed == 0) continue;
    std::string report;
    for (const std::string& f : tally.first) report += "\n" + f;
    ADD_FAILURE() << sw << ": " << tally.failed << " of " << tally.cases << " cases wrong"
                  << report;
  }
  ::testing::Test::RecordProperty("cases", static_cast<int>(cases));
}

TEST(DraftedMeaning, TheFaultsTheDrawingsShowed) {
  const struct {
    const char* what;
    const char16_t* sw;
    std::string arg;
    TFields fields;
    std::vector<std::string> host;
  } cases[] = {
      // A line 20 long at 30 degrees, 1e7 from the origin: its length from the ends' 15 digits
      // is 20.00000004, and the eighth step of 2.5 marked its end.
      {"a step onto the end of a line far out",
       u"/R17",
       "2.5",
       {},
       {"10000000 0 10000017.3205081 10"}},
      // Beyond about 1e154 the squares of lengths overflow.
      {"a circle through point 2 at 1e300",
       u"/R9",
       "",
       {},
       {"hp1 1e300 1e300", "hp2 -1e300 1e300"}},
      {"the parts of a line at 1e300", u"/R11", "", {2, 0, 0}, {"-1e300 0 1e300 1e300"}},
      {"the bisectors of lines at 1e300", u"/R15", "", {}, {"0 0 1e300 0", "0 0 1e300 1e300"}},
      {"tangents from a point at 1e300", u"/R16", "", {}, {"hp1 3e300 0", "ci 0 0 1e300"}},
      {"steps along a line at 1e300", u"/R17", "1e299", {}, {"0 0 1e300 1e300"}},
      {"tangents common to circles at 1e300",
       u"/R18",
       "",
       {},
       {"ci 0 0 1e300", "ci 5e300 0 2e300"}},
      {"a circle through points at 1e120",
       u"/R19",
       "",
       {},
       {"hp1 1e120 0", "hp2 0 1e120", "hp3 -1e120 0"}},
      {"a circle through points at 1e300",
       u"/R19",
       "",
       {},
       {"hp1 1e300 0", "hp2 0 1e300", "hp3 -1e300 0"}},
      {"the normal to a line at 1e300", u"/R23", "", {}, {"hp1 1e300 0", "0 0 1e300 1e300"}},
      {"the normal to a circle at 1e300", u"/R23", "", {}, {"hp1 3e300 0", "ci 0 0 1e300"}},
      {"the normals to an ellipse at 1e300",
       u"/R23",
       "",
       {},
       {"hp1 3e299 1e299", "ci 0 0 1e300 0 0 0.5 30"}},
      {"the offsets of a line at 1e300", u"/R25", "", {1e299, 2, 0}, {"0 0 1e300 1e300"}},
      {"the circle on a diameter at 1e300",
       u"/R27",
       "",
       {},
       {"hp1 1e300 1e300", "hp2 -1e300 1e300"}},
      {"the circles of a radius through points at 1e300",
       u"/R28",
       "",
       {2e300, 0, 0},
       {"hp1 1e300 1e300", "hp2 -1e300 1e300"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const TConstruction* row = FindConstruction(k.sw);
    const TAnswerCheck check = AnswerCheckOf(k.sw);
    ASSERT_TRUE(row && check);
    TJGdata jg;
    for (const std::string& line : k.host) jg.ParseTempLine(Utf8ToUtf16(line));
    const TInputs in = MakeInputs(jg, *row, Utf8ToUtf16(k.arg), k.fields);
    ASSERT_TRUE(NeedsMet(*row, in));
    const TCase c = MakeCase(in);
    const TParts parts = Read(row->Run(in));
    TVerdict v;
    ExpectWellFormed(c, parts, v);
    if (v.count == 0) check(c, parts, v);
    std::string notes;
    for (const std::string& n : v.notes) notes += "\n  " + n;
    EXPECT_EQ(v.count, 0) << notes;
  }
}

TEST(DraftedMeaning, EveryConstructionMeansWhatItSaysOnTheQuickSet) {
  CheckSet(TDraftSet::kQuick);
}

// The slow suite's: every part on every grid, turn, move and scale, every choice of points,
// axes, arguments, page values and picks (tests/CMakeLists.txt runs it on its own).
TEST(DraftedMeaningSlow, EveryConstructionMeansWhatItSaysOnEveryDrawing) {
  CheckSet(TDraftSet::kAll);
}

}  // namespace
