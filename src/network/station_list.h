// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Network;

// The stations of a network in the order of the route planner's station lists: the station name
// of every first-of-station node, sorted with CompareNames, names that compare equal kept in node
// order (as a sorted list inserts them). Computed from the node names alone; the network's
// firstOfStation flags are neither read nor written.
struct StationList {
  std::vector<std::string> names;      // station names as the first node spells them
  std::vector<int16_t> firstNode;      // per station: its lowest-index node
  std::vector<int32_t> stationOfNode;  // per node: the index of its station in `names`

  int size() const { return static_cast<int>(names.size()); }
};

StationList ListStations(const Network& network);

// The station of `node` as an index into `stations`.
inline int32_t StationOf(const StationList& stations, int node) {
  return stations.stationOfNode[static_cast<size_t>(node)];
}
