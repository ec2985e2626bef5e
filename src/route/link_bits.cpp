#include "route/link_bits.h"

#include <algorithm>
#include <array>
#include <cassert>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kWordCells = 64;

// Up to 64 cells one at a time, where there are no vector instructions.
uint64_t LinkWordPlain(const int16_t* cells, int count) {
  uint64_t word = 0;
  for (int k = 0; k < count; ++k) word |= static_cast<uint64_t>(cells[k] >= 0) << k;
  return word;
}

#if defined(__x86_64__)

// The last cells of a row, followed by cells without a link up to a whole word, so that the
// tail goes through the vector kernel too instead of one cell at a time.
std::array<int16_t, kWordCells> PaddedTail(const int16_t* cells, int count) {
  std::array<int16_t, kWordCells> tail;
  tail.fill(-1);
  std::copy_n(cells, count, tail.begin());
  return tail;
}

// 64 cells. Saturating packs to 8 bits keep each cell's sign; a movemask collects the signs.
uint64_t LinkWordSse2(const int16_t* cells) {
  const auto* vectors = reinterpret_cast<const __m128i*>(cells);
  uint64_t negative = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i low = _mm_loadu_si128(vectors + 2 * k);
    const __m128i high = _mm_loadu_si128(vectors + 2 * k + 1);
    const auto signs = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
    negative |= uint64_t{signs} << (16 * k);
  }
  return ~negative;
}

__attribute__((target("avx2"))) uint64_t LinkWordAvx2(const int16_t* cells) {
  const auto* vectors = reinterpret_cast<const __m256i*>(cells);
  uint64_t negative = 0;
  for (int k = 0; k < 2; ++k) {
    const __m256i low = _mm256_loadu_si256(vectors + 2 * k);
    const __m256i high = _mm256_loadu_si256(vectors + 2 * k + 1);
    // The pack works within 128-bit lanes; the permutation puts its quarters back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(low, high), 0xD8);
    const auto signs = static_cast<uint32_t>(_mm256_movemask_epi8(packed));
    negative |= uint64_t{signs} << (32 * k);
  }
  return ~negative;
}

// The same loop twice, so that each kernel is inlined into a loop compiled for its instructions.
void FindLinksSse2(const int16_t* cells, int count, uint64_t* words) {
  int k = 0;
  for (; k + kWordCells <= count; k += kWordCells) *words++ = LinkWordSse2(cells + k);
  if (k < count) *words = LinkWordSse2(PaddedTail(cells + k, count - k).data());
}

__attribute__((target("avx2"))) void FindLinksAvx2(const int16_t* cells, int count,
                                                   uint64_t* words) {
  int k = 0;
  for (; k + kWordCells <= count; k += kWordCells) *words++ = LinkWordAvx2(cells + k);
  if (k < count) *words = LinkWordAvx2(PaddedTail(cells + k, count - k).data());
}

#endif

void FindLinksPlain(const int16_t* cells, int count, uint64_t* words) {
  for (int k = 0; k < count; k += kWordCells) {
    *words++ = LinkWordPlain(cells + k, count - k < kWordCells ? count - k : kWordCells);
  }
}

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

void FindLinksWith(LinkScan scan, const int16_t* cells, int count, uint64_t* words) {
  assert(count >= 0 && "negative cell count");
  assert(CanScan(scan) && "instructions the processor does not have");
  switch (scan) {
#if defined(__x86_64__)
    case LinkScan::Avx2:
      return FindLinksAvx2(cells, count, words);
    case LinkScan::Sse2:
      return FindLinksSse2(cells, count, words);
#endif
    default:
      return FindLinksPlain(cells, count, words);
  }
}

void FindLinks(const int16_t* cells, int count, uint64_t* words) {
  static const LinkScan best = BestScan();
  FindLinksWith(best, cells, count, words);
}
