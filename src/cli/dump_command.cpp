// SPDX-License-Identifier: GPL-3.0-or-later
// dump NETWORK: the network as one JSON object.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/text_output.h"
#include "network/network.h"

namespace {

// Turns a network into a JSON object of nodes, types and links and prints it. The callback loads
// the network, NetworkJson builds the whole object in memory, and WriteJson then writes it. Nodes
// are listed in index order, so a link's "from" and "to" are positions in the "nodes" array.
Json NetworkJson(const Network& network) {
  Json nodes = Json::array();
  for (int i = 0; i < network.nodeCount; ++i) nodes.push_back(NameJson(network.nodeNames[i]));
  Json types = Json::array();
  for (int k = 0; k < network.typeCount; ++k) {
    types.push_back({{"name", NameJson(network.typeNames[k])}, {"speed", network.typeSpeed[k]}});
  }
  // Every cell that holds a link or a type, row by row.
  Json links = Json::array();
  // Kept outside the loop and cleared for each row, so its memory is reused.
  std::vector<int> columns;
  for (int i = 0; i < network.nodeCount; ++i) {
    columns.clear();
    // A cell may be set in only one of the two matrices, so the columns of both are gathered.
    // Times at 2 and 5 with types at 1 and 5 give 2, 5, 1, 5, which becomes 1, 2, 5 below.
    network.linkTime.ForEachSet(i, [&](int j, int16_t) { columns.push_back(j); });
    network.linkType.ForEachSet(i, [&](int j, int16_t) { columns.push_back(j); });
    std::sort(columns.begin(), columns.end());
    // std::unique drops only neighbouring duplicates, so the sort has to come first.
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (const int j : columns) {
      links.push_back({{"from", i},
                       {"to", j},
                       {"time", network.linkTime[i][j]},
                       {"type", network.linkType[i][j]}});
    }
  }
  return {{"nodes", std::move(nodes)}, {"types", std::move(types)}, {"links", std::move(links)}};
}

}  // namespace

void AddDumpCommand(CLI::App& program) {
  auto path = std::make_shared<std::string>();
  CLI::App* command =
      program.add_subcommand("dump", "Print the network as one JSON object of nodes, types, links");
  AddNetworkArgument(*command, *path);
  command->footer(
      "Prints {\"nodes\": [NAME, ...], \"types\": [{\"name\", \"speed\"}, ...], \"links\":\n"
      "[{\"from\", \"to\", \"time\", \"type\"}, ...]} on one line; links lists, row by row, every\n"
      "cell whose time is not -1 or whose type is not 0.");
  command->callback([path] {
    const Network network = LoadNetworkOrFail(*path);
    WriteToStdout([&](TextOutput& out) { WriteJson(out, NetworkJson(network)); });
  });
}
