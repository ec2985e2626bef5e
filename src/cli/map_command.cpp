// SPDX-License-Identifier: GPL-3.0-or-later
// map NETWORK OUT.svg [options]: a picture of the network, of a route, a reach or a comparison.

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/route_answer.h"
#include "analysis/station_changes.h"
#include "analysis/station_reach.h"
#include "cli/cli_failure.h"
#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/network_input.h"
#include "cli/side_file_output.h"
#include "files/geojson_places.h"
#include "files/network_loading.h"
#include "map/map_layout.h"
#include "map/svg_map.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "network/station_list.h"
#include "text/cp1252.h"

namespace {

// Filled by the command line parser through references to the fields. An empty route, reach or
// compare means that this part was not asked for; RunMap tests them that way.
struct MapOptions {
  std::string network;
  std::string output;
  std::string coordinates;         // empty: beside the network
  std::vector<std::string> route;  // FROM TO
  std::vector<std::string> reach;  // FROM SECONDS
  std::string compare;             // the old network
  int width = 1200;
  std::string labels = "auto";
  std::string title;
  int threads = 1;
};

// Turns a LoadError into a CliFailure with ExitStatus::BadFile, which main prints and returns. The
// step decides the wording: a failure while reading gives the path and the reason, one at another
// step says that the coordinates cannot be opened.
NetworkPlaces LoadPlacesOrFail(const std::string& path) {
  try {
    return LoadPlacesFile(path);
  } catch (const LoadError& error) {
    if (error.step() == LoadError::Step::Read) {
      throw CliFailure(ExitStatus::BadFile, path + ": " + error.what());
    }
    throw CliFailure(ExitStatus::BadFile,
                     "cannot open the coordinates " + path + ": " + error.what());
  }
}

// Accepts a whole decimal number only. "600" gives 600; "10m" is refused because parsing stops
// before the end, "-5" because it is negative, and a number too large for int32_t because
// from_chars reports an error. Empty text is refused too.
int32_t ReachSeconds(const std::string& text) {
  int32_t seconds = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0) {
    throw UsageError("--reach takes FROM and a number of seconds of 0 or more, not " + text);
  }
  return seconds;
}

// Splits seconds into minutes and a rest, leaving out a rest of zero: 600 gives "10 min", 125
// gives "2 min 5 s", 45 gives "0 min 45 s".
std::string Duration(int32_t seconds) {
  char text[48];
  if (seconds % 60 == 0) {
    std::snprintf(text, sizeof text, "%d min", seconds / 60);
  } else {
    std::snprintf(text, sizeof text, "%d min %d s", seconds / 60, seconds % 60);
  }
  return text;
}

// The network holds its names in Windows-1252 while the headings are UTF-8, so the station part of
// the node's name is converted here.
std::string StationText(const Network& network, int16_t node) {
  return Cp1252ToUtf8(NodeStation(network.nodeNames[node]));
}

// The route in travel order, and its note: time and changes.
void AddRoute(Network& network, const MapOptions& options, MapRequest& request) {
  const int16_t from = StationNode(network, options.route[0]);
  const int16_t to = StationNode(network, options.route[1]);
  const RouteAnswer answer = AnswerRoute(network, from, to);
  // Set before the test for a found route, so the request takes over the answer's nodes in either
  // case; only the note differs.
  request.route = answer.nodes;
  std::string note = "From " + StationText(network, from) + " to " + StationText(network, to);
  if (!answer.found()) {
    request.heading.push_back(note + ": no route");
    return;
  }
  // For example 754 seconds with one change give ": 12 min 34 s, 1 change"; zero and two or more
  // take the plural.
  note += ": " + Duration(answer.time) + ", " + std::to_string(answer.changes) +
          (answer.changes == 1 ? " change" : " changes");
  request.heading.push_back(note);
}

// Shades the stations by their time from one start. The values are indexed by station number in
// the list from ListStations, not by node, so the start node is first mapped to its station with
// StationOf.
void AddReach(const Network& network, const MapOptions& options, MapRequest& request) {
  const StationList stations = ListStations(network);
  const int16_t from = StationNode(network, options.reach[0]);
  const int32_t seconds = ReachSeconds(options.reach[1]);
  request.shading = Shading::Reach;
  request.reachLimit = seconds;
  // Every station starts at -1, and the loop then overwrites those that ReachWithin returns. What
  // remains negative was not reached within the limit.
  request.values.assign(static_cast<size_t>(stations.size()), -1);
  for (const ReachedStation& reached :
       ReachWithin(network, stations, StationOf(stations, from), seconds)) {
    request.values[static_cast<size_t>(reached.station)] = reached.time;
  }
  request.heading.push_back("Quickest times from " + StationText(network, from) + ", up to " +
                            Duration(seconds));
}

// Sets the same shading and values fields as AddReach, so the two cannot be combined; the
// exclusion between --reach and --compare keeps them apart.
void AddComparison(const Network& network, const MapOptions& options, MapRequest& request) {
  const Network old = LoadNetworkOrFail(options.compare);
  request.shading = Shading::Change;
  // The order of the networks matters: the old one comes first, matching the "from OLD to NETWORK"
  // of the heading below.
  request.values = MeanStationChanges(old, network, options.threads);
  request.heading.push_back("Mean change of the quickest times to all other stations, from " +
                            options.compare + " to " + options.network);
}

// Loads the network and its coordinates, collects everything to be shown in one MapRequest, lays
// it out and saves the picture last. A failure in any earlier step therefore throws before OUT is
// touched.
void RunMap(const MapOptions& options) {
  Network network = LoadNetworkOrFail(options.network);
  // Kept in a variable because the path is needed again to name the coordinates file when the
  // layout refuses it.
  const std::string placesPath =
      options.coordinates.empty() ? SideFilePath(options.network) : options.coordinates;
  const NetworkPlaces places = LoadPlacesOrFail(placesPath);
  MapRequest request;
  request.width = options.width;
  // The parser admits only auto, all and none, so the last branch stands for "auto".
  request.labels = options.labels == "all"    ? LabelMode::All
                   : options.labels == "none" ? LabelMode::None
                                              : LabelMode::Auto;
  // The title must be pushed first: the route, reach and comparison each append their own line to
  // the heading below it.
  request.heading.push_back(options.title.empty()
                                ? std::filesystem::path(options.network).filename().string()
                                : options.title);
  if (!options.route.empty()) AddRoute(network, options, request);
  if (!options.reach.empty()) AddReach(network, options, request);
  if (!options.compare.empty()) AddComparison(network, options, request);
  MapLayout layout;
  try {
    // An InputError from the layout is reported against the coordinates file, not the network, so
    // that the user sees which of the two inputs to look at.
    layout = LayOutMap(network, places, request);
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, placesPath + ": " + error.what());
  }
  if (layout.stationsLeftOut > 0) {
    // Goes to stderr because OUT may be "-", in which case the picture itself is on standard
    // output.
    std::fprintf(stderr, "linwerk-cli: %d stations without coordinates left out\n",
                 layout.stationsLeftOut);
  }
  SaveSideFile(MapSvg(layout), options.output);
}

// What the map shows over the network: a route, a reach or a comparison, the last alone.
void AddShownOptions(CLI::App& command, MapOptions& options) {
  CLI::Option* route = command.add_option("--route", options.route, "Draw the route FROM TO")
                           ->expected(2)
                           ->type_name("FROM TO");
  CLI::Option* reach =
      command
          .add_option("--reach", options.reach,
                      "Colour the stations by their quickest time from FROM, up to SECONDS")
          ->expected(2)
          ->type_name("FROM SECONDS");
  CLI::Option* compare =
      command
          .add_option("--compare", options.compare,
                      "Colour the stations by the mean change of their times since OLD")
          ->type_name("OLD");
  // Comparison is exclusive with both others, while a route and a reach may be drawn on the same
  // map. CLI11 refuses the excluded pairs while parsing, so RunMap does not check them again.
  reach->excludes(compare);
  route->excludes(compare);
}

constexpr const char* kMapFooter =
    "Links between stations in their line's colour (grey without one), stations as dots,\n"
    "north up, a scale bar and a legend. --labels auto names as many stations as fit without\n"
    "overlapping, those of most lines first. --route draws the quickest route with its time\n"
    "and changes; --reach colours stations in steps of 5 minutes; --compare colours them by\n"
    "the mean change of their quickest times to all other stations from OLD to NETWORK.\n"
    "Stations without coordinates are left out and counted on standard error; a coordinates\n"
    "file that names none of the network's stations is refused. OUT is replaced only once\n"
    "the new picture is complete.";

}  // namespace

void AddMapCommand(CLI::App& program) {
  // Shared ownership is needed because parsing happens after this function has returned: the
  // options hold references to these fields, and the callback's copy of the pointer keeps them
  // alive.
  auto options = std::make_shared<MapOptions>();
  CLI::App* command = program.add_subcommand(
      "map", "Draw the network as an SVG picture, with a route, a reach or a comparison");
  AddNetworkArgument(*command, options->network);
  command->add_option("OUT", options->output, "SVG file to write; - for standard output")
      ->required();
  command->add_option("--coordinates", options->coordinates,
                      "GeoJSON file of the stations' coordinates (default: NETWORK's name with "
                      ".geojson)");
  AddShownOptions(*command, *options);
  command->add_option("--width", options->width, "Width of the picture in pixels (1200)")
      ->check(CLI::Range(200, 20000));
  command->add_option("--labels", options->labels, "Station names: auto, all or none (auto)")
      ->check(CLI::IsMember({"auto", "all", "none"}));
  command->add_option("--title", options->title, "Title (default: NETWORK's file name)");
  AddThreadsOption(*command, options->threads);
  command->footer(kMapFooter);
  command->callback([options] {
    // Checks the number before any file is loaded, so a mistyped --reach fails at once. The result
    // is dropped here; AddReach parses the text again.
    if (!options->reach.empty()) ReachSeconds(options->reach[1]);
    RunMap(*options);
  });
}
