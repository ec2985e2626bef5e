// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_timetable.h"

#include "files/gtfs_feed.h"
#include "files/gtfs_stations.h"
#include "files/gtfs_tables.h"

namespace {

// Per GTFS station, the chosen routes whose trips stop there (each at least once).
std::vector<std::vector<int32_t>> RoutesAt(const StopTimes& times,
                                           const std::vector<int32_t>& tripRoute,
                                           size_t stationCount) {
  std::vector<std::vector<int32_t>> routesAt(stationCount);
  for (size_t t = 0; t < tripRoute.size(); ++t) {
    // The rows of trip t end where those of trip t + 1 begin, so tripStart needs one entry more
    // than tripRoute, the last of them closing the last trip.
    for (uint32_t row = times.tripStart[t]; row < times.tripStart[t + 1]; ++row) {
      auto& at = routesAt[static_cast<size_t>(times.station[row])];
      // Only the last entry is compared, which is enough to drop repeats that come in a row. A
      // station served by trips of routes 4, 4, 7, 4 in that order keeps 4, 7, 4, so readers of
      // the list must allow for duplicates.
      if (at.empty() || at.back() != tripRoute[t]) at.push_back(tripRoute[t]);
    }
  }
  return routesAt;
}

}  // namespace

Timetable ReadGtfsTimetable(GtfsFeed& feed, const GtfsOptions& options, GtfsSummary& summary,
                            GtfsPlaceTables* places, ProgressSink progress) {
  SkipLog log(summary);
  RouteTable routes = ReadRoutes(feed, options, log);
  TripTable trips = ReadTrips(feed, options, routes, log);
  StopTable stops = ReadStops(feed, log);
  Timetable timetable;
  timetable.times = ReadStopTimes(feed, trips, stops, log, progress);
  const std::vector<Transfer> transfers = ReadTransfers(feed, stops, log);
  FillStopTimes(timetable.times);
  timetable.tripRoute = trips.routeOf;
  if (options.window) {
    const std::vector<Frequency> frequencies = ReadFrequencies(feed, trips, log);
    if (!frequencies.empty()) {
      timetable.times = ExpandFrequencies(timetable.times, timetable.tripRoute, frequencies);
    }
  }
  // Taken after the expansion, so that the station plan sees the final trips; tripRoute and
  // times.tripStart must still agree trip by trip here.
  const auto routesAt = RoutesAt(timetable.times, timetable.tripRoute, stops.stationNames.size());
  timetable.stations = PlanStations(stops, transfers, routesAt, routes.labels);
  timetable.changes =
      ChangeRules(transfers, timetable.stations.stationOf, options.changeTime, options.minChange);
  timetable.routeLabels = routes.labels;
  // The tables are moved out last, because the station plan and the route labels above still read
  // them.
  if (places != nullptr) *places = {std::move(stops), std::move(routes), std::move(trips)};
  return timetable;
}

Timetable ReadGtfsTimetable(const std::string& path, const GtfsOptions& options,
                            GtfsSummary& summary) {
  const std::unique_ptr<GtfsFeed> feed = OpenGtfsFeed(path);
  return ReadGtfsTimetable(*feed, options, summary);
}
