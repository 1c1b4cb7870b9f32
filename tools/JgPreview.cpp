// jgtool preview: the picture a parameter page shows, as an SVG picture in the form of jgtool
// draw's: the page's own scene (Preview.h), its view as the view box, kPreviewSide px square, the
// picked entities thin in their colours, the construction thick in the tool's colour, endless
// lines cut at the border, the indicated points ringed. (As in jgtool draw, coordinates beyond
// 1e15 are left out.)
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "Constructions.h"
#include "DrawGeometry.h"
#include "JgTool.h"
#include "Preview.h"
#include "SvgOut.h"
#include "SvgPicture.h"
#include "Utf.h"

namespace {

struct TPartPainter {
  TSvgOut& o;
  const TView& v;
  const TPreviewView& pv;
  int rgb;
  int ltp;
  double dot;  // px

  void End() { o << "/>\n"; }
  void Segment(TPoint a, TPoint b) {
    if (!SvgLineStart(o, v, a.x, a.y, b.x, b.y, "")) return;
    SvgStroke(o, ltp, rgb);
    End();
  }
  void Dot(TPoint p) {
    if (!Fine(p.x, p.y)) return;
    o << "<circle class=\"p\"";
    o.Attr("cx", p.x);
    o.Attr("cy", -p.y);
    o.Attr("r", dot * v.unit);
    o << " fill=\"";
    o.Colour(rgb);
    o << '"';
    End();
  }

  void operator()(const TEndlessLine& l) {
    TLineSeg cut;
    if (CutToView(l, pv, cut)) Segment(cut.a, cut.b);
  }
  void operator()(const TLineSeg& l) { Segment(l.a, l.b); }
  void operator()(const TCircle& c) {
    if (!Fine(c.c.x, c.c.y, c.r) || c.r == 0) return;
    o << "<circle";
    o.Attr("cx", c.c.x);
    o.Attr("cy", -c.c.y);
    o.Attr("r", std::fabs(c.r));
    SvgStroke(o, ltp, rgb);
    End();
  }
  void operator()(const TConic& k) {
    TArc e;
    if (MakeArc(k.c.x, k.c.y, k.r, k.he, k.ka, k.sa, k.whole ? 360 : k.span, e))
      SvgArc(o, v, e, ltp, rgb);
  }
  void operator()(const TLonePoint& p) { Dot(p.p); }
  void operator()(const TPointSeries& s) {
    for (const TPoint p : s.points) Dot(p);
  }
};

}  // namespace

bool PreviewSvg(const TPreview& p, std::u16string_view title, std::u16string_view desc,
                std::FILE* out) {
  const TPreviewView& pv = p.view;
  const TView v{pv.x1,        pv.y1,       pv.x2, pv.y2, (pv.x2 - pv.x1) / kPreviewSide,
                kPreviewSide, kPreviewSide};
  TSvgOut o;
  o.file = out;
  o.decimals = DecimalsFor(v);
  SvgHeader(o, v);
  o << "<title>";
  o.Text(title);
  o << "</title>\n<desc>";
  o.Text(desc);
  o << "</desc>\n";
  SvgGroup(o, v, "f", kFileStroke);
  for (const TPickedEntity& e : p.picked)
    std::visit(TPartPainter{o, v, pv, e.rgb, e.ltp, kFilePoint}, e.shape);
  o << "</g>\n";
  SvgGroup(o, v, "a", kAnswerStroke);
  for (const TDrawingPart& part : p.drawing.parts)
    std::visit(TPartPainter{o, v, pv, p.drawingRgb, 1, kAnswerPoint}, part);
  o << "</g>\n";
  SvgGroup(o, v, "ip", kRingStroke);
  for (const TRingedPoint& r : p.points)
    if (Fine(r.p.x, r.p.y)) SvgRing(o, v, r.p.x, r.p.y, r.number);
  o << "</g>\n</svg>\n";
  o.Flush();
  return !o.failed && std::fflush(out) == 0;
}
