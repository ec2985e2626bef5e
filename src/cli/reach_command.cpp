// SPDX-License-Identifier: GPL-3.0-or-later
// reach NETWORK FROM SECONDS [--csv|--json]: the stations within a time of one station.

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "analysis/station_reach.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/network_input.h"
#include "cli/route_option_args.h"
#include "cli/shown_text.h"
#include "cli/table_text.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/station_list.h"
#include "text/cp1252.h"

namespace {

// Filled in while the command line is parsed and read by RunReach afterwards. The defaults stand
// for whatever was not typed.
struct ReachOptions {
  std::string network;
  std::string from;
  int seconds = 0;
  OutputFormat format = OutputFormat::Text;
  RouteOptionArgs routeOptions;
};

// `reached` is printed in the order it comes in, with nothing sorted here. Each entry's station is
// an index into stations.names, which holds code page text, so every branch converts the name
// before it goes out.
void Write(const StationList& stations, const std::vector<ReachedStation>& reached,
           OutputFormat format, TextOutput& out) {
  if (format == OutputFormat::Json) {
    Json list = Json::array();
    for (const ReachedStation& r : reached) {
      list.push_back({{"station", NameJson(stations.names[static_cast<size_t>(r.station)])},
                      {"time", r.time}});
    }
    WriteJson(out, list);
    return;
  }
  // Only CSV has a header. With nothing reached, CSV is the header line alone and the table is
  // empty.
  std::string text = format == OutputFormat::Csv ? "station,time\n" : "";
  for (const ReachedStation& r : reached) {
    const std::string name = Cp1252ToUtf8(stations.names[static_cast<size_t>(r.station)]);
    if (format == OutputFormat::Csv) {
      // The CSV field keeps the name's own characters, quoted where needed. Only the table, meant
      // for a terminal, passes the name through ShownText.
      AppendCsvField(text, name);
      text += ',';
      AppendNumber(text, r.time);
    } else {
      std::string time;
      AppendNumber(time, r.time);
      // The time is right-aligned in five columns: 90 becomes "   90". A longer number is not cut,
      // it just pushes its name to the right.
      AppendPadded(text, time, 5, Align::Right);
      text += "  ";
      text += ShownText(name);
    }
    text += '\n';
  }
  out << text;
}

void RunReach(const ReachOptions& options) {
  const Network network = LoadNetworkOrFail(options.network);
  const StationList stations = ListStations(network);
  const int16_t fromNode = StationNode(network, options.from);
  // The search and the output count stations by their place in `stations`, so the node found for
  // the typed name is translated. The node itself is kept for the avoid check below, which uses
  // the network's own station numbering.
  const int fromStation = StationOf(stations, fromNode);
  const RouteOptions routeOptions = options.routeOptions.ToOptions();
  // Without route options the rules stay at their defaults and are not used: ReachWithin gets null
  // instead.
  SearchRules rules;
  if (!routeOptions.empty()) {
    rules = RulesOrFail(network, routeOptions);
    // Rules are resolved first, so options that do not fit the network are reported before this
    // conflict. A start that is itself avoided is refused as a bad argument rather than answered.
    if (AvoidsStation(network, routeOptions, network.stations().StationOf(fromNode))) {
      throw CliFailure(ExitStatus::BadArguments, "the start station is avoided: " + options.from);
    }
  }
  const std::vector<ReachedStation> reached = ReachWithin(
      network, stations, fromStation, options.seconds, routeOptions.empty() ? nullptr : &rules);
  // Output begins only after the search is done, so a failure above leaves standard output empty.
  WriteToStdout([&](TextOutput& out) { Write(stations, reached, options.format, out); });
}

}  // namespace

void AddReachCommand(CLI::App& program) {
  // Shared ownership is needed: the parser keeps references to these fields and uses them after
  // this function has returned. The callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<ReachOptions>();
  CLI::App* command = program.add_subcommand(
      "reach", "Print every station reachable from FROM within SECONDS, quickest first");
  AddNetworkArgument(*command, options->network);
  command->add_option("FROM", options->from, "Start station")->required();
  // The check sees the raw text, so "-5" gets its own message. Text such as "abc" passes it and is
  // refused by the conversion to int.
  command->add_option("SECONDS", options->seconds, "Longest travel time in seconds")
      ->required()
      ->check(CLI::Validator(
          [](const std::string& text) {
            return text.starts_with('-') ? std::string("must be 0 or more") : std::string();
          },
          "SECONDS >= 0"));
  AddFormatOptions(*command, options->format);
  AddRouteOptions(*command, options->routeOptions);
  command->footer(
      "FROM comes first, at 0; stations of equal time follow in the order of the route\n"
      "planner's lists. Table: \"TIME  STATION\" lines. CSV: \"station,time\" rows under that\n"
      "header. JSON: [{\"station\": NAME, \"time\": SECONDS}, ...]. Route options (see\n"
      "route --help) apply to every route; a station to avoid is never reached.");
  command->callback([options] { RunReach(*options); });
}
