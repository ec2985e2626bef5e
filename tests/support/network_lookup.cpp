// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/network_lookup.h"

#include <algorithm>

// Finds nodes by scanning the names in index order, so the lowest index wins among equal names.
// Time and TypeOf resolve both ends through it.
int Node(const Network& network, const std::string& name) {
  const auto found = std::find(network.nodeNames.begin(), network.nodeNames.end(), name);
  return found == network.nodeNames.end() ? -1
                                          : static_cast<int>(found - network.nodeNames.begin());
}

int Time(const Network& network, const std::string& from, const std::string& to) {
  const int i = Node(network, from);
  const int j = Node(network, to);
  // Tested before the matrix is read, since -1 is no valid index.
  if (i < 0 || j < 0) return -2;
  return network.linkTime[i][j];
}

// Both nodes must exist, and the link's type must have an entry in typeNames.
std::string TypeOf(const Network& network, const std::string& from, const std::string& to) {
  return network.typeNames[network.linkType[Node(network, from)][Node(network, to)]];
}
