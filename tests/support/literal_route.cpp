// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/literal_route.h"

#include <cstdint>
#include <string>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

namespace {

// Finds the quickest route between two stations by a plain search over the link matrix, then walks
// it back by distances alone. LiteralFindRoute adds two temporary nodes joined by zero-time links
// to the nodes of the two stations, settles nodes outward from the first, and has
// LiteralTraceRoute read the result before it drops both. No predecessor is recorded during the
// search: k counts as one of c when k is settled and its distance plus the link time equals the
// distance of c, as 120 + 60 = 180.
bool IsLiteralPredecessor(const Network& network, int k, int c) {
  if (network.searchSettled[k] == 0) return false;
  const int32_t t = network.linkTime[k][c];
  if (t < 0) return false;
  return int32_t{network.searchDistance[k]} + t == int32_t{network.searchDistance[c]};
}

bool HasLiteralPredecessor(const Network& network, int c) {
  for (int k = 0; k < network.nodeCount; ++k) {
    if (IsLiteralPredecessor(network, k, c)) return true;
  }
  return false;
}

// Looks at the first `length` entries only; what lies behind them is not part of the route yet.
bool OnRoute(const std::vector<int16_t>& route, int length, int node) {
  for (int i = 0; i < length; ++i) {
    if (route[i] == node) return true;
  }
  return false;
}

}  // namespace

void LiteralFindRoute(Network& network, int16_t fromNode, int16_t toNode,
                      std::vector<int16_t>& route, int16_t& routeLength) {
  if (fromNode < 0 || fromNode >= network.nodeCount) return;
  const int n = network.nodeCount;
  const bool hasDestination = toNode >= 0 && toNode < n;
  // Two more than the node count, because the trace also enters temporary nodes; it takes no node
  // twice, so it cannot run past the end.
  route.assign(static_cast<size_t>(n) + 2, -1);

  network.AppendNode("Start");
  network.AppendNode("End");
  // From here on index n is Start and n + 1 is End.
  const int m = n + 2;

  const std::string fromStation = SplitNodeName(network.nodeNames[fromNode], NamePart::Station);
  for (int i = 0; i < m; ++i) {
    if (NamesEqual(SplitNodeName(network.nodeNames[i], NamePart::Station), fromStation)) {
      network.SetLinkTime(n, i, 0);
    }
  }
  if (hasDestination) {
    const std::string toStation = SplitNodeName(network.nodeNames[toNode], NamePart::Station);
    for (int i = 0; i < m; ++i) {
      if (NamesEqual(SplitNodeName(network.nodeNames[i], NamePart::Station), toStation)) {
        network.SetLinkTime(i, n + 1, 0);
      }
    }
  }

  for (int i = 0; i < m; ++i) network.searchSettled[i] = 0;
  network.searchDistance[n] = 0;
  network.searchSettled[n] = 1;

  // Start is settled already and a round settles at most one node, so m - 1 rounds are enough. A
  // round that finds nothing changes nothing.
  for (int k = 1; k <= m - 1; ++k) {
    // Only sums below 32000 can win, which keeps each stored distance within 16 bits; a node that
    // is farther away stays unsettled.
    int32_t best = 32000;
    int bestFrom = -1;
    int bestTo = -1;
    for (int j = 0; j < m; ++j) {
      if (network.searchSettled[j] == 0) continue;
      for (int i = 0; i < m; ++i) {
        if (network.searchSettled[i] != 0) continue;
        const int32_t t = network.linkTime[j][i];
        if (t < 0) continue;
        const int32_t s = int32_t{network.searchDistance[j]} + t;
        // The strict comparison keeps the first of equal sums, so ties go to the lowest settled
        // index, then to the lowest target.
        if (s < best) {
          best = s;
          bestFrom = j;
          bestTo = i;
        }
      }
    }
    if (bestTo >= 0) {
      network.searchSettled[bestTo] = 1;
      network.searchDistance[bestTo] = static_cast<int16_t>(
          int32_t{network.searchDistance[bestFrom]} + network.linkTime[bestFrom][bestTo]);
    }
  }

  // The trace needs the links and distances of the temporary nodes, so it has to come before they
  // are dropped.
  LiteralTraceRoute(network, static_cast<int16_t>(n), static_cast<int16_t>(n + 1), route,
                    routeLength);
  network.DropLastNodes(2);
}

void LiteralTraceRoute(const Network& network, int16_t startNode, int16_t endNode,
                       std::vector<int16_t>& route, int16_t& routeLength) {
  const int m = network.nodeCount;
  int last = -1;
  for (int j = 0; j < m; ++j) {
    // The route ends at the lowest-index node that has a zero-time link to the end node and a
    // predecessor of its own.
    if (network.linkTime[j][endNode] == 0 && HasLiteralPredecessor(network, j)) {
      last = j;
      break;
    }
  }
  if (last < 0) {
    routeLength = 0;
    return;
  }
  route[0] = static_cast<int16_t>(last);
  int length = 1;
  int c = last;
  for (;;) {
    if (c == startNode) {
      // The route is stored destination first, and the start node is left out of the length:
      // entries B, A, Start give a length of 2.
      routeLength = static_cast<int16_t>(length - 1);
      return;
    }
    int next = -1;
    for (int k = 0; k < m; ++k) {
      // Two nodes joined by zero-time links can each be the other's predecessor; leaving out nodes
      // already on the route keeps the walk from circling between them.
      if (IsLiteralPredecessor(network, k, c) && !OnRoute(route, length, k)) {
        next = k;
        break;
      }
    }
    if (next < 0) {
      routeLength = 0;
      return;
    }
    route[length++] = static_cast<int16_t>(next);
    c = next;
  }
}
