// SPDX-License-Identifier: GPL-3.0-or-later
// gtfs FEED OUT [options]: the network of a published timetable written to a network file.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/commands.h"
#include "cli/network_output.h"
#include "cli/shown_text.h"
#include "cli/side_file_output.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "files/geojson_places.h"
#include "files/gtfs_import.h"
#include "files/gtfs_values.h"
#include "network/input_error.h"

namespace {

std::vector<std::string> SplitList(const std::string& text, const std::string& option) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (item.empty()) throw UsageError(option + " takes a list without empty items: " + text);
    items.push_back(std::move(item));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

int16_t Seconds(const std::string& text, const std::string& option) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > 32767) {
    throw UsageError(option + " takes seconds from 0 to 32767, not " + text);
  }
  return static_cast<int16_t>(value);
}

std::vector<std::pair<int32_t, int32_t>> RouteTypes(const std::string& text) {
  if (text == "all") return GtfsOptions::AllRouteTypes();
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (const std::string& item : SplitList(text, "--route-type")) {
    const auto type = ParseGtfsInteger(item);
    if (!type || item.find(' ') != std::string::npos) {
      throw UsageError("--route-type takes route_type numbers or all, not " + item);
    }
    ranges.emplace_back(*type, *type);
  }
  return ranges;
}

int32_t Date(const std::string& text) {
  const auto date = ParseGtfsDate(text);
  if (!date || text.size() != 8) throw UsageError("--date takes a day as YYYYMMDD, not " + text);
  return *date;
}

void PrintSummary(const GtfsSummary& summary, TextOutput& out) {
  out << "stations: " << summary.stations << "\n";
  out << "nodes: " << summary.nodes << "\n";
  out << "links: " << summary.links << "\n";
  out << "types: " << summary.types << "\n";
  out << "trips used: " << summary.tripsUsed << "\n";
  out << "rows skipped: " << summary.SkippedRows() << "\n";
  // Reasons and examples quote the feed.
  for (const auto& [reason, count] : summary.skipped) {
    out << "  " << ShownText(reason) << ": " << count << "\n";
  }
  for (const std::string& example : summary.skippedExamples) {
    out << "  " << ShownText(example) << "\n";
  }
}

// What `linwerk-cli gtfs` is asked to do.
struct GtfsCommandOptions {
  std::string feed;    // a .zip file or a folder of tables
  std::string output;  // the network file to write
  GtfsOptions import;
  bool coordinates = true;  // also the side file of the stations' coordinates
};

int LocatedStations(const NetworkPlaces& places) {
  int located = 0;
  for (const StationPlace& place : places.stations) located += place.located ? 1 : 0;
  return located;
}

// Imports the feed, prints the summary and writes the network file safely. A feed that cannot
// be read or is refused, a summary or a file that cannot be written, throws CliFailure.
void RunGtfsCommand(const GtfsCommandOptions& options) {
  GtfsImport imported;
  try {
    TerminalProgress progress;
    imported = ImportGtfs(options.feed, options.import, progress);
  } catch (const GtfsTooManyNodes& error) {
    throw CliFailure(ExitStatus::BadFile,
                     options.feed + ": " + error.what() +
                         "; take fewer routes or trips with --route-type, --route, --agency or "
                         "--date");
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  } catch (const std::length_error& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  }
  // The summary comes first, so that a summary that cannot be written leaves OUT as it was;
  // beside a network written to standard output it goes to stderr. Standard output holds the
  // network; its side file would have no name.
  const bool sideFile = options.coordinates && options.output != "-";
  const std::string sidePath = SideFilePath(options.output);
  const auto summary = [&](TextOutput& out) {
    PrintSummary(imported.summary, out);
    if (!sideFile) return;
    out << "coordinates: " << sidePath << ", " << LocatedStations(imported.places) << " of "
        << static_cast<long long>(imported.places.stations.size()) << " stations located\n";
  };
  if (options.output == "-") {
    TextOutput out(stderr);
    summary(out);
    out.Finish();
  } else {
    WriteToStdout(summary);
  }
  SaveNetworkFile(imported.network, options.output);
  if (sideFile) SaveSideFile(GeoJsonText(imported.network, imported.places), sidePath);
}

}  // namespace

void AddGtfsCommand(CLI::App& program) {
  // The options as given; they are checked and converted when the command runs, so that a bad
  // value is a usage error that names it.
  struct Given {
    std::string feed;
    std::string output;
    std::string date;
    std::string routeTypes;
    std::string routes;
    std::string agencies;
    std::string changeTime;
    std::string minChange;
    bool noCoordinates = false;
  };
  auto given = std::make_shared<Given>();
  CLI::App* command = program.add_subcommand(
      "gtfs", "Write the network of a GTFS feed (a published timetable) to a network file");
  command->add_option("FEED", given->feed, "A .zip file or a folder of the feed's tables")
      ->required();
  command->add_option("OUT", given->output, "Network file to write; - for standard output")
      ->required();
  command->add_option("--date", given->date, "Only the trips that run that day (YYYYMMDD)");
  command->add_option("--route-type", given->routeTypes,
                      "route_type numbers to take, comma-separated, or all (default: the "
                      "rail-like ones)");
  command->add_option("--route", given->routes, "Only these route_id values, comma-separated");
  command->add_option("--agency", given->agencies,
                      "Only the routes of these agency_id values, comma-separated");
  command->add_option("--change-time", given->changeTime,
                      "Seconds of a change that transfers.txt gives no time for (180)");
  command->add_option("--min-change", given->minChange, "The least a change takes (60)");
  command->add_flag("--no-coordinates", given->noCoordinates,
                    "Write no side file of the stations' coordinates beside OUT");
  command->footer(
      "Prints what it made (stations, nodes, links, types, trips used) and the rows it skipped\n"
      "and why. Nothing is written when the feed is refused; OUT is replaced only once the new\n"
      "file is complete. Beside OUT goes OUT's name with .geojson: the stations' coordinates\n"
      "and the lines' colours for the map command (not with --no-coordinates or OUT -).");
  command->callback([given] {
    GtfsCommandOptions options;
    options.feed = given->feed;
    options.output = given->output;
    options.coordinates = !given->noCoordinates;
    GtfsOptions& import = options.import;
    if (!given->date.empty()) import.date = Date(given->date);
    if (!given->routeTypes.empty()) import.routeTypes = RouteTypes(given->routeTypes);
    if (!given->routes.empty()) import.routeIds = SplitList(given->routes, "--route");
    if (!given->agencies.empty()) import.agencyIds = SplitList(given->agencies, "--agency");
    if (!given->changeTime.empty()) import.changeTime = Seconds(given->changeTime, "--change-time");
    if (!given->minChange.empty()) import.minChange = Seconds(given->minChange, "--min-change");
    RunGtfsCommand(options);
  });
}
