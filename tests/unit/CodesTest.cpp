#include <gtest/gtest.h>

#include "JwwGaibu.h"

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
