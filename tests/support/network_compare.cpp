// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/network_compare.h"

#include <map>
#include <string>
#include <vector>

#include "network/node_names.h"
#include "text/name_compare.h"

namespace {

// Built by appending: GCC 12 sees a false overlap in `"(" + std::to_string(i)` at -O2 and
// warns with -Wrestrict.
std::string Cell(int i, int j) {
  std::string cell = "(";
  cell += std::to_string(i);
  cell += ", ";
  cell += std::to_string(j);
  cell += ')';
  return cell;
}

}  // namespace

::testing::AssertionResult IndexesAgree(const Network& network) {
  // The indexes are checked against a plain recomputation: the links of each node from its matrix
  // row, the stations from the node names.
  const int n = network.nodeCount;
  for (int i = 0; i < n; ++i) {
    std::vector<IndexedLink> row;
    for (int j = 0; j < n; ++j) {
      // Zero is a link and a negative time is none, so a row of -1, 60, 0 must be indexed as 1:60
      // and 2:0.
      if (network.linkTime[i][j] >= 0)
        row.push_back({static_cast<int16_t>(j), network.linkTime[i][j]});
    }
    const std::span<const IndexedLink> indexed = network.LinksFrom(i);
    // The sizes are compared first, and a mismatch keeps the loop from starting, so it never reads
    // past the end of the shorter list.
    bool same = indexed.size() == row.size();
    for (size_t k = 0; same && k < row.size(); ++k) {
      same = indexed[k].target == row[k].target && indexed[k].time == row[k].time;
    }
    if (!same) {
      ::testing::AssertionResult failure = ::testing::AssertionFailure();
      failure << "the index of node " << i << " holds";
      // Both lists are printed in full as target:time, so that a missing, extra or misplaced link
      // shows at once.
      for (const IndexedLink& link : indexed) failure << " " << link.target << ":" << link.time;
      failure << ", its row";
      for (const IndexedLink& link : row) failure << " " << link.target << ":" << link.time;
      return failure;
    }
  }
  // Per folded station name, its nodes in ascending order.
  std::map<std::string, std::vector<int>> stations;
  for (int i = 0; i < n; ++i) {
    // Nodes are added by rising index, so the front of each list is the station's lowest node.
    // Names that fold to the same text share a list.
    stations[FoldName(NodeStation(network.nodeNames[i]))].push_back(i);
  }
  for (const auto& [station, nodes] : stations) {
    for (size_t k = 0; k < nodes.size(); ++k) {
      const int node = nodes[k];
      // For a station of the nodes 2, 5 and 9, StationOf must give 2 for all three, and
      // NextInStation must give 5, 9 and then -1 for the last.
      const int next = k + 1 < nodes.size() ? nodes[k + 1] : -1;
      if (network.stations().StationOf(node) != nodes.front() ||
          network.stations().NextInStation(node) != next) {
        return ::testing::AssertionFailure()
               << "node " << node << " (\"" << network.nodeNames[node]
               << "\") is indexed in station " << network.stations().StationOf(node) << " before "
               << network.stations().NextInStation(node) << ", expected " << nodes.front()
               << " before " << next;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameNetwork(const Network& expected, const Network& actual) {
  // Each network is first checked against itself. Once both pass, equal matrices and names below
  // also mean equal link and station indexes, so those need no comparison of their own.
  for (const Network* network : {&expected, &actual}) {
    ::testing::AssertionResult agree = IndexesAgree(*network);
    if (!agree)
      return agree << (network == &expected ? " (expected network)" : " (actual network)");
  }
  // The counts come before the contents: the loops below run to the expected count and index both
  // networks with it.
  if (expected.nodeCount != actual.nodeCount) {
    return ::testing::AssertionFailure()
           << "nodeCount " << actual.nodeCount << ", expected " << expected.nodeCount;
  }
  // A node's name is compared before its row, and within a cell the time before the type, which
  // settles which difference is reported when there are several.
  for (int i = 0; i < expected.nodeCount; ++i) {
    if (expected.nodeNames[i] != actual.nodeNames[i]) {
      return ::testing::AssertionFailure()
             << "name of node " << i << " is \"" << actual.nodeNames[i] << "\", expected \""
             << expected.nodeNames[i] << "\"";
    }
    for (int j = 0; j < expected.nodeCount; ++j) {
      if (expected.linkTime[i][j] != actual.linkTime[i][j]) {
        return ::testing::AssertionFailure()
               << "linkTime" << Cell(i, j) << " is " << actual.linkTime[i][j] << ", expected "
               << expected.linkTime[i][j];
      }
      // Compared whatever the time is, so a type left on a cell without a link counts as a
      // difference too.
      if (expected.linkType[i][j] != actual.linkType[i][j]) {
        return ::testing::AssertionFailure()
               << "linkType" << Cell(i, j) << " is " << actual.linkType[i][j] << ", expected "
               << expected.linkType[i][j];
      }
    }
  }
  if (expected.typeCount != actual.typeCount) {
    return ::testing::AssertionFailure()
           << "typeCount " << actual.typeCount << ", expected " << expected.typeCount;
  }
  // Types are compared by position: the same types in another order are not equal, as the link
  // cells refer to them by index.
  for (int k = 0; k < expected.typeCount; ++k) {
    if (expected.typeNames[k] != actual.typeNames[k] ||
        expected.typeSpeed[k] != actual.typeSpeed[k]) {
      return ::testing::AssertionFailure()
             << "type " << k << " is \"" << actual.typeNames[k] << "\" " << actual.typeSpeed[k]
             << ", expected \"" << expected.typeNames[k] << "\" " << expected.typeSpeed[k];
    }
  }
  return ::testing::AssertionSuccess();
}
