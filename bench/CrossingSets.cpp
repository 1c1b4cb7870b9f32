/*
 * Builds the drawings the crossing programs time, chosen by name, and reads the peak memory they
 * print. The random sets use a fixed seed, so a given count repeats the same drawing under one
 * standard library; the other sets follow from the index alone.
 */
#include "CrossingSets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Segments 60 long in a square that grows with n: n * 3600 / pi of area puts about one crossing
// per segment, so the crossings grow with the count (and 128 000 reach the cap of 100 000).
double Side(int n) {
  // Two random segments of length L in area A cross with chance about 2 L^2 / (pi A); over n^2 / 2
  // pairs that makes n.
  return std::sqrt(n * 3600 / 3.141592653589793);
}

void RandomDrawing(int n, int circlePercent, int arcPercent, BenchSet& out) {
  std::mt19937_64 rng(26);
  const double side = Side(n);
  std::uniform_real_distribution<double> at(0, side), turn(0, 360), radius(5, 30), span(10, 350);
  std::uniform_int_distribution<int> kind(0, 99);
  for (int i = 0; i < n; ++i) {
    const int k = kind(rng);
    const double x = at(rng), y = at(rng);
    if (k < circlePercent) {
      out.circles.push_back({x, y, radius(rng), 1, 0, 0, 360});
    } else if (k < circlePercent + arcPercent) {
      const double r = radius(rng), sa = turn(rng);
      // The end may pass 360 (300 + 200 gives 500), which keeps ea above sa and their mean on the
      // arc.
      out.arcs.push_back({x, y, r, 1, 0, sa, sa + span(rng)});
    } else {
      const double a = turn(rng) * 3.141592653589793 / 180;
      const double dx = 30 * std::cos(a), dy = 30 * std::sin(a);
      out.segments.push_back({x - dx, y - dy, x + dx, y + dy});
    }
  }
}

}  // namespace

bool MakeBenchSet(const std::string& name, int n, BenchSet& out) {
  out = {};
  if (name == "segments") {
    RandomDrawing(n, 0, 0, out);
  } else if (name == "mix") {
    RandomDrawing(n, 15, 15, out);
  } else if (name == "nested") {
    // Stored as arcs because crossing_bench copies no flattening or tilt for circles.
    for (int i = 0; i < n; ++i) out.arcs.push_back({3, 4, 10 + 0.5 * i, 0.5, 30, 0, 360});
  } else if (name == "repeats") {
    for (int i = 0; i < n; ++i) out.circles.push_back({3, 4, 25, 1, 0, 0, 360});
  } else if (name == "hatching") {
    // Lines y = x - c across the square [0, w]^2, c from -w to w.
    const double w = 0.5 * n / std::sqrt(2.0), step = 2 * w / n;
    for (int i = 0; i < n; ++i) {
      // The half step keeps c off -w and w, where a line would shrink to a corner point.
      const double c = -w + step * (i + 0.5);
      if (c >= 0) {
        out.segments.push_back({c, 0, w, w - c});
      } else {
        out.segments.push_back({0, -c, w + c, w});
      }
    }
  } else if (name == "level") {
    for (int i = 0; i < n; ++i) out.segments.push_back({0, 0.5 * i, 100, 0.5 * i});
  } else {
    return false;
  }
  return true;
}

double PeakMegabytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  // The value is in kB: 2048 gives 2.0, and a missing line gives 0.
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  std::fclose(f);
  return kb / 1024;
}
