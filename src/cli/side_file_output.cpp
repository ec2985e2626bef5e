// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/side_file_output.h"

#include <stdexcept>

#include "cli/cli_failure.h"
#include "cli/text_output.h"
#include "files/safe_save.h"

void SaveSideFile(std::string_view text, const std::string& path) {
  // Standard output cannot be replaced by a finished file as a path can, so it bypasses
  // SafeSaveText. Failures there are reported by TextOutput instead.
  if (path == "-") {
    WriteToStdout([&](TextOutput& out) { out << text; });
    return;
  }
  try {
    SafeSaveText(text, path);
  } catch (const std::runtime_error& error) {
    throw CliFailure(ExitStatus::BadFile, "cannot write " + path + ": " + error.what());
  }
}
