// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "route/link_search.h"

class Network;

// Quickest times from one station to every node, for analyses that run many searches. It only
// reads the network, so one network may be searched on many threads at once, each thread with
// its own TravelTimes (which keeps its storage between searches).
class TravelTimes {
 public:
  static constexpr int32_t kUnreached = -1;

  // Searches from every node of fromNode's station, as the route search does: afterwards
  // time(i) is node i's quickest time in seconds, or kUnreached where the route search would
  // not settle it (no chain of links, or 32000 s or more). fromNode must be a node of the
  // network.
  void Search(const Network& network, int16_t fromNode);

  int32_t time(int node) const { return times_[static_cast<size_t>(node)]; }
  // One entry per real node of the network last searched.
  const std::vector<int32_t>& times() const { return times_; }

 private:
  std::vector<int32_t> times_;
  LinkSearch search_;  // kept between searches, with its storage
};
