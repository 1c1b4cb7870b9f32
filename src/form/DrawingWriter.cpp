// A drawing through the output operations. Each part's numbers are those the construction
// computed; an endless line gets its ends here, by the one formula every endless line has.
#include "DrawingWriter.h"

#include "JwwGaibu.h"
#include "Mathx.h"
#include "MyFunc.h"

TLineSeg EndsOf(const TEndlessLine& l) {
  return {
      {l.p.x + kHalfLength * mathx::Cos(l.th), l.p.y + kHalfLength * mathx::Sin(l.th)},
      {l.p.x + kHalfLength * mathx::Cos(l.th + kPi), l.p.y + kHalfLength * mathx::Sin(l.th + kPi)}};
}

namespace {

struct TPartWriter {
  TJGdata& jg;

  void operator()(const TEndlessLine& l) const { (*this)(EndsOf(l)); }
  void operator()(const TLineSeg& l) const { jg.S_Line(l.a.x, l.a.y, l.b.x, l.b.y); }
  void operator()(const TCircle& c) const { jg.S_Circle(c.c.x, c.c.y, c.r); }
  void operator()(const TConic& k) const {
    jg.S_Arc(k.c.x, k.c.y, k.r, k.sa, k.whole ? k.sa : k.sa + k.span, k.he, k.ka);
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

}  // namespace

void WriteDrawing(TJGdata& jg, const TDrawing& d) {
  const TPartWriter write{jg};
  for (const TDrawingPart& part : d.parts) std::visit(write, part);
}
