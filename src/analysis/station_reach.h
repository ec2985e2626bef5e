// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class Network;
struct StationList;
struct SearchRules;

struct ReachedStation {
  int station = 0;  // an index into the StationList
  int32_t time = 0;
};

// The stations reachable from `fromStation` (an index into `stations`, which must be
// ListStations(network)) within `seconds` under `rules` (null: none): quickest first, the start
// station before the others at the same time, then in list order.
std::vector<ReachedStation> ReachWithin(const Network& network, const StationList& stations,
                                        int fromStation, int32_t seconds,
                                        const SearchRules* rules = nullptr);
