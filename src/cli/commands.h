// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

// Runs the command that `args` (the arguments after the program name) name, writing its
// result to stdout. Throws UsageError for wrong arguments (naming the command when there is
// one) and CliFailure for the other failures. `--bash-completion` alone prints the program's
// bash completion script.
void RunCli(const std::vector<std::string>& args);

// Each command adds itself to the program as a subcommand: its arguments, its --help and the
// code that runs it. The table in commands.cpp lists them.
void AddRouteCommand(CLI::App& program);
void AddMatrixCommand(CLI::App& program);
void AddReachCommand(CLI::App& program);
void AddCompareCommand(CLI::App& program);
void AddCheckCommand(CLI::App& program);
void AddDumpCommand(CLI::App& program);
void AddImportCommand(CLI::App& program);
void AddGtfsCommand(CLI::App& program);
void AddMapCommand(CLI::App& program);
void AddSectionTimeCommand(CLI::App& program);
void AddTimetableCheckCommand(CLI::App& program);
