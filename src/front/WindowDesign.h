// The window's design: its sizes in pixels at 96 DPI, grown with the DPI by the front end. The
// Wine sessions (tests/windows/sessions/) read these lines to find the buttons and to check the
// window's size, so each stays a plain "constexpr TYPE NAME = VALUE;" line.
#pragma once

struct Rect96 {
  int x, y, w, h;
};

constexpr int kClientWidth = 271;
constexpr int kClientHeight = 178;
constexpr int kPanelHeight = 41;             // the buttons' panel at the bottom of the client area
constexpr Rect96 kButton1 = {4, 4, 85, 35};  // OK, within the panel
constexpr Rect96 kButton2 = {100, 4, 130, 35};  // Cancel, within the panel
