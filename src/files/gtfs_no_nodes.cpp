// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_no_nodes.h"

#include <cstdint>

namespace {

std::string Count(int64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// "its 255 routes are" when these are all the routes, "200 routes are" beside others.
std::string RoutesLeftOut(int count, int all) {
  if (count == all) return count == 1 ? "its route is" : "its " + Count(count, "", " routes are");
  return Count(count, " route is", " routes are");
}

// Routes left out by the route types and by --route or --agency.
std::string WhyNoRoute(const RouteTable& routes) {
  int byType = 0;
  std::string types;
  for (const auto& [type, count] : routes.leftOutByType) {
    byType += count;
    types += (types.empty() ? "" : ",") + std::to_string(type);
  }
  const int all = byType + routes.narrowedOut;
  if (all == 0) return "routes.txt has no route";
  std::string why;
  if (byType > 0) {
    why = RoutesLeftOut(byType, all) + " of route_type " + types + "; take " +
          (byType == 1 ? "it" : "them") + " with --route-type " + types + " or all";
  }
  if (routes.narrowedOut > 0) {
    if (!why.empty()) why += "; ";
    why += RoutesLeftOut(routes.narrowedOut, all) + " left out by --route or --agency";
  }
  return why;
}

}  // namespace

std::string WhyNoNodes(const RouteTable& routes, const TripTable& trips, const StopTimes& times,
                       const GtfsOptions& options) {
  std::string why;
  const std::string taken = Count(static_cast<int64_t>(routes.labels.size()), " route", " routes");
  if (routes.labels.empty()) {
    why = WhyNoRoute(routes);
  } else if (trips.ofTakenRoutes == 0) {
    why = "trips.txt has no trip of the " + taken + " taken";
  } else if (trips.routeOf.empty()) {
    why = "none of the " + Count(trips.ofTakenRoutes, " trip", " trips") + " of the " + taken +
          " taken runs on " + std::to_string(options.date.value_or(0)) +
          "; take another --date, or leave it out";
  } else if (times.rowsOfTrips == 0) {
    why = "stop_times.txt has no row of the " +
          Count(static_cast<int64_t>(trips.routeOf.size()), " trip", " trips") + " taken";
  } else {
    why = "none of the " + Count(times.rowsOfTrips, " stop_times row", " stop_times rows") +
          " of the trips taken is a stop at a known stop with readable times";
  }
  return "the feed gives no nodes: " + why;
}
