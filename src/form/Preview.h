// The parameter page's picture: what OK would draw with the fields as typed, over the picked
// entities and the indicated points, and which field the page marks. It is made from the texts of
// the fields as OK takes them (FieldText.h) and the construction's own drawing; nothing here
// draws. Everything is in drawing units with y up: a front end maps the view, a square, onto its
// own square picture, paints the picked entities thin in their colours, the construction thick in
// the tool's colour, cuts endless lines at the border (CutToView) and rings and numbers the
// points. The window and `jgtool preview` paint this one scene.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Conic.h"
#include "Drawing.h"
#include "Vec2.h"

class TJGdata;
struct TConstruction;

// The part of the drawing the picture shows: a square, x1 < x2 and y1 < y2.
struct TPreviewView {
  double x1 = -50, y1 = -50, x2 = 50, y2 = 50;
};

// A picked entity, drawn thin: a line (TLineSeg), a circle (TCircle, its radius taken as its
// size whatever its sign), an arc or ellipse (TConic) or a point (TLonePoint).
struct TPickedEntity {
  TDrawingPart shape;
  int rgb = 0;  // its colour as the host shows it, red in the lowest byte
  int ltp = 1;  // its line type: 2 to 9 are dashed (kDashes)
};

// An indicated point, ringed and numbered.
struct TRingedPoint {
  TPoint p;
  int number = 0;
};

struct TPreview {
  bool shown = false;  // the page has a picture: the command has a parameter page
  std::vector<TPickedEntity> picked;
  std::vector<TRingedPoint> points;
  // The construction as the host gets it (AsWritten); empty when a value is turned down or the
  // picked entities lack what the construction needs.
  TDrawing drawing;
  int drawingRgb = 0;  // the tool's colour 9, which OK draws in
  int marked = -1;     // the field (0 to 2, EditA1 to EditA3) whose value the test turns down
  TPreviewView view;
};

// The picture of `row`'s page over the store `jg`, the switch's argument text and the texts of
// the page's three fields (those of fields the row has not are not read).
TPreview MakePreview(const TJGdata& jg, const TConstruction& row, std::u16string_view argument,
                     const std::array<std::u16string, 3>& texts);

// The view of a picture: the picked entities, the points and the construction's finite parts
// (the ends of its lines, its circles, conics and points, and the point each endless line is
// drawn through, never the 1e8-long ends), with a tenth of the size to spare on each side, as a
// square about their middle. An empty picture shows kEmptyViewSide about the origin, a single
// point that much about it.
TPreviewView ViewOf(const TPreview& p);
constexpr double kEmptyViewSide = 100;

// The piece of an endless line inside the view, as the host gets it (its 1e8-long line between
// EndsOf's ends) cut at the border; false when it passes the view by.
bool CutToView(const TEndlessLine& l, const TPreviewView& v, TLineSeg& cut);

// Points along a conic from its start to its end (a whole one round to its start again), in
// `steps` equal steps of the parameter, for a painter that draws curves as polylines.
std::vector<TPoint> ConicOutline(const TConic& k, int steps);

// ---- how the picture is drawn: px of a picture at 96 DPI (and of jgtool draw's) ----

// The side of the page's picture, a square.
constexpr int kPreviewSide = 240;

// Dash patterns of the host's line types 2 to 9 (dashes and gaps up to the first 0); the other
// line types are drawn solid.
inline constexpr int kDashes[10][7] = {{},
                                       {},
                                       {6, 3},
                                       {12, 4},
                                       {2, 3},
                                       {14, 3, 2, 3},
                                       {20, 4, 3, 4},
                                       {14, 3, 2, 3, 2, 3},
                                       {20, 4, 3, 4, 3, 4},
                                       {1, 4}};
// Strokes: the picked entities (the host's file) thin, what the tool draws thick.
constexpr double kFileStroke = 1.0, kAnswerStroke = 2.0;
constexpr double kFilePoint = 2.0, kAnswerPoint = 3.5;  // radius of a point's dot
// The ring about an indicated point, its stroke and the height of its number.
constexpr double kRing = 5.0, kRingStroke = 1.5, kRingLabel = 12.0;
constexpr int kRingRGB = 0x1010d0;  // #d01010
