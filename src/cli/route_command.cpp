// SPDX-License-Identifier: GPL-3.0-or-later
// route NETWORK FROM TO [--distances] [--json]: the route planner's "Go" on the command line.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/node_names.h"
#include "analysis/route_legs.h"
#include "route/route_search.h"
#include "text/cp1252.h"

namespace {

struct RouteOptions {
  std::string network;
  std::string from;
  std::string to;
  bool distances = false;
  OutputFormat format = OutputFormat::Text;
};

// The outcome of one search: the route in travel order and the network's search state.
struct FoundRoute {
  std::vector<int16_t> nodes;
  int32_t time = -1;  // of the route's last node; -1 without a route
};

FoundRoute Search(Network& network, int16_t fromNode, int16_t toNode) {
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  FindRoute(network, fromNode, toNode, route, routeLength);
  FoundRoute found;
  for (int i = routeLength - 1; i >= 0; --i) found.nodes.push_back(route[i]);
  if (routeLength > 0) found.time = network.searchDistance[route[0]];
  return found;
}

void WriteText(const Network& network, const FoundRoute& route, bool distances, TextOutput& out) {
  out << "route: " << static_cast<long long>(route.nodes.size()) << "\n";
  for (const int16_t node : route.nodes) out << Cp1252ToUtf8(network.nodeNames[node]) << "\n";
  if (route.time >= 0) {
    out << "time: " << route.time << "\n";
  } else {
    out << "time: none\n";
  }
  if (!distances) return;
  for (int i = 0; i < network.nodeCount; ++i) {
    if (network.searchSettled[i] != 0) {
      out << "distance " << i << " " << network.searchDistance[i] << "\n";
    }
  }
}

Json NodeJson(const Network& network, int16_t node) {
  const std::string& name = network.nodeNames[node];
  return {{"index", node},
          {"name", NameJson(name)},
          {"station", NameJson(NodeStation(name))},
          {"line", NameJson(SplitNodeName(name, NamePart::Type))},
          {"arrival", network.searchDistance[node]}};
}

Json LegJson(const Network& network, const FoundRoute& route, const RouteLeg& leg) {
  const int16_t first = route.nodes[static_cast<size_t>(leg.first)];
  const int16_t last = route.nodes[static_cast<size_t>(leg.last)];
  return {{"line", NameJson(SplitNodeName(network.nodeNames[first], NamePart::Type))},
          {"from", NameJson(NodeStation(network.nodeNames[first]))},
          {"to", NameJson(NodeStation(network.nodeNames[last]))},
          {"departure", network.searchDistance[first]},
          {"arrival", network.searchDistance[last]},
          {"stops", leg.last - leg.first}};
}

void WriteJsonRoute(const Network& network, int16_t fromNode, int16_t toNode,
                    const FoundRoute& route, bool distances, TextOutput& out) {
  Json nodes = Json::array();
  for (const int16_t node : route.nodes) nodes.push_back(NodeJson(network, node));
  const std::vector<RouteLeg> legs = SplitIntoLegs(network, route.nodes);
  Json legList = Json::array();
  for (const RouteLeg& leg : legs) legList.push_back(LegJson(network, route, leg));
  Json result = {{"from", NameJson(NodeStation(network.nodeNames[fromNode]))},
                 {"to", NameJson(NodeStation(network.nodeNames[toNode]))},
                 {"time", TimeJson(route.time)},
                 {"nodes", std::move(nodes)},
                 {"legs", std::move(legList)},
                 {"changes", legs.empty() ? 0 : legs.size() - 1}};
  if (distances) {
    Json reached = Json::array();
    for (int i = 0; i < network.nodeCount; ++i) {
      if (network.searchSettled[i] != 0) {
        reached.push_back({{"index", i}, {"time", network.searchDistance[i]}});
      }
    }
    result["distances"] = std::move(reached);
  }
  WriteJson(out, result);
}

void RunRoute(const RouteOptions& options) {
  Network network = LoadNetworkOrFail(options.network);
  const int16_t fromNode = StationNode(network, options.from);
  const int16_t toNode = StationNode(network, options.to);
  const FoundRoute route = Search(network, fromNode, toNode);
  WriteToStdout([&](TextOutput& out) {
    if (options.format == OutputFormat::Json) {
      WriteJsonRoute(network, fromNode, toNode, route, options.distances, out);
      return;
    }
    WriteText(network, route, options.distances, out);
  });
}

}  // namespace

void AddRouteCommand(CLI::App& program) {
  auto options = std::make_shared<RouteOptions>();
  CLI::App* command =
      program.add_subcommand("route", "Find the quickest route from station FROM to station TO");
  AddNetworkArgument(*command, options->network);
  command->add_option("FROM", options->from, "Start station")->required();
  command->add_option("TO", options->to, "Destination station")->required();
  command->add_flag("--distances", options->distances,
                    "Also the time of every node the search reached");
  AddFormatOptions(*command, options->format, false);
  command->footer(
      "Prints \"route: N\", the N node names in travel order and \"time: T\" (seconds), or\n"
      "\"time: none\" when there is no route. --distances adds \"distance INDEX SECONDS\" for\n"
      "every node reached. --json prints one object instead: from, to, time (null without a\n"
      "route), nodes (index, name, station, line, arrival), legs (line, from, to, departure,\n"
      "arrival, stops: the runs on one line) and changes (the changes of line).");
  command->callback([options] { RunRoute(*options); });
}
