// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/network_times.h"

#include <atomic>
#include <thread>
#include <unordered_map>

#include "network/input_error.h"
#include "network/station_list.h"
#include "route/link_search.h"
#include "text/cp1252.h"
#include "text/name_compare.h"

namespace {

// Fills two square tables, quickest time and first ride type, whose rows and columns are the
// plan's stations. PlanNetworkTimes matches network stations to plan stations by folded name, sets
// every cell to -1, and lets the workers take origins from a shared counter. Each worker keeps its
// own search and buffers, while SearchFrom writes to the shared tables without a lock. That works
// as long as no two network stations map to the same plan station, because each origin then has a
// row to itself.
constexpr const char* kChangeTypeName = "<Intersection>";

// Per station of the network's list, its station in the plan.
std::vector<int32_t> PlanStationOf(const StationList& stations, const StationPlan& plan) {
  std::unordered_map<std::string, int32_t> byName;
  for (size_t s = 0; s < plan.names.size(); ++s) {
    // emplace keeps the first entry, so of plan names that fold alike the earliest station is
    // used.
    byName.emplace(FoldName(plan.names[s]), static_cast<int32_t>(s));
  }
  std::vector<int32_t> of;
  for (const std::string& name : stations.names) {
    const auto found = byName.find(FoldName(name));
    if (found == byName.end()) {
      throw InputError("the network's station \"" + Cp1252ToUtf8(name) +
                       "\" is not a station of the feed");
    }
    of.push_back(found->second);
  }
  return of;
}

// From one origin: each node's time and first ride type, in the order the search settled them,
// so that a node's predecessor is done before it.
void SearchFrom(const Network& network, const StationList& stations,
                const std::vector<int32_t>& planOf, int station, int16_t changeType,
                LinkSearch& search, std::vector<int16_t>& order, std::vector<int32_t>& firstRide,
                NetworkTimes& out) {
  const int n = network.nodeCount;
  const int16_t fromNode = stations.firstNode[static_cast<size_t>(station)];
  search.Begin(network, SearchEnds::Between(network, fromNode, -1));
  search.SettleAll(order);
  firstRide.assign(static_cast<size_t>(n), -1);
  const size_t planStations = out.stationCount;
  const int32_t origin = planOf[static_cast<size_t>(station)];
  for (const int16_t node : order) {
    // Indexes from n up are no nodes of the network and would overrun firstRide and linkType.
    if (node >= n) continue;
    const int16_t from = search.lowestPredecessor(node);
    auto& first = firstRide[static_cast<size_t>(node)];
    if (from >= 0 && from < n) {
      const int16_t type = network.linkType[from][node];
      // A ride type already found is passed on unchanged; otherwise this link supplies it unless
      // it is a change. A change link followed by rides of types 3 and 5 gives -1, 3 and 3.
      first = firstRide[static_cast<size_t>(from)] >= 0 ? firstRide[static_cast<size_t>(from)]
              : type != changeType                      ? type
                                                        : -1;
    }
    const int32_t to = planOf[static_cast<size_t>(StationOf(stations, node))];
    // Row by origin, column by destination: with 5 plan stations, origin 2 and destination 1 share
    // cell 11.
    const size_t cell = static_cast<size_t>(origin) * planStations + static_cast<size_t>(to);
    // The station's time is that of its quickest node, the lowest of equals.
    const int32_t time = search.time(node);
    if (out.time[cell] < 0 || time < out.time[cell]) {
      out.time[cell] = time;
      out.firstRideType[cell] = first;
    }
  }
  search.Clear();
}

}  // namespace

NetworkTimes PlanNetworkTimes(const Network& network, const StationPlan& plan, int threads) {
  const StationList stations = ListStations(network);
  // Runs before any thread starts, so its InputError reaches the caller; an exception leaving a
  // worker thread would end the program.
  const std::vector<int32_t> planOf = PlanStationOf(stations, plan);
  const size_t n = plan.names.size();
  NetworkTimes times;
  times.stationCount = n;
  times.time.assign(n * n, -1);
  times.firstRideType.assign(n * n, -1);
  times.typeNames = network.typeNames;
  int16_t changeType = -1;
  for (size_t k = 0; k < network.typeNames.size(); ++k) {
    if (network.typeNames[k] == kChangeTypeName) changeType = static_cast<int16_t>(k);
  }
  std::atomic<int> next{0};
  const auto work = [&] {
    LinkSearch search;
    std::vector<int16_t> order;
    std::vector<int32_t> firstRide;
    // The atomic increment gives each station to exactly one worker, and a slow origin does not
    // hold up the others.
    for (int s = next++; s < stations.size(); s = next++) {
      SearchFrom(network, stations, planOf, s, changeType, search, order, firstRide, times);
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 4 threads means three started here, and a
  // count of 0 or less still does all the work.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  // The workers hold references to locals of this function, so all must finish before it returns.
  for (std::thread& thread : pool) thread.join();
  return times;
}
