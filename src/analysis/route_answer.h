// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/route_legs.h"
#include "analysis/route_options.h"
#include "network/progress_sink.h"

class Network;

// A route as every front end shows it.
struct RouteAnswer {
  std::vector<int16_t> nodes;     // in travel order; empty without a route
  std::vector<int32_t> arrivals;  // per node: seconds after leaving the start
  int32_t time = -1;              // the arrival at the last node; -1 without a route
  int32_t cost = -1;              // the time plus the change penalties
  std::vector<RouteLeg> legs;     // maximal runs on one line
  int changes = 0;                // changes of line: one fewer than the legs

  bool found() const { return !nodes.empty(); }
};

// The quickest route from fromNode's station to toNode's station. Without options it is
// FindRoute's, which also leaves every node's time in the network's searchDistance and
// searchSettled and reports to `progress` as FindRoute does; with options it is the
// OptionSearch's, which leaves the network as it is. No route when either node is not a node of
// the network. Throws InputError when the options do not fit the network, or when the start or
// the destination station is one to avoid.
RouteAnswer AnswerRoute(Network& network, int16_t fromNode, int16_t toNode,
                        const RouteOptions& options = {}, ProgressSink progress = {});
