// Exact arithmetic on Doubles, for the tests' references: every finite Double is an integer
// times a power of two, so the sums, differences and products of a handful of them are exact as
// big integers counted in one common power of two (the smallest unit any of them carries).
#pragma once

#include <cstdint>
#include <vector>

class TExactInt {
 public:
  TExactInt() = default;
  // x / 2^unit, which must be an integer: unit at most the exponent of x's last bit.
  static TExactInt Of(double x, int unit);
  // The exponent of the last bit of x (x finite and not 0).
  static int LastBit(double x);

  int Sign() const { return mag_.empty() ? 0 : (negative_ ? -1 : 1); }
  // The value times 2^unit, rounded to a long double (64 bits kept before the rounding).
  long double Scaled(int unit) const;

  friend TExactInt operator+(const TExactInt& a, const TExactInt& b);
  friend TExactInt operator-(const TExactInt& a, const TExactInt& b);
  friend TExactInt operator*(const TExactInt& a, const TExactInt& b);
  friend TExactInt operator-(TExactInt a) {
    if (!a.mag_.empty()) a.negative_ = !a.negative_;
    return a;
  }
  // -1, 0 or 1 as a < b, a == b, a > b.
  friend int Compare(const TExactInt& a, const TExactInt& b) { return (a - b).Sign(); }

  // The top 64 bits of the magnitude and the power of two they stand for (value = top * 2^shift,
  // truncated), for converting to wider floating types.
  void Top(std::uint64_t& top, int& shift) const;

 private:
  static int CompareMagnitude(const std::vector<std::uint32_t>& a,
                              const std::vector<std::uint32_t>& b);
  static std::vector<std::uint32_t> AddMagnitude(const std::vector<std::uint32_t>& a,
                                                 const std::vector<std::uint32_t>& b);
  // a - b for |a| >= |b|.
  static std::vector<std::uint32_t> SubMagnitude(const std::vector<std::uint32_t>& a,
                                                 const std::vector<std::uint32_t>& b);
  void Trim();

  bool negative_ = false;
  std::vector<std::uint32_t> mag_;  // little-endian limbs, no leading zeros; empty for 0
};
