// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Standard output gathered in a buffer and written in large blocks; a failed write (a full disk)
// ends the command with exit status 1, a pipe whose reader has gone ends it quietly
// (EndOnBrokenPipe).
class TextOutput {
 public:
  explicit TextOutput(std::FILE* stream) : stream_(stream) {}
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  TextOutput& operator<<(std::string_view text);
  TextOutput& operator<<(long long number);
  // Writes what is gathered and checks the stream; throws CliFailure when writing failed.
  void Finish();

 private:
  void WriteOut();

  std::FILE* stream_;
  std::string buffer_;
};

// Runs write(out) with a TextOutput on standard output, then finishes it.
template <typename Write>
void WriteToStdout(Write write) {
  TextOutput out(stdout);
  write(out);
  out.Finish();
}
