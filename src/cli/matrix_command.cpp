// SPDX-License-Identifier: GPL-3.0-or-later
// matrix NETWORK [--from STATION]... [--to STATION]... [--csv|--json] [--threads N]
// matrix --timetable FEED --date D --window W [--step S] [--statistic mean|median|min|p90] ...

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/route_options.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/feed_journeys.h"
#include "cli/matrix_output.h"
#include "cli/network_input.h"
#include "cli/route_option_args.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "network/network.h"
#include "network/station_list.h"
#include "text/cp1252.h"
#include "text/name_compare.h"

namespace {

// The parser accepts the command with or without NETWORK and --timetable; RunMatrix then enforces
// that exactly one of them is given. Empty from or to lists stand for all stations.
struct MatrixOptions {
  std::string network;
  std::vector<std::string> from;
  std::vector<std::string> to;
  OutputFormat format = OutputFormat::Text;
  int threads = 1;
  RouteOptionArgs routeOptions;
  FeedJourneysGiven timetable;  // with a feed: the timetable's own journeys
  std::string statistic = "mean";
};

// The stations chosen, without those the options avoid; a station named to be chosen and
// avoided is refused.
std::vector<int> ChooseUnavoided(const Network& network, const StationList& stations,
                                 const std::vector<std::string>& names, const RouteOptions& options,
                                 const char* option) {
  std::vector<int> chosen;
  for (const int station : ChooseStations(network, stations, names)) {
    // The options are tested on a node, so the station's first node stands for the whole station.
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

// The option has no check in the parser, so an unknown name is caught here as a usage error.
JourneyStatistic Statistic(const std::string& name) {
  if (name == "mean") return JourneyStatistic::Mean;
  if (name == "median") return JourneyStatistic::Median;
  if (name == "min") return JourneyStatistic::Min;
  if (name == "p90") return JourneyStatistic::P90;
  throw UsageError("--statistic takes mean, median, min or p90, not " + name);
}

// The plan's stations named, in list order, all when none are named.
std::vector<int> ChoosePlanStations(const StationPlan& plan, const std::vector<int>& listed,
                                    const std::vector<std::string>& names) {
  if (names.empty()) return listed;
  std::vector<int> chosen;
  // Walking the list rather than the names keeps the list's order and yields each listed station
  // once: with A before B in the list, "--to B --to A --to B" still gives A, B.
  for (const int station : listed) {
    const std::string& name = plan.names[static_cast<size_t>(station)];
    if (std::any_of(names.begin(), names.end(), [&](const std::string& given) {
          // Arguments arrive in UTF-8 while the names are compared in Windows-1252, so each given
          // name is converted first.
          return NamesEqual(Utf8ToCp1252(given), name);
        })) {
      chosen.push_back(station);
    }
  }
  // A second pass is needed because the loop above passes over a name that matches nothing without
  // noticing; here such a name is refused instead of shrinking the matrix.
  for (const std::string& given : names) {
    const bool known =
        std::any_of(plan.names.begin(), plan.names.end(),
                    [&](const std::string& name) { return NamesEqual(Utf8ToCp1252(given), name); });
    if (!known) throw UsageError("the feed has no station " + given);
  }
  return chosen;
}

// The timetable's own matrix: a statistic of the journeys over the window's departures, none
// where some departure does not reach the destination.
void RunTimetableMatrix(const MatrixOptions& options) {
  // Parsed before the search, so a wrong name fails before the feed is worked through.
  const JourneyStatistic statistic = Statistic(options.statistic);
  const FeedJourneys feed = SearchFeedJourneys(options.timetable, options.threads);
  const StationPlan& plan = feed.timetable.stations;
  const std::vector<int> listed = ListedPlanStations(plan);
  MatrixRequest request;
  request.sources = ChoosePlanStations(plan, listed, options.from);
  request.destinations = ChoosePlanStations(plan, listed, options.to);
  request.format = options.format;
  // The journeys are complete before output begins, so an error in the feed or in a station name
  // throws before a row is written.
  const JourneyTable& journeys = feed.journeys;
  WriteToStdout([&](TextOutput& out) {
    WriteTimesMatrix(
        plan.names, request,
        [&](int source, std::vector<int32_t>& times) {
          // Writes an entry for both outcomes, because WriteTimesMatrix hands over the same vector
          // for every row and a skipped entry would keep the time of the previous source. The -1
          // becomes "-", an empty field or null, depending on the format.
          for (int32_t to = 0; to < journeys.stationCount(); ++to) {
            times[static_cast<size_t>(to)] =
                journeys.Always(source, to) ? journeys.Value(source, to, statistic) : -1;
          }
        },
        out);
  });
}

// Chooses between the two sources of times. The checks of conflicting arguments come before the
// loading of either, so a contradictory call is refused without reading a file.
void RunMatrix(const MatrixOptions& options) {
  if (!options.timetable.feed.empty()) {
    if (!options.network.empty()) {
      throw UsageError("matrix takes NETWORK or --timetable FEED, not both");
    }
    // An option that could have no effect is refused rather than ignored; the same holds for feed
    // options given with a network further down.
    if (!options.routeOptions.ToOptions().empty()) {
      throw UsageError("route options apply to a network, not to --timetable");
    }
    RunTimetableMatrix(options);
    return;
  }
  if (options.network.empty()) throw UsageError("matrix needs NETWORK or --timetable FEED");
  const FeedOptionsGiven& feed = options.timetable.options;
  // Each of these is empty unless given on the command line, so one non-empty field is enough to
  // show that a feed option was used without a feed.
  const bool feedOptions = !feed.date.empty() || !feed.window.empty() || !feed.routeTypes.empty() ||
                           !feed.routes.empty() || !feed.agencies.empty() ||
                           !feed.changeTime.empty() || !feed.minChange.empty() ||
                           !options.timetable.step.empty();
  if (feedOptions) throw UsageError("the options of a feed need --timetable FEED");
  const Network network = LoadNetworkOrFail(options.network);
  const StationList stations = ListStations(network);
  const RouteOptions routeOptions = options.routeOptions.ToOptions();
  MatrixRequest request;
  // The same options filter both sides, so an avoided station has neither a row nor a column. The
  // last argument only names the option in the error message.
  request.sources = ChooseUnavoided(network, stations, options.from, routeOptions, "--from");
  request.destinations = ChooseUnavoided(network, stations, options.to, routeOptions, "--to");
  request.format = options.format;
  request.threads = options.threads;
  // Declared outside the block because the request keeps a pointer to it; both the rules and
  // routeOptions must live until WriteMatrix has returned.
  SearchRules rules;
  if (!routeOptions.empty()) {
    rules = RulesOrFail(network, routeOptions);
    // The pointers are set only when there are options: MatrixFormat tests request.options against
    // null to decide whether the head begins with them.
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
  // The parser writes into this object after the function has returned, so the callback shares its
  // ownership and keeps it alive.
  auto options = std::make_shared<MatrixOptions>();
  CLI::App* command = program.add_subcommand(
      "matrix", "Print the quickest time between every chosen pair of stations");
  // Not marked as required, since --timetable can take its place; RunMatrix reports when both are
  // missing.
  command->add_option("NETWORK", options->network, "Network file or script");
  command->add_option("--timetable", options->timetable.feed,
                      "The timetable's own journeys in this GTFS feed instead of a network "
                      "(needs --date and --window)");
  AddFeedJourneyOptions(*command, options->timetable);
  command->add_option("--statistic", options->statistic,
                      "With --timetable: mean, median, min or p90 over the departures (mean)");
  // CLI11 would otherwise let a list option take several values in a row, so "--from A NETWORK"
  // would swallow the network file as a second station. With one value per use, further stations
  // need a further --from.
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
      "them on stderr.\n"
      "With --timetable FEED: the stations of the feed and, per pair, the journey from the\n"
      "start at every departure of the window (every --step seconds) to the earliest arrival\n"
      "over the trips of the date, with the change rules of gtfs and its options; the mean\n"
      "(or --statistic) over the departures, none where some departure reaches nothing.");
  command->callback([options] { RunMatrix(*options); });
}
