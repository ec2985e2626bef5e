// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class Network;
class SearchedNetwork;

// Traces the route from endNode back to startNode over the enlarged network (the temporary
// nodes included), using the distances of the nodes that the search settled.
void TraceRoute(const Network& network, int16_t startNode, int16_t endNode,
                std::vector<int16_t>& route, int16_t& routeLength);

// The trace-back's working memory, which a caller tracing many routes keeps between them to
// spare its allocations; its contents between walks do not matter.
struct TraceStorage {
  std::vector<uint8_t> tried;  // per node: tried once as a node of the route
  std::vector<int> resume;     // per depth: where the search for the next predecessor goes on
};

// The trace-back shared by TraceRoute and FindRoute. network.LowestPredecessor(c) is, for every
// node c of the enlarged network, the lowest-index predecessor of c (-1 when c has none); the
// search collects it while it settles the nodes, TraceRoute derives it from the distances.
//
// A predecessor of c is a node k that this search settled with a link time t >= 0 from k to c
// and k's time + t == c's time, summed in 32 bits. `storage` is the walk's working memory.
void TraceRouteWithPredecessors(const SearchedNetwork& network, int16_t startNode, int16_t endNode,
                                std::vector<int16_t>& route, int16_t& routeLength,
                                TraceStorage& storage);
