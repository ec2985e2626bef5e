// SPDX-License-Identifier: GPL-3.0-or-later
// gtfs FEED OUT [options]: the network of a published timetable written to a network file.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/commands.h"
#include "cli/feed_options.h"
#include "cli/network_output.h"
#include "cli/shown_text.h"
#include "cli/side_file_output.h"
#include "cli/terminal_progress.h"
#include "cli/text_output.h"
#include "files/geojson_places.h"
#include "files/gtfs_import.h"
#include "files/gtfs_refusals.h"
#include "network/input_error.h"

namespace {

std::string ClockText(int32_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 3600, seconds / 60 % 60);
  return text;
}

// Which of the models the network is: what its times mean.
std::string ModelLine(const GtfsOptions& options) {
  if (!options.window) {
    return "times count no waiting; for timetable-like times: --date \u2026 --window \u2026 "
           "--legs, and timetable-check to measure them";
  }
  const std::string window =
      ClockText(options.window->start) + "-" + ClockText(options.window->end);
  if (options.legs) {
    return "times are mean journeys on direct trips for a traveller coming at any moment of " +
           window + ", waiting included";
  }
  return "times are medians of the rides that leave within " + window +
         ", no waiting counted; for timetable-like times add --legs";
}

void PrintSummary(const GtfsSummary& summary, const GtfsOptions& options, TextOutput& out) {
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
  out << ModelLine(options) << "\n";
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

// What the command's options can do about a clause of a refusal for giving no nodes.
std::string NoNodesHint(const GtfsNoNodes::Clause& clause) {
  switch (clause.about) {
    case GtfsNoNodes::About::RouteTypes:
      return std::string("; take ") + (clause.routes == 1 ? "it" : "them") + " with --route-type " +
             clause.types + " or all";
    case GtfsNoNodes::About::Narrowed:
      return " by --route or --agency";
    case GtfsNoNodes::About::Date:
      return "; take another --date, or leave it out";
    case GtfsNoNodes::About::Other:
      break;
  }
  return {};
}

// Imports the feed, with the progress on the terminal. A feed that cannot be read or is refused
// throws CliFailure, with the options that take a part of it where they help.
GtfsImport ImportOrFail(const GtfsCommandOptions& options) {
  try {
    TerminalProgress progress;
    return ImportGtfs(options.feed, options.import, progress);
  } catch (const GtfsTooManyNodes& error) {
    throw CliFailure(ExitStatus::BadFile,
                     options.feed + ": " + error.what() +
                         "; take fewer routes or trips with --route-type, --route, --agency or "
                         "--date");
  } catch (const GtfsTooManyTypes& error) {
    throw CliFailure(
        ExitStatus::BadFile,
        options.feed + ": " + error.what() + "; take fewer with --route-type, --route or --agency");
  } catch (const GtfsNoNodes& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.Reason(NoNodesHint));
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  } catch (const std::length_error& error) {
    throw CliFailure(ExitStatus::BadFile, options.feed + ": " + error.what());
  }
}

// Imports the feed, prints the summary and writes the network file safely. A feed that cannot
// be read or is refused, a summary or a file that cannot be written, throws CliFailure.
void RunGtfsCommand(const GtfsCommandOptions& options) {
  const GtfsImport imported = ImportOrFail(options);
  // The summary comes first, so that a summary that cannot be written leaves OUT as it was;
  // beside a network written to standard output it goes to stderr. Standard output holds the
  // network; its side file would have no name.
  const bool sideFile = options.coordinates && options.output != "-";
  const std::string sidePath = SideFilePath(options.output);
  const auto summary = [&](TextOutput& out) {
    PrintSummary(imported.summary, options.import, out);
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
  struct Given {
    std::string feed;
    std::string output;
    FeedOptionsGiven feedOptions;
    bool legs = false;
    bool noCoordinates = false;
  };
  auto given = std::make_shared<Given>();
  CLI::App* command = program.add_subcommand(
      "gtfs", "Write the network of a GTFS feed (a published timetable) to a network file");
  command->add_option("FEED", given->feed, "A .zip file or a folder of the feed's tables")
      ->required();
  command->add_option("OUT", given->output, "Network file to write; - for standard output")
      ->required();
  AddFeedOptions(*command, given->feedOptions, WindowOption::With);
  command->add_flag("--legs", given->legs,
                    "The direct-leg network: per station a board and an arrive node, linked by "
                    "the mean journey on direct trips, waiting included (needs --window)");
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
    options.import = FeedOptions(given->feedOptions, given->feed);
    if (given->legs && !options.import.window) throw UsageError("--legs needs --window");
    options.import.legs = given->legs;
    RunGtfsCommand(options);
  });
}
