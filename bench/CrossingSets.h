// The drawings the crossing benchmark times "/R21" and the peer on: plain numbers, so that the
// tool's program and the peer's build the same shapes from the same generator.
#pragma once

#include <string>
#include <vector>

struct BenchSegment {
  double x1, y1, x2, y2;
};

// A circle is whole with he = 1; an arc runs from sa to ea (degrees) counter-clockwise.
struct BenchConic {
  double cx, cy, r, he, ka, sa, ea;
};

struct BenchSet {
  std::vector<BenchSegment> segments;
  std::vector<BenchConic> circles, arcs;
};

// segments  n random segments 60 long, as many per unit of area at every n (about n crossings)
// mix       the same with 15 % circles and 15 % circular arcs (radius 5 to 30) instead
// nested    n concentric ellipses of one flattening and tilt, 0.5 apart
// repeats   n copies of one circle
// hatching  n parallel lines at 45 degrees hatching a square, 0.5 apart (the square grows with n;
//           the box of a line holds those of a good part of the others)
// level     n level lines 100 long, 0.5 apart (one above the other, all at the same x)
// False for any other name.
bool MakeBenchSet(const std::string& name, int n, BenchSet& out);

// The peak resident memory of this process, in MB (VmHWM): of this program alone, where the
// maxrss a parent reads also holds what the parent's image had before exec.
double PeakMegabytes();
