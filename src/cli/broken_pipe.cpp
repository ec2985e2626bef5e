// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/broken_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

void EndOnBrokenPipe() {
  // The program ignores the signal so that a write reports the error; now it takes it as the
  // tools around it would have. Should the signal be blocked, the status says the same.
  std::signal(SIGPIPE, SIG_DFL);
  std::raise(SIGPIPE);
  std::_Exit(128 + SIGPIPE);
}

void EndIfBrokenPipe(int error) {
  if (error == EPIPE) EndOnBrokenPipe();
}
