// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tables of a feed read into compact form: ids interned to indexes, times as seconds.

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/gtfs_options.h"
#include "files/gtfs_places.h"
#include "network/progress_sink.h"
#include "timetable/change_rules.h"
#include "timetable/stop_times.h"

class CsvReader;
class GtfsFeed;

// Maps ids to indexes; looks up views without making strings.
struct IdHash {
  using is_transparent = void;
  size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
};
using IdIndex = std::unordered_map<std::string, int32_t, IdHash, std::equal_to<>>;

// Counts skipped rows by reason and keeps the first few as examples.
class SkipLog {
 public:
  explicit SkipLog(GtfsSummary& summary) : summary_(summary) {}
  void Skip(const CsvReader& reader, const std::string& reason, std::string_view detail);

 private:
  GtfsSummary& summary_;
};

// The chosen routes in routes.txt order, and every route_id: its chosen index or -1.
struct RouteTable {
  std::vector<std::string> labels;
  std::vector<std::string> colours;  // route_color and route_text_color, empty for none
  std::vector<std::string> textColours;
  IdIndex indexOf;
  // Routes not taken: by their route_type, and those of a type taken that the route or agency ids
  // chosen left out.
  std::map<int32_t, int> leftOutByType;
  int narrowedOut = 0;
};

// The trips that run, in trips.txt order, with their chosen route; every trip_id: its index
// among them or -1.
struct TripTable {
  std::vector<int32_t> routeOf;
  IdIndex indexOf;
  int ofTakenRoutes = 0;  // trips of the routes taken, whether they run on the date or not
};

// The stops where trains stop and the GTFS stations they belong to, stations in stops.txt order.
struct StopTable {
  IdIndex indexOf;
  std::vector<int32_t> stationOf;  // per stop
  std::vector<std::string> stationNames;
  std::vector<std::string> stationIds;      // in Windows-1252, "(" and ")" as in names
  std::vector<std::string> stationStopIds;  // as the feed gives them
  // The station's own coordinates, else those of its first stop that has some.
  std::vector<GtfsPoint> stationPoints;
};

RouteTable ReadRoutes(GtfsFeed& feed, const GtfsOptions& options, SkipLog& log);
TripTable ReadTrips(GtfsFeed& feed, const GtfsOptions& options, const RouteTable& routes,
                    SkipLog& log);
StopTable ReadStops(GtfsFeed& feed, SkipLog& log);
// Reports to `progress`, every few thousand rows, the kibibytes of the table read of all of them
// (when the feed tells the table's size).
StopTimes ReadStopTimes(GtfsFeed& feed, const TripTable& trips, const StopTable& stops,
                        SkipLog& log, ProgressSink progress = {});
// Rows that name a trip or a route are left out; without transfers.txt there are none.
std::vector<Transfer> ReadTransfers(GtfsFeed& feed, const StopTable& stops, SkipLog& log);
// frequencies.txt, when the feed has it: rows of trips that run, with a headway above 0.
std::vector<Frequency> ReadFrequencies(GtfsFeed& feed, const TripTable& trips, SkipLog& log);
