// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_import.h"

// Sections: nodes / ride links / change and walking links / the import.

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "files/gtfs_feed.h"
#include "files/gtfs_no_nodes.h"
#include "files/gtfs_station_places.h"
#include "files/gtfs_stations.h"
#include "files/gtfs_tables.h"
#include "files/loading_memory.h"
#include "network/input_error.h"
#include "text/name_compare.h"

namespace {

constexpr const char* kInterchangeTypeName = "<Intersection>";
constexpr uint16_t kTypeSpeed = 100;
constexpr size_t kMaxNameLength = 99;
constexpr int32_t kMaxLinkTime = std::numeric_limits<int16_t>::max();
// A network holds at most this many types (a 16-bit index).
constexpr int kMaxTypes = std::numeric_limits<int16_t>::max();

int16_t LinkTime(int64_t seconds) {
  return static_cast<int16_t>(std::clamp<int64_t>(seconds, 0, kMaxLinkTime));
}

// Rounds towards minus infinity, as interpolated times are rounded down.
int64_t FloorDivide(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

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
NodePlan PlanNodes(const TripTable& trips, const StopTimes& times, const StationPlan& stations,
                   size_t routeCount) {
  std::vector<std::vector<int32_t>> tripsOfRoute(routeCount);
  for (size_t t = 0; t < trips.routeOf.size(); ++t) {
    tripsOfRoute[trips.routeOf[t]].push_back(static_cast<int32_t>(t));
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

std::string NodeName(const std::string& station, const std::string& label, size_t stationRoom) {
  std::string part = station.substr(0, std::min(station.size(), stationRoom));
  while (part.size() < station.size() && !part.empty() && part.back() == ' ') part.pop_back();
  return part + " (" + label + ")";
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
    names.push_back(NodeName(stations.names[nodes.station[i]], labels[nodes.route[i]], room));
  }
  return names;
}

// --- Ride links ----------------------------------------------------------------------------

// Per trip, the times of its stops: an empty arrival is the departure and the other way round;
// stops without either take times interpolated by position between the departure of the timed
// stop before and the arrival of the timed stop after.
void FillTimes(std::vector<int32_t>& arrival, std::vector<int32_t>& departure) {
  const size_t n = arrival.size();
  for (size_t k = 0; k < n; ++k) {
    if (arrival[k] == StopTimes::noTime) arrival[k] = departure[k];
    if (departure[k] == StopTimes::noTime) departure[k] = arrival[k];
  }
  size_t before = n;  // the last timed stop, n for none yet
  for (size_t k = 0; k < n; ++k) {
    if (arrival[k] == StopTimes::noTime) continue;
    if (before != n && k > before + 1) {
      const int64_t from = departure[before];
      const int64_t span = int64_t{arrival[k]} - from;
      const auto steps = static_cast<int64_t>(k - before);
      for (size_t m = before + 1; m < k; ++m) {
        const auto time = from + FloorDivide(span * static_cast<int64_t>(m - before), steps);
        arrival[m] = departure[m] = static_cast<int32_t>(std::clamp<int64_t>(
            time, std::numeric_limits<int32_t>::min() + 1, std::numeric_limits<int32_t>::max()));
      }
    }
    before = k;
  }
}

// The median ride time of each pair of consecutive nodes, the lower middle one for an even
// count: (from node << 15 | to node) << 16 | time, sorted, one entry per ride.
std::vector<uint64_t> RideTimes(const StopTimes& times, const NodePlan& nodes) {
  std::vector<uint64_t> rides;
  rides.reserve(times.station.size());
  std::vector<int32_t> arrival;
  std::vector<int32_t> departure;
  for (size_t t = 0; t + 1 < times.tripStart.size(); ++t) {
    const uint32_t first = times.tripStart[t];
    const uint32_t last = times.tripStart[t + 1];
    arrival.assign(times.arrival.begin() + first, times.arrival.begin() + last);
    departure.assign(times.departure.begin() + first, times.departure.begin() + last);
    FillTimes(arrival, departure);
    for (uint32_t k = 0; k + 1 < last - first; ++k) {
      const auto a = static_cast<uint64_t>(nodes.nodeOfRow[first + k]);
      const auto b = static_cast<uint64_t>(nodes.nodeOfRow[first + k + 1]);
      if (a == b || departure[k] == StopTimes::noTime || arrival[k + 1] == StopTimes::noTime) {
        continue;
      }
      const int16_t time = LinkTime(int64_t{arrival[k + 1]} - departure[k]);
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

struct TransferTime {
  int32_t time = std::numeric_limits<int32_t>::max();
  bool forbidden = false;
};

int64_t PairKey(int32_t a, int32_t b) {
  return int64_t{a} << 32 | static_cast<uint32_t>(b);
}

int32_t RowTime(const Transfer& row, const GtfsOptions& options) {
  const int32_t time = row.time == Transfer::noTime ? options.changeTime : row.time;
  return std::max<int32_t>(time, options.minChange);
}

// Between every two nodes of one station, both ways: the smallest time of the transfers rows
// from the one's GTFS station to the other's, the change time without one, no link where a row
// forbids it.
void AddChangeLinks(Network& network, const NodePlan& nodes, size_t stationCount,
                    const std::vector<Transfer>& transfers, const GtfsOptions& options,
                    int16_t changeType) {
  std::unordered_map<int64_t, TransferTime> byPair;
  for (const Transfer& row : transfers) {
    TransferTime& entry = byPair[PairKey(row.fromStation, row.toStation)];
    entry.time = std::min(entry.time, RowTime(row, options));
    entry.forbidden = entry.forbidden || row.forbidden;
  }
  std::vector<std::vector<int32_t>> nodesOf(stationCount);
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    nodesOf[nodes.station[i]].push_back(static_cast<int32_t>(i));
  }
  const int32_t plainChange = std::max(options.changeTime, options.minChange);
  for (const auto& members : nodesOf) {
    for (const int32_t i : members) {
      for (const int32_t j : members) {
        if (i == j) continue;
        int32_t time = plainChange;
        const auto found = byPair.find(PairKey(nodes.gtfsStation[i], nodes.gtfsStation[j]));
        if (found != byPair.end()) {
          if (found->second.forbidden) continue;
          time = found->second.time;
        }
        network.SetLinkTime(i, j, LinkTime(time));
        network.SetLinkType(i, j, changeType);
      }
    }
  }
}

// A transfers row between stops of two stations links every node of the one to every node of
// the other; a ride link of the same pair that is as quick stays.
void AddWalkingLinks(Network& network, const NodePlan& nodes, const StationPlan& stations,
                     const std::vector<Transfer>& transfers, const GtfsOptions& options,
                     int16_t walkType) {
  std::unordered_map<int64_t, int32_t> walks;
  for (const Transfer& row : transfers) {
    const int32_t from = stations.stationOf[row.fromStation];
    const int32_t to = stations.stationOf[row.toStation];
    if (from < 0 || to < 0 || from == to || row.forbidden) continue;
    const auto [found, added] = walks.emplace(PairKey(from, to), RowTime(row, options));
    if (!added) found->second = std::min(found->second, RowTime(row, options));
  }
  if (walks.empty()) return;
  std::vector<std::vector<int32_t>> nodesOf(stations.names.size());
  for (size_t i = 0; i < nodes.station.size(); ++i) {
    nodesOf[nodes.station[i]].push_back(static_cast<int32_t>(i));
  }
  for (const auto& [key, seconds] : walks) {
    const int16_t time = LinkTime(seconds);
    for (const int32_t i : nodesOf[static_cast<size_t>(key >> 32)]) {
      for (const int32_t j : nodesOf[static_cast<size_t>(key & 0xFFFFFFFF)]) {
        const int16_t old = network.linkTime[i][j];
        if (old >= 0 && old <= time) continue;
        network.SetLinkTime(i, j, time);
        network.SetLinkType(i, j, walkType);
      }
    }
  }
}

}  // namespace

// --- The import ----------------------------------------------------------------------------

GtfsImport ImportGtfs(GtfsFeed& feed, const GtfsOptions& options, ProgressSink progress) {
  GtfsImport result;
  GtfsSummary& summary = result.summary;
  SkipLog log(summary);
  const RouteTable routes = ReadRoutes(feed, options, log);
  // One type per route taken, and "<Intersection>".
  if (routes.labels.size() >= static_cast<size_t>(kMaxTypes)) {
    throw InputError("the feed gives " + std::to_string(routes.labels.size()) +
                         " routes to take, more than a network holds types for (" +
                         std::to_string(kMaxTypes - 1) +
                         "); take fewer with --route-type, --route or --agency",
                     "routes.txt");
  }
  const TripTable trips = ReadTrips(feed, options, routes, log);
  const StopTable stops = ReadStops(feed, log);
  const StopTimes times = ReadStopTimes(feed, trips, stops, log, progress);
  const std::vector<Transfer> transfers = ReadTransfers(feed, stops, log);

  std::vector<std::vector<int32_t>> routesAt(stops.stationNames.size());
  for (size_t t = 0; t < trips.routeOf.size(); ++t) {
    for (uint32_t row = times.tripStart[t]; row < times.tripStart[t + 1]; ++row) {
      auto& at = routesAt[times.station[row]];
      if (at.empty() || at.back() != trips.routeOf[t]) at.push_back(trips.routeOf[t]);
    }
  }
  const StationPlan stations = PlanStations(stops, transfers, routesAt, routes.labels);
  const NodePlan nodes = PlanNodes(trips, times, stations, routes.labels.size());
  const size_t nodeCount = nodes.station.size();
  if (nodeCount == 0) throw InputError(WhyNoNodes(routes, trips, times, options));
  if (nodeCount > static_cast<size_t>(Network::maxNodes)) {
    throw GtfsTooManyNodes("the feed gives " + std::to_string(nodeCount) +
                           " nodes, more than a network holds (" +
                           std::to_string(Network::maxNodes) + ")");
  }
  const std::vector<uint64_t> rides = RideTimes(times, nodes);
  CheckMemoryFor(static_cast<int>(nodeCount), PlannedBytes(nodes, rides, stations.names.size()));

  Network& network = result.network;
  network.ReserveNodes(static_cast<int>(nodeCount));
  for (const std::string& label : routes.labels) network.AppendType(label, kTypeSpeed);
  const auto changeType = static_cast<int16_t>(network.typeCount);
  network.AppendType(kInterchangeTypeName, kTypeSpeed);
  for (const std::string& name : NodeNames(nodes, stations, routes.labels)) {
    network.AppendNode(name);
  }
  AddRideLinks(network, rides, nodes);
  AddChangeLinks(network, nodes, stations.names.size(), transfers, options, changeType);
  AddWalkingLinks(network, nodes, stations, transfers, options, changeType);

  result.places = PlaceGtfsStations(network, nodes.station, stations, stops, routes);

  summary.stations = static_cast<int>(stations.names.size());
  summary.nodes = network.nodeCount;
  summary.links = static_cast<int>(network.linkIndex().linkCount());
  summary.types = network.typeCount;
  summary.tripsUsed = nodes.tripsUsed;
  return result;
}

GtfsImport ImportGtfs(const std::string& path, const GtfsOptions& options, ProgressSink progress) {
  const std::unique_ptr<GtfsFeed> feed = OpenGtfsFeed(path);
  return ImportGtfs(*feed, options, progress);
}
