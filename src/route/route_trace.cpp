// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/route_trace.h"

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "route/searched_network.h"

namespace {

bool IsPredecessor(const SearchedNetwork& network, int k, int c) {
  if (!network.Settled(k)) return false;
  const int32_t t = network.LinkTime(k, c);
  return t >= 0 && network.Distance(k) + t == network.Distance(c);
}

// The lowest-index predecessor of c from index `from` on that was never tried, or -1.
int NextUntriedPredecessor(const SearchedNetwork& network, int c, int from,
                           const std::vector<uint8_t>& tried) {
  for (int k = from; k < network.nodeCount(); ++k) {
    if (tried[k] == 0 && IsPredecessor(network, k, c)) return k;
  }
  return -1;
}

// The route's last node: of the real nodes (below the temporary start node) with a zero link to
// the end node, that is of the destination station's nodes, the one this search settled soonest;
// of equal times the lowest index. -1 when the search reached none of them.
int FindLastNode(const SearchedNetwork& network, int startNode, int endNode) {
  int last = -1;
  network.VisitZeroLinksInto(endNode, [&](int j) {
    if (j >= startNode || !network.Settled(j)) return false;
    if (last < 0 || network.Distance(j) < network.Distance(last)) last = j;
    return false;
  });
  return last;
}

// The next predecessor of c to try, or -1: where the search for it begins anew (`resume` 0),
// the lowest one unless it was tried; else the next untried one from `resume` on.
int NextPredecessor(const SearchedNetwork& network, int c, int resume,
                    const std::vector<uint8_t>& tried) {
  if (resume != 0) return NextUntriedPredecessor(network, c, resume, tried);
  // The common case needs no column scan.
  const int k = network.LowestPredecessor(c);
  return k >= 0 && tried[k] != 0 ? NextUntriedPredecessor(network, c, k + 1, tried) : k;
}

}  // namespace

void TraceRouteWithPredecessors(const SearchedNetwork& network, int16_t startNode, int16_t endNode,
                                std::vector<int16_t>& route, int16_t& routeLength,
                                TraceStorage& storage) {
  const int m = network.nodeCount();
  if (static_cast<int>(route.size()) < m) route.resize(m);
  routeLength = 0;

  const int last = FindLastNode(network, startNode, endNode);
  if (last < 0) return;

  // A depth-first walk from the last node back to the start node. route[0 .. depth-1] is the
  // path walked so far; resume[d] is where the search for route[d]'s next predecessor goes on.
  // Predecessors are tried in ascending index, and a dead end steps back to try the previous
  // node's next predecessor. A node tried once is never tried again, so every node's column is
  // scanned at most once in all and the walk costs O(m^2) at worst.
  std::vector<uint8_t>& tried = storage.tried;
  std::vector<int>& resume = storage.resume;
  tried.assign(static_cast<size_t>(m), 0);
  resume.assign(1, 0);
  route[0] = static_cast<int16_t>(last);
  tried[last] = 1;
  int depth = 1;
  while (depth > 0) {
    const int c = route[depth - 1];
    if (c == startNode) {
      routeLength = static_cast<int16_t>(depth - 1);
      return;
    }
    const int k = NextPredecessor(network, c, resume[depth - 1], tried);
    if (k < 0) {
      --depth;  // dead end: step back
      continue;
    }
    resume[depth - 1] = k + 1;
    tried[k] = 1;
    route[depth] = static_cast<int16_t>(k);
    if (static_cast<int>(resume.size()) == depth) resume.push_back(0);
    resume[depth] = 0;
    ++depth;
  }
}

void TraceRoute(const Network& network, int16_t startNode, int16_t endNode,
                std::vector<int16_t>& route, int16_t& routeLength) {
  // The lowest predecessor of every node, from one pass over the rows of the settled nodes.
  const int m = network.nodeCount;
  std::vector<int16_t> lowestPredecessor(m, -1);
  for (int k = 0; k < m; ++k) {
    if (network.searchSettled[k] == 0) continue;
    const int32_t distance = network.searchDistance[k];
    network.linkTime.ForEachSet(k, [&](int c, int16_t time) {
      if (lowestPredecessor[c] < 0 && time >= 0 &&
          distance + time == int32_t{network.searchDistance[c]}) {
        lowestPredecessor[c] = static_cast<int16_t>(k);
      }
    });
  }
  TraceStorage storage;
  TraceRouteWithPredecessors(SearchedNetwork(network, lowestPredecessor), startNode, endNode, route,
                             routeLength, storage);
}
