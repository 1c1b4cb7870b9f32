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
         f.c28_r = 1e300, f.c29_r = 1e298;
       }},
      {"largest",
       [](TForm1& f) {
         f.c10_r = 1.7e308, f.c10_h = 0.5, f.c10_a = -1.7e308, f.c11_n = 3;
         f.c12_r = 1.7e308, f.c12_d = 1.7e308, f.c12_n = 3;
         f.c13_a = 45, f.c13_d = 1.7e308, f.c13_n = 3;
         f.c14_a = 45, f.c14_d = -1.7e308, f.c14_n = 3;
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
