// SPDX-License-Identifier: GPL-3.0-or-later
// import SCRIPT OUT: a script converted to a network file.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/network_input.h"
#include "cli/network_output.h"
#include "network/network.h"

namespace {

struct ImportOptions {
  std::string script;
  std::string target;
};

}  // namespace

void AddImportCommand(CLI::App& program) {
  auto options = std::make_shared<ImportOptions>();
  CLI::App* command =
      program.add_subcommand("import", "Write the network of a script to a network file");
  command->add_option("SCRIPT", options->script, "Script to import")->required();
  command->add_option("OUT", options->target, "Network file to write; - for standard output")
      ->required();
  command->footer(
      "The script is read whole first: a refused script writes nothing, and OUT is replaced\n"
      "only once the new file is complete, keeping its permissions; a link stays a link.");
  command->callback([options] {
    // The script is read whole before anything is written.
    const Network network = ImportScriptOrFail(options->script);
    SaveNetworkFile(network, options->target);
  });
}
