// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What a finished program left: its exit status (-1 when it did not exit normally) and
// everything it wrote to stdout and stderr.
struct ProgramResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args` and waits for it. Its stdout goes to `stdoutPath` when one is
// given (then `out` stays empty), else it is captured like stderr.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdoutPath = "");
