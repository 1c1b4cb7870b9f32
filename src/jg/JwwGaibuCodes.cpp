// TJGdata: turning list positions into the host's colour and line-type codes, and host colour
// codes into screen colours.
#include <array>

#include "JwwGaibu.h"
#include "MyFunc.h"

int TJGdata::ConvCol(int col) {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  // The host's extended colours start at 101; guard the top so the sum cannot overflow.
  if (col > 2147483647 - 91) return 2147483647;
  return col + 91;
}

int TJGdata::ConvLtp(int ltp) {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  if (ltp > 2147483647 - 12) return 2147483647;
  return ltp + 12;
}

namespace {

struct ColourEntry {
  int code;
  int r, g, b;
};

// The host's screen colours: the nine standard ones and the sixteen extended ones.
constexpr std::array<ColourEntry, 25> kColours{{
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
}};

}  // namespace

int TJGdata::ColRGB(int col) const {
  for (const ColourEntry& e : kColours)
    if (e.code == col) return MakeRGB(e.r, e.g, e.b);
  return 0;
}
