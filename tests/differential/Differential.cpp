// The differential run: the same random constructions, math results and number round trips on
// every build, printed as digests, so that the outputs of the native build and of the Windows
// builds under Wine can be compared byte for byte (scripts/differential.sh, and a short run in
// scripts/test-windows.sh).
//
//   differential [--seed N] [--count N] [--dump ROW FROM COUNT]
//
// Each row (a switch, a math function, the number round trip) runs COUNT items (default
// 100000). An item is drawn from its own generator, seeded from the seed, the row and the item's
// number, so that --dump can print the full output of any items of a row: where two builds'
// digests part, that shows the lines.
//
// A construction item is a random host file (axis angle, indicated points, lines, circles and
// arcs, as number texts of many forms) read line by line, the switch with a random number text
// for its argument and random values for every parameter page; the whole command buffer the
// construction leaves is its output. A parameter command runs from its row of the table as OK
// runs it, any other switch as start-up runs it; the switches come from the table of
// constructions, so a new switch needs nothing here.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "Constructions.h"
#include "JwwGaibu.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Unit1.h"
#include "Utf.h"

namespace {

// ---- the generator: splitmix64, the same numbers on every build ----

struct Rng {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  double Uniform(double a, double b) { return a + (b - a) * Unit(); }
  int Int(int lo, int hi) {  // [lo, hi]
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  double AnyFinite() {
    for (;;) {
      const std::uint64_t b = Next();
      double x;
      std::memcpy(&x, &b, sizeof x);
      if (std::isfinite(x)) return x;
    }
  }
};

std::uint64_t Fnv(const void* data, std::size_t n, std::uint64_t h = 0xcbf29ce484222325u) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3u;
  return h;
}

Rng ItemRng(std::uint64_t seed, const std::string& row, long item) {
  Rng r{seed ^ Fnv(row.data(), row.size())};
  r.state ^= static_cast<std::uint64_t>(item) * 0xd1b54a32d192ed03u;
  r.Next();
  return r;
}

std::string Shortest(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string Fixed(double x, int decimals) {
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

// A number as a user or the host would write it.
std::string NumberText(Rng& r, double range) {
  switch (r.Int(0, 6)) {
    case 0:
      return std::to_string(r.Int(-1000, 1000));
    case 1:
      return Fixed(r.Uniform(-range, range), r.Int(1, 4));
    case 2:
      return Utf16ToUtf8(FloatToText(r.Uniform(-range, range)));
    case 3:
      return Shortest(r.Uniform(-range, range));
    case 4:
      return Shortest(r.Uniform(-range, range) * 1e-9);
    case 5:
      return Fixed(r.Uniform(-1e7, 1e7), 6);
    default:
      return Shortest(r.Uniform(-range, range) * 1e9);
  }
}

// A whole (kind 0), half (1) or tenth (2) degree within two turns either way.
std::string RoundAngleText(Rng& r, int kind) {
  switch (kind) {
    case 0:
      return std::to_string(r.Int(-720, 720));
    case 1:
      return Fixed(r.Int(-720, 720) / 2.0, 1);
    default:
      return Fixed(r.Int(-3600, 3600) / 10.0, 1);
  }
}

// An angle in degrees: mostly whole, half and tenth degrees, now and then far beyond a turn.
std::string AngleText(Rng& r) {
  const int kind = r.Int(0, 9);
  if (kind <= 2) return RoundAngleText(r, kind);
  switch (kind) {
    case 3:
      return Shortest(r.Uniform(-1e7, 1e7));
    case 4:
      return Shortest(r.Uniform(-1, 1) * 1e300);
    case 5:
      return "x";  // not a number: reads as 0
    default:
      return NumberText(r, 360);
  }
}

// The argument after the switch: a number text of any form, or for "/R17" a step of 1/50 to 2
// times the longest selected line (or of a length of 1e4 to 1e5 without one), so that it marks
// a fair number of points and now and then none.
std::string AnyArg(Rng& r, const TJGdata&) {
  return NumberText(r, 90);
}

std::string StepArg(Rng& r, const TJGdata& jg) {
  double longest = 0;
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<std::size_t>(i)];
    const double d = PointDist(l.x1, l.y1, l.x2, l.y2);
    if (d > longest) longest = d;
  }
  if (longest == 0) longest = r.Uniform(100, 1000) * 100;
  return Shortest(longest / r.Uniform(0.5, 50));
}

// The argument a construction's row asks for.
std::string ArgFor(const TConstruction& c, Rng& r, const TJGdata& jg) {
  return c.Arg == TSwitchArg::Step ? StepArg(r, jg) : AnyArg(r, jg);
}

// The ends of an arc: within a few turns. (Far beyond, the walk along an ellipse integrates a
// parameter that is coarse there, up to its budget of pieces: a second an arc, too slow for
// 100 000 items; the axis angle and the arguments still go that far.)
std::string ArcAngleText(Rng& r) {
  const int kind = r.Int(0, 3);
  if (kind <= 2) return RoundAngleText(r, kind);
  return Shortest(r.Uniform(-1080, 1080));
}

std::string Point(Rng& r) {
  return NumberText(r, 1000) + " " + NumberText(r, 1000);
}

std::string Positive(Rng& r, double lo, double hi) {
  return Shortest(r.Uniform(lo, hi));
}

std::vector<std::string> HostLines(Rng& r) {
  std::vector<std::string> lines;
  if (r.Chance(80)) lines.push_back("hk " + AngleText(r));
  lines.push_back("hp1 " + Point(r));
  if (r.Chance(90)) lines.push_back("hp2 " + Point(r));
  {
    // A third point from a stream of its own, so that what the other points and entities draw
    // stays what it was before constructions read it.
    Rng third{r.state ^ 0x5851f42d4c957f2du};
    if (third.Chance(90)) lines.push_back("hp3 " + Point(third));
  }
  for (int i = r.Chance(10) ? 0 : r.Int(1, 2); i > 0; --i) {  // mostly a line to pick
    const std::string a = Point(r);
    lines.push_back(a + " " + (r.Chance(5) ? a : Point(r)));  // now and then of no length
  }
  for (int i = r.Int(0, 2); i > 0; --i)
    lines.push_back("ci " + Point(r) + " " + Positive(r, 0.5, 500));
  for (int i = r.Int(0, 2); i > 0; --i) {
    const bool ellipse = r.Chance(50);
    lines.push_back("ci " + Point(r) + " " + Positive(r, 0.5, 500) + " " + ArcAngleText(r) + " " +
                    ArcAngleText(r) + " " + (ellipse ? Positive(r, 0.1, 3) : "1") + " " +
                    (ellipse ? AngleText(r) : "0"));
  }
  return lines;
}

double Num(const std::string& s) {
  return StrToFloatZero(Utf8ToUtf16(s));
}

// --dump also shows what a construction read: its argument and host lines, marked "< ".
bool g_showInput = false;

// The command buffer of one construction.
std::vector<std::u16string> Construction(Rng& r, const TConstruction& row) {
  const std::u16string sw = row.Switch;
  auto host = std::make_unique<TJGdata>();
  std::vector<std::u16string> input;
  for (const std::string& line : HostLines(r)) {
    host->ParseTempLine(Utf8ToUtf16(line));
    input.push_back(u"< " + Utf8ToUtf16(line));
  }
  const std::u16string arg = Utf8ToUtf16(ArgFor(row, r, *host));
  input.insert(input.begin(), u"< " + sw + u" " + arg);
  TForm1 f({sw, arg}, u"w326");
  f.JG = std::move(host);
  f.JG->S_Init();
  // Every page's values as OK would take them from the fields.
  f.c10_r = Num(Positive(r, 0.01, 1000));
  f.c10_h = r.Chance(40) ? 1 : Num(Positive(r, 0.05, 5));
  f.c10_a = Num(AngleText(r));
  f.c11_n = r.Int(2, 12);
  f.c12_r = Num(Positive(r, 0.01, 1000));
  f.c12_d = Num(NumberText(r, 100));
  f.c12_n = r.Int(1, 6);
  f.c13_a = Num(AngleText(r));
  f.c13_d = Num(NumberText(r, 100));
  f.c13_n = r.Int(1, 6);
  f.c14_a = Num(AngleText(r));
  f.c14_d = Num(NumberText(r, 100));
  f.c14_n = r.Int(1, 6);
  f.c25_d = Num(NumberText(r, 100));
  f.c25_n = r.Int(1, 6);
  f.c26_n = r.Int(2, 12);
  f.c28_r = Num(Positive(r, 0.01, 1000));
  f.c29_r = Num(Positive(r, 0.01, 200));
  if (!row.ShowsPage() || RejectedField(row, MakeInputs(f, row).fields) < 0)
    RunConstruction(f, row);  // as start-up or OK runs it
  const TJGdata& jg = *f.JG;
  std::vector<std::u16string> out = g_showInput ? input : std::vector<std::u16string>{};
  out.insert(out.end(), jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
  return out;
}

std::u16string Hex(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(b));
  return Utf8ToUtf16(buf);
}

// A math function's results on arguments of several ranges, as exact bits.
std::vector<std::u16string> MathItem(Rng& r, const std::function<double(double, double)>& fn,
                                     double range) {
  std::vector<std::u16string> out;
  for (int i = 0; i < 4; ++i) {
    double x = r.Uniform(-range, range), y = r.Uniform(-range, range);
    if (i == 1) x = r.AnyFinite(), y = r.AnyFinite();
    if (i == 2) x *= 1e-6;
    if (i == 3) x = std::floor(x * 1000) / 1000 / 180 * 3.14159265358979;
    out.push_back(Hex(x) + u" " + Hex(y) + u" " + Hex(fn(x, y)));
  }
  return out;
}

// FloatToText and back with StrToFloatZero, and number texts of every form read.
std::vector<std::u16string> RoundTrip(Rng& r) {
  std::vector<std::u16string> out;
  for (double x : {r.AnyFinite(), r.Uniform(-1e6, 1e6), r.Uniform(-1, 1) * 1e-5}) {
    const std::u16string text = FloatToText(x);
    const double back = StrToFloatZero(text);
    const bool same = FloatToText(back) == text;
    out.push_back(text + u" " + Hex(back) + (same ? u"" : u" differs"));
  }
  for (int i = 0; i < 3; ++i) {
    const std::u16string text = Utf8ToUtf16(r.Chance(50) ? NumberText(r, 1e6) : AngleText(r));
    out.push_back(text + u" " + Hex(StrToFloatZero(text)));
  }
  return out;
}

struct Row {
  std::string name;
  std::function<std::vector<std::u16string>(Rng&)> item;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const TConstruction& c : Constructions())
    rows.push_back({Utf16ToUtf8(c.Switch), [&c](Rng& r) { return Construction(r, c); }});
  auto math = [&rows](const char* name, std::function<double(double, double)> fn, double range) {
    rows.push_back({name, [fn, range](Rng& r) { return MathItem(r, fn, range); }});
  };
  math(
      "sin", [](double x, double) { return mathx::Sin(x); }, 10);
  math(
      "cos", [](double x, double) { return mathx::Cos(x); }, 10);
  math(
      "atan2", [](double x, double y) { return mathx::Atan2(y, x); }, 1000);
  math(
      "atan", [](double x, double) { return mathx::Atan(x); }, 20);
  math(
      "asin", [](double x, double) { return mathx::Asin(x); }, 1);
  math(
      "acos", [](double x, double) { return mathx::Acos(x); }, 1);
  rows.push_back({"numbers", RoundTrip});
  return rows;
}

int Usage() {
  std::fprintf(stderr, "usage: differential [--seed N] [--count N] [--dump ROW FROM COUNT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the same bytes as the POSIX build: LF line ends
#endif
  std::uint64_t seed = 326;
  long count = 100000;
  std::string dumpRow;
  long dumpFrom = 0, dumpCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--count" && i + 1 < argc) {
      count = std::atol(argv[++i]);
    } else if (a == "--dump" && i + 3 < argc) {
      dumpRow = argv[++i];
      dumpFrom = std::atol(argv[++i]);
      dumpCount = std::atol(argv[++i]);
    } else {
      return Usage();
    }
  }

  const std::vector<Row> rows = Rows();
  if (!dumpRow.empty()) {
    g_showInput = true;
    for (const Row& row : rows) {
      if (row.name != dumpRow) continue;
      for (long i = dumpFrom; i < dumpFrom + dumpCount; ++i) {
        Rng r = ItemRng(seed, row.name, i);
        std::printf("-- %s %ld\n", row.name.c_str(), i);
        for (const std::u16string& line : row.item(r))
          std::printf("%s\n", Utf16ToUtf8(line).c_str());
      }
      return 0;
    }
    std::fprintf(stderr, "differential: no row %s\n", dumpRow.c_str());
    return 2;
  }

  std::printf("differential: seed %llu, %ld items a row\n", static_cast<unsigned long long>(seed),
              count);
  constexpr long kChunk = 1000;
  for (const Row& row : rows) {
    std::uint64_t all = 0xcbf29ce484222325u, chunk = all;
    long lines = 0;
    for (long i = 0; i < count; ++i) {
      Rng r = ItemRng(seed, row.name, i);
      for (const std::u16string& line : row.item(r)) {
        const std::string u8 = Utf16ToUtf8(line) + "\n";
        chunk = Fnv(u8.data(), u8.size(), chunk);
        all = Fnv(u8.data(), u8.size(), all);
        ++lines;
      }
      if ((i + 1) % kChunk == 0 || i + 1 == count) {
        std::printf("%s %ld-%ld %016llx\n", row.name.c_str(), i / kChunk * kChunk, i,
                    static_cast<unsigned long long>(chunk));
        chunk = 0xcbf29ce484222325u;
      }
    }
    std::printf("%s: %ld items, %ld lines, %016llx\n", row.name.c_str(), count, lines,
                static_cast<unsigned long long>(all));
  }
  return 0;
}
