// The peer: CGAL's sweep line (compute_intersection_points, exact predicates and constructions)
// on the same drawings as crossing_bench:
//   crossing_bench_cgal SET N
// prints the seconds the sweep took, the number of points it reported and the peak memory of the
// process in MB. Segments go to the
// segment traits; a drawing with circles or arcs goes to the circle-segment traits, a circle as
// its centre and squared radius, an arc as the circular arc through its two ends and its middle
// (those three points as doubles, so the peer's arc is the tool's to the last few bits). An
// ellipse it cannot take: the nested set gives it circles of the same radii.
#include <CGAL/Arr_circle_segment_traits_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "CrossingSets.h"

namespace {

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_2;
using CircleTraits = CGAL::Arr_circle_segment_traits_2<Kernel>;

template <class F>
double Seconds(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Point At(const BenchConic& k, double deg) {
  const double t = deg * 3.141592653589793 / 180;
  return {k.cx + k.r * std::cos(t), k.cy + k.r * std::sin(t)};
}

}  // namespace

int main(int argc, char** argv) {
  BenchSet set;
  if (argc != 3 || !MakeBenchSet(argv[1], std::atoi(argv[2]), set)) {
    std::fprintf(stderr, "usage: crossing_bench_cgal segments|mix|nested|repeats|hatching N\n");
    return 2;
  }
  double s = 0;
  std::size_t points = 0;
  if (set.circles.empty() && set.arcs.empty()) {
    std::vector<Kernel::Segment_2> segments;
    for (const BenchSegment& g : set.segments)
      segments.emplace_back(Point(g.x1, g.y1), Point(g.x2, g.y2));
    std::vector<Point> out;
    s = Seconds([&] {
      CGAL::compute_intersection_points(segments.begin(), segments.end(), std::back_inserter(out));
    });
    points = out.size();
  } else {
    std::vector<CircleTraits::Curve_2> curves;
    for (const BenchSegment& g : set.segments)
      curves.emplace_back(Kernel::Segment_2(Point(g.x1, g.y1), Point(g.x2, g.y2)));
    for (const BenchConic& k : set.circles)
      curves.emplace_back(Kernel::Circle_2(Point(k.cx, k.cy), k.r * k.r));
    for (const BenchConic& k : set.arcs) {
      if (k.ea - k.sa >= 360) {
        curves.emplace_back(Kernel::Circle_2(Point(k.cx, k.cy), k.r * k.r));
      } else {
        curves.emplace_back(At(k, k.sa), At(k, (k.sa + k.ea) / 2), At(k, k.ea));
      }
    }
    std::vector<CircleTraits::Point_2> out;
    CircleTraits traits;
    s = Seconds([&] {
      CGAL::compute_intersection_points(curves.begin(), curves.end(), std::back_inserter(out),
                                        false, traits);
    });
    points = out.size();
  }
  std::printf("%.6f %zu %.1f\n", s, points, PeakMegabytes());
  return 0;
}
