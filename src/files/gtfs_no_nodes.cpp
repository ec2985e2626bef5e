// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_no_nodes.h"

#include <cstdint>

namespace {

using About = GtfsNoNodes::About;
using Clause = GtfsNoNodes::Clause;

// Words the reason why an import made no node. WhyNoNodes goes through the tables in the order the
// import narrows them (routes, trips, stop times) and stops at the first that left nothing, as the
// later ones are then empty only in consequence. Only the routes can give two clauses, one for the
// types and one for the chosen ids.
Clause Fact(std::string fact, About about = About::Other) {
  Clause clause;
  clause.about = about;
  clause.fact = std::move(fact);
  return clause;
}

std::string Count(int64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// "its 255 routes are" when these are all the routes, "200 routes are" beside others.
std::string RoutesLeftOut(int count, int all) {
  // The singular is dealt with first, so the empty text passed to Count is not used.
  if (count == all) return count == 1 ? "its route is" : "its " + Count(count, "", " routes are");
  return Count(count, " route is", " routes are");
}

// Routes left out by the route types and by the route_ids or agency_ids chosen.
std::vector<Clause> WhyNoRoute(const RouteTable& routes) {
  // With 200 routes of type 3 and 55 of type 700 left out, byType becomes 255 and types "3,700".
  int byType = 0;
  std::string types;
  for (const auto& [type, count] : routes.leftOutByType) {
    byType += count;
    types += (types.empty() ? "" : ",") + std::to_string(type);
  }
  const int all = byType + routes.narrowedOut;
  if (all == 0) return {Fact("routes.txt has no route")};
  std::vector<Clause> why;
  if (byType > 0) {
    why.push_back(Fact(RoutesLeftOut(byType, all) + " of route_type " + types, About::RouteTypes));
    // The count and the types also go in as fields, so that a hint needn't parse them out of the
    // fact.
    why.back().routes = byType;
    why.back().types = types;
  }
  if (routes.narrowedOut > 0) {
    why.push_back(Fact(RoutesLeftOut(routes.narrowedOut, all) + " left out", About::Narrowed));
  }
  return why;
}

// The first step of the import that left nothing, and why.
std::vector<Clause> WhyNoNodes(const RouteTable& routes, const TripTable& trips,
                               const StopTimes& times, const GtfsOptions& options) {
  const std::string taken = Count(static_cast<int64_t>(routes.labels.size()), " route", " routes");
  if (routes.labels.empty()) return WhyNoRoute(routes);
  if (trips.ofTakenRoutes == 0) return {Fact("trips.txt has no trip of the " + taken + " taken")};
  // Trips of the taken routes exist but none was kept, which is put down to the date.
  if (trips.routeOf.empty()) {
    return {Fact("none of the " + Count(trips.ofTakenRoutes, " trip", " trips") + " of the " +
                     taken + " taken runs on " + std::to_string(options.date.value_or(0)),
                 About::Date)};
  }
  const std::string tripsTaken =
      Count(static_cast<int64_t>(trips.routeOf.size()), " trip", " trips");
  if (times.rowsOfTrips == 0)
    return {Fact("stop_times.txt has no row of the " + tripsTaken + " taken")};
  // Reached whenever no check above holds, without looking at whether a node was made, so call
  // this only for an import that ended with none.
  return {Fact("none of the " + Count(times.rowsOfTrips, " stop_times row", " stop_times rows") +
               " of the trips taken is a stop at a known stop with readable times")};
}

}  // namespace

GtfsNoNodes NoNodesRefusal(const RouteTable& routes, const TripTable& trips, const StopTimes& times,
                           const GtfsOptions& options) {
  return GtfsNoNodes(WhyNoNodes(routes, trips, times, options));
}
