#pragma once

#include <string>
#include <vector>

// The text of --help, and the short form shown after a usage error.
extern const char* const kUsage;
extern const char* const kHelp;

// Runs the command that `args` (the arguments after the program name) name, writing its
// result to stdout. Throws UsageError for wrong arguments and CliFailure for the other failures.
void RunCli(const std::vector<std::string>& args);
