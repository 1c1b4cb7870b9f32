// What jgtool's two pictures share (draw: a host's file with the answer over it; preview: a
// parameter page's picture): the head of the document with its styles, the groups, lines clipped
// to the view, arcs and ellipses as the drawing defines them, and the ring of an indicated point.
// Coordinates are drawing units with y turned round, as `jgtool draw` describes.
#pragma once

#include "DrawGeometry.h"
#include "SvgOut.h"

// The breadth of a solid drawn as a line (class w), in px at the picture's own size.
constexpr double kSolidLineStroke = 3.0;

// The document's head: the size, the view box, the styles (the host's line types as classes
// t2 to t9, solid lines of class w) and the white ground.
void SvgHeader(TSvgOut& o, const TView& v);

// Opens a group of class `cls` whose strokes are `stroke` px broad.
void SvgGroup(TSvgOut& o, const TView& v, const char* cls, double stroke);

// "x -y".
void SvgPt(TSvgOut& o, double x, double y);

// The stroke of a host's entity: its line type's class (2 to 9) and its colour.
void SvgStroke(TSvgOut& o, int ltp, int rgb);

// Opens a line element clipped to the view, its ends written; `cls` is a class attribute or
// empty. False when nothing of it is in view.
bool SvgLineStart(TSvgOut& o, const TView& v, double x1, double y1, double x2, double y2,
                  const char* cls);

// " A rx ry rotation large sweep x y" to the arc's end.
void SvgArcTo(TSvgOut& o, const TArc& e, double c, double s, double span, bool reverse);
// The path data of an open arc: to its start, then along it to its end.
void SvgOpenArc(TSvgOut& o, const TArc& e);
// The path data of a whole ellipse, in two halves.
void SvgWholeEllipse(TSvgOut& o, const TArc& e, bool reverse);

// The whole element of an arc or ellipse in the stroke of line type `ltp` and colour `rgb`: an
// ellipse, a path along the arc, or the segment between its ends when it is flattened to nothing.
void SvgArc(TSvgOut& o, const TView& v, const TArc& e, int ltp, int rgb);

// The ring about an indicated point and its number.
void SvgRing(TSvgOut& o, const TView& v, double x, double y, int number);
