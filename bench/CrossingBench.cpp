// "/R21" on one of the drawings of CrossingSets.h, as the tool runs it on the picked entities:
//   crossing_bench SET N
// prints the seconds IntersectionPoints took, the number of points written and the peak memory
// of the process in MB. The time is of the construction alone, not of building the store.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Constructions.h"
#include "CrossingSets.h"
#include "DrawingWriter.h"
#include "IntersectionPoints.h"
#include "JwwGaibu.h"

int main(int argc, char** argv) {
  BenchSet set;
  if (argc != 3 || !MakeBenchSet(argv[1], std::atoi(argv[2]), set)) {
    std::fprintf(stderr, "usage: crossing_bench segments|mix|nested|repeats|hatching N\n");
    return 2;
  }
  TJGdata jg;
  for (const BenchSegment& s : set.segments) {
    TJwwEntLine& l = GrowAppend(jg.EntLine, jg.EntLineN);
    l.x1 = s.x1, l.y1 = s.y1, l.x2 = s.x2, l.y2 = s.y2;
  }
  for (const BenchConic& k : set.circles) {
    TJwwEntCircle& c = GrowAppend(jg.EntCirc, jg.EntCircN);
    c.cx = k.cx, c.cy = k.cy, c.cr = k.r;
  }
  for (const BenchConic& k : set.arcs) {
    TJwwEntArc& a = GrowAppend(jg.EntArc, jg.EntArcN);
    a.cx = k.cx, a.cy = k.cy, a.cr = k.r, a.he = k.he, a.ka = k.ka, a.sa = k.sa, a.ea = k.ea;
  }
  jg.t_MemN = 0;
  // As a run does it: the inputs gathered from the store, the construction, its points written.
  const auto start = std::chrono::steady_clock::now();
  WriteDrawing(jg, IntersectionPoints(MakeInputs(jg, *FindConstruction(u"/R21"), u"", {})));
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The series begins with "bz" and the point colour: the rest are the points.
  std::printf("%.6f %d %.1f\n", s, jg.t_MemN - 2, PeakMegabytes());
  return 0;
}
