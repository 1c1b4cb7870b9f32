// A drawing through the output operations. Each part's numbers are those the construction
// computed; an endless line gets its ends here, by the one formula every endless line has.
#include "DrawingWriter.h"

#include <utility>

#include "JwwGaibu.h"
#include "JwwGaibuLine.h"
#include "Mathx.h"
#include "MyFunc.h"

TLineSeg EndsOf(const TEndlessLine& l) {
  return {
      {l.p.x + kHalfLength * mathx::Cos(l.th), l.p.y + kHalfLength * mathx::Sin(l.th)},
      {l.p.x + kHalfLength * mathx::Cos(l.th + kPi), l.p.y + kHalfLength * mathx::Sin(l.th + kPi)}};
}

namespace {

// The end angle of a conic's arc record: a whole one runs from sa to sa.
double EndAngleOf(const TConic& k) {
  return k.whole ? k.sa : k.sa + k.span;
}

struct TPartWriter {
  TJGdata& jg;

  void operator()(const TEndlessLine& l) const { (*this)(EndsOf(l)); }
  void operator()(const TLineSeg& l) const { jg.S_Line(l.a.x, l.a.y, l.b.x, l.b.y); }
  void operator()(const TCircle& c) const { jg.S_Circle(c.c.x, c.c.y, c.r); }
  void operator()(const TConic& k) const {
    jg.S_Arc(k.c.x, k.c.y, k.r, k.sa, EndAngleOf(k), k.he, k.ka);
  }
  void operator()(const TLonePoint& p) const {
    jg.S_PCol(9, 0);
    jg.S_Ten(p.p.x, p.p.y);
  }
  void operator()(const TPointSeries& s) const {
    jg.SendMem(u"bz");
    jg.S_PCol(9, 0);
    for (const TPoint p : s.points) jg.S_Ten(p.x, p.y);
  }
};

// Whether the output operation of a part passes it on: the writer's numbers, the operations'
// own tests.
struct TGoesOut {
  bool operator()(const TEndlessLine& l) const { return (*this)(EndsOf(l)); }
  bool operator()(const TLineSeg& l) const { return LineGoesOut(l.a.x, l.a.y, l.b.x, l.b.y); }
  bool operator()(const TCircle& c) const { return CircleGoesOut(c.c.x, c.c.y, c.r); }
  bool operator()(const TConic& k) const {
    return ArcGoesOut(k.c.x, k.c.y, k.r, k.sa, EndAngleOf(k), k.he, k.ka);
  }
  bool operator()(const TLonePoint& p) const { return PointGoesOut(p.p.x, p.p.y); }
  bool operator()(const TPointSeries&) const { return true; }
};

}  // namespace

void WriteDrawing(TJGdata& jg, const TDrawing& d) {
  const TPartWriter write{jg};
  for (const TDrawingPart& part : d.parts) std::visit(write, part);
}

TDrawing AsWritten(const TDrawing& d) {
  TDrawing out;
  for (const TDrawingPart& part : d.parts) {
    if (!std::visit(TGoesOut{}, part)) continue;
    if (const auto* series = std::get_if<TPointSeries>(&part)) {
      TPointSeries kept;
      for (const TPoint p : series->points)
        if (PointGoesOut(p.x, p.y)) kept.points.push_back(p);
      out.parts.push_back(std::move(kept));
    } else {
      out.parts.push_back(part);
    }
  }
  return out;
}
