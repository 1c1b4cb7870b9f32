// What each construction's answer means, checked on the answer itself: a line through its point
// at its angle, a tangent touching its curve, a point on its entity and inside its span, a
// circle through its points. The e2e model follows the code's own formulas and would agree with
// their faults; these checks only measure distances and incidences of what the command buffer
// holds, read back from its text as the host reads it.
//
// Every case runs over a table of scales and angles: coordinates moved 0, 1e3, 1e6 and 1e8 from
// the origin, lines at 0°, a hair above 0°, 90° and a hair below 180°. The answers are written
// with 15 significant digits, so the tolerance grows with the largest coordinate involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Constructions.h"
#include "Drawing.h"
#include "DrawingWriter.h"
#include "JwwGaibu.h"
#include "MyFunc.h"
#include "Unit1.h"
#include "Utf.h"
#include "Vec2.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;
// Every endless line is 1e8 long, centred on its point.
constexpr double kHalf = 5e7;
// The host's 15 digits leave 5e-15 of the largest coordinate; the rest is room for the handful
// of operations a construction and these checks do on them.
constexpr double kRel = 1e-13;

double Tol(double s) {
  return kRel * std::max(1.0, s);
}

double Rad(double deg) {
  return deg * (kPiD / 180);
}

TPoint Dir(double deg) {
  return {std::cos(Rad(deg)), std::sin(Rad(deg))};
}

TPoint Unit(TPoint v) {
  return v / Length(v);
}

TPoint Rotate(TPoint v, double deg) {
  const TPoint u = Dir(deg);
  return {v.x * u.x - v.y * u.y, v.x * u.y + v.y * u.x};
}

// A number as exact text: the shortest form that reads back to the same Double.
std::string Exact(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

// A number as the host writes it: 15 significant digits.
std::string Host(double x) {
  return Utf16ToUtf8(FloatToText(x));
}

std::string Pt(TPoint p) {
  return Exact(p.x) + " " + Exact(p.y);
}

std::string LineRec(TPoint a, TPoint b) {
  return Pt(a) + " " + Pt(b);
}

std::string CircleRec(TPoint c, double r) {
  return "ci " + Pt(c) + " " + Exact(r);
}

struct TArcIn {
  TPoint c;
  double r = 1, sa = 0, ea = 360, he = 1, ka = 0;
};

std::string ArcRec(const TArcIn& a) {
  return "ci " + Pt(a.c) + " " + Exact(a.r) + " " + Exact(a.sa) + " " + Exact(a.ea) + " " +
         Exact(a.he) + " " + Exact(a.ka);
}

// ---- the answer, read back from the command buffer ----

struct TSeg {
  TPoint a, b;
  TPoint Mid() const { return a + (b - a) / 2; }
  TPoint D() const { return Unit(b - a); }
};

struct TAnswer {
  std::vector<std::string> text;  // every line of the buffer
  std::vector<TSeg> lines;
  std::vector<TArcIn> circles;  // circles (whole, flattening 1) and arcs
  std::vector<TPoint> points;
  std::unique_ptr<TJGdata> jg;  // the store the construction read
  bool ran = false;
};

std::vector<double> Numbers(const std::string& line, std::size_t from, bool& ok) {
  std::vector<double> v;
  std::size_t i = from;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i == line.size()) break;
    double x = 0;
    const auto r = std::from_chars(line.data() + i, line.data() + line.size(), x);
    if (r.ec != std::errc() || (r.ptr != line.data() + line.size() && *r.ptr != ' ')) {
      ok = false;
      return v;
    }
    v.push_back(x);
    i = static_cast<std::size_t>(r.ptr - line.data());
  }
  return v;
}

// The commands the drawing became, as text, each checked readable as the host reads it.
void ReadText(TAnswer& out) {
  const TJGdata& jg = *out.jg;
  for (int i = 0; i < jg.t_MemN && i < static_cast<int>(jg.t_Mem.size()); ++i) {
    const std::string line = Utf16ToUtf8(jg.t_Mem[static_cast<std::size_t>(i)]);
    out.text.push_back(line);
    bool ok = true;
    const char c0 = line.empty() ? ' ' : line[0];
    if (c0 == '-' || c0 == '.' || std::isdigit(static_cast<unsigned char>(c0))) {
      ok = Numbers(line, 0, ok).size() == 4 && ok;
    } else if (line.rfind("ci", 0) == 0) {
      const std::size_t n = Numbers(line, 2, ok).size();
      ok = ok && (n == 3 || n == 7);
    } else if (line.rfind("pt", 0) == 0) {
      ok = Numbers(line, 2, ok).size() == 2 && ok;
    }
    EXPECT_TRUE(ok) << "unreadable command: " << line;
  }
}

// The drawing's parts as the checks take them: every line by the two ends the host is given,
// circles and conics by their numbers, the points of every kind.
void ReadDrawing(const TDrawing& d, TAnswer& out) {
  for (const TDrawingPart& part : d.parts) {
    if (const auto* l = std::get_if<TEndlessLine>(&part)) {
      const TLineSeg e = EndsOf(*l);
      out.lines.push_back({e.a, e.b});
    } else if (const auto* s = std::get_if<TLineSeg>(&part)) {
      out.lines.push_back({s->a, s->b});
    } else if (const auto* c = std::get_if<TCircle>(&part)) {
      out.circles.push_back({c->c, c->r});
    } else if (const auto* k = std::get_if<TConic>(&part)) {
      out.circles.push_back({k->c, k->r, k->sa, k->whole ? k->sa : k->sa + k->span, k->he, k->ka});
    } else if (const auto* p = std::get_if<TLonePoint>(&part)) {
      out.points.push_back(p->p);
    } else if (const auto* ps = std::get_if<TPointSeries>(&part)) {
      out.points.insert(out.points.end(), ps->points.begin(), ps->points.end());
    }
  }
}

// Runs the switch's row on a store read from `host`, as start-up runs an immediate command and
// OK a page command (`page` fills the page's values, which must pass the row's test): its
// drawing, and the commands it became.
TAnswer Answer(const std::string& sw, const std::vector<std::string>& host,
               const std::string& arg = "", const std::function<void(TForm1&)>& page = nullptr) {
  TAnswer out;
  const TConstruction* row = FindConstruction(Utf8ToUtf16(sw));
  if (!row) {
    ADD_FAILURE() << "no switch " << sw;
    return out;
  }
  TForm1 f({Utf8ToUtf16(sw), Utf8ToUtf16(arg)}, u"w326");
  f.JG = std::make_unique<TJGdata>();
  for (const std::string& line : host) f.JG->ParseTempLine(Utf8ToUtf16(line));
  f.JG->S_Init();
  if (page) page(f);
  const TInputs in = MakeInputs(f, *row);
  if ((!row->ShowsPage() || RejectedField(*row, in.fields) < 0) && NeedsMet(*row, in)) {
    const TDrawing d = row->Run(in);
    ReadDrawing(d, out);
    WriteDrawing(*f.JG, d);
    out.ran = true;
  }
  out.jg = std::move(f.JG);
  ReadText(out);
  return out;
}

std::string Show(const TAnswer& a) {
  std::string s;
  for (const std::string& l : a.text) s += "\n  " + l;
  return s;
}

// ---- distances ----

double DistToCarrier(TPoint p, const TSeg& s) {
  return std::fabs(Cross(s.b - s.a, p - s.a)) / Length(s.b - s.a);
}

// The signed distance of p from the carrier through a along the unit direction d.
double SideOf(TPoint p, TPoint a, TPoint d) {
  return Cross(d, p - a);
}

// The largest absolute coordinate of a segment.
double ScaleOf(const TSeg& s) {
  return std::max({std::fabs(s.a.x), std::fabs(s.a.y), std::fabs(s.b.x), std::fabs(s.b.y)});
}

double ScaleOf(TPoint p) {
  return std::max(std::fabs(p.x), std::fabs(p.y));
}

// An endless line centred on `centre` along the direction `d` (either way).
void ExpectEndless(const TSeg& s, TPoint centre, TPoint d, double tol) {
  EXPECT_NEAR(Length(s.b - s.a), 2 * kHalf, tol) << "not 1e8 long";
  EXPECT_LE(Distance(s.Mid(), centre), tol) << "not centred on its point";
  EXPECT_LE(std::fabs(Cross(s.D(), Unit(d))) * kHalf, tol) << "not at its angle";
}

// The distance from the centre of the ellipse (centre c, radius r along the tilt ka, r * he
// across) to its tangent of unit normal n: its support in the direction n.
double Support(const TArcIn& e, TPoint n) {
  const TPoint major = Dir(e.ka), minor = Rot90(major);
  return std::hypot(e.r * Dot(n, major), e.r * e.he * Dot(n, minor));
}

// How far the line misses touching the ellipse: 0 for a tangent.
double TouchError(const TSeg& s, const TArcIn& e) {
  const TPoint n = Rot90(s.D());
  return std::fabs(std::fabs(Dot(n, e.c - s.a)) - Support(e, n));
}

// The point in the ellipse's own frame: centred, untilted and with the flattening undone, so
// that the curve is the circle of radius r about the origin.
TPoint InFrame(const TArcIn& e, TPoint p) {
  const TPoint q = Rotate(p - e.c, -e.ka);
  return {q.x, q.y / e.he};
}

// The parameter angle of p on the ellipse, in degrees [0, 360).
double ParamDeg(const TArcIn& e, TPoint p) {
  const TPoint q = InFrame(e, p);
  double t = std::atan2(q.y, q.x) * (180 / kPiD);
  if (t < 0) t += 360;
  return t;
}

double SpanDeg(const TArcIn& e) {
  double w = std::fmod(e.ea - e.sa, 360.0);
  if (w <= 0) w += 360;
  return w;
}

// Degrees from the arc's start counter-clockwise to p's parameter angle, in [0, 360).
double FromStartDeg(const TArcIn& e, TPoint p) {
  double t = std::fmod(ParamDeg(e, p) - e.sa, 360.0);
  if (t < 0) t += 360;
  return t;
}

// On the circle or ellipse, within tol (in drawing units), and inside the arc's span.
void ExpectOnArc(const TArcIn& e, TPoint p, double tol) {
  const double shrink = std::min(1.0, e.he);
  EXPECT_NEAR(Length(InFrame(e, p)), e.r, tol / shrink) << "off the curve";
  const double w = SpanDeg(e);
  if (w >= 360 - 1e-9) return;
  const double slack = tol / (e.r * shrink) * (180 / kPiD);
  const double t = FromStartDeg(e, p);
  EXPECT_TRUE(t <= w + slack || t >= 360 - slack) << "outside the span: " << t << " of " << w;
}

// On the segment from a to b, ends included, within tol.
void ExpectOnSegment(TPoint a, TPoint b, TPoint p, double tol) {
  const TSeg s{a, b};
  EXPECT_LE(DistToCarrier(p, s), tol) << "off the line";
  const double along = Dot(p - a, s.D());
  EXPECT_GE(along, -tol) << "before the line's start";
  EXPECT_LE(along, Length(b - a) + tol) << "past the line's end";
}

// The length along the ellipse from parameter t0 to t1 (radians, t0 < t1), by Simpson's rule on
// many pieces: smooth, so far more accurate than the checks need.
double ArcLength(const TArcIn& e, double t0, double t1) {
  const int n = 2000;
  const double h = (t1 - t0) / n;
  auto speed = [&](double t) { return std::hypot(e.r * std::sin(t), e.r * e.he * std::cos(t)); };
  double sum = speed(t0) + speed(t1);
  for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * speed(t0 + i * h);
  return sum * h / 3;
}

// ---- the table of scales and angles ----

struct TScale {
  const char* what;
  double at;  // the drawing's place: (at, -0.7 at)
};

const TScale kScales[] = {
    {"at the origin", 0}, {"1e3 away", 1e3}, {"1e6 away", 1e6}, {"1e8 away", 1e8}};

const double kAngles[] = {0, 1e-7, 90, 180 - 1e-7};

TPoint Origin(const TScale& s) {
  return {s.at, -0.7 * s.at};
}

// ---- "/R1" to "/R7", "/R13", "/R14": endless lines through their point at their angle ----

TEST(Meaning, LinesThroughTheirPointAtTheirAngle) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a));
      const TPoint o = Origin(sc);
      const TPoint p1 = o + TPoint{12.5, -3.25}, p2 = o + TPoint{40, 70};
      const TPoint l1 = o + TPoint{1, 2}, l2 = l1 + 250 * Dir(a);
      const double tol = Tol(ScaleOf(o) + 1e3 + kHalf);
      const std::vector<std::string> points = {"hk " + Exact(a), "hp1 " + Pt(p1), "hp2 " + Pt(p2)};
      std::vector<std::string> picked = points;
      picked.push_back(LineRec(l1, l2));
      const TPoint dl = l2 - l1;

      struct Case {
        const char* sw;
        std::string arg;
        bool withLine;
        TPoint centre, dir;
      };
      const Case cases[] = {
          {"/R2", "", false, p1, Dir(a)},
          {"/R3", "", false, p1, Dir(a + 90)},
          {"/R4", "30", false, p1, Dir(a + 30)},
          {"/R4", "-123.4", false, p1, Dir(a - 123.4)},
          {"/R5", "", true, p2, dl},
          {"/R6", "", true, p2, Rotate(dl, 90)},
          {"/R7", "30", true, p2, Rotate(dl, 30)},
          {"/R7", "-95.5", true, p2, Rotate(dl, -95.5)},
      };
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sw) + " " + c.arg);
        const TAnswer ans = Answer(c.sw, c.withLine ? picked : points, c.arg);
        ASSERT_EQ(ans.lines.size(), 1u) << Show(ans);
        ExpectEndless(ans.lines[0], c.centre, c.dir, tol);
      }

      // "/R1": through both points, centred between them.
      for (const double len : {1.0, 100.0, 3e4}) {
        SCOPED_TRACE("/R1, points " + Exact(len) + " apart");
        const TPoint q2 = p1 + len * Dir(a);
        const TAnswer ans = Answer("/R1", {"hp1 " + Pt(p1), "hp2 " + Pt(q2)});
        ASSERT_EQ(ans.lines.size(), 1u) << Show(ans);
        ExpectEndless(ans.lines[0], p1 + (q2 - p1) / 2, q2 - p1, tol);
        EXPECT_LE(DistToCarrier(p1, ans.lines[0]), tol);
        EXPECT_LE(DistToCarrier(q2, ans.lines[0]), tol);
      }

      // "/R13" from point 1 at the page's angle to the axis, "/R14" from point 2 at it to the
      // line: each further line one step farther to the left of the first (to the right for a
      // negative step).
      for (const double step : {7.5, -1e3}) {
        SCOPED_TRACE("step " + Exact(step));
        const TAnswer r13 = Answer("/R13", points, "",
                                   [&](TForm1& f) { f.c13_a = 20, f.c13_d = step, f.c13_n = 3; });
        const TAnswer r14 = Answer("/R14", picked, "",
                                   [&](TForm1& f) { f.c14_a = 20, f.c14_d = step, f.c14_n = 3; });
        const struct {
          const TAnswer& ans;
          TPoint from, dir;
        } series[] = {{r13, p1, Dir(a + 20)}, {r14, p2, Unit(Rotate(dl, 20))}};
        for (const auto& s : series) {
          ASSERT_EQ(s.ans.lines.size(), 3u) << Show(s.ans);
          for (std::size_t k = 0; k < 3; ++k) {
            const TSeg& l = s.ans.lines[k];
            EXPECT_LE(std::fabs(Cross(l.D(), s.dir)) * kHalf, tol) << "line " << k;
            EXPECT_NEAR(SideOf(s.from, l.Mid(), l.D() * (Dot(l.D(), s.dir) < 0 ? -1.0 : 1.0)),
                        -static_cast<double>(k) * step, tol)
                << "line " << k << " not at its distance";
          }
        }
      }
    }
  }
}

// ---- "/R15": bisectors of two lines, the centre line of parallel ones ----

struct TWall {
  std::string what;
  TPoint a1, a2, b1, b2;
  int lines;  // 1: parallel (their centre line), 2: the two bisectors
  bool nearParallel;
};

void ExpectBisectors(const TWall& w) {
  SCOPED_TRACE(w.what);
  const TAnswer ans = Answer("/R15", {LineRec(w.a1, w.a2), LineRec(w.b1, w.b2)});
  ASSERT_EQ(ans.lines.size(), static_cast<std::size_t>(w.lines)) << Show(ans);
  const TSeg l1{w.a1, w.a2}, l2{w.b1, w.b2};
  const double sIn = std::max(ScaleOf(l1), ScaleOf(l2));
  const TPoint m0 = (w.a1 + w.a2 + w.b1 + w.b2) / 4;
  const double extent = Distance(
      {std::min({w.a1.x, w.a2.x, w.b1.x, w.b2.x}), std::min({w.a1.y, w.a2.y, w.b1.y, w.b2.y})},
      {std::max({w.a1.x, w.a2.x, w.b1.x, w.b2.x}), std::max({w.a1.y, w.a2.y, w.b1.y, w.b2.y})});
  // Lines that count as parallel may still part by what their digits cannot tell: their
  // centre line strays from the middle by that angle over the distance from the walls.
  const double parting = w.lines == 1 ? std::fabs(Cross(l1.D(), l2.D())) : 0;
  bool centreLineSeen = false;
  for (const TSeg& l : ans.lines) {
    const double tol = Tol(std::max(sIn, ScaleOf(l)));
    EXPECT_NEAR(Length(l.b - l.a), 2 * kHalf, tol);
    for (const TPoint p : {l.a, l.Mid(), l.b})
      EXPECT_NEAR(DistToCarrier(p, l1), DistToCarrier(p, l2), tol + parting * Distance(p, m0))
          << "not equidistant";
    // Centred where its carrier comes nearest the middle of the four ends. A bisector far
    // beyond the drawing (through the far crossing of walls a hair out of parallel) has its
    // direction from the small angle between them, so it is centred to a billionth of its
    // distance.
    EXPECT_LE(std::fabs(Dot(l.Mid() - m0, l.D())), tol + 1e-9 * Distance(l.Mid(), m0))
        << "not centred beside the lines";
    if (Distance(l.Mid(), m0) <= extent) centreLineSeen = true;
  }
  if (w.lines == 2) {
    EXPECT_LE(std::fabs(Dot(ans.lines[0].D(), ans.lines[1].D())), 1e-12) << "not square";
  }
  if (w.lines == 1 || w.nearParallel) {
    EXPECT_TRUE(centreLineSeen) << "no line between the walls" << Show(ans);
  }
}

TEST(Meaning, BisectorsAreEquidistantAndCentredInTheDrawing) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const double width : {1.0, 150.0, 1e4}) {
        // Parallel, a millionth of a radian apart, and crossing.
        for (const double tilt : {0.0, 1e-6 * 180 / kPiD, 25.0}) {
          const TPoint o = Origin(sc), n = Rot90(Dir(a));
          const TPoint b1 = o + width * n + TPoint{-3, 1};
          TWall w{std::string(sc.what) + ", angle " + Exact(a) + ", wall " + Exact(width) +
                      ", tilt " + Exact(tilt),
                  o,
                  o + 5000 * Dir(a),
                  b1,
                  b1 + 4000 * Dir(a + tilt),
                  tilt == 0 ? 1 : 2,
                  tilt > 0 && tilt < 1};
          ExpectBisectors(w);
        }
      }
    }
  }
  // The wall of the report: 150 wide at 33.7°, four decimals; its centre line lies in it.
  ExpectBisectors({"the report's wall",
                   {0, 0},
                   {4054.362, 2703.9233},
                   {-86.2468, 107.5137},
                   {4085.0048, 2889.3927},
                   2,
                   true});
  // Two parallel edges 1 long in a part 1e7 from the origin, as the host writes them.
  const TPoint at{1e7, 1e7}, u{0.6, 0.8};
  auto host = [](TPoint p) {
    return TPoint{StrToFloatZero(FloatToText(p.x)), StrToFloatZero(FloatToText(p.y))};
  };
  ExpectBisectors({"parallel edges 1 long 1e7 away", host(at), host(at + u),
                   host(at + 0.3 * Rot90(u)), host(at + 0.3 * Rot90(u) + u), 1, false});
}

// ---- "/R16": tangents from point 1 touch their curve ----

void ExpectTangents(const TAnswer& ans, TPoint p1, const TArcIn& e, std::size_t count) {
  ASSERT_EQ(ans.lines.size(), count) << Show(ans);
  const double tol = Tol(ScaleOf(p1) + ScaleOf(e.c) + e.r + kHalf);
  for (const TSeg& l : ans.lines) {
    EXPECT_LE(DistToCarrier(p1, l), tol) << "misses point 1";
    EXPECT_LE(TouchError(l, e), tol) << "does not touch";
    EXPECT_NEAR(Length(l.b - l.a), 2 * kHalf, tol);
  }
  if (count == 2) {
    EXPECT_GT(std::fabs(Cross(ans.lines[0].D(), ans.lines[1].D())), 1e-6) << "one line twice";
  }
}

TEST(Meaning, TangentsTouchTheirCurve) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      const TPoint o = Origin(sc);
      const TArcIn curves[] = {
          {o + TPoint{10, 20}, 1000.123},                  // a circle
          {o + TPoint{-5, 7}, 500, 10, 100, 0.4, 30 + a},  // an elliptic arc (taken whole)
          {o + TPoint{3, 3}, 2e4, 0, 360, 2.5, -a},        // a whole ellipse, taller than wide
      };
      for (const TArcIn& e : curves) {
        // Outside, just outside, on and inside the curve, in the direction a.
        const struct {
          double rho;
          std::size_t count;
        } places[] = {{3, 2}, {1 + 1e-6, 2}, {1, 1}, {0.5, 0}};
        for (const auto& pl : places) {
          SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", curve r " + Exact(e.r) +
                       ", at " + Exact(pl.rho) + " r");
          const TPoint p1 = e.c + Rotate({pl.rho * e.r * std::cos(Rad(a + 40)),
                                          pl.rho * e.r * e.he * std::sin(Rad(a + 40))},
                                         e.ka);
          const std::string rec = e.he == 1 && e.ea - e.sa == 360 ? CircleRec(e.c, e.r) : ArcRec(e);
          ExpectTangents(Answer("/R16", {"hp1 " + Pt(p1), rec}), p1, e, pl.count);
        }
      }
    }
  }
}

// The report's 40 points on a circle far from the origin, written with 15 digits: each lies on
// the curve as far as those digits tell and gets the one tangent there.
TEST(Meaning, PointsOnAFarCircleGetOneTangentEach) {
  const TArcIn e{{123456.789, 987654.321}, 1000.123};
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE("point " + std::to_string(k));
    const double t = 2 * kPiD * k / 40;
    const std::string x = Host(e.c.x + e.r * std::cos(t)), y = Host(e.c.y + e.r * std::sin(t));
    const TPoint p1{StrToFloatZero(Utf8ToUtf16(x)), StrToFloatZero(Utf8ToUtf16(y))};
    ExpectTangents(Answer("/R16", {"hp1 " + x + " " + y, "ci 123456.789 987654.321 1000.123"}), p1,
                   e, 1);
  }
}

// ---- "/R11" and "/R17": points on their entity, inside its span, at their spacing ----

struct TEntity {
  const char* what;
  bool isLine;
  TPoint a, b;  // a line
  TArcIn e;     // a circle or arc
  std::string Rec() const {
    if (isLine) return LineRec(a, b);
    if (e.he == 1 && e.sa == 0 && e.ea == 360) return CircleRec(e.c, e.r);
    return ArcRec(e);
  }
  bool Whole() const { return !isLine && SpanDeg(e) >= 360 - 1e-9; }
  double Scale() const { return isLine ? std::max(ScaleOf(a), ScaleOf(b)) : ScaleOf(e.c) + e.r; }
};

std::vector<TEntity> Entities(const TScale& sc, double a) {
  const TPoint o = Origin(sc);
  return {
      {"a line", true, o + TPoint{1, 2}, o + TPoint{1, 2} + 1000 * Dir(a), {}},
      {"a circle", false, {}, {}, {o + TPoint{-4, 9}, 100}},
      {"an arc", false, {}, {}, {o + TPoint{7, 7}, 250, 30 + a, 300 + a}},
      {"an arc over angle 0", false, {}, {}, {o, 80, 300, 45 + a}},
      {"an elliptic arc", false, {}, {}, {o + TPoint{2, -6}, 300, 10 + a, 200 + a, 0.5, 20 + a}},
      {"a whole ellipse", false, {}, {}, {o + TPoint{-9, 1}, 120, 0, 360, 1.8, a}},
  };
}

void ExpectOnEntity(const TEntity& en, TPoint p, double tol) {
  if (en.isLine)
    ExpectOnSegment(en.a, en.b, p, tol);
  else
    ExpectOnArc(en.e, p, tol);
}

TEST(Meaning, StepPointsLieOnTheirEntityAStepApart) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const TEntity& en : Entities(sc, a)) {
        for (const double step : {7.0, 97.5}) {
          SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", " + en.what + ", step " +
                       Exact(step));
          const TAnswer ans = Answer("/R17", {en.Rec()}, Exact(step));
          const double tol = Tol(en.Scale());
          ASSERT_FALSE(ans.points.empty()) << Show(ans);
          for (const TPoint p : ans.points) ExpectOnEntity(en, p, tol);
          if (en.isLine) {
            // From the start, the ends not marked, as many as fit.
            const double len = Length(en.b - en.a);
            for (std::size_t k = 0; k < ans.points.size(); ++k)
              EXPECT_NEAR(Distance(en.a, ans.points[k]), (k + 1) * step, tol) << "point " << k;
            EXPECT_EQ(ans.points.size(), static_cast<std::size_t>(std::ceil(len / step) - 1));
            continue;
          }
          // Along the curve: each point a step beyond the one before, the first at angle 0 of
          // a whole curve or a step into an open arc, and no room for another after the last.
          const TArcIn& e = en.e;
          const double rad = kPiD / 180;
          std::vector<double> t;  // parameter angles from the start, radians, increasing
          for (const TPoint p : ans.points) {
            double d = en.Whole() ? ParamDeg(e, p) : FromStartDeg(e, p);
            if (d > 359.999999 && (t.empty() || en.Whole())) d -= 360;
            t.push_back(d * rad);
          }
          const double t0 = en.Whole() ? 0 : e.sa * rad;
          const double lengthTol = 1e-9 * step + tol;
          if (en.Whole())
            EXPECT_LE(std::fabs(t[0]) * e.r, tol) << "a whole curve starts at angle 0";
          else
            EXPECT_NEAR(ArcLength(e, t0, t0 + t[0]), step, lengthTol) << "first point";
          for (std::size_t k = 1; k < t.size(); ++k) {
            ASSERT_GT(t[k], t[k - 1]) << "point " << k << " goes back";
            EXPECT_NEAR(ArcLength(e, t0 + t[k - 1], t0 + t[k]), step, lengthTol) << "point " << k;
          }
          const double rest = ArcLength(e, t0 + t.back(), t0 + SpanDeg(e) * rad);
          EXPECT_LE(rest, step + lengthTol) << "room for another point";
        }
      }
    }
  }
}

TEST(Meaning, DivisionPointsCutTheirEntityIntoEqualParts) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const TEntity& en : Entities(sc, a)) {
        for (const int n : {2, 7}) {
          SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", " + en.what + ", " +
                       std::to_string(n) + " parts");
          const TAnswer ans = Answer("/R11", {en.Rec()}, "", [n](TForm1& f) { f.c11_n = n; });
          const double tol = Tol(en.Scale());
          // The inner points of a line or an open arc; n on a whole curve.
          const std::size_t expected = static_cast<std::size_t>(en.Whole() ? n : n - 1);
          ASSERT_EQ(ans.points.size(), expected) << Show(ans);
          std::vector<long> wholeParts;
          for (std::size_t k = 0; k < expected; ++k) {
            const TPoint p = ans.points[k];
            ExpectOnEntity(en, p, tol);
            if (en.isLine) {
              EXPECT_NEAR(Distance(en.a, p), (k + 1.0) / n * Length(en.b - en.a), tol);
              continue;
            }
            // Equal steps of the parameter angle: on a whole curve the n multiples of 360 / n,
            // on an open arc the inner ones from its start, in order.
            const TArcIn& e = en.e;
            const double slack = tol / (e.r * std::min(1.0, e.he)) * (180 / kPiD);
            if (en.Whole()) {
              const double part = ParamDeg(e, p) / (360.0 / n);
              EXPECT_NEAR(part, std::round(part), slack / (360.0 / n)) << "point " << k;
              wholeParts.push_back(static_cast<long>(std::lround(part)) % n);
            } else {
              EXPECT_NEAR(FromStartDeg(e, p), SpanDeg(e) * (k + 1.0) / n, slack) << "point " << k;
            }
          }
          std::sort(wholeParts.begin(), wholeParts.end());
          EXPECT_TRUE(std::adjacent_find(wholeParts.begin(), wholeParts.end()) == wholeParts.end())
              << "a point twice";
        }
      }
    }
  }
}

// ---- "/R18": the common tangents touch both circles ----

TEST(Meaning, CommonTangentsTouchBothCircles) {
  const struct {
    const char* what;
    double d, r2;
    std::size_t lines;
  } configs[] = {{"apart", 500, 50, 4},
                 {"touching outside", 150, 50, 3},
                 {"crossing", 100, 50, 2},
                 {"touching inside", 50, 50, 1},
                 {"one inside the other", 20, 30, 0}};
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const auto& cf : configs) {
        for (const bool asArc : {false, true}) {
          SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", " + cf.what +
                       (asArc ? ", the second an arc" : ""));
          const TArcIn c1{Origin(sc), 100}, c2{Origin(sc) + cf.d * Dir(a), cf.r2, 15, 75};
          const TAnswer ans =
              Answer("/R18", {CircleRec(c1.c, c1.r), asArc ? ArcRec(c2) : CircleRec(c2.c, c2.r)});
          const double tol = Tol(ScaleOf(c1.c) + 1e3 + kHalf);
          ASSERT_EQ(ans.lines.size(), cf.lines) << Show(ans);
          for (std::size_t i = 0; i < ans.lines.size(); ++i) {
            const TSeg& l = ans.lines[i];
            EXPECT_NEAR(DistToCarrier(c1.c, l), c1.r, tol) << "line " << i << " misses circle 1";
            EXPECT_NEAR(DistToCarrier(c2.c, l), c2.r, tol) << "line " << i << " misses circle 2";
            // Centred between the points where it touches: the feet of the centres.
            const double along1 = Dot(c1.c - l.Mid(), l.D()), along2 = Dot(c2.c - l.Mid(), l.D());
            EXPECT_NEAR(along1 + along2, 0, tol) << "line " << i << " not centred";
            for (std::size_t j = 0; j < i; ++j)
              EXPECT_FALSE(std::fabs(Cross(l.D(), ans.lines[j].D())) < 1e-12 &&
                           DistToCarrier(ans.lines[j].Mid(), l) <= tol)
                  << "lines " << j << " and " << i << " are one";
          }
        }
      }
    }
  }
}

// ---- "/R19": the circle passes through the three points ----

TEST(Meaning, CircleThroughThreePointsPassesThroughThem) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      // Points on a circle of radius 300, and a sliver of a triangle 1 wide.
      const TPoint c = Origin(sc) + TPoint{10, 20};
      const std::vector<std::vector<TPoint>> triples = {
          {c + 300 * Dir(a), c + 300 * Dir(a + 100), c + 300 * Dir(a + 250)},
          {c, c + 1 * Dir(a), c + 0.5 * Dir(a) + 0.01 * Rot90(Dir(a))},
      };
      for (const std::vector<TPoint>& p : triples) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", points " + Pt(p[0]) + " / " +
                     Pt(p[1]) + " / " + Pt(p[2]));
        const TAnswer ans =
            Answer("/R19", {"hp1 " + Pt(p[0]), "hp2 " + Pt(p[1]), "hp3 " + Pt(p[2])});
        ASSERT_EQ(ans.circles.size(), 1u) << Show(ans);
        const TArcIn& k = ans.circles[0];
        const double tol = Tol(ScaleOf(k.c) + k.r);
        for (const TPoint q : p) EXPECT_NEAR(Distance(k.c, q), k.r, tol) << "misses " << Pt(q);
      }
    }
  }
}

// ---- "/R20": the perpendicular bisector and the midpoint ----

TEST(Meaning, PerpendicularBisectorIsEquidistantFromBothPoints) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const double len : {1e-3, 1.0, 5e4}) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", points " + Exact(len) +
                     " apart");
        const TPoint p1 = Origin(sc) + TPoint{-3, 4}, p2 = p1 + len * Dir(a);
        const TAnswer ans = Answer("/R20", {"hp1 " + Pt(p1), "hp2 " + Pt(p2)});
        ASSERT_EQ(ans.lines.size(), 1u) << Show(ans);
        ASSERT_EQ(ans.points.size(), 1u) << Show(ans);
        const TSeg& l = ans.lines[0];
        const double tol = Tol(ScaleOf(p1) + len + kHalf);
        EXPECT_NEAR(Length(l.b - l.a), 2 * kHalf, tol);
        for (const TPoint q : {l.a, l.Mid(), l.b})
          EXPECT_NEAR(Distance(q, p1), Distance(q, p2), tol) << "not equidistant at " << Pt(q);
        const TPoint m = ans.points[0];
        const double ptol = Tol(ScaleOf(p1) + len);
        EXPECT_NEAR(Distance(m, p1), len / 2, ptol) << "not the midpoint";
        EXPECT_NEAR(Distance(m, p2), len / 2, ptol) << "not the midpoint";
        EXPECT_LE(Distance(l.Mid(), m), tol) << "the line is not centred on the midpoint";
      }
    }
  }
}

// Points far out on either side: their difference overflows, their midpoint does not.
TEST(Meaning, MidpointsOfPointsFarOutOnEitherSide) {
  const TPoint p1{-1.7e308, -1e308}, p2{1.7e308, 1e308};
  const TAnswer r1 = Answer("/R1", {"hp1 " + Pt(p1), "hp2 " + Pt(p2)});
  ASSERT_EQ(r1.lines.size(), 1u) << Show(r1);
  ExpectEndless(r1.lines[0], {0, 0}, {1.7, 1}, Tol(kHalf));
  const TAnswer r20 = Answer("/R20", {"hp1 " + Pt(p1), "hp2 " + Pt(p2)});
  ASSERT_EQ(r20.lines.size(), 1u) << Show(r20);
  ASSERT_EQ(r20.points.size(), 1u) << Show(r20);
  ExpectEndless(r20.lines[0], {0, 0}, {-1, 1.7}, Tol(kHalf));
  EXPECT_LE(Length(r20.points[0]), Tol(1)) << Pt(r20.points[0]);
}

// ---- "/R22": every centre once ----

TEST(Meaning, CentrePointsAreTheCentresEachOnce) {
  for (const TScale& sc : kScales) {
    SCOPED_TRACE(sc.what);
    const TPoint o = Origin(sc);
    const double tol = Tol(ScaleOf(o) + 100);
    // Three distinct centres: concentric curves, a centre a hair off another (the same point
    // at the drawing's scale) and one 1 away.
    const TPoint hair{tol / 50, -tol / 50};
    const std::vector<TPoint> centres = {o, o + TPoint{1, 0}, o + TPoint{30, -40}};
    const TAnswer ans = Answer(
        "/R22", {CircleRec(o, 10), CircleRec(o + TPoint{30, -40}, 5),
                 ArcRec({o + hair, 20, 10, 50}), ArcRec({o + TPoint{1, 0}, 20, 10, 50, 0.3, 45}),
                 ArcRec({o + TPoint{30, -40}, 5, 0, 360, 2, 0})});
    ASSERT_EQ(ans.points.size(), centres.size()) << Show(ans);
    for (const TPoint c : centres) {
      int near = 0;
      for (const TPoint p : ans.points)
        if (Distance(p, c) <= tol) ++near;
      EXPECT_EQ(near, 1) << "centre " << Pt(c);
    }
  }
}

// ---- "/R23": the normals from point 1 meet their entity square at their feet ----

// The curve's unit tangent at p, a point on it.
TPoint TangentAt(const TArcIn& e, TPoint p) {
  const TPoint q = InFrame(e, p);
  const double t = std::atan2(q.y, q.x);
  return Unit(Rotate({-e.r * std::sin(t), e.r * e.he * std::cos(t)}, e.ka));
}

// Whether p lies on the circle or ellipse within tol and inside the arc's span (ExpectOnArc as a
// question).
bool OnArcPart(const TArcIn& e, TPoint p, double tol) {
  const double shrink = std::min(1.0, std::fabs(e.he));
  if (std::fabs(Length(InFrame(e, p)) - e.r) > tol / shrink) return false;
  const double w = SpanDeg(e);
  if (w >= 360 - 1e-9) return true;
  const double slack = tol / (e.r * shrink) * (180 / kPiD);
  const double t = FromStartDeg(e, p);
  return t <= w + slack || t >= 360 - slack;
}

// What the normals of any picked entities mean: every foot lies on one of them (a line's
// carrier, a curve's part), and a normal of the answer passes through it and through point 1,
// square to the entity there; every normal passes through point 1 and a foot; no foot twice.
// s is the scale of the inputs: a point is as sharp as Tol(s), a line 1e8 long as Tol(s + kHalf),
// and the direction square to an entity as a point over the entity's size.
void ExpectNormals(const TAnswer& ans, TPoint p1, const std::vector<TEntity>& ents, double s) {
  const double ptol = Tol(s), tol = Tol(s + kHalf);
  for (const TPoint f : ans.points) {
    bool found = false;
    for (const TEntity& en : ents) {
      TPoint square;  // the direction of the normal there
      double size = 0;
      if (en.isLine) {
        if (DistToCarrier(f, {en.a, en.b}) > ptol) continue;
        square = Rot90(Unit(en.b - en.a));
        size = Length(en.b - en.a);
      } else {
        if (!OnArcPart(en.e, f, ptol)) continue;
        square = Rot90(TangentAt(en.e, f));
        size = std::min(en.e.r, en.e.r * std::fabs(en.e.he));
      }
      for (const TSeg& l : ans.lines)
        found = found || (DistToCarrier(f, l) <= tol && DistToCarrier(p1, l) <= tol &&
                          std::fabs(Cross(l.D(), square)) <= 4 * ptol / size);
    }
    EXPECT_TRUE(found) << "no normal through point 1 square to an entity at the foot " << Pt(f)
                       << Show(ans);
  }
  for (const TSeg& l : ans.lines) {
    EXPECT_LE(DistToCarrier(p1, l), tol) << "a normal misses point 1";
    bool hasFoot = false;
    for (const TPoint f : ans.points) hasFoot = hasFoot || DistToCarrier(f, l) <= tol;
    EXPECT_TRUE(hasFoot) << "a normal without a foot";
  }
  for (std::size_t i = 0; i < ans.points.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GT(Distance(ans.points[i], ans.points[j]), ptol) << "a foot twice";
}

TEST(Meaning, NormalsMeetTheirEntitySquareAtTheirFeet) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      const TPoint o = Origin(sc);
      const TPoint l1 = o + TPoint{1, 2};
      const TEntity line{"a line", true, l1, l1 + 1000 * Dir(a), {}};
      const TEntity circle{"a circle", false, {}, {}, {o + TPoint{-4, 9}, 100}};
      // Half axes 300 and 150: the evolute's cusps 225 and 450 from the centre on the axes.
      const TEntity wide{
          "an ellipse", false, {}, {}, {o + TPoint{2, -6}, 300, 0, 360, 0.5, 20 + a}};
      const TEntity arc{
          "an elliptic arc", false, {}, {}, {o + TPoint{2, -6}, 300, 10 + a, 200 + a, 0.5, 20 + a}};
      // Half axes 120 and 216: the cusps 268.8 and 149.3 away.
      const TEntity tall{"a tall ellipse", false, {}, {}, {o + TPoint{-9, 1}, 120, 0, 360, 1.8, a}};
      const auto in = [](const TEntity& en, double x, double y) {
        return en.e.c + Rotate({x, y}, en.e.ka);
      };
      const struct {
        const char* what;
        const TEntity& en;
        TPoint p1;
        std::size_t feet, lines;  // 0 feet: between 1 and 4 (an arc's share)
      } cases[] = {
          {"off the line", line, l1 + 400 * Dir(a) + 150 * Rot90(Dir(a)), 1, 1},
          {"on the line", line, l1 + 400 * Dir(a), 1, 1},
          {"beyond the line's end", line, l1 + 1500 * Dir(a) - 30 * Rot90(Dir(a)), 1, 1},
          {"outside the circle", circle, circle.e.c + 250 * Dir(a + 40), 2, 1},
          {"on the circle", circle, circle.e.c + 100 * Dir(a + 40), 2, 1},
          {"inside the circle", circle, circle.e.c + 3 * Dir(a - 60), 2, 1},
          {"inside the evolute", wide, in(wide, 60, 40), 4, 4},
          {"outside the evolute", wide, in(wide, 500, 300), 2, 2},
          {"at the centre", wide, wide.e.c, 4, 2},
          {"on the short axis", wide, in(wide, 0, 300), 4, 3},
          {"on the curve", wide, in(wide, 300 * std::cos(2.0), 150 * std::sin(2.0)), 2, 2},
          {"inside a tall one's evolute", tall, in(tall, 20, 30), 4, 4},
          {"outside a tall one's evolute", tall, in(tall, -200, 300), 2, 2},
          {"the arc's share", arc, in(arc, 60, 40), 0, 0},
      };
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", point 1 " + c.what);
        const TAnswer ans = Answer("/R23", {"hp1 " + Pt(c.p1), c.en.Rec()});
        if (c.feet > 0) {
          ASSERT_EQ(ans.points.size(), c.feet) << Show(ans);
          EXPECT_EQ(ans.lines.size(), c.lines) << Show(ans);
        } else {
          ASSERT_GE(ans.points.size(), 1u) << Show(ans);
          ASSERT_LE(ans.points.size(), 4u) << Show(ans);
        }
        ExpectNormals(ans, c.p1, {c.en}, ScaleOf(c.p1) + c.en.Scale());
      }
      // Every kind at once, in store order: lines, circles, arcs.
      SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", all of them");
      const TPoint p1 = o + TPoint{37, -11};
      const std::vector<TEntity> all = {line, circle, wide, tall, arc};
      std::vector<std::string> host = {"hp1 " + Pt(p1)};
      for (const TEntity& en : all) host.push_back(en.Rec());
      const TAnswer ans = Answer("/R23", host);
      double s = ScaleOf(p1);
      for (const TEntity& en : all) s = std::max(s, en.Scale());
      ExpectNormals(ans, p1, all, s);
    }
  }
}

// Shapes without a carrier or a curve have no normals, wherever point 1 is: a line shorter than
// tol, a circle of radius tol or less, an ellipse of such a radius or flattened to a line.
TEST(Meaning, NormalsOfShapesWithoutACurveAreNone) {
  const std::string recs[] = {LineRec({1, 1}, {1 + 5e-11, 1}), CircleRec({0, 0}, 5e-11),
                              ArcRec({{0, 0}, 5e-11, 0, 360, 0.5, 0}),
                              ArcRec({{0, 0}, 100, 0, 360, 5e-11, 0}),
                              ArcRec({{0, 0}, 100, 0, 360, 1e-10, 30})};
  for (const std::string& rec : recs) {
    for (const TPoint p1 : {TPoint{30, 40}, TPoint{0, 0}, TPoint{100, 0}}) {
      SCOPED_TRACE(rec + ", point 1 " + Pt(p1));
      const TAnswer ans = Answer("/R23", {"hp1 " + Pt(p1), rec});
      EXPECT_TRUE(ans.lines.empty() && ans.points.empty()) << Show(ans);
    }
  }
}

// The feet come along the arc from its start: point 1 on the normal 5e-11 radians before
// parameter 0 of an ellipse, whose foot there is the whole ellipse's first (at its start) and the
// last of an arc from 0 all but 1e-9 degrees round (at its end), after the foot across.
TEST(Meaning, NormalFeetInOrderAlongTheArc) {
  const struct {
    TArcIn e;
    bool nearFirst;
  } rows[] = {{{{0, 0}, 100, 0, 360, 0.5, 0}, true},
              {{{0, 0}, 100, 0, 359.999999999, 0.5, 0}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(ArcRec(row.e));
    const TAnswer ans = Answer("/R23", {"hp1 200 -1.25e-8", ArcRec(row.e)});
    ASSERT_EQ(ans.points.size(), 2u) << Show(ans);
    const TPoint nearFoot = row.nearFirst ? ans.points[0] : ans.points[1];
    const TPoint across = row.nearFirst ? ans.points[1] : ans.points[0];
    EXPECT_NEAR(Distance(nearFoot, {100, 0}), 2.5e-9, 1e-10) << Show(ans);
    EXPECT_NEAR(Distance(across, {-100, 0}), 0, 1e-6) << Show(ans);
  }
}

// ---- "/R24": the tangents in a direction touch their curve and run that way ----

TEST(Meaning, TangentsInADirectionTouchAndRunThatWay) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      const TPoint o = Origin(sc);
      const TPoint l1 = o + TPoint{1, 2}, l2 = l1 + 250 * Dir(a);
      const TArcIn curves[] = {
          {o + TPoint{10, 20}, 1000.123},                        // a circle
          {o + TPoint{-5, 7}, 500, 10, 100, 0.4, 30 + a},        // an elliptic arc, taken whole
          {o + TPoint{3000, 3}, 2e4, 0, 360, 2.5, -a},           // a tall ellipse
          {o + TPoint{-3000, -700}, 80, 40, 200, -1, 0},         // a clockwise circular arc
          {o + TPoint{900, -4000}, 300, 0, 360, -0.3, 75 + a}};  // a clockwise ellipse
      std::vector<std::string> curveRecs;
      for (const TArcIn& e : curves)
        curveRecs.push_back(e.he == 1 && e.ea - e.sa == 360 ? CircleRec(e.c, e.r) : ArcRec(e));
      // The direction drawn: ANGLE to the picked line as its digits give it, or to the axis.
      const TPoint along = Unit(l2 - l1);
      const struct {
        std::string arg;
        bool withLine;
        TPoint dir;
      } runs[] = {{"0", true, along},
                  {"90", true, Rotate(along, 90)},
                  {"-33.5", true, Rotate(along, -33.5)},
                  {"30", false, Dir(a + 30)}};
      for (const auto& run : runs) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", ANGLE " + run.arg +
                     (run.withLine ? " to the line" : " to the axis"));
        std::vector<std::string> host = {"hk " + Exact(a)};
        if (run.withLine) host.push_back(LineRec(l1, l2));
        host.insert(host.end(), curveRecs.begin(), curveRecs.end());
        const TAnswer ans = Answer("/R24", host, run.arg);
        const double tol = Tol(ScaleOf(o) + 3e4 + kHalf);
        ASSERT_EQ(ans.lines.size(), 2 * std::size(curves)) << Show(ans);
        ASSERT_EQ(ans.points.size(), 2 * std::size(curves)) << Show(ans);
        for (std::size_t i = 0; i < std::size(curves); ++i) {
          const TArcIn& e = curves[i];
          for (std::size_t j = 2 * i; j < 2 * i + 2; ++j) {
            const TSeg& l = ans.lines[j];
            EXPECT_LE(std::fabs(Cross(l.D(), run.dir)) * kHalf, tol) << "line " << j;
            EXPECT_LE(TouchError(l, e), tol) << "line " << j << " does not touch curve " << i;
            // Its touching point, on the curve and on the line; the left one first.
            const TPoint t = ans.points[j];
            EXPECT_NEAR(Length(InFrame(e, t)), e.r, tol / std::min(1.0, std::fabs(e.he)));
            EXPECT_LE(DistToCarrier(t, l), tol);
            EXPECT_EQ(Cross(run.dir, t - e.c) > 0, j == 2 * i) << "point " << j;
          }
        }
      }
    }
  }
}

// ---- "/R25": every offset lies at a multiple of the distance ----

TEST(Meaning, OffsetsLieAtMultiplesOfTheDistance) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      const TPoint o = Origin(sc);
      const TPoint l1 = o + TPoint{1, 2}, l2 = l1 + 1000 * Dir(a);
      const TArcIn circle{o + TPoint{-4, 9}, 100}, arc{o + TPoint{7, 7}, 250, 30 + a, 300 + a};
      const TArcIn ellipse{o + TPoint{2, -6}, 300, 10 + a, 200 + a, 0.5, 20 + a};
      for (const double dist : {7.5, -12.0, 99.99}) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", D " + Exact(dist));
        const int n = 3;
        const TAnswer ans = Answer(
            "/R25", {LineRec(l1, l2), CircleRec(circle.c, circle.r), ArcRec(arc), ArcRec(ellipse)},
            "", [&](TForm1& f) { f.c25_d = dist, f.c25_n = n; });
        const double tol = Tol(ScaleOf(o) + 1e3 + kHalf);
        // The line's: at k D on its left, then on its right, each centred beside its midpoint.
        ASSERT_EQ(ans.lines.size(), 2u * n) << Show(ans);
        const TPoint u = Unit(l2 - l1), mid = l1 + (l2 - l1) / 2;
        for (int k = 1; k <= n; ++k) {
          for (int side = 0; side < 2; ++side) {
            const TSeg& l = ans.lines[2 * (k - 1) + side];
            EXPECT_LE(std::fabs(Cross(l.D(), u)) * kHalf, tol) << "not parallel";
            EXPECT_NEAR(SideOf(l.Mid(), l1, u), (side == 0 ? 1 : -1) * k * dist, tol);
            EXPECT_LE(std::fabs(Dot(l.Mid() - mid, u)), tol) << "not beside the midpoint";
          }
        }
        // The circle's and the circular arc's, larger then smaller; none of the ellipse's.
        std::vector<std::pair<TPoint, double>> want;
        for (const TArcIn& c : {circle, arc}) {
          for (int k = 1; k <= n; ++k) {
            want.push_back({c.c, c.r + k * std::fabs(dist)});
            if (c.r - k * std::fabs(dist) > 0) want.push_back({c.c, c.r - k * std::fabs(dist)});
          }
        }
        ASSERT_EQ(ans.circles.size(), want.size()) << Show(ans);
        for (std::size_t i = 0; i < want.size(); ++i) {
          EXPECT_LE(Distance(ans.circles[i].c, want[i].first), tol) << "circle " << i;
          EXPECT_NEAR(ans.circles[i].r, want[i].second, tol) << "circle " << i;
        }
        EXPECT_TRUE(ans.points.empty());
      }
    }
  }
}

// Ten thousand of each: the farthest at N D, and a small circle's inner ones only while a
// radius is left.
TEST(Meaning, TenThousandOffsets) {
  const TAnswer ans = Answer("/R25", {"0 0 100 0", "ci 50 50 5"}, "",
                             [](TForm1& f) { f.c25_d = 0.01, f.c25_n = 10000; });
  // An endless line at angle 0 ends 5e7 sin(pi) above its point, decimal pi's share.
  const double tol = Tol(kHalf);
  ASSERT_EQ(ans.lines.size(), 20000u);
  EXPECT_NEAR(ans.lines[19998].Mid().y, 100, tol);
  EXPECT_NEAR(ans.lines[19999].Mid().y, -100, tol);
  ASSERT_EQ(ans.circles.size(), 10000u + 499u);
  EXPECT_NEAR(ans.circles.back().r, 105, 1e-9);
}

// ---- "/R26": the parts of an angle are equal ----

// Degrees in [0, 180): a direction either way along a line.
double Mod180(double deg) {
  const double m = std::fmod(deg, 180.0);
  return m < 0 ? m + 180 : m;
}

TEST(Meaning, PartsOfAnAngleAreEqual) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      const TPoint x = Origin(sc) + TPoint{30, -20};
      const double b = a + 70;  // the second line's direction
      // The lines do not reach their crossing; point 1 in each of the four sectors, on a
      // carrier and absent.
      const TPoint a1 = x + 50 * Dir(a), a2 = x + 400 * Dir(a);
      const TPoint b1 = x - 80 * Dir(b), b2 = x - 300 * Dir(b);
      const TPoint m0 = (a1 + a2 + b1 + b2) / 4;
      const struct {
        const char* what;
        bool given;
        TPoint p1;
      } places[] = {{"in the sector from the first line", true, x + 100 * Dir(a + 35)},
                    {"in the next sector", true, x + 100 * Dir(a + 125)},
                    {"in the sector opposite", true, x + 100 * Dir(a + 215)},
                    {"in the last sector", true, x + 100 * Dir(a + 305)},
                    {"on the second carrier", true, x + 60 * Dir(b)},
                    {"absent", false, {}}};
      for (const auto& pl : places) {
        for (const int n : {2, 3, 7}) {
          SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", point 1 " + pl.what +
                       ", " + std::to_string(n) + " parts");
          std::vector<std::string> host = {LineRec(a1, a2), LineRec(b1, b2)};
          if (pl.given) host.insert(host.begin(), "hp1 " + Pt(pl.p1));
          const TAnswer ans = Answer("/R26", host, "", [n](TForm1& f) { f.c26_n = n; });
          const double tol = Tol(ScaleOf(x) + 1e3 + kHalf);
          ASSERT_EQ(ans.lines.size(), static_cast<std::size_t>(n - 1)) << Show(ans);
          // The sector, as directions along lines: from one carrier's counter-clockwise to the
          // other's, the one holding point 1 (from the first line's direction, its first end to
          // its second, to the second's, without one).
          // The carriers' directions as the lines' digits give them.
          const double ray1 = std::atan2((a2 - a1).y, (a2 - a1).x) * 180 / kPiD;
          const double ray2 = std::atan2((b2 - b1).y, (b2 - b1).x) * 180 / kPiD;
          const double fa = Mod180(ray1), fb = Mod180(ray2);
          double lo = fa, width = Mod180(fb - fa);
          if (pl.given && std::string(pl.what) != "on the second carrier") {
            const TPoint v = pl.p1 - x;
            const double psi = Mod180(std::atan2(v.y, v.x) * 180 / kPiD);
            if (Mod180(psi - fa) > width) lo = fb, width = 180 - width;
          } else {
            // From the ray along (a2 - a1) to the ray along (b2 - b1), the lesser way round.
            double w = std::fmod(ray2 - ray1, 360.0);
            if (w < 0) w += 360;
            if (w < 180) {
              lo = Mod180(ray1), width = w;
            } else {
              lo = Mod180(ray2), width = 360 - w;
            }
          }
          std::vector<double> at;
          for (const TSeg& l : ans.lines) {
            EXPECT_LE(DistToCarrier(x, l), tol) << "misses the crossing";
            EXPECT_LE(std::fabs(Dot(l.Mid() - m0, l.D())), tol) << "not centred beside the lines";
            at.push_back(Mod180(std::atan2(l.D().y, l.D().x) * 180 / kPiD - lo));
          }
          std::sort(at.begin(), at.end());
          const double degTol = tol / kHalf * (180 / kPiD) * 4;
          for (int k = 1; k < n; ++k)
            EXPECT_NEAR(at[static_cast<std::size_t>(k - 1)], k * width / n, degTol)
                << "part " << k << " of " << width << " degrees";
        }
      }
      // Parallel lines 40 apart: the strip in equal strips.
      SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", parallel");
      const TPoint c1 = x + 40 * Rot90(Dir(a)) + 7 * Dir(a), c2 = c1 + 300 * Dir(a);
      const TAnswer ans =
          Answer("/R26", {LineRec(a1, a2), LineRec(c2, c1)}, "", [](TForm1& f) { f.c26_n = 4; });
      const double tol = Tol(ScaleOf(x) + 1e3 + kHalf);
      ASSERT_EQ(ans.lines.size(), 3u) << Show(ans);
      const TPoint mid = (a1 + a2 + c1 + c2) / 4;
      for (std::size_t k = 0; k < 3; ++k) {
        const TSeg& l = ans.lines[k];
        EXPECT_LE(std::fabs(Cross(l.D(), Dir(a))) * kHalf, tol);
        EXPECT_NEAR(SideOf(l.Mid(), a1, Dir(a)), 10.0 * (k + 1), tol) << "line " << k;
        EXPECT_LE(std::fabs(Dot(l.Mid() - mid, l.D())), tol) << "line " << k;
      }
    }
  }
}

TEST(Meaning, AnAngleInTenThousandParts) {
  const TAnswer ans = Answer("/R26", {"hp1 50 10", "0 0 100 0", "0 0 0 100"}, "",
                             [](TForm1& f) { f.c26_n = 10000; });
  ASSERT_EQ(ans.lines.size(), 9999u);
  for (const std::size_t k : {std::size_t{0}, std::size_t{4999}, std::size_t{9998}}) {
    const TPoint d = ans.lines[k].D();
    EXPECT_NEAR(Mod180(std::atan2(d.y, d.x) * 180 / kPiD), 90.0 * (k + 1) / 10000, 1e-9);
  }
}

// Point 1 within tol of a carrier, tol itself included, lies on it: the angle is the one the
// lines' senses give, as without point 1. The lines run along the axes, so that point 1 lies
// exactly tol (1e-10 at this size) off the first (whose direction, 0 degrees, is exact), on the
// side of the sector opposite.
TEST(Meaning, PointOneWithinTolOfACarrierIsOnIt) {
  const std::vector<std::string> hosts[] = {{"0 0 50 0", "0 0 0 50"},
                                            {"hp1 25 -1e-10", "0 0 50 0", "0 0 0 50"},
                                            {"hp1 25 -0.5e-10", "0 0 50 0", "0 0 0 50"},
                                            {"hp1 -30 0", "0 0 50 0", "0 0 0 50"}};
  for (const std::vector<std::string>& host : hosts) {
    SCOPED_TRACE(host[0]);
    const TAnswer ans = Answer("/R26", host, "", [](TForm1& f) { f.c26_n = 2; });
    ASSERT_EQ(ans.lines.size(), 1u) << Show(ans);
    const TPoint d = ans.lines[0].D();
    EXPECT_NEAR(Mod180(std::atan2(d.y, d.x) * 180 / kPiD), 45, 1e-9) << Show(ans);
  }
}

// ---- "/R27" and "/R28": circles through points 1 and 2 ----

TEST(Meaning, CirclesThroughTwoPointsPassThroughThem) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const double len : {1e-3, 1.0, 5e4}) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", points " + Exact(len) +
                     " apart");
        const TPoint p1 = Origin(sc) + TPoint{-3, 4}, p2 = p1 + len * Dir(a);
        const std::vector<std::string> host = {"hp1 " + Pt(p1), "hp2 " + Pt(p2)};
        const double tol = Tol(ScaleOf(p1) + len);
        const TAnswer r27 = Answer("/R27", host);
        ASSERT_EQ(r27.circles.size(), 1u) << Show(r27);
        const TArcIn& k = r27.circles[0];
        // Through both, and they lie at the ends of a diameter.
        EXPECT_NEAR(Distance(k.c, p1), k.r, tol);
        EXPECT_NEAR(Distance(k.c, p2), k.r, tol);
        EXPECT_NEAR(2 * k.r, len, tol);
        // Radii well above half the distance, a hair above it (within the tolerance of it: the
        // one circle on the diameter) and below it.
        const struct {
          double r;
          std::size_t count;
        } radii[] = {{len, 2}, {len * 0.5 + Tol(ScaleOf(p1)) / 20, 1}, {len * 0.4, 0}};
        for (const auto& rr : radii) {
          SCOPED_TRACE("/R28, R " + Exact(rr.r));
          const TAnswer r28 = Answer("/R28", host, "", [&](TForm1& f) { f.c28_r = rr.r; });
          ASSERT_EQ(r28.circles.size(), rr.count) << Show(r28);
          for (const TArcIn& c : r28.circles) {
            EXPECT_EQ(c.r, rr.r);
            EXPECT_NEAR(Distance(c.c, p1), c.r, tol) << "misses point 1";
            EXPECT_NEAR(Distance(c.c, p2), c.r, tol) << "misses point 2";
          }
          if (rr.count == 2) {
            EXPECT_GT(Distance(r28.circles[0].c, r28.circles[1].c), len) << "one circle twice";
            // The first left of the way from point 1 to point 2.
            EXPECT_GT(Cross(p2 - p1, r28.circles[0].c - p1), 0);
          }
        }
      }
    }
  }
}

// ---- "/R29" and "/R30": circles touching lines, circles and points ----

// What a circle is to touch: the endless line through a and b, the circle about a of radius r,
// the point a.
struct TTouched {
  enum Kind { Line, Circle, Point } kind;
  TPoint a, b;
  double r = 0;
};

TTouched LineThrough(TPoint a, TPoint b) {
  return {TTouched::Line, a, b, 0};
}
TTouched CircleAt(TPoint c, double r) {
  return {TTouched::Circle, c, {}, r};
}
TTouched PointAt(TPoint p) {
  return {TTouched::Point, p, {}, 0};
}

// The host's records of the entities: lines and circles as picked, points as points 1 to 3.
std::vector<std::string> HostOf(const std::vector<TTouched>& ents) {
  std::vector<std::string> host;
  int point = 0;
  for (const TTouched& e : ents) {
    if (e.kind == TTouched::Line) host.push_back(LineRec(e.a, e.b));
    if (e.kind == TTouched::Circle) host.push_back(CircleRec(e.a, e.r));
    if (e.kind == TTouched::Point) host.push_back("hp" + std::to_string(++point) + " " + Pt(e.a));
  }
  return host;
}

double ScaleOf(const std::vector<TTouched>& ents) {
  double s = 0;
  for (const TTouched& e : ents) s = std::max({s, ScaleOf(e.a), ScaleOf(e.b), e.r});
  return s;
}

// How far the circle (c, rho) is from touching the entity, in the nearer of the ways it may.
double TouchMiss(const TTouched& e, TPoint c, double rho) {
  if (e.kind == TTouched::Line) return std::fabs(DistToCarrier(c, {e.a, e.b}) - rho);
  const double d = Distance(c, e.a);
  return std::min(std::fabs(d - (rho + e.r)), std::fabs(d - std::fabs(rho - e.r)));
}

// How far p lies off the entity (the line endless).
double OffEntity(const TTouched& e, TPoint p) {
  if (e.kind == TTouched::Line) return DistToCarrier(p, {e.a, e.b});
  return std::fabs(Distance(p, e.a) - e.r);
}

// What an answer of circles touching `ents` means: each circle touches each entity, no circle
// is written twice or is one of the given circles, and the points are the touching points: for
// each circle and each line or circle a point on both, every point on a circle and an entity,
// none twice and none at a given point. `entTol` is the entities' own (what tells two circles
// or points apart); a circle far out (the fillet of lines a hair out of parallel) touches to the
// digits of its own numbers.
void ExpectTouchingAnswer(const TAnswer& ans, const std::vector<TTouched>& ents, std::size_t count,
                          double entTol) {
  ASSERT_EQ(ans.circles.size(), count) << Show(ans);
  double tol = entTol;
  for (const TArcIn& k : ans.circles) tol = std::max(tol, Tol(ScaleOf(k.c) + k.r));
  for (std::size_t i = 0; i < ans.circles.size(); ++i) {
    const TArcIn& k = ans.circles[i];
    SCOPED_TRACE("circle " + std::to_string(i) + ": " + Pt(k.c) + " " + Exact(k.r));
    EXPECT_GT(k.r, tol);
    for (std::size_t j = 0; j < ents.size(); ++j) {
      const TTouched& e = ents[j];
      EXPECT_LE(TouchMiss(e, k.c, k.r), tol) << "does not touch entity " << j;
      if (e.kind == TTouched::Circle) {
        EXPECT_FALSE(Distance(k.c, e.a) <= entTol && std::fabs(k.r - e.r) <= entTol)
            << "a given circle drawn again";
      }
      if (e.kind == TTouched::Point) continue;
      // Where it touches at a given point, that point is there already.
      bool touching = false;
      for (const TTouched& g : ents)
        touching = touching || (g.kind == TTouched::Point && OffEntity(e, g.a) <= tol &&
                                std::fabs(Distance(g.a, k.c) - k.r) <= tol);
      for (const TPoint p : ans.points)
        touching = touching || (OffEntity(e, p) <= tol && std::fabs(Distance(p, k.c) - k.r) <= tol);
      EXPECT_TRUE(touching) << "no point where it touches entity " << j;
    }
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(Distance(k.c, ans.circles[j].c) <= entTol &&
                   std::fabs(k.r - ans.circles[j].r) <= entTol)
          << "the same circle as circle " << j;
  }
  for (std::size_t i = 0; i < ans.points.size(); ++i) {
    const TPoint p = ans.points[i];
    SCOPED_TRACE("point " + std::to_string(i) + ": " + Pt(p));
    bool onCircle = false, onEntity = false;
    for (const TArcIn& k : ans.circles)
      onCircle = onCircle || std::fabs(Distance(p, k.c) - k.r) <= tol;
    for (const TTouched& e : ents) {
      if (e.kind == TTouched::Point) {
        EXPECT_GT(Distance(p, e.a), entTol) << "a given point written again";
      } else {
        onEntity = onEntity || OffEntity(e, p) <= tol;
      }
    }
    EXPECT_TRUE(onCircle) << "on no circle";
    EXPECT_TRUE(onEntity) << "on no entity";
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_GT(Distance(p, ans.points[j]), entTol) << "the same point as point " << j;
  }
}

// The entities of a configuration drawn in its own frame, turned by `deg` and moved to `at`.
std::vector<TTouched> Placed(std::vector<TTouched> ents, TPoint at, double deg) {
  for (TTouched& e : ents) {
    e.a = at + Rotate(e.a, deg);
    e.b = at + Rotate(e.b, deg);
  }
  return ents;
}

struct TTouchCase {
  const char* what;
  std::vector<TTouched> ents;
  std::size_t count;
};

TEST(Meaning, FilletsTouchBothEntities) {
  const double R = 10;
  const TTouchCase cases[] = {
      {"crossing lines", {LineThrough({0, 0}, {200, 0}), LineThrough({50, -50}, {150, 100})}, 4},
      {"lines at a hair", {LineThrough({0, 0}, {200, 0}), LineThrough({0, 5}, {200, 5.001})}, 4},
      {"parallel lines", {LineThrough({0, 0}, {200, 0}), LineThrough({0, 50}, {200, 50})}, 0},
      {"parallel lines 2R apart",
       {LineThrough({0, 0}, {200, 0}), LineThrough({9, 20}, {1, 20})},
       0},
      {"a line through a circle", {LineThrough({0, 0}, {200, 0}), CircleAt({100, 15}, 40)}, 8},
      {"a line touching a circle", {LineThrough({0, 0}, {200, 0}), CircleAt({100, 40}, 40)}, 4},
      {"a line 15 from a circle", {LineThrough({0, 0}, {200, 0}), CircleAt({100, 45}, 30)}, 2},
      {"a circle, then a line", {CircleAt({100, 15}, 40), LineThrough({0, 0}, {200, 0})}, 8},
      {"circles apart", {CircleAt({0, 0}, 50), CircleAt({105, 0}, 40)}, 2},
      {"circles crossing", {CircleAt({0, 0}, 50), CircleAt({70, 10}, 40)}, 6},
      {"circles touching", {CircleAt({0, 0}, 50), CircleAt({90, 0}, 40)}, 4},
      {"a circle inside touching", {CircleAt({0, 0}, 50), CircleAt({20, 0}, 30)}, 4},
      {"a small circle", {CircleAt({0, 0}, 50), CircleAt({30, 20}, 4)}, 4},
      {"concentric circles", {CircleAt({0, 0}, 50), CircleAt({0, 0}, 20)}, 0},
  };
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      for (const TTouchCase& c : cases) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", " + c.what);
        const std::vector<TTouched> ents = Placed(c.ents, Origin(sc), a);
        const TAnswer ans = Answer("/R29", HostOf(ents), "", [&](TForm1& f) { f.c29_r = R; });
        ExpectTouchingAnswer(ans, ents, c.count, Tol(ScaleOf(ents) + R));
        for (const TArcIn& k : ans.circles) EXPECT_EQ(k.r, R);
        // Two for each, shared where two fillets touch an entity at one place.
        EXPECT_LE(ans.points.size(), 2 * c.count);
      }
    }
  }
}

// Every circle touching the three, found by search alone: for each way of touching each entity
// (a line from the left or the right, a circle from outside, holding it or inside it, a point)
// the centre is where the three radii it asks for agree, g0(x) = g1(x) = g2(x) > 0; Newton's
// method in long double from every node of a grid over the drawing finds the roots. No algebra
// of the construction's: it checks that no solution is missed and none is made up.
std::vector<TArcIn> SearchedCircles(const std::vector<TTouched>& ents) {
  using LD = long double;
  struct TWay {
    const TTouched* e;
    int kind;  // line: +1 left, -1 right; circle: 0 outside, 1 holding, 2 inside; point: 0
  };
  // The radius a way of touching asks of a circle about (x, y), and its gradient.
  const auto radius = [](const TWay& w, LD x, LD y, LD& gx, LD& gy) -> LD {
    const TTouched& e = *w.e;
    if (e.kind == TTouched::Line) {
      const LD ux = LD(e.b.x) - e.a.x, uy = LD(e.b.y) - e.a.y, n = std::sqrt(ux * ux + uy * uy);
      gx = -w.kind * uy / n, gy = w.kind * ux / n;
      return w.kind * (ux * (y - e.a.y) - uy * (x - e.a.x)) / n;
    }
    const LD dx = x - e.a.x, dy = y - e.a.y, d = std::sqrt(dx * dx + dy * dy);
    const LD sign = w.kind == 2 ? -1 : 1;
    gx = d > 0 ? sign * dx / d : 0, gy = d > 0 ? sign * dy / d : 0;
    if (e.kind == TTouched::Point) return d;
    return w.kind == 0 ? d - e.r : w.kind == 1 ? d + e.r : e.r - d;
  };
  const auto kindsOf = [](const TTouched& e) {
    return e.kind == TTouched::Line     ? std::vector<int>{1, -1}
           : e.kind == TTouched::Circle ? std::vector<int>{0, 1, 2}
                                        : std::vector<int>{0};
  };
  double s = 1, cx = 0, cy = 0;
  for (const TTouched& e : ents) {
    s = std::max({s, Distance(e.a, ents[0].a) + e.r, Distance(e.b, ents[0].a)});
    cx += e.a.x / ents.size(), cy += e.a.y / ents.size();
  }
  std::vector<TArcIn> found;
  for (const int k0 : kindsOf(ents[0]))
    for (const int k1 : kindsOf(ents[1]))
      for (const int k2 : kindsOf(ents[2])) {
        const TWay w[3] = {{&ents[0], k0}, {&ents[1], k1}, {&ents[2], k2}};
        const int n = 40;
        for (int i = 0; i <= n; ++i)
          for (int j = 0; j <= n; ++j) {
            LD x = cx + 10 * s * (2.0L * i / n - 1), y = cy + 10 * s * (2.0L * j / n - 1);
            LD f0 = 0, f1 = 0, rho = 0;
            for (int it = 0; it < 80; ++it) {
              LD g[3][2];
              LD r[3];
              for (int k = 0; k < 3; ++k) r[k] = radius(w[k], x, y, g[k][0], g[k][1]);
              rho = r[0], f0 = r[0] - r[1], f1 = r[0] - r[2];
              const LD a = g[0][0] - g[1][0], b = g[0][1] - g[1][1];
              const LD c = g[0][0] - g[2][0], d = g[0][1] - g[2][1];
              const LD det = a * d - b * c;
              if (det == 0) break;
              const LD dx = (f0 * d - b * f1) / det, dy = (a * f1 - c * f0) / det;
              x -= dx, y -= dy;
              if (std::fabs(dx) + std::fabs(dy) < 1e-18L * s) break;
            }
            // Far out the radii differ by less than their digits: a run that went there found
            // nothing (every solution here lies within a few sizes of the drawing).
            if (!(std::fabs(f0) + std::fabs(f1) <= 1e-12L * s) || !(rho > 1e-9L * s) ||
                !(rho < 1e3L * s))
              continue;
            const TArcIn k{{double(x), double(y)}, double(rho)};
            bool known = false;
            for (const TTouched& e : ents)
              known = known || (e.kind == TTouched::Circle && Distance(k.c, e.a) <= 1e-6 * s &&
                                std::fabs(k.r - e.r) <= 1e-6 * s);
            for (const TArcIn& o : found)
              known = known || (Distance(k.c, o.c) <= 1e-6 * s && std::fabs(k.r - o.r) <= 1e-6 * s);
            if (!known) found.push_back(k);
          }
      }
  return found;
}

// The circles of the answer and the expected ones pair off, centre and radius within tol.
void ExpectSameCircles(const std::vector<TArcIn>& got, const std::vector<TArcIn>& want, double tol,
                       const char* what) {
  EXPECT_EQ(got.size(), want.size()) << what;
  for (const TArcIn& w : want) {
    int near = 0;
    for (const TArcIn& g : got) near += Distance(g.c, w.c) <= tol && std::fabs(g.r - w.r) <= tol;
    EXPECT_EQ(near, 1) << what << ": circle " << Pt(w.c) << " " << Exact(w.r);
  }
}

// The incircle and the three excircles of the triangle the three lines make.
std::vector<TArcIn> InAndExcircles(const std::vector<TTouched>& l) {
  const auto meet = [](const TTouched& p, const TTouched& q) {
    const TPoint u = p.b - p.a, v = q.b - q.a;
    return p.a + (Cross(q.a - p.a, v) / Cross(u, v)) * u;
  };
  const TPoint A = meet(l[1], l[2]), B = meet(l[2], l[0]), C = meet(l[0], l[1]);
  const double a = Distance(B, C), b = Distance(C, A), c = Distance(A, B);
  const double area = std::fabs(Cross(B - A, C - A)) / 2, half = (a + b + c) / 2;
  return {{(a * A + b * B + c * C) / (a + b + c), area / half},
          {(-a * A + b * B + c * C) / (-a + b + c), area / (half - a)},
          {(a * A - b * B + c * C) / (a - b + c), area / (half - b)},
          {(a * A + b * B - c * C) / (a + b - c), area / (half - c)}};
}

TEST(Meaning, CirclesTangentToThreeTouchAllThreeAndAreAll) {
  const TTouched x0 = LineThrough({0, 0}, {100, 0});
  const TTouchCase cases[] = {
      {"a triangle", {x0, LineThrough({100, 0}, {0, 75}), LineThrough({0, 75}, {0, 0})}, 4},
      {"two parallel lines",
       {x0, LineThrough({100, 40}, {0, 40}), LineThrough({10, -20}, {40, 20})},
       2},
      {"three parallel lines",
       {x0, LineThrough({0, 40}, {100, 40}), LineThrough({0, -30}, {100, -30})},
       0},
      {"three lines through a point",
       {x0, LineThrough({0, 0}, {0, 50}), LineThrough({-30, -40}, {60, 80})},
       0},
      {"three points", {PointAt({20, 30}), PointAt({110, 50}), PointAt({70, 110})}, 1},
      {"three points on a line", {PointAt({0, 0}), PointAt({30, 40}), PointAt({60, 80})}, 0},
      {"a point on a line", {x0, PointAt({30, 0}), PointAt({50, 20})}, 1},
      {"a point on a line, and a circle", {x0, CircleAt({60, 30}, 10), PointAt({20, 0})}, 2},
      {"equal radii", {CircleAt({0, 0}, 10), CircleAt({60, 5}, 10), CircleAt({25, 70}, 10)}, 8},
      {"circles touching each other",
       {CircleAt({0, 0}, 10), CircleAt({30, 0}, 20), CircleAt({0, 40}, 30)},
       2},
      {"collinear centres",
       {CircleAt({0, 0}, 10), CircleAt({50, 0}, 15), CircleAt({120, 0}, 20)},
       8},
      {"circles apart", {CircleAt({0, 0}, 10), CircleAt({60, 0}, 20), CircleAt({20, 70}, 15)}, 8},
      {"a line and two circles", {x0, CircleAt({20, 30}, 10), CircleAt({70, 40}, 15)}, 8},
      {"a circle between parallel lines",
       {x0, LineThrough({0, 40}, {100, 40}), CircleAt({50, 20}, 10)},
       4},
      {"a line, a circle and a point",
       {LineThrough({0, 0}, {30, 40}), CircleAt({60, 10}, 15), PointAt({70, 60})},
       4},
      {"a circle touching one of two parallel lines",
       {x0, LineThrough({0, 80}, {100, 80}), CircleAt({50, 20}, 20)},
       3},
      {"two circles touching, and a point",
       {CircleAt({0, 0}, 20), CircleAt({50, 0}, 30), PointAt({10, 40})},
       3},
  };
  for (const TTouchCase& c : cases) {
    // Every solution, by search, where the drawing is simplest.
    const std::vector<TArcIn> searched = SearchedCircles(c.ents);
    EXPECT_EQ(searched.size(), c.count) << c.what << ": the search";
    for (const TScale& sc : kScales) {
      for (const double a : kAngles) {
        SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a) + ", " + c.what);
        const std::vector<TTouched> ents = Placed(c.ents, Origin(sc), a);
        const TAnswer ans = Answer("/R30", HostOf(ents));
        const double tol = Tol(ScaleOf(ents));
        ExpectTouchingAnswer(ans, ents, c.count, tol);
        std::vector<TArcIn> want;
        for (const TArcIn& k : searched) want.push_back({Origin(sc) + Rotate(k.c, a), k.r});
        ExpectSameCircles(ans.circles, want, 1e-6 * ScaleOf(c.ents) + tol, "the searched ones");
      }
    }
  }
}

// The special positions against their closed forms: in- and excircles, the circle through three
// points, the circles between parallel lines, the one touching a line at a point on it, and the
// two circles touching three that touch each other (Descartes' theorem).
TEST(Meaning, CirclesTangentToThreeInSpecialPositionsAreTheirClosedForms) {
  for (const TScale& sc : kScales) {
    for (const double a : kAngles) {
      SCOPED_TRACE(std::string(sc.what) + ", angle " + Exact(a));
      const TPoint o = Origin(sc);
      const auto place = [&](TPoint p) { return o + Rotate(p, a); };
      const auto run = [&](const std::vector<TTouched>& local) {
        return Answer("/R30", HostOf(Placed(local, o, a))).circles;
      };
      const double tol = Tol(ScaleOf(o) + 200);

      const std::vector<TTouched> tri = {LineThrough({0, 0}, {100, 0}),
                                         LineThrough({100, 0}, {0, 75}),
                                         LineThrough({0, 75}, {0, 0})};
      ExpectSameCircles(run(tri), InAndExcircles(Placed(tri, o, a)), tol, "a triangle");

      const TPoint p1 = place({20, 30}), p2 = place({110, 50}), p3 = place({70, 110});
      const TPoint b = p2 - p1, c = p3 - p1;
      const double D = 2 * Cross(b, c);
      const TPoint u{(c.y * Dot(b, b) - b.y * Dot(c, c)) / D,
                     (b.x * Dot(c, c) - c.x * Dot(b, b)) / D};
      ExpectSameCircles(run({PointAt({20, 30}), PointAt({110, 50}), PointAt({70, 110})}),
                        {{p1 + u, Length(u)}}, tol, "three points");

      // Lines y = 0 and y = 40, and one through (25, 0) at the slope 4/3: centres on y = 20,
      // 20 / sin from where it crosses that line.
      const double along = 20 / 0.8;
      const TPoint mid{25 + 15, 20};
      ExpectSameCircles(run({LineThrough({0, 0}, {100, 0}), LineThrough({100, 40}, {0, 40}),
                             LineThrough({10, -20}, {40, 20})}),
                        {{place(mid + TPoint{along, 0}), 20}, {place(mid - TPoint{along, 0}), 20}},
                        tol, "two parallel lines");

      // Through (50, 20) and touching y = 0 at (30, 0): centre (30, rho), 20^2 + (rho - 20)^2 =
      // rho^2.
      ExpectSameCircles(run({LineThrough({0, 0}, {100, 0}), PointAt({30, 0}), PointAt({50, 20})}),
                        {{place({30, 20}), 20}}, tol, "a point on a line");

      // Curvatures 1/10, 1/20, 1/30: k = k1 + k2 + k3 +- 2 sqrt(k1 k2 + k2 k3 + k3 k1).
      const double k1 = 0.1, k2 = 0.05, k3 = 1.0 / 30;
      const double sum = k1 + k2 + k3, root = 2 * std::sqrt(k1 * k2 + k2 * k3 + k3 * k1);
      const std::vector<TArcIn> soddy =
          run({CircleAt({0, 0}, 10), CircleAt({30, 0}, 20), CircleAt({0, 40}, 30)});
      ASSERT_EQ(soddy.size(), 2u);
      std::vector<double> radii = {soddy[0].r, soddy[1].r};
      std::sort(radii.begin(), radii.end());
      EXPECT_NEAR(radii[0], 1 / (sum + root), tol) << "the inner circle";
      EXPECT_NEAR(radii[1], 1 / std::fabs(sum - root), tol) << "the outer circle";
    }
  }
}

// A caller may set a count beyond its array (the fields are public): every construction reads
// only the entries there are, and draws what it draws from them. (A read past the array shows
// under AddressSanitizer.)
TEST(Meaning, CountsBeyondTheArraysReadOnlyWhatIsThere) {
  const std::vector<std::string> host = {"hp1 5 5",      "hp2 40 30",           "hp3 10 60",
                                         "0 0 100 0",    "0 10 100 20",         "ci 50 50 20",
                                         "ci 120 50 15", "ci 50 50 30 0 90 1 0"};
  for (const TConstruction& row : Constructions()) {
    if (row.ShowsPage()) continue;
    SCOPED_TRACE(Utf16ToUtf8(row.Switch));
    const std::string arg = row.Arg == TSwitchArg::Step ? "7" : "30";
    const TAnswer plain = Answer(Utf16ToUtf8(row.Switch), host, arg);
    TForm1 f({row.Switch, Utf8ToUtf16(arg)}, u"w326");
    f.JG = std::make_unique<TJGdata>();
    for (const std::string& line : host) f.JG->ParseTempLine(Utf8ToUtf16(line));
    f.JG->S_Init();
    f.JG->EntLineN = static_cast<int>(f.JG->EntLine.size()) + 5000;
    f.JG->EntCircN = static_cast<int>(f.JG->EntCirc.size()) + 5000;
    f.JG->EntArcN = static_cast<int>(f.JG->EntArc.size()) + 5000;
    RunConstruction(f, row);
    // The entries past those read are defaults; what the construction wrote from the real ones
    // comes first, as without the counts.
    std::vector<std::u16string> got(f.JG->t_Mem.begin(), f.JG->t_Mem.begin() + f.JG->t_MemN);
    ASSERT_GE(got.size(), plain.jg->t_MemN) << "fewer commands than from the entries alone";
    for (int i = 0; i < plain.jg->t_MemN; ++i)
      EXPECT_EQ(Utf16ToUtf8(got[static_cast<std::size_t>(i)]),
                Utf16ToUtf8(plain.jg->t_Mem[static_cast<std::size_t>(i)]));
  }
}

// ---- the hostile set: numbers near the largest Double ----

// The text holds no infinite or undefined number in any spelling.
bool HoldsNonFinite(std::string line) {
  for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return line.find("inf") != std::string::npos || line.find("nan") != std::string::npos;
}

// A point lies on some line (on its endless carrier for `carriers`: the touching points of
// tangent circles), circle or arc of the store and inside its span, or at an indicated point,
// or at a centre. The geometry is scaled down by a power of two first, so that no distance
// overflows; the scaling is exact.
bool OnSomething(const TJGdata& jg, TPoint p, bool carriers) {
  double s = ScaleOf(p);
  auto grow = [&s](double v) {
    if (std::isfinite(v)) s = std::max(s, std::fabs(v));
  };
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<std::size_t>(i)];
    for (const double v : {l.x1, l.y1, l.x2, l.y2}) grow(v);
  }
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle& c = jg.EntCirc[static_cast<std::size_t>(i)];
    for (const double v : {c.cx, c.cy, c.cr}) grow(v);
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& a = jg.EntArc[static_cast<std::size_t>(i)];
    for (const double v : {a.cx, a.cy, a.cr, a.cr * a.he}) grow(v);
  }
  for (const TJwwIndPoint& ip : jg.IPoints) grow(ip.x), grow(ip.y);
  const double k = std::ldexp(1.0, -std::ilogb(std::max(s, 1.0)) - 2);
  const double tol = 1e-9;  // of the scaled coordinates, at most 4 each
  auto sc = [k](double x, double y) { return TPoint{x * k, y * k}; };
  const TPoint q = sc(p.x, p.y);
  auto near = [&](TPoint c) { return Distance(c, q) <= tol; };
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<std::size_t>(i)];
    const TPoint a = sc(l.x1, l.y1), b = sc(l.x2, l.y2);
    const double len = Distance(a, b);
    if (near(a) || near(b)) return true;
    if (len > 0 && DistToCarrier(q, {a, b}) <= tol &&
        (carriers || (Dot(q - a, b - a) / len >= -tol && Dot(q - a, b - a) / len <= len + tol)))
      return true;
  }
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle& c = jg.EntCirc[static_cast<std::size_t>(i)];
    if (near(sc(c.cx, c.cy)) || std::fabs(Distance(sc(c.cx, c.cy), q) - c.cr * k) <= tol)
      return true;
  }
  // An arc's tilt of 1e300 degrees has no digits left to turn by: only how far from its centre
  // its curve can reach is asked of its points.
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& a = jg.EntArc[static_cast<std::size_t>(i)];
    const TPoint c = sc(a.cx, a.cy);
    if (near(c) || Distance(c, q) <= std::max(a.cr * k, a.cr * k * a.he) + tol) return true;
  }
  for (int i = 1; i < static_cast<int>(jg.IPoints.size()); ++i)
    if (near(sc(jg.IPoints[static_cast<std::size_t>(i)].x,
                jg.IPoints[static_cast<std::size_t>(i)].y)))
      return true;
  // The midpoint of points 1 and 2 ("/R20").
  if (jg.IPoints.size() > 2) {
    const TPoint p1 = sc(jg.IPoints[1].x, jg.IPoints[1].y),
                 p2 = sc(jg.IPoints[2].x, jg.IPoints[2].y);
    if (near(p1 + (p2 - p1) / 2)) return true;
  }
  return false;
}

TEST(Meaning, NoInfiniteNumberNorStrayPointNearTheLargestDouble) {
  const struct {
    const char* what;
    std::vector<std::string> host;
  } files[] = {
      {"points 1e200 either side, a line 2e300 long, a circle of radius 1e300",
       {"hk 1e300", "hp1 -1e200 0", "hp2 1e200 0", "hp3 0 1e200", "-1e300 0 1e300 0",
        "0 -1e300 0 1e300", "ci 0 0 1e300", "ci 1e300 -1e300 1e300 0 90 1 0",
        "ci 0 0 1e300 10 350 0.5 1e300"}},
      {"coordinates at 1.7e308",
       {"hk -1.7e308", "hp1 1.7e308 -1.7e308", "hp2 -1.7e308 1.7e308", "hp3 1.7e308 1.7e308",
        "1.7e308 1.7e308 -1.7e308 -1.7e308", "-1.7e308 1.7e308 1.7e308 1.7e308",
        "ci 1.7e308 0 1.7e308", "ci -1.7e308 -1.7e308 1e300",
        "ci 0 1.7e308 1.7e308 0 180 1.7e308 0",
        "ci 1.7e308 1.7e308 1e300 -1e300 1e300 1e-300 -1.7e308"}},
      {"all at one far point",
       {"hp1 1.7e308 1.7e308", "hp2 1.7e308 1.7e308", "hp3 1.7e308 1.7e308",
        "1.7e308 1.7e308 1.7e308 1.7e308", "1.7e308 1.7e308 -1.7e308 1.7e308",
        "ci 1.7e308 1.7e308 1e300", "ci 1.7e308 1.7e308 1.7e308 0 360 1 0"}},
      {"tiny curves far away",
       {"hp1 1e300 1e300", "hp2 1e300 -1e300", "1e300 1e300 1e300 -1e300", "ci 1e300 0 1",
        "ci -1e300 0 1 0 90 0.5 30", "ci 1e-300 1e-300 1e-300"}},
  };
  const std::vector<std::string> angles = {"1e300", "-1.7e308", "30"};
  const std::vector<std::string> steps = {"1e298", "1.7e308", "1e-300", "1e300"};
  const struct {
    const char* what;
    std::function<void(TForm1&)> set;
  } pages[] = {
      {"huge",
       [](TForm1& f) {
         f.c10_r = 1e300, f.c10_h = 1.7e308, f.c10_a = 1e300, f.c11_n = 10000;
         f.c12_r = 1e300, f.c12_d = 1e298, f.c12_n = 50;
         f.c13_a = 1e300, f.c13_d = 1e298, f.c13_n = 50;
         f.c14_a = 1e300, f.c14_d = 1e298, f.c14_n = 50;
         f.c25_d = 1e298, f.c25_n = 50, f.c26_n = 10000;
         f.c28_r = 1e300, f.c29_r = 1e298;
       }},
      {"largest",
       [](TForm1& f) {
         f.c10_r = 1.7e308, f.c10_h = 0.5, f.c10_a = -1.7e308, f.c11_n = 3;
         f.c12_r = 1.7e308, f.c12_d = 1.7e308, f.c12_n = 3;
         f.c13_a = 45, f.c13_d = 1.7e308, f.c13_n = 3;
         f.c14_a = 45, f.c14_d = -1.7e308, f.c14_n = 3;
         f.c25_d = -1.7e308, f.c25_n = 3, f.c26_n = 3;
         f.c28_r = 1.7e308, f.c29_r = 1.7e308;
       }},
  };
  for (const auto& file : files) {
    for (const TConstruction& row : Constructions()) {
      const std::string sw = Utf16ToUtf8(row.Switch);
      std::vector<std::string> args = {""};
      if (row.Arg == TSwitchArg::Angle) args = angles;
      if (row.Arg == TSwitchArg::Step) args = steps;
      for (const std::string& arg : args) {
        for (const auto& page : pages) {
          if (!row.ShowsPage() && &page != &pages[0]) continue;
          SCOPED_TRACE(std::string(file.what) + ": " + sw + " " + arg +
                       (row.ShowsPage() ? std::string(", page ") + page.what : ""));
          const TAnswer ans = Answer(sw, file.host, arg, page.set);
          // One failure a case, with its first offender: a fault repeats along a series.
          std::size_t bad = 0, stray = 0;
          std::string firstBad, firstStray;
          for (const std::string& line : ans.text)
            if (HoldsNonFinite(line) && bad++ == 0) firstBad = line;
          for (const TPoint p : ans.points)
            if (IsFinite(p) && !OnSomething(*ans.jg, p, sw == "/R29" || sw == "/R30") &&
                stray++ == 0)
              firstStray = Pt(p);
          EXPECT_EQ(bad, 0u) << "commands with a number that is not finite, the first: "
                             << firstBad;
          EXPECT_EQ(stray, 0u) << "points beyond their entity, the first: " << firstStray;
        }
      }
    }
  }
}

}  // namespace
