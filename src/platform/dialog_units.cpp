// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_units.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

int MulDiv(int number, int numerator, int denominator) {
  assert(denominator != 0 && "MulDiv by zero");
  // Widened to 64 bits before multiplying, because the product of two ints can overflow an int
  // even when the quotient fits.
  const int64_t product = int64_t{number} * numerator;
  const int64_t half = std::llabs(denominator) / 2;
  // Round half away from zero: move the product away from zero by half the divisor first.
  const bool negative = (product < 0) != (denominator < 0);
  // Rounding works on magnitudes and the sign is put back afterwards: 30 / 4 gives (30 + 2) / 4 =
  // 8, and -30 / 4 gives -8.
  const int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int DialogUnitsToPixelsX(int units, int averageCharWidth) {
  return MulDiv(units, averageCharWidth, 4);
}

int DialogUnitsToPixelsY(int units, int charHeight) {
  return MulDiv(units, charHeight, 8);
}

Rect DialogUnitsToPixels(const Rect& units, int averageCharWidth, int charHeight) {
  return {DialogUnitsToPixelsX(units.left, averageCharWidth),
          DialogUnitsToPixelsY(units.top, charHeight),
          DialogUnitsToPixelsX(units.right, averageCharWidth),
          DialogUnitsToPixelsY(units.bottom, charHeight)};
}

// Adding the rounded size to the rounded origin keeps equal sizes equally wide wherever they
// stand. With a character width of 6, x = 1 and cx = 1 give left 2 and right 4, while converting
// the edge at 2 directly would give 3.
Rect DialogLayoutToPixels(int x, int y, int cx, int cy, int averageCharWidth, int charHeight) {
  const int left = DialogUnitsToPixelsX(x, averageCharWidth);
  const int top = DialogUnitsToPixelsY(y, charHeight);
  return {left, top, left + DialogUnitsToPixelsX(cx, averageCharWidth),
          top + DialogUnitsToPixelsY(cy, charHeight)};
}
