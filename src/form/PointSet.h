// The points a construction has written, to leave out one that lies within a tolerance of one
// already there. A grid of cells as wide as the tolerance holds them, so that each test looks
// at the nine cells about the point only: tens of thousands of points stay quick.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Vec2.h"

class TPointSet {
 public:
  // tol > 0; the points are finite and at most about 1e12 * tol from the origin (tol at the
  // scale of the coordinates, as ScaledTol gives it).
  explicit TPointSet(double tol) : tol_(tol) {}

  // True when p is new (and now kept); false when a kept point lies within tol of it.
  bool Insert(TPoint p) {
    const std::int64_t cx = Cell(p.x), cy = Cell(p.y);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find(Key(cx + dx, cy + dy));
        if (it == cells_.end()) continue;
        for (const TPoint q : it->second)
          if (Near(p, q)) return false;
      }
    }
    cells_[Key(cx, cy)].push_back(p);
    return true;
  }

 private:
  // Within tol of each other, also where the squares of the difference overflow (points beyond
  // about 1e154, their tol to match): the difference is then scaled down by a power of two, and
  // tol with it, which changes no digit of the comparison.
  bool Near(TPoint p, TPoint q) const {
    const double d = Distance(p, q);
    if (!std::isinf(d)) return d <= tol_;
    const int e = std::ilogb(tol_);
    return Length({std::ldexp(p.x - q.x, -e), std::ldexp(p.y - q.y, -e)}) <= std::ldexp(tol_, -e);
  }

  // Clamped, so that no point outside the promised range makes the conversion undefined.
  std::int64_t Cell(double v) const {
    const double c = std::floor(v / tol_);
    return static_cast<std::int64_t>(c < -1e18 ? -1e18 : c > 1e18 ? 1e18 : c);
  }
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(y);
  }

  double tol_;
  // Cells whose keys collide share a list; the distance test still tells their points apart.
  std::unordered_map<std::uint64_t, std::vector<TPoint>> cells_;
};
