// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "network/progress_sink.h"

class Network;

// Quickest times from every node of fromNode's station (searchDistance, searchSettled of every
// node), then the route to toNode's station traced back from them. `route` receives the route
// last node first, ending with the temporary start node; it is resized to nodeCount + 2.
// Reports (k, nodeCount + 2) to `progress` after the settling steps k that it asks for (every
// one unless it says otherwise), also after nothing is left to settle. Does nothing when
// fromNode is not a node of the network. Runs in O((nodes + links) x queue cost) over the
// network's link index; the temporary nodes never enter the network.
void FindRoute(Network& network, int16_t fromNode, int16_t toNode, std::vector<int16_t>& route,
               int16_t& routeLength, ProgressSink progress = {});
