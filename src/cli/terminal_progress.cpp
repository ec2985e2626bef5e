// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

// Minutes are not split into hours: 75 gives "1:15" and 3600 gives "60:00".
std::string Duration(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

TerminalProgress::TerminalProgress() : enabled_(isatty(STDERR_FILENO) == 1), start_(Clock::now()) {}

TerminalProgress::~TerminalProgress() {
  Finish();
}

void TerminalProgress::Update(int done, int total) {
  // Also keeps the divisions below from dividing by zero.
  if (!enabled_ || total <= 0 || done <= 0) return;
  const Clock::time_point now = Clock::now();
  // lastDraw_ has no meaning until something was drawn, so drawn_ is asked first.
  if (now - start_ < kQuiet || (drawn_ && now - lastDraw_ < kRedraw)) return;
  lastDraw_ = now;
  drawn_ = true;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  // Assumes the rest goes at the pace so far: 20 of 80 done in 10 s leaves 10 * 60 / 20 = 30 s.
  const auto left = static_cast<long long>(elapsed * (total - done) / done + 0.5);
  // Rounded down, so the bar is full only when all is done: 20 of 80 fills 7 of 30. `done` must
  // not exceed `total`, or the dotted part would get a negative length.
  const int filled = static_cast<int>(static_cast<long long>(kBarWidth) * done / total);
  const std::string bar = std::string(static_cast<size_t>(filled), '#') +
                          std::string(static_cast<size_t>(kBarWidth - filled), '.');
  std::fprintf(stderr, "\r[%s] %d/%d, %s left \x1b[K", bar.c_str(), done, total,
               Duration(left).c_str());
  std::fflush(stderr);
}

void TerminalProgress::Finish() {
  // Makes a second call harmless, such as the destructor's after an explicit Finish().
  if (!drawn_) return;
  drawn_ = false;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
}
