// SPDX-License-Identifier: GPL-3.0-or-later
// matrix NETWORK [--from STATION]... [--to STATION]... [--csv|--json] [--threads N]

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/route_options.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/matrix_output.h"
#include "cli/network_input.h"
#include "cli/route_option_args.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/station_list.h"
#include "text/cp1252.h"

namespace {

struct MatrixOptions {
  std::string network;
  std::vector<std::string> from;
  std::vector<std::string> to;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
  RouteOptionArgs routeOptions;
};

// The stations chosen, without those the options avoid; a station named to be chosen and
// avoided is refused.
std::vector<int> ChooseUnavoided(const Network& network, const StationList& stations,
                                 const std::vector<std::string>& names, const RouteOptions& options,
                                 const char* option) {
  std::vector<int> chosen;
  for (const int station : ChooseStations(network, stations, names)) {
    if (!AvoidsStation(network, options, stations.firstNode[static_cast<size_t>(station)])) {
      chosen.push_back(station);
    } else if (!names.empty()) {
      throw CliFailure(ExitStatus::BadArguments,
                       std::string(option) + " names a station to avoid: " +
                           Cp1252ToUtf8(stations.names[static_cast<size_t>(station)]));
    }
  }
  return chosen;
}

void RunMatrix(const MatrixOptions& options) {
  const Network network = LoadNetworkOrFail(options.network);
  const StationList stations = ListStations(network);
  const RouteOptions routeOptions = options.routeOptions.ToOptions();
  MatrixRequest request;
  request.sources = ChooseUnavoided(network, stations, options.from, routeOptions, "--from");
  request.destinations = ChooseUnavoided(network, stations, options.to, routeOptions, "--to");
  request.format = options.format;
  request.threads = options.threads;
  SearchRules rules;
  if (!routeOptions.empty()) {
    rules = RulesOrFail(network, routeOptions);
    request.rules = &rules;
    request.options = &routeOptions;
    // CSV rows hold times alone; the options go to stderr, as compare's summary does.
    if (options.format == OutputFormat::Csv) std::fputs(OptionsLine(routeOptions).c_str(), stderr);
  }
  TerminalProgress progress;
  WriteToStdout([&](TextOutput& out) { WriteMatrix(network, stations, request, out, progress); });
}

}  // namespace

void AddMatrixCommand(CLI::App& program) {
  auto options = std::make_shared<MatrixOptions>();
  CLI::App* command = program.add_subcommand(
      "matrix", "Print the quickest time between every chosen pair of stations");
  AddNetworkArgument(*command, options->network);
  command->add_option("--from", options->from, "A start station (repeat for more; default: all)")
      ->allow_extra_args(false);
  command->add_option("--to", options->to, "A destination station (repeat; default: all)")
      ->allow_extra_args(false);
  AddFormatOptions(*command, options->format);
  AddThreadsOption(*command, options->threads);
  AddRouteOptions(*command, options->routeOptions);
  command->footer(
      "One row per start station, one column per destination station, both in the order of\n"
      "the route planner's station lists; times in seconds, 0 from a station to itself.\n"
      "Table: \"-\" where there is no route. CSV: a header \"from\" and the destinations, then\n"
      "per row the start station and its times, empty where there is no route. JSON:\n"
      "{\"from\": [...], \"to\": [...], \"times\": [[...], ...]}, null where there is no route.\n"
      "Rows are written as they are done; on a terminal stderr shows the progress.\n"
      "Route options (see route --help) apply to every pair; the stations to avoid are left\n"
      "out. The table then begins with \"options: ...\", JSON with \"options\", and CSV names\n"
      "them on stderr.");
  command->callback([options] { RunMatrix(*options); });
}
