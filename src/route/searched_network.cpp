// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/searched_network.h"

SearchedNetwork::SearchedNetwork(const Network& network,
                                 const std::vector<int16_t>& lowestPredecessor)
    : network_(network),
      lowestPredecessor_(&lowestPredecessor),
      realNodes_(network.nodeCount),
      nodeCount_(network.nodeCount) {}

SearchedNetwork::SearchedNetwork(const Network& network, const LinkSearch& search)
    : network_(network),
      search_(&search),
      realNodes_(network.nodeCount),
      nodeCount_(network.nodeCount + 2) {}

// A node of the station known by its first node (-1: none); the temporary nodes count as nodes
// of a station named like them.
bool SearchedNetwork::InStation(int node, int16_t station, bool namedStart, bool namedEnd) const {
  if (node == search_->startNode()) return namedStart;
  if (node == search_->endNode()) return namedEnd;
  return station >= 0 && network_.stations().StationOf(node) == station;
}

int16_t SearchedNetwork::TemporaryLinkTime(int k, int c) const {
  const SearchEnds& ends = search_->ends();
  // The start node links to the start station, and the destination station to the end node.
  if (k == search_->startNode() &&
      InStation(c, ends.startStation, ends.startNamedStart, ends.startNamedEnd)) {
    return 0;
  }
  if (c == search_->endNode() &&
      InStation(k, ends.destinationStation, ends.destinationNamedStart, ends.destinationNamedEnd)) {
    return 0;
  }
  return -1;
}
