// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/colour_scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "network/station_places.h"

namespace {

// Viridis (van der Walt and Smith, as in matplotlib) at sixteen evenly spaced points.
constexpr Rgb kViridis[] = {
    {68, 1, 84},    {72, 26, 108},  {71, 47, 125},  {65, 68, 135},  {57, 86, 140},  {49, 104, 142},
    {42, 120, 142}, {35, 136, 142}, {31, 152, 139}, {34, 168, 132}, {53, 183, 121}, {84, 197, 104},
    {122, 209, 81}, {165, 219, 54}, {210, 226, 27}, {253, 231, 37},
};

// ColorBrewer's RdBu of seven classes, from blue (faster) to red (slower).
constexpr Rgb kDiverging[ChangeScale::kClasses] = {
    {33, 102, 172},  {103, 169, 207}, {209, 229, 240}, {247, 247, 247},
    {253, 219, 199}, {239, 138, 98},  {178, 24, 43},
};

// The difference is taken as int, so a falling channel works too; with `t` from 0 to 1 the result
// stays between `a` and `b` and fits a byte.
uint8_t Mix(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Expects a hexadecimal digit: any character outside the first two ranges is taken as an
// upper-case letter.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The smallest of 1, 2, 5 x 10^k seconds that is at least `value`, and at least a minute.
double RoundBound(double value) {
  // The candidates run 60, 120, 300, 600, 1200, 3000 and so on, so 400 gives 600. The start at 60
  // also keeps the bound above zero, which Class divides by.
  double bound = 60;
  for (double unit = 60; bound < value; unit *= 10) {
    for (const double step : {1.0, 2.0, 5.0}) {
      bound = step * unit;
      if (bound >= value) break;
    }
  }
  return bound;
}

}  // namespace

std::string CssColour(Rgb colour) {
  // Room for "#", six digits and the closing NUL.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

Rgb ParseHexColour(std::string_view digits, Rgb fallback) {
  if (!IsHexColour(digits)) return fallback;
  const auto byte = [&](size_t at) {
    return static_cast<uint8_t>(HexDigit(digits[at]) * 16 + HexDigit(digits[at + 1]));
  };
  return {byte(0), byte(2), byte(4)};
}

Rgb SequentialColour(double t) {
  constexpr auto last = static_cast<double>(std::size(kViridis) - 1);
  const double at = std::clamp(t, 0.0, 1.0) * last;
  const auto below = static_cast<size_t>(std::floor(at));
  // At `t` = 1 `below` is the last sample, which has no successor to mix with. At `t` = 0.5 the
  // position is 7.5, halfway between samples 7 and 8.
  if (below >= std::size(kViridis) - 1) return kViridis[std::size(kViridis) - 1];
  const double f = at - static_cast<double>(below);
  const Rgb& a = kViridis[below];
  const Rgb& b = kViridis[below + 1];
  return {Mix(a.red, b.red, f), Mix(a.green, b.green, f), Mix(a.blue, b.blue, f)};
}

// `steps_` is computed from `limit_`, which must stay declared before it. The division rounds up:
// a limit of 1000 s gives 4 steps, the last one shorter, and a limit of 0 still gives one.
ReachScale::ReachScale(int32_t limitSeconds)
    : limit_(std::max<int32_t>(limitSeconds, 0)),
      steps_(std::max<int32_t>(1, (limit_ + kStepSeconds - 1) / kStepSeconds)) {}

int ReachScale::Step(int32_t seconds) const {
  if (seconds < 0 || seconds > limit_) return -1;
  // A time equal to a limit of whole steps would fall one past the end: 1200 / 300 is 4, but the
  // last of the 4 steps is 3.
  return std::min(steps_ - 1, static_cast<int>(seconds / kStepSeconds));
}

Rgb ReachScale::StepColour(int step) const {
  // A single step takes the low end of the scale, as `steps_ - 1` would be a division by zero.
  return SequentialColour(steps_ == 1 ? 0.0 : static_cast<double>(step) / (steps_ - 1));
}

ChangeScale::ChangeScale(double largest) : bound_(RoundBound(std::abs(largest))) {}

int ChangeScale::Class(double change) const {
  constexpr int middle = kClasses / 2;
  // With a bound of 300, a change of 100 gives k = 1 and so class 4, and -300 gives class 0.
  // Changes beyond the bound are clamped into the end classes.
  const auto k = static_cast<int>(std::lround(change / bound_ * middle));
  return std::clamp(k, -middle, middle) + middle;
}

Rgb ChangeScale::ClassColour(int index) {
  return kDiverging[std::clamp(index, 0, kClasses - 1)];
}

double ChangeScale::ClassValue(int index) const {
  constexpr int middle = kClasses / 2;
  // Undoes Class for the middle of a class: with a bound of 300, class 4 gives 100 and class 0
  // gives -300. The product is a double, so the division keeps fractions.
  return bound_ * (index - middle) / middle;
}
