// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_import.h"

// Sections: nodes / ride links / change and walking links / the import.

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "files/gtfs_feed.h"
#include "files/gtfs_legs.h"
#include "files/gtfs_no_nodes.h"
#include "files/gtfs_station_places.h"
#include "files/gtfs_stations.h"
#include "files/gtfs_tables.h"
#include "files/gtfs_timetable.h"
#include "files/loading_memory.h"
#include "network/input_error.h"
#include "text/name_compare.h"

namespace {

constexpr const char* kInterchangeTypeName = "<Intersection>";
constexpr uint16_t kTypeSpeed = 100;
constexpr size_t kMaxNameLength = 99;
// A network holds at most this many types (a 16-bit index).
constexpr int kMaxTypes = std::numeric_limits<int16_t>::max();

// --- Nodes ---------------------------------------------------------------------------------

struct NodePlan {
  std::vector<int32_t> station;      // per node, its station in the network
  std::vector<int32_t> gtfsStation;  // where its route first stops there
  std::vector<int32_t> route;
  std::vector<int32_t> nodeOfRow;  // per stop_times row
  int tripsUsed = 0;
};

// Nodes in the order of the routes, and within a route in the order in which its trips first
// stop at a station.
NodePlan PlanNodes(const Timetable& timetable) {
  const StopTimes& times = timetable.times;
  const StationPlan& stations = timetable.stations;
  const size_t routeCount = timetable.routeLabels.size();
  std::vector<std::vector<int32_t>> tripsOfRoute(routeCount);
  for (size_t t = 0; t < timetable.tripRoute.size(); ++t) {
    tripsOfRoute[static_cast<size_t>(timetable.tripRoute[t])].push_back(static_cast<int32_t>(t));
  }
  NodePlan plan;
  plan.nodeOfRow.assign(times.station.size(), -1);
  std::unordered_map<int64_t, int32_t> nodeOf;
  for (size_t r = 0; r < routeCount; ++r) {
    for (const int32_t t : tripsOfRoute[r]) {
      const uint32_t first = times.tripStart[t];
      const uint32_t last = times.tripStart[t + 1];
      if (first != last) ++plan.tripsUsed;
      for (uint32_t row = first; row < last; ++row) {
        const int32_t station = stations.stationOf[times.station[row]];
        const int64_t key = int64_t{station} * int64_t(routeCount) + int64_t(r);
        const auto [found, added] = nodeOf.emplace(key, static_cast<int32_t>(plan.station.size()));
        if (added) {
          plan.station.push_back(station);
          plan.gtfsStation.push_back(times.station[row]);
          plan.route.push_back(static_cast<int32_t>(r));
        }
        plan.nodeOfRow[row] = found->second;
      }
    }
  }
  return plan;
}

std::vector<std::string> NodeNames(const NodePlan& nodes, const StationPlan& stations,
                                   const std::vector<std::string>& labels) {
  // One length for the station part of all nodes of a station, so that they stay one station.
  std::vector<size_t> longestLabel(stations.names.size(), 0);
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    size_t& longest = longestLabel[nodes.station[i]];
    longest = std::max(longest, labels[nodes.route[i]].size());
  }
  std::vector<std::string> names;
  names.reserve(nodes.station.size());
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    const size_t room = kMaxNameLength - 3 - longestLabel[nodes.station[i]];
    names.push_back(GtfsNodeName(stations.names[nodes.station[i]], labels[nodes.route[i]], room));
  }
  return names;
}

// --- Ride links ----------------------------------------------------------------------------

// The seconds of a ride from row k to row k + 1: arrival less departure, or with a window from
// the midpoint of arrival and departure at the one stop to that at the next, which counts the
// dwell at the stops passed; nothing without times, or where the window leaves the ride out.
std::optional<int64_t> RideSeconds(const StopTimes& times, size_t k,
                                   const std::optional<TimeWindow>& window) {
  if (times.departure[k] == StopTimes::noTime || times.arrival[k + 1] == StopTimes::noTime) {
    return std::nullopt;
  }
  if (!window) return int64_t{times.arrival[k + 1]} - times.departure[k];
  if (times.departure[k] < window->start || times.departure[k] >= window->end) {
    return std::nullopt;
  }
  const int64_t twice = int64_t{times.arrival[k + 1]} + times.departure[k + 1] - times.arrival[k] -
                        times.departure[k];
  return twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
}

// The median ride time of each pair of consecutive nodes, the lower middle one for an even
// count: (from node << 15 | to node) << 16 | time, sorted, one entry per ride.
std::vector<uint64_t> RideTimes(const StopTimes& times, const NodePlan& nodes,
                                const std::optional<TimeWindow>& window) {
  std::vector<uint64_t> rides;
  rides.reserve(times.station.size());
  for (size_t t = 0; t < times.tripCount(); ++t) {
    const uint32_t first = times.tripStart[t];
    const uint32_t last = times.tripStart[t + 1];
    for (uint32_t k = first; k + 1 < last; ++k) {
      const auto a = static_cast<uint64_t>(nodes.nodeOfRow[k]);
      const auto b = static_cast<uint64_t>(nodes.nodeOfRow[k + 1]);
      if (a == b) continue;
      const std::optional<int64_t> seconds = RideSeconds(times, k, window);
      if (!seconds) continue;
      const int16_t time = GtfsLinkTime(*seconds);
      rides.push_back(((a << 15 | b) << 16) | static_cast<uint64_t>(time));
    }
  }
  std::sort(rides.begin(), rides.end());
  return rides;
}

// About what the network will take: its ride links and the change links between every two
// nodes of a station (transfers between stations add few).
int64_t PlannedBytes(const NodePlan& nodes, const std::vector<uint64_t>& rides,
                     size_t stationCount) {
  std::vector<int64_t> nodesAt(stationCount, 0);
  for (const int32_t station : nodes.station) ++nodesAt[static_cast<size_t>(station)];
  int64_t cells = static_cast<int64_t>(rides.size());
  for (const int64_t count : nodesAt) cells += count * (count - 1);
  return SparseNetworkBytes(static_cast<int>(nodes.station.size()), cells);
}

void AddRideLinks(Network& network, const std::vector<uint64_t>& rides, const NodePlan& nodes) {
  for (size_t begin = 0; begin < rides.size();) {
    const uint64_t pair = rides[begin] >> 16;
    size_t end = begin;
    while (end < rides.size() && rides[end] >> 16 == pair) ++end;
    const uint64_t median = rides[begin + (end - begin - 1) / 2];
    const auto a = static_cast<int>(pair >> 15);
    const auto b = static_cast<int>(pair & 0x7FFF);
    network.SetLinkTime(a, b, static_cast<int16_t>(median & 0xFFFF));
    network.SetLinkType(a, b, static_cast<int16_t>(nodes.route[a]));
    begin = end;
  }
}

// --- Change and walking links --------------------------------------------------------------

// Between every two nodes of one station, both ways: the change time from the one's GTFS
// station to the other's, no link where the change is forbidden.
void AddChangeLinks(Network& network, const NodePlan& nodes, const Timetable& timetable,
                    int16_t changeType) {
  std::vector<std::vector<int32_t>> nodesOf(timetable.stations.names.size());
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    nodesOf[static_cast<size_t>(nodes.station[i])].push_back(static_cast<int32_t>(i));
  }
  for (const auto& members : nodesOf) {
    for (const int32_t i : members) {
      for (const int32_t j : members) {
        if (i == j) continue;
        const std::optional<int32_t> time =
            timetable.changes.Change(nodes.gtfsStation[i], nodes.gtfsStation[j]);
        if (!time) continue;
        network.SetLinkTime(i, j, GtfsLinkTime(*time));
        network.SetLinkType(i, j, changeType);
      }
    }
  }
}

// A walk between two stations links every node of the one to every node of the other; a ride
// link of the same pair that is as quick stays.
void AddWalkingLinks(Network& network, const NodePlan& nodes, const Timetable& timetable,
                     int16_t walkType) {
  std::vector<std::vector<int32_t>> nodesOf(timetable.stations.names.size());
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    nodesOf[static_cast<size_t>(nodes.station[i])].push_back(static_cast<int32_t>(i));
  }
  for (size_t from = 0; from < nodesOf.size(); ++from) {
    for (const ChangeRules::Walk& walk : timetable.changes.WalksFrom(static_cast<int32_t>(from))) {
      const int16_t time = GtfsLinkTime(walk.time);
      for (const int32_t i : nodesOf[from]) {
        for (const int32_t j : nodesOf[static_cast<size_t>(walk.to)]) {
          const int16_t old = network.linkTime[i][j];
          if (old >= 0 && old <= time) continue;
          network.SetLinkTime(i, j, time);
          network.SetLinkType(i, j, walkType);
        }
      }
    }
  }
}

}  // namespace

namespace {

// --- The import ----------------------------------------------------------------------------

void CheckNodeCount(size_t nodeCount) {
  if (nodeCount > static_cast<size_t>(Network::maxNodes)) {
    throw GtfsTooManyNodes("the feed gives " + std::to_string(nodeCount) +
                           " nodes, more than a network holds (" +
                           std::to_string(Network::maxNodes) + ")");
  }
}

// The types of a feed's network: one per chosen route, then the one of changes and walks.
int16_t AppendFeedTypes(Network& network, const Timetable& timetable) {
  for (const std::string& label : timetable.routeLabels) network.AppendType(label, kTypeSpeed);
  const auto changeType = static_cast<int16_t>(network.typeCount);
  network.AppendType(kInterchangeTypeName, kTypeSpeed);
  return changeType;
}

// One node per station and route, ride links from the trips' times.
Network RouteNetwork(const Timetable& timetable, const GtfsOptions& options, int& tripsUsed,
                     std::vector<int32_t>& stationOfNode) {
  const NodePlan nodes = PlanNodes(timetable);
  const size_t nodeCount = nodes.station.size();
  CheckNodeCount(nodeCount);
  const std::vector<uint64_t> rides = RideTimes(timetable.times, nodes, options.window);
  CheckMemoryFor(static_cast<int>(nodeCount),
                 PlannedBytes(nodes, rides, timetable.stations.names.size()));
  Network network;
  network.ReserveNodes(static_cast<int>(nodeCount));
  const int16_t changeType = AppendFeedTypes(network, timetable);
  for (const std::string& name : NodeNames(nodes, timetable.stations, timetable.routeLabels)) {
    network.AppendNode(name);
  }
  AddRideLinks(network, rides, nodes);
  AddChangeLinks(network, nodes, timetable, changeType);
  AddWalkingLinks(network, nodes, timetable, changeType);
  tripsUsed = nodes.tripsUsed;
  stationOfNode = nodes.station;
  return network;
}

// Two nodes per station, a traveller's boarding and arriving there, linked by the mean journey
// of direct trips.
Network LegNetwork(const Timetable& timetable, const TimeWindow& window, int& tripsUsed,
                   std::vector<int32_t>& stationOfNode) {
  const size_t stationCount = timetable.stations.names.size();
  const size_t nodeCount = 2 * stationCount;
  CheckNodeCount(nodeCount);
  const std::vector<DirectLeg> legs = DirectLegs(timetable, window);
  // The legs, a change per station and two links per walk.
  int64_t cells = static_cast<int64_t>(legs.size() + stationCount);
  for (size_t s = 0; s < stationCount; ++s) {
    cells += 2 * static_cast<int64_t>(timetable.changes.WalksFrom(static_cast<int32_t>(s)).size());
  }
  CheckMemoryFor(static_cast<int>(nodeCount),
                 SparseNetworkBytes(static_cast<int>(nodeCount), cells));
  Network network;
  network.ReserveNodes(static_cast<int>(nodeCount));
  const int16_t changeType = AppendFeedTypes(network, timetable);
  AddLegNodes(network, timetable.stations);
  AddLegLinks(network, timetable, legs, changeType);
  tripsUsed = 0;
  for (size_t t = 0; t < timetable.times.tripCount(); ++t) {
    if (timetable.times.tripStart[t] != timetable.times.tripStart[t + 1]) ++tripsUsed;
  }
  stationOfNode.clear();
  for (size_t node = 0; node < nodeCount; ++node) {
    stationOfNode.push_back(static_cast<int32_t>(node / 2));
  }
  return network;
}

// Refuses a timetable that gives a network more types than it holds, or no node.
void CheckTimetableFits(const Timetable& timetable, const GtfsPlaceTables& tables,
                        const GtfsOptions& options) {
  // One type per route taken, and "<Intersection>".
  if (timetable.routeLabels.size() >= static_cast<size_t>(kMaxTypes)) {
    throw GtfsTooManyTypes("the feed gives " + std::to_string(timetable.routeLabels.size()) +
                               " routes to take, more than a network holds types for (" +
                               std::to_string(kMaxTypes - 1) + ")",
                           "routes.txt");
  }
  if (timetable.stations.names.empty()) {
    throw NoNodesRefusal(tables.routes, tables.trips, timetable.times, options);
  }
}

void CountWhatWasMade(const Network& network, const Timetable& timetable, GtfsSummary& summary) {
  summary.stations = static_cast<int>(timetable.stations.names.size());
  summary.nodes = network.nodeCount;
  summary.links = static_cast<int>(network.linkIndex().linkCount());
  summary.types = network.typeCount;
}

}  // namespace

GtfsImport ImportGtfs(GtfsFeed& feed, const GtfsOptions& options, ProgressSink progress) {
  GtfsImport result;
  GtfsSummary& summary = result.summary;
  GtfsPlaceTables tables;
  const Timetable timetable = ReadGtfsTimetable(feed, options, summary, &tables, progress);
  CheckTimetableFits(timetable, tables, options);
  Network& network = result.network;
  std::vector<int32_t> stationOfNode;
  if (options.legs && options.window) {
    network = LegNetwork(timetable, *options.window, summary.tripsUsed, stationOfNode);
  } else {
    network = RouteNetwork(timetable, options, summary.tripsUsed, stationOfNode);
  }
  result.places =
      PlaceGtfsStations(network, stationOfNode, timetable.stations, tables.stops, tables.routes);
  CountWhatWasMade(network, timetable, summary);
  return result;
}

GtfsImport ImportGtfs(const std::string& path, const GtfsOptions& options, ProgressSink progress) {
  const std::unique_ptr<GtfsFeed> feed = OpenGtfsFeed(path);
  return ImportGtfs(*feed, options, progress);
}
