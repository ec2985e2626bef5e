// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

class Network;

// A step-by-step transcription of the quickest-route search, kept as the reference that the
// fast search is checked against and measured by: every iteration scans every pair of a settled
// and an unsettled node (O(m^3) in all), and the trace-back takes the lowest-index predecessor
// not yet on the route and never steps back. Sums of a distance and a link time are formed in
// 32 bits, and only nodes that this search settled count as predecessors. Draws no progress bar.

// Same contract as FindRoute: returns at once when fromNode is not a node of the network; a
// toNode outside the network gives no destination station and so no route.
void LiteralFindRoute(Network& network, int16_t fromNode, int16_t toNode,
                      std::vector<int16_t>& route, int16_t& routeLength);

// The trace-back over the enlarged network (temporary nodes included).
void LiteralTraceRoute(const Network& network, int16_t startNode, int16_t endNode,
                       std::vector<int16_t>& route, int16_t& routeLength);
