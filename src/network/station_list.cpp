// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/station_list.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

// Builds the sorted station list from the station index. It collects each station's first node,
// sorts these by station name, and then translates every node's station into its sorted position.
StationList ListStations(const Network& network) {
  const int n = network.nodeCount;
  // Stations in order of their first node, as the network's station index knows them.
  const StationIndex& index = network.stations();
  std::vector<int16_t> firstNodes;
  std::vector<int32_t> stationOfFirst(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    // A node that is its own station's first node stands for that station; the others are skipped.
    if (index.StationOf(i) != i) continue;
    stationOfFirst[static_cast<size_t>(i)] = static_cast<int32_t>(firstNodes.size());
    firstNodes.push_back(static_cast<int16_t>(i));
  }

  std::vector<int32_t> order(firstNodes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return CompareNames(NodeStation(network.nodeNames[firstNodes[a]]),
                        NodeStation(network.nodeNames[firstNodes[b]])) < 0;
  });

  StationList stations;
  std::vector<int32_t> position(firstNodes.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const int16_t node = firstNodes[order[k]];
    stations.names.emplace_back(NodeStation(network.nodeNames[node]));
    stations.firstNode.push_back(node);
    position[order[k]] = static_cast<int32_t>(k);
  }
  stations.stationOfNode.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const auto first = static_cast<size_t>(index.StationOf(static_cast<int>(i)));
    // Two steps, from first node to unsorted number to sorted position: if first nodes 0 and 3 are
    // "Oak" and "Elm", a node of Elm goes from 3 to 1 to position 0.
    stations.stationOfNode[i] = position[static_cast<size_t>(stationOfFirst[first])];
  }
  return stations;
}
