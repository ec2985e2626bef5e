// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "route/travel_times.h"

class Network;
struct StationList;

// Quickest times from one station to every station: one TravelTimes search, then per station the
// minimum over its nodes, which is the time the route search gives for a route to that station.
// One StationTimes per thread; it keeps its storage between searches.
class StationTimes {
 public:
  static constexpr int32_t kUnreached = TravelTimes::kUnreached;

  // `stations` must be ListStations(network).
  void Search(const Network& network, const StationList& stations, int fromStation);

  // The time to station `station` (an index into the StationList), or kUnreached.
  int32_t time(int station) const { return times_[static_cast<size_t>(station)]; }
  const std::vector<int32_t>& times() const { return times_; }

 private:
  TravelTimes search_;
  std::vector<int32_t> times_;
};
