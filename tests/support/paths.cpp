// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/paths.h"

// Both paths are built from macros fixed when the tests are compiled.
std::string SourcePath(const std::string& relative) {
  return std::string(LINWERK_SOURCE_DIR) + "/" + relative;
}

std::string CliPath() {
  return LINWERK_CLI_PATH;
}
