// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/link_bits.h"

#include <algorithm>
#include <cassert>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kWordCells = 64;

// Up to 64 cells one at a time, where there are no vector instructions.
uint64_t OfferWordPlain(const int16_t* cells, const int16_t* times, int16_t distance, int count) {
  uint64_t word = 0;
  for (int k = 0; k < count; ++k) {
    const int sum = std::min(distance + cells[k], 32767);
    word |= static_cast<uint64_t>(cells[k] >= 0 && sum <= times[k]) << k;
  }
  return word;
}

void FindOffersPlain(const int16_t* cells, const int16_t* times, int16_t distance, int count,
                     uint64_t* words) {
  for (int k = 0; k < count; k += kWordCells) {
    const int cellsHere = std::min(count - k, kWordCells);
    *words++ = OfferWordPlain(cells + k, times + k, distance, cellsHere);
  }
}

#if defined(__x86_64__)

// The words of 64 cells. Saturating packs to 8 bits keep the sign of each cell and the
// all-ones of each comparison that holds; a movemask collects them. The times are compared only
// in words that hold a link, which on rail networks are a few words of every row.

// The signs of 16 cells.
inline uint64_t SignsSse2(__m128i low, __m128i high) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// All ones where the cell's sum with the distance is beyond the time.
inline __m128i OverSse2(__m128i cell, __m128i distance, const int16_t* times) {
  const __m128i sum = _mm_adds_epi16(cell, distance);
  return _mm_cmpgt_epi16(sum, _mm_loadu_si128(reinterpret_cast<const __m128i*>(times)));
}

uint64_t OfferWordSse2(const int16_t* cells, const int16_t* times, __m128i distance) {
  const auto* vectors = reinterpret_cast<const __m128i*>(cells);
  uint64_t none = 0;  // cells without a link
  for (int k = 0; k < 4; ++k) {
    none |= SignsSse2(_mm_loadu_si128(vectors + 2 * k), _mm_loadu_si128(vectors + 2 * k + 1))
            << (16 * k);
  }
  if (none == ~uint64_t{0}) return 0;
  uint64_t late = 0;  // sums beyond the time
  for (int k = 0; k < 4; ++k) {
    const __m128i low = OverSse2(_mm_loadu_si128(vectors + 2 * k), distance, times + 16 * k);
    const __m128i high =
        OverSse2(_mm_loadu_si128(vectors + 2 * k + 1), distance, times + 16 * k + 8);
    late |= SignsSse2(low, high) << (16 * k);
  }
  return ~(none | late);
}

// The signs of 32 cells, in order: the pack works within 128-bit lanes, and the permutation
// puts its quarters back in order.
__attribute__((target("avx2"))) inline uint64_t SignsAvx2(__m256i low, __m256i high) {
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
  return static_cast<uint32_t>(_mm256_movemask_epi8(packed));
}

__attribute__((target("avx2"))) inline __m256i OverAvx2(__m256i cell, __m256i distance,
                                                        const int16_t* times) {
  const __m256i sum = _mm256_adds_epi16(cell, distance);
  return _mm256_cmpgt_epi16(sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(times)));
}

__attribute__((target("avx2"))) uint64_t OfferWordAvx2(const int16_t* cells, const int16_t* times,
                                                       __m256i distance) {
  const auto* vectors = reinterpret_cast<const __m256i*>(cells);
  const __m256i a = _mm256_loadu_si256(vectors);
  const __m256i b = _mm256_loadu_si256(vectors + 1);
  const __m256i c = _mm256_loadu_si256(vectors + 2);
  const __m256i d = _mm256_loadu_si256(vectors + 3);
  const uint64_t none = SignsAvx2(a, b) | SignsAvx2(c, d) << 32;
  if (none == ~uint64_t{0}) return 0;
  const uint64_t late =
      SignsAvx2(OverAvx2(a, distance, times), OverAvx2(b, distance, times + 16)) |
      SignsAvx2(OverAvx2(c, distance, times + 32), OverAvx2(d, distance, times + 48)) << 32;
  return ~(none | late);
}

// The same loop twice, so that each kernel is inlined into a loop compiled for its instructions.
// The last word of a row of 64 cells or more is the last 64 cells, shifted down past the cells
// that the word before it has.
void FindOffersSse2(const int16_t* cells, const int16_t* times, int16_t distance, int count,
                    uint64_t* words) {
  const __m128i sum = _mm_set1_epi16(distance);
  int k = 0;
  for (; k + kWordCells <= count; k += kWordCells) {
    *words++ = OfferWordSse2(cells + k, times + k, sum);
  }
  if (k == count) return;
  *words = k == 0 ? OfferWordPlain(cells, times, distance, count)
                  : OfferWordSse2(cells + count - kWordCells, times + count - kWordCells, sum) >>
                        (kWordCells - (count - k));
}

__attribute__((target("avx2"))) void FindOffersAvx2(const int16_t* cells, const int16_t* times,
                                                    int16_t distance, int count, uint64_t* words) {
  const __m256i sum = _mm256_set1_epi16(distance);
  int k = 0;
  for (; k + kWordCells <= count; k += kWordCells) {
    *words++ = OfferWordAvx2(cells + k, times + k, sum);
  }
  if (k == count) return;
  *words = k == 0 ? OfferWordPlain(cells, times, distance, count)
                  : OfferWordAvx2(cells + count - kWordCells, times + count - kWordCells, sum) >>
                        (kWordCells - (count - k));
}

#endif

LinkScan BestScan() {
  if (CanScan(LinkScan::Avx2)) return LinkScan::Avx2;
  return CanScan(LinkScan::Sse2) ? LinkScan::Sse2 : LinkScan::Plain;
}

}  // namespace

bool CanScan(LinkScan scan) {
  switch (scan) {
    case LinkScan::Plain:
      return true;
#if defined(__x86_64__)
    case LinkScan::Sse2:
      return true;
    case LinkScan::Avx2:
      return __builtin_cpu_supports("avx2") != 0;
#endif
    default:
      return false;
  }
}

void FindOffersWith(LinkScan scan, const int16_t* cells, const int16_t* times, int16_t distance,
                    int count, uint64_t* words) {
  assert(count >= 0 && distance >= 0 && "negative cell count or distance");
  assert(CanScan(scan) && "instructions the processor does not have");
  switch (scan) {
#if defined(__x86_64__)
    case LinkScan::Avx2:
      return FindOffersAvx2(cells, times, distance, count, words);
    case LinkScan::Sse2:
      return FindOffersSse2(cells, times, distance, count, words);
#endif
    default:
      return FindOffersPlain(cells, times, distance, count, words);
  }
}

void FindOffers(const int16_t* cells, const int16_t* times, int16_t distance, int count,
                uint64_t* words) {
  static const LinkScan best = BestScan();
  FindOffersWith(best, cells, times, distance, count, words);
}
