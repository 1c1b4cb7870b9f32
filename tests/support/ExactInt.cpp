#include "ExactInt.h"

#include <cmath>
#include <cstring>

int TExactInt::LastBit(double x) {
  int e = 0;
  double m = std::frexp(std::fabs(x), &e);  // x = m 2^e, m in [0.5, 1)
  // 53 bits of m, fewer when it ends in zeros.
  std::uint64_t bits = static_cast<std::uint64_t>(std::ldexp(m, 53));
  int last = e - 53;
  while (bits != 0 && (bits & 1) == 0) {
    bits >>= 1;
    ++last;
  }
  return last < -1074 ? -1074 : last;
}

TExactInt TExactInt::Of(double x, int unit) {
  TExactInt r;
  if (x == 0) return r;
  r.negative_ = x < 0;
  int e = 0;
  const double m = std::frexp(std::fabs(x), &e);
  std::uint64_t bits = static_cast<std::uint64_t>(std::ldexp(m, 53));
  int shift = e - 53 - unit;  // |x| = bits * 2^(e - 53) = bits * 2^shift units
  while (shift < 0) {         // only trailing zeros go (unit is at most the last bit)
    bits >>= 1;
    ++shift;
  }
  r.mag_ = {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
  r.Trim();
  // Shift left by whole limbs, then by the bits left.
  const int limbs = shift / 32, rest = shift % 32;
  r.mag_.insert(r.mag_.begin(), static_cast<std::size_t>(limbs), 0u);
  if (rest != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : r.mag_) {
      const std::uint64_t v = (static_cast<std::uint64_t>(limb) << rest) | carry;
      limb = static_cast<std::uint32_t>(v);
      carry = static_cast<std::uint32_t>(v >> 32);
    }
    if (carry) r.mag_.push_back(carry);
  }
  return r;
}

void TExactInt::Trim() {
  while (!mag_.empty() && mag_.back() == 0) mag_.pop_back();
  if (mag_.empty()) negative_ = false;
}

int TExactInt::CompareMagnitude(const std::vector<std::uint32_t>& a,
                                const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i > 0; --i)
    if (a[i - 1] != b[i - 1]) return a[i - 1] < b[i - 1] ? -1 : 1;
  return 0;
}

std::vector<std::uint32_t> TExactInt::AddMagnitude(const std::vector<std::uint32_t>& a,
                                                   const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> r(std::max(a.size(), b.size()) + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    const std::uint64_t v = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    r[i] = static_cast<std::uint32_t>(v);
    carry = v >> 32;
  }
  r.back() = static_cast<std::uint32_t>(carry);
  return r;
}

std::vector<std::uint32_t> TExactInt::SubMagnitude(const std::vector<std::uint32_t>& a,
                                                   const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> r(a.size(), 0);
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t v = static_cast<std::int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
    borrow = v < 0 ? 1 : 0;
    if (v < 0) v += std::int64_t{1} << 32;
    r[i] = static_cast<std::uint32_t>(v);
  }
  return r;
}

TExactInt operator+(const TExactInt& a, const TExactInt& b) {
  TExactInt r;
  if (a.negative_ == b.negative_) {
    r.mag_ = TExactInt::AddMagnitude(a.mag_, b.mag_);
    r.negative_ = a.negative_;
  } else if (TExactInt::CompareMagnitude(a.mag_, b.mag_) >= 0) {
    r.mag_ = TExactInt::SubMagnitude(a.mag_, b.mag_);
    r.negative_ = a.negative_;
  } else {
    r.mag_ = TExactInt::SubMagnitude(b.mag_, a.mag_);
    r.negative_ = b.negative_;
  }
  r.Trim();
  return r;
}

TExactInt operator-(const TExactInt& a, const TExactInt& b) {
  return a + (-b);
}

TExactInt operator*(const TExactInt& a, const TExactInt& b) {
  TExactInt r;
  if (a.mag_.empty() || b.mag_.empty()) return r;
  std::vector<std::uint64_t> acc(a.mag_.size() + b.mag_.size() + 1, 0);
  for (std::size_t i = 0; i < a.mag_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.mag_.size(); ++j) {
      const std::uint64_t v =
          acc[i + j] + static_cast<std::uint64_t>(a.mag_[i]) * b.mag_[j] + carry;
      acc[i + j] = v & 0xffffffffu;
      carry = v >> 32;
    }
    for (std::size_t k = i + b.mag_.size(); carry != 0; ++k) {
      const std::uint64_t v = acc[k] + carry;
      acc[k] = v & 0xffffffffu;
      carry = v >> 32;
    }
  }
  r.mag_.assign(acc.begin(), acc.end());
  r.negative_ = a.negative_ != b.negative_;
  r.Trim();
  return r;
}

void TExactInt::Top(std::uint64_t& top, int& shift) const {
  top = 0;
  shift = 0;
  if (mag_.empty()) return;
  // The 64 bits from the highest one down (fewer below it when the number is short).
  int high = 31;
  while (!((mag_.back() >> high) & 1)) --high;
  const long bits = static_cast<long>(32 * (mag_.size() - 1)) + high + 1;
  const long from = bits > 64 ? bits - 64 : 0;
  for (long b = bits - 1; b >= from; --b) {
    const std::uint32_t limb = mag_[static_cast<std::size_t>(b / 32)];
    top = (top << 1) | ((limb >> (b % 32)) & 1u);
  }
  shift = static_cast<int>(from);
}

long double TExactInt::Scaled(int unit) const {
  std::uint64_t top = 0;
  int shift = 0;
  Top(top, shift);
  const long double v = std::ldexp(static_cast<long double>(top), shift + unit);
  return negative_ ? -v : v;
}
