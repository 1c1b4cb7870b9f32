// Many characters at a time: the scanning steps of reading big exchange files. SSE2 where the
// processor has it (every x86-64 does, so both builds of the tool), a plain loop elsewhere.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What WidenScan16 found in sixteen bytes: bit k of `lineEnds` is set when byte k is a CR or an
// LF, bit k of `high` when byte k is 0x80 or above.
struct TByteScan {
  std::uint32_t lineEnds;
  std::uint32_t high;
};

// Scans the sixteen bytes at p and writes them to out[0 .. 16) as code units, as if they were
// ASCII (all a line of pure ASCII needs).
inline TByteScan WidenScan16(const unsigned char* p, char16_t* out) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
  const __m128i ends =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return {static_cast<std::uint32_t>(_mm_movemask_epi8(ends)),
          static_cast<std::uint32_t>(_mm_movemask_epi8(v))};
#else
  TByteScan s{0, 0};
  for (int k = 0; k < 16; ++k) {
    out[k] = p[k];
    if (p[k] == '\r' || p[k] == '\n') s.lineEnds |= 1u << k;
    if (p[k] >= 0x80) s.high |= 1u << k;
  }
  return s;
#endif
}

// What TokenScan16 found in sixteen code units: bit k of `blanks` is set when unit k is a blank
// or a tab, bit k of `stops` when it is any other control character, '"' or '=' (the units that
// change how a line is split).
struct TUnitScan {
  std::uint32_t blanks;
  std::uint32_t stops;
};

inline TUnitScan TokenScan16(const char16_t* p) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi16(' '), tab = _mm_set1_epi16('\t');
  const __m128i bang = _mm_set1_epi16('!'), quote = _mm_set1_epi16('"');
  const __m128i equals = _mm_set1_epi16('=');
  auto lanes = [&](__m128i v, __m128i& blanks, __m128i& stops) {
    blanks = _mm_or_si128(_mm_cmpeq_epi16(v, blank), _mm_cmpeq_epi16(v, tab));
    // Up to '"' by an unsigned saturating subtraction: every unit below the blank, the blank,
    // '!' and '"'; then the blanks and '!' are taken out again.
    const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(v, quote), _mm_setzero_si128());
    const __m128i kept = _mm_or_si128(blanks, _mm_cmpeq_epi16(v, bang));
    stops = _mm_or_si128(_mm_andnot_si128(kept, low), _mm_cmpeq_epi16(v, equals));
  };
  __m128i blanksA, stopsA, blanksB, stopsB;
  lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), blanksA, stopsA);
  lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), blanksB, stopsB);
  return {static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(blanksA, blanksB))),
          static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(stopsA, stopsB)))};
#else
  TUnitScan s{0, 0};
  for (int k = 0; k < 16; ++k) {
    const char16_t c = p[k];
    if (c == u' ' || c == u'\t')
      s.blanks |= 1u << k;
    else if (c < u' ' || c == u'"' || c == u'=')
      s.stops |= 1u << k;
  }
  return s;
#endif
}

// The decimal digits that lead the eight code units at p: how many (0 to 8), and their value in
// `value` (0 for none).
inline int LeadingDigits8(const char16_t* p, std::uint64_t& value) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i d = _mm_sub_epi16(v, _mm_set1_epi16(u'0'));
  // A digit's lane holds 0 to 9 now, every other lane (wrapped below '0') more than 9.
  const __m128i isDigit =
      _mm_cmpeq_epi16(_mm_subs_epu16(d, _mm_set1_epi16(9)), _mm_setzero_si128());
  const unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(isDigit));  // two bits a lane
  const int count = lanes == 0xFFFF ? 8 : __builtin_ctz(~lanes) / 2;
  if (count == 0) {
    value = 0;
    return 0;
  }
  // The lanes as bytes, the first digit lowest; shifting drops the lanes behind the digits and
  // puts zeros in front of them. Then pairs, fours and all eight are summed by multiplying.
  std::uint64_t x;
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&x), _mm_packus_epi16(d, d));
  x <<= 8 * (8 - count);
  x = x * 10 + (x >> 8);
  x = (((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
       (((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
      32;
  value = static_cast<std::uint32_t>(x);
  return count;
#else
  int count = 0;
  value = 0;
  for (; count < 8; ++count) {
    const unsigned d = static_cast<unsigned>(p[count]) - u'0';
    if (d > 9) break;
    value = value * 10 + d;
  }
  return count;
#endif
}
