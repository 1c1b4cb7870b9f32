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

// A parameter page's window, grown to hold the page's picture beside the fields (the settings
// page alone keeps the size above). Within the page, below the tabs: the picture (a square of
// Preview.h's kPreviewSide) and the line naming the command, below the fields.
constexpr int kPageClientWidth = 512;
constexpr int kPageClientHeight = 320;
constexpr Rect96 kPicture = {258, 4, 240, 240};
constexpr Rect96 kCommandLine = {8, 84, 241, 64};
