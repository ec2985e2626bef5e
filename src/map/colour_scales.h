// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

// "#RRGGBB".
std::string CssColour(Rgb colour);
// Six hexadecimal digits as a colour; `fallback` for anything else.
Rgb ParseHexColour(std::string_view digits, Rgb fallback);

// A perceptual sequential scale (viridis: dark blue-violet through green to yellow), `t` from 0
// to 1, interpolated between sixteen samples.
Rgb SequentialColour(double t);

// Travel times in steps of five minutes up to a limit: step k holds the times from 5k minutes
// to 5(k + 1), the last step ends at the limit.
class ReachScale {
 public:
  static constexpr int32_t kStepSeconds = 300;

  explicit ReachScale(int32_t limitSeconds);

  int steps() const { return steps_; }
  // The step of a time, or -1 beyond the limit (or unreached, any negative time).
  int Step(int32_t seconds) const;
  Rgb StepColour(int step) const;

 private:
  int32_t limit_;
  int steps_;
};

// Mean changes of travel time on a diverging scale of seven classes with 0 in the middle class:
// faster in blues, slower in reds. The bound is a round number of seconds at least as large as
// every change shown; class k holds the changes nearest to (k - 3) / 3 of the bound.
class ChangeScale {
 public:
  static constexpr int kClasses = 7;

  // `largest`: the largest size of a change to show (seconds).
  explicit ChangeScale(double largest);

  double bound() const { return bound_; }
  int Class(double change) const;
  static Rgb ClassColour(int index);
  // The change in the middle of class `index`.
  double ClassValue(int index) const;

 private:
  double bound_;
};
