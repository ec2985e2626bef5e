// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// A progress bar with the count and the time left, drawn on stderr while a long piece of work
// runs: only when stderr is a terminal, and only once the work has taken more than a second.
// Redrawn at most ten times a second; the line is cleared again at the end.
class TerminalProgress {
 public:
  TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;
  ~TerminalProgress();

  // `done` of `total` are finished.
  void Update(int done, int total);
  // Clears the bar's line if one was drawn.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;

  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};
