// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace CLI {
class App;
}

// A bash completion script for `program`, made from its own commands, options and arguments:
// command names, each command's options, and for the arguments that name files the files of
// their types (network files, scripts, feeds) and folders.
std::string BashCompletion(const CLI::App& program);
