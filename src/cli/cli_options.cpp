// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <thread>

#include "analysis/ordered_rows.h"
#include "cli/cli_failure.h"
#include "network/network.h"
#include "network/station_list.h"
#include "text/cp1252.h"

// Sets up the options that commands have in common and turns station names from the command line
// into nodes or list indexes. The Add functions bind to variables of the caller, which must live
// until parsing is over. The look-ups run afterwards, on a loaded network: ChooseStations sends
// each name through StationNode, so an unknown name ends either one with the same failure.
void AddNetworkArgument(CLI::App& command, std::string& network) {
  command.add_option("NETWORK", network, "Network file or script")->required();
}

void AddFormatOptions(CLI::App& command, OutputFormat& format, bool withCsv) {
  CLI::Option* json = command.add_flag_callback(
      "--json", [&format] { format = OutputFormat::Json; }, "Print JSON");
  if (!withCsv) return;
  CLI::Option* csv = command.add_flag_callback(
      "--csv", [&format] { format = OutputFormat::Csv; }, "Print CSV");
  // Excluding from one side is enough: the parser refuses the two flags together in either order.
  csv->excludes(json);
}

int DefaultThreads() {
  // hardware_concurrency() may return 0 when the number is not known; the result is then 1.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void WarnOfThreadShortage(const ThreadShortage& shortage) {
  std::fprintf(stderr, "linwerk-cli: cannot start %d threads: %s; going on with one\n",
               shortage.asked, shortage.reason.c_str());
}

void AddThreadsOption(CLI::App& command, int& threads) {
  threads = DefaultThreads();
  command.add_option("--threads", threads, "Threads to search on (default: all cores)")
      ->check(CLI::Range(1, 1024));
}

int16_t StationNode(const Network& network, const std::string& station) {
  // Names from the command line are UTF-8 and must be converted before the look-up; the message
  // below keeps the text as typed.
  const int16_t node = network.FindStationNode(Utf8ToCp1252(station));
  if (node < 0) throw CliFailure(ExitStatus::BadArguments, "unknown station: " + station);
  return node;
}

std::vector<int> ChooseStations(const Network& network, const StationList& stations,
                                const std::vector<std::string>& names) {
  std::vector<int> chosen;
  if (names.empty()) {
    chosen.resize(static_cast<size_t>(stations.size()));
    std::iota(chosen.begin(), chosen.end(), 0);
    return chosen;
  }
  for (const std::string& name : names) {
    chosen.push_back(StationOf(stations, StationNode(network, name)));
  }
  // unique() drops only neighbouring repeats, hence the sort first: 5, 2, 5 becomes 2, 5, 5 and
  // then 2, 5.
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}
