// The intersection points ("/R21"): one pair of each way of working them out, and a drawing of
// many picked lines, circles and ellipses.
#include <benchmark/benchmark.h>

#include <random>

#include "Constructions.h"
#include "IntersectionPoints.h"
#include "Intersections.h"
#include "JwwGaibu.h"

namespace {

void BM_IntersectionsPair(benchmark::State& state) {
  const TShape line = SegmentShape({-3, 0.5}, {3, 0.7});
  const TShape circle = ConicShape({{0.2, 0}, 1.5});
  const TShape moved = ConicShape({{1.1, 0.4}, 1});
  const TShape ellipse = ConicShape({{0.3, -0.2}, 2, 0.5, 30});
  const TShape other = ConicShape({{0, 0.1}, 1, 2.5, -10});
  const TShape* pairs[][2] = {{&line, &circle}, {&circle, &moved}, {&ellipse, &other}};
  const auto& pair = pairs[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(Intersections(*pair[0], *pair[1], 1e-10));
}
// 0: a line and a circle, 1: two circles crossing, 2: two ellipses crossing in four points
BENCHMARK(BM_IntersectionsPair)->DenseRange(0, 2);

// n lines, n circles and n ellipses at random in a square a little larger than the curves.
void BM_IntersectionPoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> at(-50, 50), size(2, 20), flat(0.2, 3), deg(0, 360);
  TJGdata jg;
  for (int i = 0; i < n; ++i) {
    TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
    l.x1 = at(rng), l.y1 = at(rng), l.x2 = at(rng), l.y2 = at(rng);
    TJwwEntCircle& c = GrowAppend(jg.EntCirc, jg.EntCircN);
    c.cx = at(rng), c.cy = at(rng), c.cr = size(rng);
    TJwwEntArc& a = GrowAppend(jg.EntArc, jg.EntArcN);
    a.cx = at(rng), a.cy = at(rng), a.cr = size(rng), a.he = flat(rng), a.ka = deg(rng);
    a.sa = deg(rng), a.ea = deg(rng);
  }
  const TInputs in = MakeInputs(jg, *FindConstruction(u"/R21"), u"", {});
  std::size_t points = 0;
  for (auto _ : state) {
    const TDrawing d = IntersectionPoints(in);
    points = std::get<TPointSeries>(d.parts[0]).points.size();
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_IntersectionPoints)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
