// The host reads INF and NAN as no number at all: no output command, called directly or by the
// re-emission of a store, writes one. A command that would carry one is dropped as degenerate
// geometry is; the same call with finite values writes its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "BufferLines.h"
#include "JwwGaibu.h"
#include "RecordFields.h"
#include "Utf.h"

namespace {

using Lines = std::vector<std::string>;

Lines Buffer(const TJGdata& d) {
  return BufferLines(d);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kBad[] = {kInf, -kInf, kNaN};

bool HoldsNonFinite(const Lines& lines) {
  for (const std::string& s : lines)
    if (s.find("INF") != std::string::npos || s.find("NAN") != std::string::npos) return true;
  return false;
}

// One output operation: its Double arguments (finite ones that it writes), the call, and what it
// writes with them.
struct OutputCase {
  const char* name;
  std::vector<double> args;
  void (*call)(TJGdata&, const double*);
  Lines want;
};

const OutputCase kOutputCases[] = {
    {"S_Line",
     {1, 2, 3, 4},
     [](TJGdata& g, const double* a) { g.S_Line(a[0], a[1], a[2], a[3]); },
     {"1 2 3 4"}},
    {"S_Ten", {1, 2}, [](TJGdata& g, const double* a) { g.S_Ten(a[0], a[1]); }, {"pt 1 2"}},
    {"S_Mark",
     {1, 2, 3, 45},
     [](TJGdata& g, const double* a) { g.S_Mark(a[0], a[1], a[2], a[3], 4); },
     {"pt 1 2 3 45 4"}},
    {"S_Circle",
     {1, 2, 5},
     [](TJGdata& g, const double* a) { g.S_Circle(a[0], a[1], a[2]); },
     {"ci 1 2 5"}},
    {"S_Arc",
     {1, 2, 5, 10, 20, 0.5, 30},
     [](TJGdata& g, const double* a) { g.S_Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); },
     {"ci 1 2 5 10 20 0.5 30"}},
    {"S_Text",
     {1, 2, 3, 4},
     [](TJGdata& g, const double* a) { g.S_Text(0, a[0], a[1], a[2], a[3], u"t"); },
     {"ch 1 2 3 4 \"t"}},
    {"S_Dim with its length",
     {0, 0, 3, 4, 1, 2, 1, 0},
     [](TJGdata& g, const double* a) {
       g.S_Dim(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], u"");
     },
     {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "5"}},
    {"S_Dim with a text",
     {0, 0, 3, 4, 1, 2, 1, 0},
     [](TJGdata& g, const double* a) {
       g.S_Dim(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], u"d");
     },
     {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "d"}},
    {"S_Solid2",
     {1, 2, 3, 4},
     [](TJGdata& g, const double* a) { g.S_Solid2(a[0], a[1], a[2], a[3]); },
     {"sl 1 2 3 4"}},
    {"S_Solid3",
     {1, 2, 3, 4, 5, 7},
     [](TJGdata& g, const double* a) { g.S_Solid3(a[0], a[1], a[2], a[3], a[4], a[5]); },
     {"sl 1 2 3 4 5 7"}},
    {"S_Solid4",
     {0, 0, 4, 0, 5, 3, 1, 2},
     [](TJGdata& g, const double* a) {
       g.S_Solid4(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
     },
     {"sl 0 0 4 0 5 3 1 2"}},
    {"S_SolidC",
     {1, 2, 5, 0.5, 30, 10, 20},
     [](TJGdata& g, const double* a) { g.S_SolidC(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 5); },
     {"sc 1 2 5 0.5 30 10 20 5"}},
    {"S_SolidD",
     {1, 2, 5, 0.5, 30, 10, 20},
     [](TJGdata& g, const double* a) { g.S_SolidD(a[0], a[1], a[2], a[3], a[4], a[5], a[6], 100); },
     {"se 1 2 5 0.5 30 10 20 100"}},
    {"S_SolidO",
     {1, 2, 5, 0.5, 30, 10, 20, 2},
     [](TJGdata& g, const double* a) {
       g.S_SolidO(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
     },
     {"so 1 2 5 0.5 30 10 20 2"}},
    {"S_SolidG",
     {1, 2, 5, 0.5, 30, 10, 20, 2},
     [](TJGdata& g, const double* a) {
       g.S_SolidG(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
     },
     {"sg 1 2 5 0.5 30 10 20 2"}},
    {"S_PLine of one segment",
     {1, 2, 3, 4},
     [](TJGdata& g, const double* a) {
       g.S_PLineSet(a[0], a[1], a[2], a[3]);
       g.S_PLine();
     },
     {"1 2 3 4"}},
    {"S_Area",
     {1, 2, 3, 4},
     [](TJGdata& g, const double* a) {
       g.AreaX1 = a[0], g.AreaY1 = a[1], g.AreaX2 = a[2], g.AreaY2 = a[3];
       g.S_Area();
     },
     {"hn 1 2 3 4"}},
    {"S_Mjs of the free kind",
     {2, 3, 0.5},
     [](TJGdata& g, const double* a) { g.S_Mjs(0, a[0], a[1], a[2], 4, 0); },
     {"cn0 2 3 0.5 4"}},
};

TEST(NonFinite, EveryOutputOperationDropsItsCommand) {
  for (const OutputCase& c : kOutputCases) {
    {
      TJGdata jg;
      c.call(jg, c.args.data());
      EXPECT_EQ(Buffer(jg), c.want) << c.name;
    }
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      for (const double bad : kBad) {
        std::vector<double> args = c.args;
        args[k] = bad;
        TJGdata jg;
        c.call(jg, args.data());
        EXPECT_EQ(Buffer(jg), Lines{}) << c.name << ", argument " << k << " = " << bad;
      }
    }
  }
}

// Finite ends so far apart that their distance is not: the length cannot be the text.
TEST(NonFinite, ADimensionWhoseLengthOverflows) {
  TJGdata jg;
  jg.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u" ");
  EXPECT_EQ(Buffer(jg), Lines{});
  jg.S_Dim(-1e308, 0, 1e308, 0, 0, 0, 1, 0, u"far");
  EXPECT_EQ(Buffer(jg), (Lines{"msg", "-1E308 0 1E308 0", "cs 0 0 1 0 \"", "far"}));
}

// A free text size the host cannot read leaves the text kind, and its tracking, as they were.
TEST(NonFinite, TheFreeTextKindKeepsItsTracking) {
  TJGdata jg;
  jg.S_Mjs(0, 2, 3, 0.5, 4, 0);
  jg.S_Mjs(0, kInf, 3, 0.5, 4, 0);
  jg.S_Mjs(0, 2, 3, 0.5, 4, 0);  // still the kind written last: nothing to write
  EXPECT_EQ(Buffer(jg), (Lines{"cn0 2 3 0.5 4"}));
}

// Every Double of a stored record, nested records included.
template <class R, class F>
void ForEachDouble(R& r, F&& f) {
  ForEachField(r, [&](const char* name, auto& v, TFrom from) {
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_same_v<V, double>)
      f(name, v, from);
    else if constexpr (FieldRecord<V>)
      ForEachDouble(v, f);
  });
}

// One stored entity of each kind, what its re-emission writes for the entity itself, and a way
// to spoil each of its Doubles.
struct StoredCase {
  const char* name;
  void (*append)(TJGdata&);
  Lines entity;
  // Sets the `which`th Double of the one stored record to `bad` (found: there is one; carried:
  // the entity's command carries it).
  void (*spoil)(TJGdata&, int which, double bad, bool& carried, bool& found);
};

template <class T>
void SpoilOne(std::vector<T>& a, int which, double bad, bool& carried, bool& found) {
  int k = 0;
  ForEachDouble(a[0], [&](const char*, double& v, TFrom from) {
    if (k++ != which) return;
    v = bad;
    carried = from == TFrom::kLine;
    found = true;
  });
}

const StoredCase kStoredCases[] = {
    {"line",
     [](TJGdata& g) { g.A_Line(1, 2, 3, 4); },
     {"1 2 3 4"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntLine, w, b, c, f); }},
    {"circle",
     [](TJGdata& g) { g.A_Circle(1, 2, 5); },
     {"ci 1 2 5"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntCirc, w, b, c, f); }},
    {"arc",
     [](TJGdata& g) { g.A_Arc(1, 2, 5, 10, 20, 0.5, 30); },
     {"ci 1 2 5 10 20 0.5 30"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntArc, w, b, c, f); }},
    {"point",
     [](TJGdata& g) { g.A_Ten(1, 2); },
     {"pt 1 2"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntPnt, w, b, c, f); }},
    {"mark",
     [](TJGdata& g) { g.A_Mark(1, 2, 3, 45, 4); },
     {"pt 1 2 3 45 4"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntMark, w, b, c, f); }},
    {"text",
     [](TJGdata& g) { g.A_Text(0, 1, 2, 3, 4, u"t"); },
     {"ch 1 2 3 4 \"t"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntText, w, b, c, f); }},
    {"dimension",
     [](TJGdata& g) { g.A_Dim(0, 0, 3, 4, 1, 2, 1, 0, u""); },
     {"msg", "0 0 3 4", "cs 1 2 1 0 \"", "5"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntDim, w, b, c, f); }},
    {"solid2",
     [](TJGdata& g) { g.A_Solid2(1, 2, 3, 4); },
     {"sl 1 2 3 4"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSld2, w, b, c, f); }},
    {"solid3",
     [](TJGdata& g) { g.A_Solid3(1, 2, 3, 4, 5, 7); },
     {"sl 1 2 3 4 5 7"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSld3, w, b, c, f); }},
    {"solid4",
     [](TJGdata& g) { g.A_Solid4(0, 0, 4, 0, 5, 3, 1, 2); },
     {"sl 0 0 4 0 5 3 1 2"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSld4, w, b, c, f); }},
    {"solidC",
     [](TJGdata& g) { g.A_SolidC(1, 2, 5, 0.5, 30, 10, 20, 5); },
     {"sc 1 2 5 0.5 30 10 20 5"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSldC, w, b, c, f); }},
    {"solidE",
     [](TJGdata& g) { g.A_SolidD(1, 2, 5, 0.5, 30, 10, 20, 100); },
     {"se 1 2 5 0.5 30 10 20 100"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSldE, w, b, c, f); }},
    {"solidO",
     [](TJGdata& g) { g.A_SolidO(1, 2, 5, 0.5, 30, 10, 20, 2); },
     {"so 1 2 5 0.5 30 10 20 2"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSldO, w, b, c, f); }},
    {"solidG",
     [](TJGdata& g) { g.A_SolidG(1, 2, 5, 0.5, 30, 10, 20, 2); },
     {"sg 1 2 5 0.5 30 10 20 2"},
     [](TJGdata& g, int w, double b, bool& c, bool& f) { SpoilOne(g.EntSldG, w, b, c, f); }},
};

Lines Reemitted(TJGdata& g, bool polylines) {
  g.StopJwwGaibu();
  g.S_Init();
  if (polylines)
    g.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  else
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  return Buffer(g);
}

// A stored number that is not finite (set by a caller, or read from a file): the entity's own
// command is dropped and its attribute commands stay, as for degenerate geometry; a number the
// entity command does not carry (a free text size) is written nowhere.
TEST(NonFinite, TheReemissionWritesNone) {
  for (const StoredCase& c : kStoredCases) {
    for (const bool polylines : {false, true}) {
      TJGdata jg;
      jg.A_Mjs(0, 2, 2, 0, 1, 0);  // the free kind, so that a text's sizes are written
      c.append(jg);
      ASSERT_EQ(jg.EntN, 1) << c.name;
      const Lines whole = Reemitted(jg, polylines);
      Lines withoutEntity;
      for (const std::string& s : whole)
        if (std::find(c.entity.begin(), c.entity.end(), s) == c.entity.end())
          withoutEntity.push_back(s);
      ASSERT_EQ(withoutEntity.size() + c.entity.size(), whole.size()) << c.name;

      int spoilt = 0;
      for (int which = 0;; ++which) {
        bool found = false;
        for (const double bad : kBad) {
          TJGdata g;
          g.A_Mjs(0, 2, 2, 0, 1, 0);
          c.append(g);
          bool carried = false;
          c.spoil(g, which, bad, carried, found);
          if (!found) break;
          const Lines got = Reemitted(g, polylines);
          EXPECT_FALSE(HoldsNonFinite(got)) << c.name << " number " << which << " = " << bad;
          if (carried) {
            EXPECT_EQ(got, withoutEntity) << c.name << " number " << which << " = " << bad;
            ++spoilt;
          }
        }
        if (!found) break;
      }
      EXPECT_GT(spoilt, 0) << c.name;
    }
  }
}

}  // namespace
