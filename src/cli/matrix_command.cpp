// SPDX-License-Identifier: GPL-3.0-or-later
// matrix NETWORK [--from STATION]... [--to STATION]... [--csv|--json] [--threads N]

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/matrix_output.h"
#include "cli/network_input.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/station_list.h"

namespace {

struct MatrixOptions {
  std::string network;
  std::vector<std::string> from;
  std::vector<std::string> to;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
};

void RunMatrix(const MatrixOptions& options) {
  const Network network = LoadNetworkOrFail(options.network);
  const StationList stations = ListStations(network);
  MatrixRequest request;
  request.sources = ChooseStations(network, stations, options.from);
  request.destinations = ChooseStations(network, stations, options.to);
  request.format = options.format;
  request.threads = options.threads;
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
  command->footer(
      "One row per start station, one column per destination station, both in the order of\n"
      "the route planner's station lists; times in seconds, 0 from a station to itself.\n"
      "Table: \"-\" where there is no route. CSV: a header \"from\" and the destinations, then\n"
      "per row the start station and its times, empty where there is no route. JSON:\n"
      "{\"from\": [...], \"to\": [...], \"times\": [[...], ...]}, null where there is no route.\n"
      "Rows are written as they are done; on a terminal stderr shows the progress.");
  command->callback([options] { RunMatrix(*options); });
}
