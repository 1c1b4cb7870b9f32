// jgtool draw: an SVG picture of what the host sent (its selection and indicated points) with
// what the tool answered drawn over it.
//
// User units are drawing units with y turned round: a drawing point (x, y) sits at (x, -y), so
// the numbers in the picture are the drawing's own. The view is the extent of the host's file and
// of the answer's entities other than lines (the answer's endless lines are 1e8 long and would
// shrink everything else to a dot); lines are clipped to it (DrawGeometry). Two passes over the
// stores: the extent, then the elements.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "DrawGeometry.h"
#include "JgTool.h"
#include "Preview.h"
#include "SvgOut.h"
#include "SvgPicture.h"

namespace {

// Sizes on the screen, in px at the picture's own size, beside those the page's picture shares
// (Preview.h: strokes, dots, rings and dashes) and the solids' lines (SvgPicture.h).
constexpr double kMarkArm = 3.0, kBlockHalf = 3.0;

// A text as the host lays it out: the base point, the direction of its vector, its height and
// length in drawing units (the length an estimate: a half-width character takes half the width).
struct TTextFrame {
  double x = 0, y = 0, c = 1, s = 0, height = 0, length = 0;
  int colour = 0;  // host colour code
};

// `drawing` is the host's file: its text kinds and layer-group scales hold for the answer too.
// Text sizes are on paper; the layer group's scale makes them drawing units.
bool MakeTextFrame(const TJGdata& drawing, const TJwwEntText& t, TTextFrame& f) {
  if (!Fine(t.x1, t.y1, t.x2, t.y2) || t.st.empty()) return false;
  const bool kind = t.cn >= 1 && t.cn <= 10;
  const double mh = kind ? drawing.Mojisyu[t.cn].mh : t.mh;
  const double mw = kind ? drawing.Mojisyu[t.cn].mw : t.mw;
  const double md = kind ? drawing.Mojisyu[t.cn].md : t.md;
  double scale = 1;
  if (t.att.LGrp >= 0 && t.att.LGrp < 16) {
    const double g = drawing.LGrpScale[static_cast<std::size_t>(t.att.LGrp)];
    if (Fine(g) && g > 0) scale = g;
  }
  f.height = mh * scale;
  if (!Fine(f.height, mw, md) || !(f.height > 0)) return false;
  double units = 0;
  for (std::size_t i = 0; i < t.st.size(); ++i) {
    const char16_t u = t.st[i];
    if (u >= 0xDC00 && u <= 0xDFFF && i > 0 && t.st[i - 1] >= 0xD800 && t.st[i - 1] <= 0xDBFF) {
      continue;  // the second half of a pair: one character
    }
    units += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 0.5 : 1.0;
  }
  f.length = (units * mw + static_cast<double>(t.st.size()) * md) * scale;
  if (!Fine(f.length)) return false;
  const double n = std::sqrt(t.x2 * t.x2 + t.y2 * t.y2);
  if (n > 0 && std::isfinite(n)) f.c = t.x2 / n, f.s = t.y2 / n;
  f.x = t.x1, f.y = t.y1;
  f.colour = kind ? drawing.Mojisyu[t.cn].mc : t.att.Col;
  return true;
}

// The span of a curved solid: from `sa` over `da` degrees, counter-clockwise when `da` is
// positive; 0 or a whole turn and more is the whole ellipse.
template <class S>  // TJwwEntSldC or TJwwEntSldD
bool MakeSolidArc(const S& s, double r, TArc& e) {
  const double start = s.da < 0 ? s.sa + s.da : s.sa;
  return MakeArc(s.cx, s.cy, r, s.he, s.ka, start, std::fabs(s.da), e);
}

// The number of entries of the order list in use.
int EntityCount(const TJGdata& jg) {
  return std::max(0, std::min(jg.EntN, static_cast<int>(jg.EntNo.size())));
}

// Calls `f` with the stored entities `begin` to `end` - 1 of `jg` in the order the file (or the
// program) gave them.
template <class F>
void ForEachEntity(TJGdata& jg, int begin, int end, F&& f) {
  for (int i = begin; i < end; ++i) {
    const TJwwEntNo& k = jg.EntNo[static_cast<std::size_t>(i)];
    ForEachEntityArray(jg, [&](int kind, const char*, auto& a, int count) {
      if (kind == k.yn) {
        if (auto* r = EntryAt(a, count, k.no)) f(*r);
      }
    });
  }
}

// ---- the extent ----

struct TExtent {
  const TJGdata& drawing;
  TBox& box;
  bool lines;  // lines widen the view (the host's file) or not (the answer)

  void operator()(const TJwwEntLine& l) {
    if (lines && Fine(l.x1, l.y1, l.x2, l.y2)) box.Add(l.x1, l.y1), box.Add(l.x2, l.y2);
  }
  void operator()(const TJwwEntCircle& c) {
    if (Fine(c.cx, c.cy, c.cr)) {
      box.Add(c.cx - std::fabs(c.cr), c.cy - std::fabs(c.cr));
      box.Add(c.cx + std::fabs(c.cr), c.cy + std::fabs(c.cr));
    }
  }
  void operator()(const TJwwEntArc& a) {
    TArc e;
    if (Fine(a.sa, a.ea) && MakeArc(a.cx, a.cy, a.cr, a.he, a.ka, a.sa, ArcSpan(a.sa, a.ea), e)) {
      box.AddArc(e);
    }
  }
  void operator()(const TJwwEntText& t) {
    TTextFrame f;
    if (!MakeTextFrame(drawing, t, f)) return;
    // The corners of the text's box: along its direction and up from the base line.
    for (double along : {0.0, f.length}) {
      for (double up : {0.0, f.height})
        box.Add(f.x + along * f.c - up * f.s, f.y + along * f.s + up * f.c);
    }
  }
  void operator()(const TJwwEntPnt& p) {
    if (Fine(p.px, p.py)) box.Add(p.px, p.py);
  }
  void operator()(const TJwwEntMark& m) {
    if (Fine(m.px, m.py)) box.Add(m.px, m.py);
  }
  void operator()(const TJwwEntDim& d) {
    const TJwwEntLine& l = d.lin;
    if (Fine(l.x1, l.y1, l.x2, l.y2)) box.Add(l.x1, l.y1), box.Add(l.x2, l.y2);
    (*this)(d.txt);
  }
  void operator()(const TJwwEntBlk& b) {
    if (Fine(b.px, b.py)) box.Add(b.px, b.py);
  }
  void operator()(const TJwwEntSld2& s) {
    if (Fine(s.x1, s.y1, s.x2, s.y2)) box.Add(s.x1, s.y1), box.Add(s.x2, s.y2);
  }
  void operator()(const TJwwEntSld3& s) {
    if (Fine(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3)) {
      box.Add(s.x1, s.y1), box.Add(s.x2, s.y2), box.Add(s.x3, s.y3);
    }
  }
  void operator()(const TJwwEntSld4& s) {
    if (Fine(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4)) {
      box.Add(s.x1, s.y1), box.Add(s.x2, s.y2), box.Add(s.x3, s.y3), box.Add(s.x4, s.y4);
    }
  }
  // A sector or ring lies within its outer arc and the centre.
  template <class S>
  void Curved(const S& s) {
    TArc e;
    if (!MakeSolidArc(s, s.cr, e)) return;
    box.AddArc(e);
    if (!e.whole) box.Add(s.cx, s.cy);
  }
  void operator()(const TJwwEntSldC& s) { Curved(s); }
  void operator()(const TJwwEntSldD& s) {
    if (Fine(s.ri)) Curved(s);
  }
};

// ---- the elements ----

struct TPainter {
  TJGdata& drawing;
  TSvgOut& o;
  const TView& v;
  bool answer;

  void Pt(double x, double y) { SvgPt(o, x, y); }
  void Colour(const char* attr, int rgb) {
    o << ' ' << attr << "=\"";
    o.Colour(rgb);
    o << '"';
  }
  void Stroke(const TJwwEntAttr& att) { SvgStroke(o, att.Ltp, drawing.ColRGB(att.Col)); }
  // A solid's colour: its own RGB value under colour 10, else that of its colour code.
  int SolidRGB(const TJwwEntAttr& att, int value) {
    return att.Col == 10 ? value : drawing.ColRGB(att.Col);
  }
  void End() { o << "/>\n"; }

  bool LineStart(double x1, double y1, double x2, double y2, const char* cls) {
    return SvgLineStart(o, v, x1, y1, x2, y2, cls);
  }
  void Segment(const TJwwEntAttr& att, double x1, double y1, double x2, double y2) {
    if (!LineStart(x1, y1, x2, y2, "")) return;
    Stroke(att);
    End();
  }
  void ArcTo(const TArc& e, double c, double s, double span, bool reverse) {
    SvgArcTo(o, e, c, s, span, reverse);
  }
  void OpenArc(const TArc& e) { SvgOpenArc(o, e); }
  void WholeEllipse(const TArc& e, bool reverse) { SvgWholeEllipse(o, e, reverse); }

  void operator()(const TJwwEntLine& l) { Segment(l.att, l.x1, l.y1, l.x2, l.y2); }
  void operator()(const TJwwEntCircle& c) {
    if (!Fine(c.cx, c.cy, c.cr) || c.cr == 0) return;
    o << "<circle";
    o.Attr("cx", c.cx);
    o.Attr("cy", -c.cy);
    o.Attr("r", std::fabs(c.cr));
    Stroke(c.att);
    End();
  }
  void operator()(const TJwwEntArc& a) {
    TArc e;
    if (Fine(a.sa, a.ea) && MakeArc(a.cx, a.cy, a.cr, a.he, a.ka, a.sa, ArcSpan(a.sa, a.ea), e))
      SvgArc(o, v, e, a.att.Ltp, drawing.ColRGB(a.att.Col));
  }
  void Text(const TTextFrame& f, std::u16string_view st) {
    o << "<text";
    if (f.c == 1 && f.s == 0) {
      o.Attr("x", f.x);
      o.Attr("y", -f.y);
    } else {
      // Turned to the text's direction; the matrix keeps sines and cosines exact to the digit.
      o << " transform=\"matrix(";
      o.Fixed(f.c, 9);
      o << ' ';
      o.Fixed(-f.s, 9);
      o << ' ';
      o.Fixed(f.s, 9);
      o << ' ';
      o.Fixed(f.c, 9);
      o << ' ';
      Pt(f.x, f.y);
      o << ")\"";
    }
    o.Attr("font-size", f.height);
    Colour("fill", drawing.ColRGB(f.colour));
    o << " xml:space=\"preserve\">";
    o.Text(st);
    o << "</text>\n";
  }
  void operator()(const TJwwEntText& t) {
    TTextFrame f;
    if (MakeTextFrame(drawing, t, f)) Text(f, t.st);
  }
  void Dot(const TJwwEntAttr& att, double x, double y) {
    o << "<circle class=\"p\"";
    o.Attr("cx", x);
    o.Attr("cy", -y);
    o.Attr("r", (answer ? kAnswerPoint : kFilePoint) * v.unit);
    Colour("fill", drawing.ColRGB(att.Col));
    End();
  }
  void operator()(const TJwwEntPnt& p) {
    if (Fine(p.px, p.py)) Dot(p.att, p.px, p.py);
  }
  void operator()(const TJwwEntMark& m) {
    if (!Fine(m.px, m.py)) return;
    const double d = kMarkArm * v.unit;
    o << "<path d=\"M";
    Pt(m.px - d, m.py);
    o << " H ";
    o.Num(m.px + d);
    o << " M";
    Pt(m.px, m.py - d);
    o << " V ";
    o.Num(-(m.py + d));
    o << '"';
    Colour("stroke", drawing.ColRGB(m.att.Col));
    End();
  }
  void operator()(const TJwwEntDim& d) {
    Segment(d.lin.att, d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2);
    (*this)(d.txt);
  }
  void operator()(const TJwwEntBlk& b) {
    if (!Fine(b.px, b.py)) return;
    const double h = kBlockHalf * v.unit;
    o << "<rect";
    o.Attr("x", b.px - h);
    o.Attr("y", -b.py - h);
    o.Attr("width", 2 * h);
    o.Attr("height", 2 * h);
    Colour("stroke", drawing.ColRGB(b.att.Col));
    o << "><title>";
    o.Text(b.nam);
    o << "</title></rect>\n";
  }
  void operator()(const TJwwEntSld2& s) {
    // A solid of two points is a broad line.
    if (!LineStart(s.x1, s.y1, s.x2, s.y2, " class=\"w\"")) return;
    Colour("stroke", SolidRGB(s.att, s.Color));
    End();
  }
  void Polygon(const TJwwEntAttr& att, int value, std::initializer_list<double> xy) {
    o << "<polygon class=\"s\" points=\"";
    bool first = true;
    for (auto it = xy.begin(); it != xy.end(); it += 2) {
      if (!first) o << ' ';
      first = false;
      o.Num(it[0]);
      o << ',';
      o.Num(-it[1]);
    }
    o << '"';
    Colour("fill", SolidRGB(att, value));
    End();
  }
  void operator()(const TJwwEntSld3& s) {
    if (Fine(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3)) {
      Polygon(s.att, s.Color, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3});
    }
  }
  void operator()(const TJwwEntSld4& s) {
    if (Fine(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4)) {
      Polygon(s.att, s.Color, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4});
    }
  }
  // Curved solids: a sector of the ellipse from the centre, or with code 5 the segment cut off
  // by the chord; rings the band between the outer and the inner ellipse.
  void operator()(const TJwwEntSldC& s) {
    TArc e;
    if (!MakeSolidArc(s, s.cr, e) || e.a == 0 || e.b == 0) return;
    o << "<path class=\"s\" d=\"";
    if (e.whole) {
      WholeEllipse(e, false);
    } else {
      const TPoint start = e.At(e.sc, e.ss);
      o << 'M';
      if (s.fl != 5) {
        Pt(s.cx, s.cy);
        o << " L ";
      }
      Pt(start.x, start.y);
      ArcTo(e, e.ec, e.es, e.span, false);
      o << 'Z';
    }
    o << '"';
    Colour("fill", SolidRGB(s.att, s.Color));
    End();
  }
  void operator()(const TJwwEntSldD& s) {
    TArc outer, inner;
    if (!Fine(s.ri) || !MakeSolidArc(s, s.cr, outer) || !MakeSolidArc(s, s.ri, inner) ||
        outer.a == 0 || outer.b == 0) {
      return;
    }
    o << "<path class=\"s\" d=\"";
    if (outer.whole) {
      WholeEllipse(outer, false);
      if (inner.a != 0 && inner.b != 0) WholeEllipse(inner, true);
      o << "\" fill-rule=\"evenodd\"";
    } else {
      OpenArc(outer);
      const TPoint end = inner.At(inner.ec, inner.es);
      o << " L ";
      Pt(end.x, end.y);
      if (inner.a != 0 && inner.b != 0) {
        ArcTo(inner, inner.sc, inner.ss, inner.span, true);
      } else {
        o << " L ";
        Pt(s.cx, s.cy);
      }
      o << "Z\"";
    }
    Colour("fill", SolidRGB(s.att, s.Color));
    End();
  }
};

// The elements of a store's entities. A big drawing is painted in pieces of the order list on
// up to four threads, each piece into a buffer of its own, and the pieces are written in their
// order while the next round of them is painted: the same bytes as on one thread, in a fraction
// of the time (numbers to text and the writing are most of it).
void PaintStore(TSvgOut& o, TJGdata& jg, TJGdata& drawing, const TView& v, bool answer) {
  constexpr int kPiece = 1 << 15;
  const int n = EntityCount(jg);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  // Two rounds of pieces, one painted while the other is written, each writer on cache lines of
  // its own: side by side, the threads' counters of bytes written shared lines, and two threads
  // painted slower than one.
  struct alignas(64) TPiece {
    TSvgOut out;
  };
  std::vector<TPiece> pieces(2 * threads);
  for (TPiece& p : pieces) p.out.decimals = o.decimals;
  std::size_t ready = 0, readyAt = 0;  // the pieces of the round before, not yet written
  auto writeReady = [&] {
    for (std::size_t i = readyAt; i < readyAt + ready; ++i)
      o.Write({pieces[i].out.buf.data(), pieces[i].out.used});
    ready = 0;
  };
  int begin = 0;
  std::size_t round = 0;
  while (threads > 1 && n - begin > kPiece) {
    const std::size_t base = (round % 2) * threads;
    std::vector<std::thread> pool;
    int end = begin;
    try {
      while (pool.size() < threads && end < n) {
        TSvgOut* part = &pieces[base + pool.size()].out;
        const int b = end, e = std::min(n, end + kPiece);
        part->used = 0;
        pool.emplace_back([&, part, b, e] {
          ForEachEntity(jg, b, e, TPainter{drawing, *part, v, answer});
        });
        end = e;
      }
    } catch (const std::system_error&) {
      // No more threads to be had: what is not begun is painted here.
    }
    writeReady();
    for (std::thread& t : pool) t.join();
    if (pool.empty()) break;
    ready = pool.size(), readyAt = base;
    begin = end;
    ++round;
  }
  writeReady();
  ForEachEntity(jg, begin, n, TPainter{drawing, o, v, answer});
}

// The indicated points, on top of everything: a ring and the point's number.
void IndicatedPoints(TSvgOut& o, const TView& v, const TJGdata& jg) {
  SvgGroup(o, v, "ip", kRingStroke);
  const std::size_t n = std::min<std::size_t>(jg.IPoints.size(), 100);
  for (std::size_t i = 1; i < n; ++i) {
    const TJwwIndPoint& p = jg.IPoints[i];
    if (p.flg && Fine(p.x, p.y)) SvgRing(o, v, p.x, p.y, static_cast<int>(i));
  }
  o << "</g>\n";
}

}  // namespace

bool DrawSvg(TJGdata& file, TJGdata* answer, std::FILE* out) {
  TBox box;
  ForEachEntity(file, 0, EntityCount(file), TExtent{file, box, true});
  for (std::size_t i = 1; i < std::min<std::size_t>(file.IPoints.size(), 100); ++i) {
    const TJwwIndPoint& p = file.IPoints[i];
    if (p.flg && Fine(p.x, p.y)) box.Add(p.x, p.y);
  }
  if (answer) ForEachEntity(*answer, 0, EntityCount(*answer), TExtent{file, box, false});
  const TView v = ViewOf(box);

  TSvgOut o;
  o.file = out;
  o.decimals = DecimalsFor(v);
  SvgHeader(o, v);
  SvgGroup(o, v, "f", kFileStroke);
  PaintStore(o, file, file, v, false);
  o << "</g>\n";
  if (answer) {
    SvgGroup(o, v, "a", kAnswerStroke);
    PaintStore(o, *answer, file, v, true);
    o << "</g>\n";
  }
  IndicatedPoints(o, v, file);
  o << "</svg>\n";
  o.Flush();
  return !o.failed && std::fflush(out) == 0;
}
