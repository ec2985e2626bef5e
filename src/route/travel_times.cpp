// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/travel_times.h"

#include "network/network.h"

// Settles all that fromNode's station reaches, with -1 for the destination, and copies the times
// out before Clear, while the search still holds them.
void TravelTimes::Search(const Network& network, int16_t fromNode) {
  const int n = network.nodeCount;
  search_.Begin(network, SearchEnds::Between(network, fromNode, -1));
  search_.SettleAll();
  times_.resize(static_cast<size_t>(n));
  for (int node = 0; node < n; ++node) {
    times_[static_cast<size_t>(node)] = search_.settled(node) ? search_.time(node) : kUnreached;
  }
  search_.Clear();
}
