// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The stations of the network made from a feed's GTFS stations.
struct StationPlan {
  // Per GTFS station, its station in the network; -1 where no trip used stops.
  std::vector<int32_t> stationOf;
  // Per station of the network, in the stops.txt order of its first GTFS station.
  std::vector<std::string> names;
  // Per station of the network, the GTFS station it takes its name and stop_id from.
  std::vector<int32_t> firstOf;
};
