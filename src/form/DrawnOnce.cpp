// Parts drawn once. Each kind is kept in cells of a hash map, so that a series of ten thousand
// offsets stays quick: a new part is compared with the parts of its own and the neighbouring
// cells only.
#include "DrawnOnce.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Mathx.h"
#include "Tolerances.h"

namespace {

// A scale beyond the largest number (a distance times a count, say) is the largest number.
double FiniteScale(double s) {
  return std::isfinite(s) ? s : std::numeric_limits<double>::max();
}

}  // namespace

TDrawnOnce::TDrawnOnce(double s)
    : tol_(ScaledTol(FiniteScale(s))),
      dirCell_(4 * kSineTol),
      // Two lines that count as one part by their directions' sine (kSineTol) and their points'
      // distances (tol); at a point q that sine moves the distance from the origin by up to
      // kSineTol |q|, and the parts lie within 8 s of the origin.
      rhoCell_(tol_ + 16 * kSineTol * std::max(1.0, FiniteScale(s))),
      pointSet_(tol_) {}

std::uint64_t TDrawnOnce::Key(std::int64_t a, std::int64_t b, std::int64_t c) {
  std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15u;
  h ^= static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Fu;
  h ^= static_cast<std::uint64_t>(c) * 0x165667B19E3779F9u;
  return h;
}

// Clamped, so that no value far outside the promised range makes the conversion undefined.
std::int64_t TDrawnOnce::Cell(double v, double width) const {
  const double c = std::floor(v / width);
  return static_cast<std::int64_t>(c < -1e18 ? -1e18 : c > 1e18 ? 1e18 : c);
}

bool TDrawnOnce::SameLine(const TLine& l, const TLine& m) const {
  return std::fabs(Cross(l.u, m.u)) <= kSineTol && std::fabs(Cross(l.u, m.p - l.p)) <= tol_ &&
         std::fabs(Cross(m.u, l.p - m.p)) <= tol_;
}

void TDrawnOnce::EndlessLine(TPoint p, double th) {
  if (!IsFinite(p) || !std::isfinite(th)) return;
  const TLine l{p, {mathx::Cos(th), mathx::Sin(th)}};
  // The doubled direction is the same whichever way the line runs, and so is the distance of
  // its carrier from the origin.
  const double c2 = l.u.x * l.u.x - l.u.y * l.u.y, s2 = 2 * l.u.x * l.u.y;
  const double rho = std::fabs(Cross(l.u, p));
  const std::int64_t kc = Cell(c2, dirCell_), ks = Cell(s2, dirCell_), kr = Cell(rho, rhoCell_);
  for (std::int64_t dc = -1; dc <= 1; ++dc) {
    for (std::int64_t ds = -1; ds <= 1; ++ds) {
      for (std::int64_t dr = -1; dr <= 1; ++dr) {
        const auto it = lineCells_.find(Key(kc + dc, ks + ds, kr + dr));
        if (it == lineCells_.end()) continue;
        for (const std::size_t i : it->second)
          if (SameLine(lines_[i], l)) return;
      }
    }
  }
  lineCells_[Key(kc, ks, kr)].push_back(lines_.size());
  lines_.push_back(l);
  d_.EndlessLine(p, th);
}

void TDrawnOnce::Circle(TPoint c, double r) {
  if (!IsFinite(c) || !std::isfinite(r)) return;
  const std::int64_t kx = Cell(c.x, tol_), ky = Cell(c.y, tol_), kr = Cell(r, tol_);
  for (std::int64_t dx = -1; dx <= 1; ++dx) {
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      for (std::int64_t dr = -1; dr <= 1; ++dr) {
        const auto it = circleCells_.find(Key(kx + dx, ky + dy, kr + dr));
        if (it == circleCells_.end()) continue;
        for (const std::size_t i : it->second)
          if (Distance(circles_[i].c, c) <= tol_ && std::fabs(circles_[i].r - r) <= tol_) return;
      }
    }
  }
  circleCells_[Key(kx, ky, kr)].push_back(circles_.size());
  circles_.push_back({c, r});
  d_.Circle(c, r);
}

void TDrawnOnce::Point(TPoint p) {
  if (IsFinite(p) && pointSet_.Insert(p)) points_.push_back(p);
}

TDrawing TDrawnOnce::Take() {
  TDrawing d = std::move(d_);
  if (!points_.empty()) d.Points() = std::move(points_);
  d_ = {};
  points_.clear();
  return d;
}
