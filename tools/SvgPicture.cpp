/*
 * Turns geometry in drawing units into SVG text, appended piece by piece to the caller's TSvgOut.
 * The y axis points up in the drawing and down in SVG, so each y is negated as it is written and
 * angles change sign with it. Pixel sizes become drawing units through v.unit. The caller sets
 * o.decimals first, then writes the header, then groups with their elements; the header leaves the
 * svg element open and SvgGroup leaves its g open, so the caller closes both.
 */
#include "SvgPicture.h"

#include <cmath>
#include <string>

#include "Preview.h"

void SvgHeader(TSvgOut& o, const TView& v) {
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
    << std::to_string(v.width) << "\" height=\"" << std::to_string(v.height) << "\" viewBox=\"";
  o.Num(v.x1);
  o << ' ';
  // The top edge of the box is the negated upper y: a view from y 10 to 30 starts at -30 and is 20
  // high.
  o.Num(-v.y2);
  o << ' ';
  o.Num(v.x2 - v.x1);
  o << ' ';
  o.Num(v.y2 - v.y1);
  o << "\">\n";
  // Strokes and dashes are given in drawing units for the picture's own size, which every
  // renderer understands; where the renderer knows non-scaling strokes, they are 1 px and more
  // at any zoom instead.
  auto px = [&](double n) { o.Fixed(n * v.unit, o.decimals + 3); };
  // A zero ends each dash list. With a unit of 0.5, a dash of 4 is written as 2 in drawing units,
  // or as 4 in px.
  auto dashes = [&](bool inPx) {
    for (int t = 2; t <= 9; ++t) {
      o << ".t" << static_cast<char>('0' + t) << "{stroke-dasharray:";
      for (int i = 0; kDashes[t][i] != 0; ++i) {
        if (i) o << ' ';
        if (inPx) {
          o << std::to_string(kDashes[t][i]);
        } else {
          px(kDashes[t][i]);
        }
      }
      o << '}';
    }
  };
  o << "<style>text{font-family:IPAGothic,\"IPA Gothic\",sans-serif}.p,.s{stroke:none}"
       ".a text{font-weight:bold}.w{stroke-width:";
  px(kSolidLineStroke);
  o << '}';
  dashes(false);
  o << "\n@supports (vector-effect:non-scaling-stroke){.f{stroke-width:1px}.a{stroke-width:2px}"
       ".w{stroke-width:3px}.ip{stroke-width:1.5px}"
       "line,circle,ellipse,path,polygon,rect{vector-effect:non-scaling-stroke}";
  // These rules must follow the unscaled ones: with equal specificity the later rule wins.
  dashes(true);
  o << "}</style>\n<rect";
  o.Attr("x", v.x1);
  o.Attr("y", -v.y2);
  o.Attr("width", v.x2 - v.x1);
  o.Attr("height", v.y2 - v.y1);
  o << " fill=\"#ffffff\"/>\n";
}

void SvgGroup(TSvgOut& o, const TView& v, const char* cls, double stroke) {
  o << "<g class=\"" << cls << "\" fill=\"none\" stroke-width=\"";
  o.Fixed(stroke * v.unit, o.decimals + 3);
  o << "\">\n";
}

void SvgPt(TSvgOut& o, double x, double y) {
  o.Num(x);
  o << ' ';
  o.Num(-y);
}

// Other line types get no class and stay solid. As a class may be added here, the element must not
// have one already.
void SvgStroke(TSvgOut& o, int ltp, int rgb) {
  if (ltp >= 2 && ltp <= 9) o << " class=\"t" << static_cast<char>('0' + ltp) << '"';
  o << " stroke=\"";
  o.Colour(rgb);
  o << '"';
}

// On true the element is still open and the caller adds the stroke and the closing "/>"; on false
// nothing has been written.
bool SvgLineStart(TSvgOut& o, const TView& v, double x1, double y1, double x2, double y2,
                  const char* cls) {
  if (!Fine(x1, y1, x2, y2) || !ClipToView(v, x1, y1, x2, y2)) return false;
  o << "<line" << cls;
  o.Attr("x1", x1);
  o.Attr("y1", -y1);
  o.Attr("x2", x2);
  o.Attr("y2", -y2);
  return true;
}

void SvgArcTo(TSvgOut& o, const TArc& e, double c, double s, double span, bool reverse) {
  const TPoint end = e.At(c, s);
  o << " A ";
  o.Num(std::fabs(e.a));
  o << ' ';
  o.Num(std::fabs(e.b));
  o << ' ';
  o.Fixed(-e.tilt, 6);
  // The drawing turns counter-clockwise with y up, which is the SVG's negative sense; a
  // negative radius or flattening turns the other way.
  const bool ccw = (e.a > 0) == (e.b > 0);
  // With radii 5 and 3 going forward the sweep flag is 0; with 5 and -3 it is 1, and `reverse`
  // swaps the two.
  o << (span > 180 ? " 1 " : " 0 ") << (ccw == reverse ? "1 " : "0 ");
  SvgPt(o, end.x, end.y);
}

void SvgOpenArc(TSvgOut& o, const TArc& e) {
  const TPoint start = e.At(e.sc, e.ss);
  o << 'M';
  SvgPt(o, start.x, start.y);
  SvgArcTo(o, e, e.ec, e.es, e.span, false);
}

// SVG draws nothing for an arc that ends where it starts, so the path goes by the opposite point,
// 180 degrees each time.
void SvgWholeEllipse(TSvgOut& o, const TArc& e, bool reverse) {
  const TPoint start = e.At(1, 0);
  o << 'M';
  SvgPt(o, start.x, start.y);
  SvgArcTo(o, e, -1, 0, 180, reverse);
  SvgArcTo(o, e, 1, 0, 180, reverse);
  o << 'Z';
}

void SvgArc(TSvgOut& o, const TView& v, const TArc& e, int ltp, int rgb) {
  if (e.a == 0) return;
  if (e.b == 0) {
    // Flattened to nothing: the ellipse is the segment between its ends.
    const TPoint p1 = e.whole ? e.At(1, 0) : e.At(e.sc, e.ss);
    const TPoint p2 = e.whole ? e.At(-1, 0) : e.At(e.ec, e.es);
    if (!SvgLineStart(o, v, p1.x, p1.y, p2.x, p2.y, "")) return;
    SvgStroke(o, ltp, rgb);
    o << "/>\n";
    return;
  }
  if (e.whole) {
    o << "<ellipse";
    o.Attr("cx", e.cx);
    o.Attr("cy", -e.cy);
    o.Attr("rx", std::fabs(e.a));
    o.Attr("ry", std::fabs(e.b));
    if (e.tilt != 0) {
      o << " transform=\"rotate(";
      o.Fixed(-e.tilt, 6);
      o << ' ';
      SvgPt(o, e.cx, e.cy);
      o << ")\"";
    }
  } else {
    o << "<path d=\"";
    SvgOpenArc(o, e);
    o << '"';
  }
  SvgStroke(o, ltp, rgb);
  o << "/>\n";
}

void SvgRing(TSvgOut& o, const TView& v, double x, double y, int number) {
  o << "<circle";
  o.Attr("cx", x);
  o.Attr("cy", -y);
  o.Attr("r", kRing * v.unit);
  o << " stroke=\"";
  o.Colour(kRingRGB);
  o << "\"/>\n<text";
  o.Attr("x", x + kRing * v.unit);
  // Subtracting moves the label up, so it starts at the ring's upper right.
  o.Attr("y", -y - kRing * v.unit);
  o.Attr("font-size", kRingLabel * v.unit);
  o << " fill=\"";
  o.Colour(kRingRGB);
  o << "\" font-weight=\"bold\">" << std::to_string(number) << "</text>\n";
}
