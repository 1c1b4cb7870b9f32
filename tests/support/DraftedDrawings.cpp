#include "DraftedDrawings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const double kPiHere = 3.14159265358979323846;

// ---- a part as drawn, before it is placed: numbers on the grid or worked out exactly ----

// The drawing's placement: turned by `turn` degrees about the origin, scaled, moved.
struct TPlace {
  double turn = 0, scale = 1;
  TPoint move;
};

class TDraft {
 public:
  TDraft(double grid, const TPlace& place) : grid_(grid), place_(place) {
    // A quarter turn is exact, as a drafter's rotation by 90 degrees is.
    if (place.turn == 90) {
      c_ = 0;
      s_ = 1;
    } else {
      c_ = std::cos(place.turn * kPiHere / 180);
      s_ = std::sin(place.turn * kPiHere / 180);
    }
  }

  // A design number on the grid, as typed.
  double Snap(double x) const { return Digits15(std::round(x / grid_) * grid_); }
  TPoint Snap(TPoint p) const { return {Snap(p.x), Snap(p.y)}; }

  // A point of the part, placed, as the host writes it.
  TPoint Put(TPoint p) const {
    const double x = p.x * place_.scale, y = p.y * place_.scale;
    return {Digits15(x * c_ - y * s_ + place_.move.x), Digits15(x * s_ + y * c_ + place_.move.y)};
  }
  double Length(double r) const { return Digits15(r * place_.scale); }

  void Line(TPoint a, TPoint b) { d.lines.push_back({Put(a), Put(b)}); }
  void Circle(TPoint c, double r) { d.circles.push_back({Put(c), Length(r)}); }
  // An arc of a circle: its angles turn with the drawing.
  void Arc(TPoint c, double r, double sa, double ea) {
    d.arcs.push_back(
        {Put(c), Length(r), Digits15(sa + place_.turn), Digits15(ea + place_.turn), 1, 0});
  }
  // An ellipse (sa == ea: whole) or an arc of one: its tilt turns with the drawing.
  void Ellipse(TPoint c, double r, double he, double ka, double sa, double ea) {
    d.arcs.push_back({Put(c), Length(r), sa, ea, he, Digits15(ka + place_.turn)});
  }
  void Point(TPoint p) { d.points.push_back(Put(p)); }

  TDraftedDrawing d;

 private:
  double grid_;
  TPlace place_;
  double c_ = 1, s_ = 0;
};

TPoint Polar(TPoint c, double r, double deg) {
  const double t = deg * kPiHere / 180;
  return {c.x + r * std::cos(t), c.y + r * std::sin(t)};
}

// The point of an ellipse (centre c, half axes r and r he, tilted ka degrees) at parameter t
// degrees.
TPoint OnEllipse(TPoint c, double r, double he, double ka, double t) {
  const double a = t * kPiHere / 180, k = ka * kPiHere / 180;
  const double x = r * std::cos(a), y = r * he * std::sin(a);
  return {c.x + x * std::cos(k) - y * std::sin(k), c.y + x * std::sin(k) + y * std::cos(k)};
}

// Centre lines through c along and across the direction deg, reaching `reach` either side.
void CentreLines(TDraft& f, TPoint c, double reach, double deg) {
  f.Line(Polar(c, reach, deg + 180), Polar(c, reach, deg));
  f.Line(Polar(c, reach, deg + 270), Polar(c, reach, deg + 90));
}

// ---- the parts ----

// A plate with a chamfered corner, a counterbored hole and a smaller one on one centre line, a
// hole drawn twice, radius lines ending on a hole, a line ending on an edge.
void Plate(TDraft& f) {
  const TPoint a = f.Snap({23.37, 26.81}), b = f.Snap({58.62, 26.81});
  const double ra = f.Snap(7.25), rc = f.Snap(11.6), rb = f.Snap(5.5);
  const TPoint p0{0, 0}, p1{f.Snap(74.0), 0}, p2{f.Snap(80.0), f.Snap(6.0)},
      p3{f.Snap(80.0), f.Snap(50.0)}, p4{0, f.Snap(50.0)};
  f.Line(p0, p1);
  f.Line(p1, p2);
  f.Line(p2, p3);
  f.Line(p3, p4);
  f.Line(p4, p0);
  f.Circle(a, ra);
  f.Circle(a, rc);
  f.Circle(a, ra);  // drawn twice
  f.Circle(b, rb);
  // One horizontal centre line through both holes; each hole's vertical one.
  f.Line({f.Snap(a.x - 1.3 * rc), a.y}, {f.Snap(b.x + 1.3 * rb), b.y});
  f.Line({a.x, f.Snap(a.y - 1.3 * rc)}, {a.x, f.Snap(a.y + 1.3 * rc)});
  f.Line({b.x, f.Snap(b.y - 1.3 * rb)}, {b.x, f.Snap(b.y + 1.3 * rb)});
  // From the centre to the curve, along the axis and at 45 degrees.
  f.Line(b, {b.x + rb, b.y});
  f.Line(b, Polar(b, rb, 45));
  // A line ending on the top edge, and one ending on the smaller hole from outside.
  f.Line({f.Snap(40.5), f.Snap(40.0)}, {f.Snap(40.5), p3.y});
  f.Line({b.x, f.Snap(45.0)}, {b.x, b.y + rb});
  f.Point(a);
  f.Point(b);
  f.Point(p3);
}

// Fillets: a square corner, a corner of 45 degrees, and a slot of two lines and two half
// circles, the lines ending where the arcs touch them.
void Fillets(TDraft& f) {
  const double r = f.Snap(6.35);
  f.Line({r, 0}, {f.Snap(60.0), 0});
  f.Line({0, r}, {0, f.Snap(40.0)});
  f.Arc({r, r}, r, 180, 270);

  const TPoint k{f.Snap(10.0), f.Snap(60.0)};
  const double r2 = f.Snap(4.8), t = r2 * (1 + std::sqrt(2.0));
  const TPoint c{k.x + t, k.y + r2};
  f.Line({k.x + t, k.y}, {k.x + f.Snap(60.0), k.y});
  f.Line(Polar(k, t, 45), Polar(k, f.Snap(40.0), 45));
  f.Arc(c, r2, 135, 270);

  const TPoint s0 = f.Snap({70.0, 20.0});
  const double w = f.Snap(4.25), len = f.Snap(20.0);
  f.Line({s0.x, s0.y - w}, {s0.x + len, s0.y - w});
  f.Line({s0.x, s0.y + w}, {s0.x + len, s0.y + w});
  f.Arc(s0, w, 90, 270);
  f.Arc({s0.x + len, s0.y}, w, 270, 90);
  f.Line({f.Snap(s0.x - 1.5 * w), s0.y}, {f.Snap(s0.x + len + 1.5 * w), s0.y});
  f.Point(k);
  f.Point(c);
}

// Ellipses: one with its centre lines along and across its axes, lines ending on it, a tangent
// along its top, concentric circles touching it at the ends of its axes and a half of a smaller
// one; a tilted one with its centre lines and a chord between the ends of an arc of it.
void Ellipses(TDraft& f) {
  const TPoint c = f.Snap({40.37, 30.11});
  const double r = f.Snap(18.5), he = 0.6, b = r * he;
  f.Ellipse(c, r, he, 0, 0, 0);
  CentreLines(f, c, f.Snap(1.25 * r), 0);
  const TPoint on = OnEllipse(c, r, he, 0, 60);
  f.Line({on.x, f.Snap(c.y + 2 * b)}, on);
  f.Line({f.Snap(c.x + 1.5 * r), f.Snap(c.y - 2 * b)}, OnEllipse(c, r, he, 0, -45));
  f.Line({f.Snap(c.x - 10.0), c.y + b}, {f.Snap(c.x + 10.0), c.y + b});
  f.Circle(c, b);
  f.Circle(c, r);
  f.Ellipse(c, f.Snap(12.0), he, 0, 0, 180);

  const TPoint e = f.Snap({95.5, 30.0});
  const double re = f.Snap(14.2), hf = 0.45;
  f.Ellipse(e, re, hf, 30, 0, 0);
  CentreLines(f, e, f.Snap(1.3 * re), 30);
  f.Ellipse(e, f.Snap(9.0), hf, 30, 30, 150);
  f.Line(OnEllipse(e, f.Snap(9.0), hf, 30, 30), OnEllipse(e, f.Snap(9.0), hf, 30, 150));
  f.Point(c);
  f.Point(e);
}

// Arcs: one with its centre lines, a concentric one, one of the same circle end to end with it
// and one overlapping both, lines from the centre to its ends and one ending on its top,
// overlapping the vertical centre line; a circle, an arc of it, its centre line and a line along
// its top.
void Arcs(TDraft& f) {
  const TPoint c = f.Snap({30.25, 25.5});
  const double r = f.Snap(15.75);
  f.Arc(c, r, 30, 150);
  f.Arc(c, f.Snap(10.5), 30, 150);
  f.Arc(c, r, 150, 210);
  f.Arc(c, r, 100, 200);
  CentreLines(f, c, f.Snap(1.2 * r), 0);
  f.Line(c, Polar(c, r, 30));
  f.Line(c, Polar(c, r, 150));
  f.Line({c.x, c.y + r}, {c.x, f.Snap(c.y + r + 8.0)});
  const TPoint d = f.Snap({75.0, 25.5});
  f.Circle(d, r);
  f.Arc(d, r, 300, 60);
  f.Line({f.Snap(d.x - 1.3 * r), d.y}, {f.Snap(d.x + 1.3 * r), d.y});
  // Along the circle's top, stopping a little short of its touching point: far from the origin
  // the rest of the way lies within tol, and the line meets the circle at its end.
  f.Line({f.Snap(d.x - 20.0), d.y + r}, {f.Snap(d.x - 0.1), d.y + r});
  f.Point(c);
  f.Point(d);
}

// A grid of lines along the axes sharing their ends, diagonals at 45 degrees through its
// crossings (three lines through one point), a line drawn twice, pieces of one carrier end to
// end and overlapping.
void Grid(TDraft& f) {
  const double w = f.Snap(60.0);
  for (const double y : {0.0, 10.0, 20.0}) f.Line({0, f.Snap(y)}, {w, f.Snap(y)});
  for (const double x : {0.0, 15.5, 31.0, 46.5, 60.0})
    f.Line({f.Snap(x), 0}, {f.Snap(x), f.Snap(20.0)});
  f.Line({0, 0}, f.Snap({20.0, 20.0}));
  f.Line(f.Snap({15.5, 0}), f.Snap({35.5, 20.0}));
  f.Line(f.Snap({46.5, 0}), f.Snap({26.5, 20.0}));
  f.Line({0, f.Snap(10.0)}, {w, f.Snap(10.0)});        // drawn twice
  f.Line({w, 0}, {f.Snap(80.0), 0});                   // end to end on one carrier
  f.Line(f.Snap({50.0, 20.0}), f.Snap({70.0, 20.0}));  // overlapping
  f.Point(f.Snap({31.0, 15.5}));
}

struct TPart {
  const char* name;
  void (*draw)(TDraft&);
};
const TPart kParts[] = {
    {"plate", Plate}, {"fillets", Fillets}, {"ellipses", Ellipses}, {"arcs", Arcs}, {"grid", Grid}};

std::string Text(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", x);
  return buf;
}

}  // namespace

double Digits15(double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", x);
  return std::strtod(buf, nullptr);
}

std::vector<std::string> HostLines(const TDraftedDrawing& d) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < d.points.size() && i < 3; ++i)
    out.push_back("hp" + std::to_string(i + 1) + " " + Text(d.points[i].x) + " " +
                  Text(d.points[i].y));
  for (const TDraftLine& l : d.lines)
    out.push_back(Text(l.a.x) + " " + Text(l.a.y) + " " + Text(l.b.x) + " " + Text(l.b.y));
  for (const TDraftCircle& c : d.circles)
    out.push_back("ci " + Text(c.c.x) + " " + Text(c.c.y) + " " + Text(c.r));
  for (const TDraftArc& a : d.arcs)
    out.push_back("ci " + Text(a.c.x) + " " + Text(a.c.y) + " " + Text(a.r) + " " + Text(a.sa) +
                  " " + Text(a.ea) + " " + Text(a.he) + " " + Text(a.ka));
  return out;
}

std::vector<TDraftedDrawing> DraftedDrawings(TDraftSet set) {
  const bool all = set == TDraftSet::kAll;
  std::vector<TDraftedDrawing> out;
  const auto add = [&](const TPart& part, double grid, const TPlace& place) {
    TDraft f(grid, place);
    part.draw(f);
    char name[160];
    std::snprintf(name, sizeof name, "%s, grid %g, turned %g, moved %g, scaled %g", part.name, grid,
                  place.turn, place.move.x, place.scale);
    f.d.name = name;
    out.push_back(std::move(f.d));
  };
  const double grids[] = {1, 0.5, 0.1, 0.01};
  const double turns[] = {0, 30, 90};
  const double moves[] = {0, 1e5, 1e7, 1e9};
  for (std::size_t p = 0; p < std::size(kParts); ++p) {
    for (std::size_t g = 0; g < std::size(grids); ++g) {
      // The quick set: each part on one grid of its own, turned 0 and 30, at 0, 1e7 and 1e9.
      if (!all && g != p % std::size(grids)) continue;
      for (const double turn : turns) {
        if (!all && turn == 90) continue;
        for (const double move : moves) {
          if (!all && move == 1e5) continue;
          add(kParts[p], grids[g], {turn, 1, {move, -0.75 * move}});
        }
      }
    }
  }
  // Scaled towards the largest Double: squares of the coordinates overflow from about 1e154.
  for (std::size_t p = 0; p < std::size(kParts); ++p) {
    for (const double scale : {1e20, 1e155, 1e250, 1e300}) {
      if (!all && scale != 1e300) continue;
      for (const double turn : {0.0, 30.0}) {
        if (!all && turn != 30) continue;
        add(kParts[p], p % 2 == 0 ? 0.01 : 1, {turn, scale, {0, 0}});
      }
    }
  }
  return out;
}
