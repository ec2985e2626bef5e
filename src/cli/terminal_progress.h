// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>

// A progress bar with the count and the time left, drawn on stderr while a long piece of work
// runs: only when stderr is a terminal, and only once the work has taken more than a second.
// Redrawn at most ten times a second; the line is cleared again at the end. A ProgressSink may
// refer to it: it is called as (done, total).
class TerminalProgress {
 public:
  TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;
  ~TerminalProgress();

  // `done` of `total` are finished.
  void Update(int done, int total);
  void operator()(int32_t done, int32_t total) { Update(done, total); }
  // Clears the bar's line if one was drawn.
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;

  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};
