// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/cell_words.h"

#include <bit>
#include <cassert>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Converts runs of 8-byte link cells to and from separate time and type rows, and gathers the set
// cells of a row into sparse lists. UnpackCells and PackCells let a step function take the whole
// groups of eight, then finish one by one from the count it returns. Without SSE2 that count is 0,
// so the scalar loops do the entire run. CollectSetCells tests eight cells at a time with
// SetCellBits and hands the marked ones to AddCell. The vector and scalar paths must agree, so a
// change to the cell layout has to reach both.
constexpr int kCellBytes = 8;

// SSE2 moves eight cells per step; the cells are little-endian, as is every SSE2 machine.
#if defined(__SSE2__)
constexpr int kStep = 8;

// Four cells as four 32-bit lanes of (time | type << 16).
__m128i TimeTypeLanes(const unsigned char* cells) {
  // Each load holds two cells: lanes 0 and 2 carry time and type, lanes 1 and 3 the reserved
  // words. The shuffle keeps lanes 0 and 2, and the unpack joins both pairs in column order.
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 16));
  return _mm_unpacklo_epi64(_mm_shuffle_epi32(a, _MM_SHUFFLE(2, 0, 2, 0)),
                            _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 0, 2, 0)));
}

int UnpackSteps(const unsigned char* cells, int count, int16_t* times, int16_t* types) {
  int c = 0;
  for (; c + kStep <= count; c += kStep, cells += kStep * kCellBytes) {
    const __m128i low = TimeTypeLanes(cells);
    const __m128i high = TimeTypeLanes(cells + 4 * kCellBytes);
    // Sign-extended halves pack back to 16 bits without saturating.
    const __m128i time = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(low, 16), 16),
                                         _mm_srai_epi32(_mm_slli_epi32(high, 16), 16));
    // The type already fills the upper half, so one arithmetic shift brings it down with its sign;
    // a lane 0x0005FFFF gives type 5 and time -1.
    const __m128i type = _mm_packs_epi32(_mm_srai_epi32(low, 16), _mm_srai_epi32(high, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(times + c), time);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(types + c), type);
  }
  return c;
}

// Bit c set where cell c of the eight from `cells` on holds anything but time -1 and type 0.
unsigned SetCellBits(const unsigned char* cells) {
  // Time 0xFFFF in the low half, type 0 in the high half. The lanes leave out the reserved words,
  // so these cannot make a cell count as set.
  const __m128i unset = _mm_set1_epi32(0x0000FFFF);
  const __m128i low = _mm_cmpeq_epi32(TimeTypeLanes(cells), unset);
  const __m128i high = _mm_cmpeq_epi32(TimeTypeLanes(cells + 4 * kCellBytes), unset);
  const auto equal = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(low)) |
                                           (_mm_movemask_ps(_mm_castsi128_ps(high)) << 4));
  // The complement also sets the bits above the eight cells, hence the mask: with cell 3 alone
  // set, equal is 0xF7 and the result 0x08.
  return ~equal & 0xFFu;
}

int PackSteps(const int16_t* times, const int16_t* types, int count, unsigned char* cells) {
  const __m128i zero = _mm_setzero_si128();
  int c = 0;
  for (; c + kStep <= count; c += kStep, cells += kStep * kCellBytes) {
    const __m128i time = _mm_loadu_si128(reinterpret_cast<const __m128i*>(times + c));
    const __m128i type = _mm_loadu_si128(reinterpret_cast<const __m128i*>(types + c));
    // Time lands in the low half of each lane and type in the high half; interleaving with zero
    // below then adds the reserved words, two cells per store.
    const __m128i low = _mm_unpacklo_epi16(time, type);
    const __m128i high = _mm_unpackhi_epi16(time, type);
    auto* out = reinterpret_cast<__m128i*>(cells);
    _mm_storeu_si128(out, _mm_unpacklo_epi32(low, zero));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi32(low, zero));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi32(high, zero));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi32(high, zero));
  }
  return c;
}
#else
constexpr int kStep = 8;

unsigned SetCellBits(const unsigned char* cells) {
  unsigned bits = 0;
  for (int c = 0; c < kStep; ++c, cells += kCellBytes) {
    const bool unset = cells[0] == 0xFF && cells[1] == 0xFF && cells[2] == 0 && cells[3] == 0;
    bits |= static_cast<unsigned>(!unset) << c;
  }
  return bits;
}

int UnpackSteps(const unsigned char*, int, int16_t*, int16_t*) {
  return 0;
}
int PackSteps(const int16_t*, const int16_t*, int, unsigned char*) {
  return 0;
}
#endif

int16_t LoadWord(const unsigned char* bytes) {
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void StoreWord(unsigned char* bytes, int16_t value) {
  // Shifting the unsigned form keeps sign bits out of the high byte: -2 becomes 0xFFFE, stored as
  // FE FF.
  const auto word = static_cast<uint16_t>(value);
  bytes[0] = static_cast<unsigned char>(word & 0xFF);
  bytes[1] = static_cast<unsigned char>(word >> 8);
}

// Adds cell `column` to the set cells where its time or its type is set.
void AddCell(const unsigned char* cell, int column, SetCells& set) {
  const int16_t time = LoadWord(cell);
  const int16_t type = LoadWord(cell + 2);
  const auto at = static_cast<int16_t>(column);
  // The two lists grow independently, so one cell may enter either or both.
  if (time != -1) set.times[set.timeCount++] = {at, time};
  if (type != 0) set.types[set.typeCount++] = {at, type};
}

}  // namespace

void UnpackCells(const unsigned char* cells, int count, int16_t* times, int16_t* types) {
  const int done = UnpackSteps(cells, count, times, types);
  cells += done * kCellBytes;
  for (int c = done; c < count; ++c, cells += kCellBytes) {
    times[c] = LoadWord(cells);
    types[c] = LoadWord(cells + 2);
  }
}

void PackCells(const int16_t* times, const int16_t* types, int count, unsigned char* cells) {
  const int done = PackSteps(times, types, count, cells);
  cells += done * kCellBytes;
  for (int c = done; c < count; ++c, cells += kCellBytes) {
    StoreWord(cells, times[c]);
    StoreWord(cells + 2, types[c]);
    StoreWord(cells + 4, 0);
    StoreWord(cells + 6, 0);
  }
}

void CollectSetCells(const unsigned char* cells, int count, int first, SetCells& set) {
  // AddCell writes without a bounds check, so room is required for the case that all `count` cells
  // are set.
  assert(set.timeCount + static_cast<size_t>(count) <= set.times.size() &&
         set.typeCount + static_cast<size_t>(count) <= set.types.size() && "row longer than room");
  int c = 0;
  // Eight cells at a time, skipping the runs that hold nothing, as most of a rail row does.
  for (; c + kStep <= count; c += kStep) {
    const unsigned char* block = cells + static_cast<size_t>(c) * kCellBytes;
    // Clearing the lowest set bit each round visits cells in ascending column order: bits 0b10010
    // give k = 1, then 4.
    for (unsigned bits = SetCellBits(block); bits != 0; bits &= bits - 1) {
      const int k = std::countr_zero(bits);
      AddCell(block + k * kCellBytes, first + c + k, set);
    }
  }
  // The last one to seven cells need no mask, as AddCell does the same test itself.
  for (; c < count; ++c) AddCell(cells + static_cast<size_t>(c) * kCellBytes, first + c, set);
}
