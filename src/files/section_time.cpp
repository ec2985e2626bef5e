// SPDX-License-Identifier: GPL-3.0-or-later
#include <bit>
#include <cassert>
#include <cstdint>

#include "files/script_import.h"

// The conversion is done in exact integer arithmetic with explicit rounding, so that neither
// excess precision, fused multiply-add nor the rounding mode of the machine can change a result.

namespace {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideMagnitude;

// A binary floating-point value held exactly: mantissa * 2^exponent.
struct Binary {
  Wide mantissa;
  int exponent;
};

constexpr int singleBits = 24;  // IEEE binary32 significand
constexpr int doubleBits = 53;  // IEEE binary64 significand

// The double-precision constants nearest to 0.060167682 and 29.87501953.
constexpr Binary scale = {0x1ece4c64eea850, -57};
constexpr Binary offset = {0x1de00147a8b617, -48};

int BitWidth(WideMagnitude m) {
  const auto high = static_cast<uint64_t>(m >> 64);
  if (high != 0) return 64 + static_cast<int>(std::bit_width(high));
  return static_cast<int>(std::bit_width(static_cast<uint64_t>(m)));
}

// Rounds to `bits` significant bits, to nearest with ties to even. The values of the conversion
// stay far from the exponent limits of both formats, so no subnormal or overflow case arises.
Binary Round(Binary x, int bits) {
  const bool negative = x.mantissa < 0;
  const WideMagnitude magnitude =
      negative ? -static_cast<WideMagnitude>(x.mantissa) : static_cast<WideMagnitude>(x.mantissa);
  const int shift = BitWidth(magnitude) - bits;
  if (shift <= 0) return x;
  WideMagnitude kept = magnitude >> shift;
  const WideMagnitude rest = magnitude - (kept << shift);
  const WideMagnitude half = static_cast<WideMagnitude>(1) << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  const Wide rounded = static_cast<Wide>(kept);
  return {negative ? -rounded : rounded, x.exponent + shift};
}

Binary Multiply(Binary x, Binary y) {
  return {x.mantissa * y.mantissa, x.exponent + y.exponent};
}

Binary Add(Binary x, Binary y) {
  const int exponent = x.exponent < y.exponent ? x.exponent : y.exponent;
  const int shiftX = x.exponent - exponent;
  const int shiftY = y.exponent - exponent;
  assert(shiftX < 64 && shiftY < 64 && "operands too far apart for an exact sum");
  return {
      x.mantissa * (static_cast<Wide>(1) << shiftX) + y.mantissa * (static_cast<Wide>(1) << shiftY),
      exponent};
}

Binary ToSingle(Binary x) {
  return Round(x, singleBits);
}
// A double-precision operation whose result is then stored in single precision.
Binary ToSingleThroughDouble(Binary x) {
  return Round(Round(x, doubleBits), singleBits);
}

int32_t TruncateTowardZero(Binary x) {
  if (x.exponent >= 0) return static_cast<int32_t>(x.mantissa << x.exponent);
  const bool negative = x.mantissa < 0;
  const Wide magnitude = (negative ? -x.mantissa : x.mantissa) >> -x.exponent;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

int16_t SectionTime(int16_t value) {
  const Binary a = ToSingle({static_cast<Wide>(value) * 15, 0});
  const Binary b = ToSingleThroughDouble(Multiply(a, scale));
  const Binary c = ToSingleThroughDouble(Add(b, offset));
  const Binary d = ToSingle(Add(c, {30, 0}));
  return static_cast<int16_t>(TruncateTowardZero(d));
}
