#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "JwwGaibu.h"
#include "Utf.h"

namespace {

struct CodeCase {
  int in;
  int out;
};

}  // namespace

TEST(ConvCol, MapsListPositionsToHostCodes) {
  TJGdata jg;
  jg.CurCol = 7;
  const CodeCase cases[] = {{0, 7},    {-5, 7},   {1, 1},    {9, 9},
                            {10, 101}, {25, 116}, {26, 117}, {2147483647, 2147483647}};
  for (const CodeCase& c : cases) EXPECT_EQ(jg.ConvCol(c.in), c.out) << c.in;
}

TEST(ConvLtp, MapsListPositionsToHostCodes) {
  TJGdata jg;
  jg.CurLtp = 5;
  const CodeCase cases[] = {{0, 5},
                            {-1, 5},
                            {1, 1},
                            {9, 9},
                            {10, 11},
                            {14, 15},
                            {15, 16},
                            {18, 19},
                            {19, 31},
                            {50, 62},
                            {2147483647, 2147483647}};
  for (const CodeCase& c : cases) EXPECT_EQ(jg.ConvLtp(c.in), c.out) << c.in;
}

TEST(ColRGB, GivesTheHostsScreenColours) {
  TJGdata jg;
  const CodeCase cases[] = {{1, 0xC0C000},
                            {2, 0},
                            {3, 0x00C000},
                            {4, 0x00C0C0},
                            {5, 0xC000C0},
                            {6, 0xFF0000},
                            {7, 0x808000},
                            {8, 0x8000FF},
                            {9, 0xFF80FF},
                            {101, 0},
                            {102, 0x0000FF},
                            {103, 0x00FF00},
                            {104, 0xFF0000},
                            {105, 0x00FFFF},
                            {106, 0xFF00FF},
                            {107, 0xFFFF00},
                            {108, 0},
                            {109, 0x8000C0},
                            {110, 0x4080C0},
                            {111, 0x0080FF},
                            {112, 0x80C080},
                            {113, 0xFF8000},
                            {114, 0xFF4080},
                            {115, 0xC0C0C0},
                            {116, 0x808080},
                            // codes outside the table
                            {0, 0},
                            {-1, 0},
                            {10, 0},
                            {100, 0},
                            {117, 0}};
  for (const CodeCase& c : cases) EXPECT_EQ(jg.ColRGB(c.in), c.out) << c.in;
}

namespace {

// What a colour or line-type call left: the attribute state it set, or the number of the command
// it wrote (the last one in the buffer, its last blank-separated number).
int LastNumberWritten(const TJGdata& jg) {
  if (jg.t_MemN < 1) return -999;
  const std::u16string& s = jg.t_Mem[static_cast<std::size_t>(jg.t_MemN - 1)];
  std::size_t from = s.find_last_of(u' ');
  from = from == std::u16string::npos ? 2 : from + 1;  // behind "lc", "lt", "pn" or the blank
  return std::stoi(Utf16ToUtf8(s.substr(from)));
}

// The calls that take a mode: with 1 a list position becomes a host code, with 0 the value is
// a host code already. The re-emission writes what was stored as it is.
struct ModeCase {
  const char* name;
  bool lineType;  // converted as a line type (ConvLtp), else as a colour (ConvCol)
  int (*run)(TJGdata&, int value, int mode);
};

const ModeCase kModeCases[] = {
    {"A_Col", false, [](TJGdata& g, int v, int m) { return g.A_Col(v, m), g.w_Col; }},
    {"A_Ltp", true, [](TJGdata& g, int v, int m) { return g.A_Ltp(v, m), g.w_Ltp; }},
    {"A_PCol", false, [](TJGdata& g, int v, int m) { return g.A_PCol(v, m), g.w_PtCol; }},
    {"A_Mjs", false, [](TJGdata& g, int v, int m) { return g.A_Mjs(0, 1, 1, 0, v, m), g.w_MjsC; }},
    {"S_Col", false, [](TJGdata& g, int v, int m) { return g.S_Col(v, m), LastNumberWritten(g); }},
    {"S_Ltp", true, [](TJGdata& g, int v, int m) { return g.S_Ltp(v, m), LastNumberWritten(g); }},
    {"S_PCol", false,
     [](TJGdata& g, int v, int m) { return g.S_PCol(v, m), LastNumberWritten(g); }},
    {"S_Mjs", false,
     [](TJGdata& g, int v, int m) { return g.S_Mjs(0, 1, 1, 0, v, m), LastNumberWritten(g); }},
    {"A_Col, a line re-emitted", false,
     [](TJGdata& g, int v, int m) {
       g.A_Col(v, m);
       g.A_Line(0, 0, 1, 1);
       g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       return std::stoi(Utf16ToUtf8(g.t_Mem[2]).substr(2));  // lg, ly, lc
     }},
    {"A_Ltp, a circle re-emitted", true,
     [](TJGdata& g, int v, int m) {
       g.A_Ltp(v, m);
       g.A_Circle(0, 0, 1);
       g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       return std::stoi(Utf16ToUtf8(g.t_Mem[3]).substr(2));  // lg, ly, lc, lt
     }},
    {"A_PCol, a point re-emitted", false,
     [](TJGdata& g, int v, int m) {
       g.A_PCol(v, m);
       g.A_Ten(0, 0);
       g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       return std::stoi(Utf16ToUtf8(g.t_Mem[2]).substr(2));  // lg, ly, pn
     }},
    {"A_Mjs, a text re-emitted", false,
     [](TJGdata& g, int v, int m) {
       g.A_Mjs(0, 1, 1, 0, v, m);
       g.A_Text(0, 0, 0, 1, 0, u"t");
       g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
       g.t_MemN = 3;  // lg, ly, cn0 ...
       return LastNumberWritten(g);
     }},
};

}  // namespace

// Values that a conversion changes (a colour or line type of 1 to 9 converts to itself): 0 is
// the host's current one, 10 the first beyond the nine, 101 a host code taken for a position.
TEST(Modes, OnlyMode1ConvertsAndTheStoreKeepsHostCodes) {
  struct Value {
    int in, colour, lineType;  // and what mode 1 makes of it
  };
  const Value values[] = {{0, 7, 5}, {10, 101, 11}, {101, 192, 113}, {4, 4, 4}};
  for (const ModeCase& c : kModeCases) {
    for (const Value& v : values) {
      for (const int mode : {0, 1}) {
        TJGdata jg;
        jg.CurCol = 7;
        jg.CurLtp = 5;
        const int want = mode == 0 ? v.in : c.lineType ? v.lineType : v.colour;
        EXPECT_EQ(c.run(jg, v.in, mode), want) << c.name << "(" << v.in << ", " << mode << ")";
      }
    }
  }
}
