// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Where the tests find the source tree (examples, fixtures) and the command-line program.
std::string SourcePath(const std::string& relative);
std::string CliPath();
