// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/network_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "cli/broken_pipe.h"
#include "cli/cli_failure.h"
#include "files/file.h"
#include "files/network_file.h"
#include "files/safe_save.h"

namespace {

// Standard output may be a pipe or a terminal: it is written to as it is, not replaced.
void WriteToStandardOutput(const Network& network) {
  // The work goes through a duplicate, so closing it at the end can report a late error while
  // descriptor 1 itself stays open for the process.
  std::optional<File> out = File::Duplicate(STDOUT_FILENO);
  if (!out) {
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot write to standard output: ") + std::strerror(errno));
  }
  try {
    WriteNetwork(network, *out);
  } catch (const std::runtime_error& error) {
    // This comes first in the handler because errno must still be the one the failed write left. A
    // reader that has gone away ends the program here, without an error message.
    EndIfBrokenPipe(errno);
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot write to standard output: ") + error.what());
  }
  // Closed by hand since an error can still turn up at this point, and only a checked Close() can
  // report it.
  if (!out->Close()) {
    EndIfBrokenPipe(errno);
    throw CliFailure(ExitStatus::BadFile,
                     std::string("cannot write to standard output: ") + std::strerror(errno));
  }
}

}  // namespace

void SaveNetworkFile(const Network& network, const std::string& path) {
  // "-" is taken before any file is touched, so a file of that very name has to be given as "./-".
  if (path == "-") {
    WriteToStandardOutput(network);
    return;
  }
  try {
    SafeSaveNetwork(network, path);
  } catch (const std::runtime_error& error) {
    throw CliFailure(ExitStatus::BadFile, "cannot write " + path + ": " + error.what());
  }
}
