// The parameter page's picture, from the store and the fields as typed.
#include "Preview.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <variant>

#include "Constructions.h"
#include "DrawingWriter.h"
#include "FieldText.h"
#include "Inputs.h"
#include "JwwGaibu.h"
#include "Mathx.h"
#include "MyFunc.h"
#include "Tolerances.h"
#include "Unit1.h"

namespace {

// The finest view: a picture a thousand pixels wide still gives each point the host tells apart
// (ScaledTol) a pixel of its own, and no finer.
constexpr double kFinestViewInTols = 1000;
// A tenth of the size to spare on each side.
constexpr double kViewGrowth = 1.2;

// The extent of what the picture holds, in drawing coordinates; empty at first.
struct TExtent {
  double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;

  bool Empty() const { return x1 > x2; }
  void Add(TPoint p) {
    if (!IsFinite(p)) return;
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
  }
  // The conic's ends and wherever x or y is extreme on the curve within its part: where the
  // curve's direction (ConicDirection) is upright or level.
  void AddConic(const TConic& k) {
    const double t0 = DegToRad(k.sa);
    if (!k.whole) {
      Add(ConicPoint(k, t0));
      Add(ConicPoint(k, t0 + DegToRad(k.span)));
    }
    const double tilt = DegToRadMulFirst(k.ka);
    const double c = mathx::Cos(tilt), s = mathx::Sin(tilt);
    for (double t : {mathx::Atan2(-k.he * s, c), mathx::Atan2(k.he * c, s)}) {
      for (double u : {t, t + kPi}) {
        const double rel = FromStart(k, u);
        if (k.whole || (rel >= 0 && rel <= DegToRad(k.span))) Add(ConicPoint(k, u));
      }
    }
  }

  // The finite parts of a shape; an endless line only by the point it is drawn through.
  void operator()(const TEndlessLine& l) { Add(l.p); }
  void operator()(const TLineSeg& l) { Add(l.a), Add(l.b); }
  void operator()(const TCircle& c) {
    const double r = std::fabs(c.r);
    Add({c.c.x - r, c.c.y - r});
    Add({c.c.x + r, c.c.y + r});
  }
  void operator()(const TConic& k) { AddConic(k); }
  void operator()(const TLonePoint& p) { Add(p.p); }
  void operator()(const TPointSeries& s) {
    for (const TPoint p : s.points) Add(p);
  }
};

}  // namespace

TPreviewView ViewOf(const TPreview& p) {
  TExtent e;
  for (const TPickedEntity& entity : p.picked) std::visit(e, entity.shape);
  for (const TRingedPoint& point : p.points) e.Add(point.p);
  for (const TDrawingPart& part : p.drawing.parts) std::visit(e, part);
  if (e.Empty()) return {};
  // Halves first, so that an extent across the whole range of doubles does not overflow.
  const double cx = e.x1 / 2 + e.x2 / 2, cy = e.y1 / 2 + e.y2 / 2;
  double half = std::max(e.x2 / 2 - e.x1 / 2, e.y2 / 2 - e.y1 / 2) * kViewGrowth;
  if (half == 0) {
    half = kEmptyViewSide / 2;
  } else {
    const double s = std::max({std::fabs(e.x1), std::fabs(e.x2), std::fabs(e.y1), std::fabs(e.y2)});
    half = std::max(half, kFinestViewInTols / 2 * ScaledTol(s));
  }
  half = std::min(half, DBL_MAX / 4);
  const TPreviewView v{cx - half, cy - half, cx + half, cy + half};
  if (!AllFinite({v.x1, v.y1, v.x2, v.y2})) return {};
  return v;
}

bool CutToView(const TEndlessLine& l, const TPreviewView& v, TLineSeg& cut) {
  const TLineSeg ends = EndsOf(l);
  // Along the line from the point it is drawn through, which the view holds: the ends are the
  // parameters -1/2 and 1/2 of the direction from one to the other.
  const TPoint d = ends.b - ends.a;
  if (!IsFinite(l.p) || !IsFinite(d)) return false;
  double t0 = -0.5, t1 = 0.5;
  const double p[4] = {-d.x, d.x, -d.y, d.y};
  const double q[4] = {l.p.x - v.x1, v.x2 - l.p.x, l.p.y - v.y1, v.y2 - l.p.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
  }
  if (t0 > t1) return false;
  auto at = [&](double t) {
    const TPoint q = l.p + t * d;
    return TPoint{std::clamp(q.x, v.x1, v.x2), std::clamp(q.y, v.y1, v.y2)};
  };
  cut = {at(t0), at(t1)};
  return true;
}

std::vector<TPoint> ConicOutline(const TConic& k, int steps) {
  steps = std::max(steps, 1);
  const double t0 = DegToRad(k.sa), span = DegToRad(k.whole ? 360 : k.span);
  std::vector<TPoint> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) points.push_back(ConicPoint(k, t0 + span * i / steps));
  return points;
}

TPreview MakePreview(const TJGdata& jg, const TConstruction& row, std::u16string_view argument,
                     const std::array<std::u16string, 3>& texts) {
  TPreview p;
  p.shown = row.ShowsPage();
  // The entities a construction reads (lines, circles, arcs: those that take part, as
  // MakeInputs takes them) and the picked points.
  for (const TJwwEntLine& l : LiveEntries(jg.EntLine, jg.EntLineN))
    if (TakesPart(l))
      p.picked.push_back({TLineSeg{{l.x1, l.y1}, {l.x2, l.y2}}, jg.ColRGB(l.att.Col), l.att.Ltp});
  for (const TJwwEntCircle& c : LiveEntries(jg.EntCirc, jg.EntCircN))
    if (TakesPart(c))
      p.picked.push_back({TCircle{{c.cx, c.cy}, c.cr}, jg.ColRGB(c.att.Col), c.att.Ltp});
  for (const TJwwEntArc& a : LiveEntries(jg.EntArc, jg.EntArcN))
    if (TakesPart(a))
      p.picked.push_back(
          {ArcConic({a.cx, a.cy}, a.cr, a.sa, a.ea, a.he, a.ka), jg.ColRGB(a.att.Col), a.att.Ltp});
  for (const TJwwEntPnt& t : LiveEntries(jg.EntPnt, jg.EntPntN))
    if (AllFinite({t.px, t.py}))
      p.picked.push_back({TLonePoint{{t.px, t.py}}, jg.ColRGB(t.att.Col)});
  for (std::size_t i = 1; i < jg.IPoints.size() && i < 100; ++i) {
    const TJwwIndPoint& ip = jg.IPoints[i];
    if (ip.flg && AllFinite({ip.x, ip.y})) p.points.push_back({{ip.x, ip.y}, static_cast<int>(i)});
  }

  // The values as OK takes them; the construction runs only where OK would draw.
  std::array<double, 3> values{};
  for (std::size_t k = 0; k < row.Fields.size(); ++k)
    if (row.Fields[k].Caption) values[k] = TakenValue(row.Fields[k], texts[k]);
  p.marked = RejectedField(row, values);
  TInputs in = MakeInputs(jg, row, argument, values);
  if (p.marked < 0 && NeedsMet(row, in)) {
    for (std::size_t k = 0; k < row.Fields.size(); ++k)
      if (row.Fields[k].Caption) in.fields[k] = AcceptedValue(row.Fields[k], in.fields[k]);
    p.drawing = AsWritten(row.Run(in));
  }
  p.drawingRgb = jg.ColRGB(9);
  p.view = ViewOf(p);
  return p;
}

TPreview TForm1::PagePreview() const {
  if (Args().empty() || !JG) return {};
  const TConstruction* row = FindConstruction(Args()[0]);
  if (!row || !row->ShowsPage()) return {};
  try {
    const std::u16string argument = Args().size() > 1 ? Args()[1] : std::u16string();
    return MakePreview(*JG, *row, argument, {EditA1.Text, EditA2.Text, EditA3.Text});
  } catch (...) {
    // Out of memory: no picture rather than none of the window.
    return {};
  }
}
