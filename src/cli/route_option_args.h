// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/route_options.h"
#include "cli/json_output.h"

namespace CLI {
class App;
}
class Network;

// The route options as typed (names in UTF-8), shared by route, matrix, reach and compare.
struct RouteOptionArgs {
  int32_t changePenalty = 0;
  std::optional<int> maxChanges;
  std::vector<std::string> avoidStations;
  std::vector<std::string> avoidLines;
  std::vector<std::string> via;

  // The options in the network's code page.
  RouteOptions ToOptions() const;
};

// Adds --change-penalty, --max-changes, --avoid-station, --avoid-line and --via.
void AddRouteOptions(CLI::App& command, RouteOptionArgs& args);

// The options a summary names: an object with the options given, for JSON output.
Json OptionsJson(const RouteOptions& options);
// "options: ..." and a line end for a summary; empty without options.
std::string OptionsLine(const RouteOptions& options);

// The rules of `options` on `network`; exit status 2 with the reason where they do not fit it
// (`what` names the network for a command that reads two).
SearchRules RulesOrFail(const Network& network, const RouteOptions& options,
                        const std::string& what = {});
