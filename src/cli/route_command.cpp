// SPDX-License-Identifier: GPL-3.0-or-later
// route NETWORK FROM TO [--distances] [--json]: the route planner's "Go" on the command line.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "analysis/route_answer.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/route_option_args.h"
#include "cli/shown_text.h"
#include "cli/text_output.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "text/cp1252.h"

namespace {

// Bound to the arguments by AddRouteCommand and read by RunRoute once parsing is over.
struct RouteCommandOptions {
  std::string network;
  std::string from;
  std::string to;
  bool distances = false;
  OutputFormat format = OutputFormat::Text;
  RouteOptionArgs routeOptions;
};

// The first line gives the number of nodes, so a reader knows how many name lines follow before
// the time. Names leave the code page first and are then made printable, in that order, since
// ShownText lets the bytes of UTF-8 characters through.
void WriteText(const Network& network, const RouteAnswer& route, bool distances, TextOutput& out) {
  out << "route: " << static_cast<long long>(route.nodes.size()) << "\n";
  for (const int16_t node : route.nodes)
    out << ShownText(Cp1252ToUtf8(network.nodeNames[node])) << "\n";
  // A negative time means there is no route. Zero is a real time and is printed as a number.
  if (route.time >= 0) {
    out << "time: " << route.time << "\n";
  } else {
    out << "time: none\n";
  }
  if (!distances) return;
  for (int i = 0; i < network.nodeCount; ++i) {
    // Nodes the search did not settle are skipped, as their distance is no result. Both arrays
    // belong to the network and hold what the search in RunRoute left there, so no other search
    // may run on it in between.
    if (network.searchSettled[i] != 0) {
      out << "distance " << i << " " << network.searchDistance[i] << "\n";
    }
  }
}

// The name is split two ways, into station and line, and also given whole. `arrival` is passed in
// because it depends on the route and not on the node.
Json NodeJson(const Network& network, int16_t node, int32_t arrival) {
  const std::string& name = network.nodeNames[node];
  return {{"index", node},
          {"name", NameJson(name)},
          {"station", NameJson(NodeStation(name))},
          {"line", NameJson(SplitNodeName(name, NamePart::Type))},
          {"arrival", arrival}};
}

// A leg holds two positions in route.nodes, both inclusive, and route.arrivals is read at the same
// positions. A leg from position 2 to position 5 therefore has 3 stops: the boarding node is not
// counted. The line is taken from the first node alone.
Json LegJson(const Network& network, const RouteAnswer& route, const RouteLeg& leg) {
  const int16_t first = route.nodes[static_cast<size_t>(leg.first)];
  const int16_t last = route.nodes[static_cast<size_t>(leg.last)];
  return {{"line", NameJson(SplitNodeName(network.nodeNames[first], NamePart::Type))},
          {"from", NameJson(NodeStation(network.nodeNames[first]))},
          {"to", NameJson(NodeStation(network.nodeNames[last]))},
          {"departure", route.arrivals[static_cast<size_t>(leg.first)]},
          {"arrival", route.arrivals[static_cast<size_t>(leg.last)]},
          {"stops", leg.last - leg.first}};
}

// "from" and "to" are named by the nodes asked for and not by the ends of route.nodes, so they are
// present even when no route was found.
void WriteJsonRoute(const Network& network, int16_t fromNode, int16_t toNode,
                    const RouteOptions& options, const RouteAnswer& route, bool distances,
                    TextOutput& out) {
  Json nodes = Json::array();
  // nodes and arrivals run in parallel: entry k of one belongs to entry k of the other.
  for (size_t k = 0; k < route.nodes.size(); ++k) {
    nodes.push_back(NodeJson(network, route.nodes[k], route.arrivals[k]));
  }
  Json legList = Json::array();
  for (const RouteLeg& leg : route.legs) legList.push_back(LegJson(network, route, leg));
  Json result = {{"from", NameJson(NodeStation(network.nodeNames[fromNode]))},
                 {"to", NameJson(NodeStation(network.nodeNames[toNode]))},
                 {"time", TimeJson(route.time)},
                 {"nodes", std::move(nodes)},
                 {"legs", std::move(legList)},
                 {"changes", route.changes}};
  // "options" appears only when some were given, and "cost" only with a penalty other than zero. A
  // reader of the JSON must treat both keys as optional.
  if (!options.empty()) {
    result["options"] = OptionsJson(options);
    if (options.changePenalty != 0) result["cost"] = TimeJson(route.cost);
  }
  if (distances) {
    Json reached = Json::array();
    for (int i = 0; i < network.nodeCount; ++i) {
      // The same test as in WriteText, so both formats list the same nodes in index order.
      if (network.searchSettled[i] != 0) {
        reached.push_back({{"index", i}, {"time", network.searchDistance[i]}});
      }
    }
    result["distances"] = std::move(reached);
  }
  WriteJson(out, result);
}

void RunRoute(const RouteCommandOptions& options) {
  // Not const: the search keeps its settled flags and distances inside the network, where
  // --distances picks them up later.
  Network network = LoadNetworkOrFail(options.network);
  const int16_t fromNode = StationNode(network, options.from);
  const int16_t toNode = StationNode(network, options.to);
  const RouteOptions routeOptions = options.routeOptions.ToOptions();
  // The distances printed are those of a search without route options, so the pair is refused
  // before any search runs. The network is loaded and both stations are looked up first, so errors
  // in those are reported ahead of this one.
  if (options.distances && !routeOptions.empty()) {
    throw UsageError("--distances cannot be combined with route options");
  }
  RouteAnswer route;
  try {
    route = AnswerRoute(network, fromNode, toNode, routeOptions);
  } catch (const InputError& error) {
    // The message may quote station or line names in the network's code page, so it is converted
    // like any other name before it is shown.
    throw CliFailure(ExitStatus::BadArguments, Cp1252ToUtf8(error.message()));
  }
  WriteToStdout([&](TextOutput& out) {
    // Only JSON is told apart here. Any other format value would be printed as text.
    if (options.format == OutputFormat::Json) {
      WriteJsonRoute(network, fromNode, toNode, routeOptions, route, options.distances, out);
      return;
    }
    WriteText(network, route, options.distances, out);
  });
}

}  // namespace

void AddRouteCommand(CLI::App& program) {
  // The parser writes into this object after the function has returned, so the callback holds a
  // share of it. Capturing a reference to a local would leave it dangling.
  auto options = std::make_shared<RouteCommandOptions>();
  CLI::App* command =
      program.add_subcommand("route", "Find the quickest route from station FROM to station TO");
  AddNetworkArgument(*command, options->network);
  command->add_option("FROM", options->from, "Start station")->required();
  command->add_option("TO", options->to, "Destination station")->required();
  command->add_flag("--distances", options->distances,
                    "Also the time of every node the search reached");
  AddFormatOptions(*command, options->format, false);
  AddRouteOptions(*command, options->routeOptions);
  command->footer(
      "Prints \"route: N\", the N node names in travel order and \"time: T\" (seconds), or\n"
      "\"time: none\" when there is no route. --distances adds \"distance INDEX SECONDS\" for\n"
      "every node reached. --json prints one object instead: from, to, time (null without a\n"
      "route), nodes (index, name, station, line, arrival), legs (line, from, to, departure,\n"
      "arrival, stops: the runs on one line) and changes (the changes of line).\n"
      "Route options choose among the routes: --change-penalty S adds S seconds to every\n"
      "change (a link between two nodes of one station), --max-changes K allows at most K\n"
      "changes, --avoid-station and --avoid-line keep the route off a station or a line,\n"
      "--via passes stations in the order given. The time shown is the route's travel time;\n"
      "--json adds \"options\" (and \"cost\", the time with the penalties, with a penalty).");
  command->callback([options] { RunRoute(*options); });
}
