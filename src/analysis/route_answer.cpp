// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/route_answer.h"

#include <memory>
#include <string>

#include "analysis/option_search.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "route/route_search.h"

namespace {

// Arrivals are read from searchDistance, which FindRoute has just filled, so no other search may
// run on the network between the two steps.
void PlainRoute(Network& network, int16_t fromNode, int16_t toNode, ProgressSink progress,
                RouteAnswer& answer) {
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  FindRoute(network, fromNode, toNode, route, routeLength, progress);
  // The route is stored last node first.
  for (int i = routeLength - 1; i >= 0; --i) {
    answer.nodes.push_back(route[static_cast<size_t>(i)]);
    answer.arrivals.push_back(network.searchDistance[static_cast<size_t>(route[i])]);
  }
  // No penalty applies here, so cost equals time. Without a route both keep their -1, and back()
  // is not called on an empty vector.
  if (routeLength > 0) answer.time = answer.cost = answer.arrivals.back();
}

void RefuseAvoidedEnd(const Network& network, const RouteOptions& options, int16_t node,
                      const char* what) {
  if (AvoidsStation(network, options, network.stations().StationOf(node))) {
    throw InputError(std::string(what) +
                     " station is avoided: " + std::string(NodeStation(network.nodeNames[node])));
  }
}

void OptionRoute(Network& network, int16_t fromNode, int16_t toNode, const RouteOptions& options,
                 ProgressSink progress, RouteAnswer& answer) {
  // This must stay alive until Route has returned, since OptionSearch holds the rules by pointer.
  const SearchRules rules = ResolveRules(network, options);
  RefuseAvoidedEnd(network, options, fromNode, "the start");
  RefuseAvoidedEnd(network, options, toNode, "the destination");
  // The network keeps the search's storage between routes, as it does for FindRoute.
  if (!network.optionSearchStorage) network.optionSearchStorage = std::make_shared<OptionSearch>();
  // The cast holds only while nothing but an OptionSearch is ever stored in optionSearchStorage.
  OptionSearch& search = *static_cast<OptionSearch*>(network.optionSearchStorage.get());
  const StationIndex& stations = network.stations();
  search.Search(network, rules, stations.StationOf(fromNode), stations.StationOf(toNode), progress);
  int32_t cost = 0;
  if (!search.Route(answer.nodes, answer.arrivals, cost)) return;
  answer.time = answer.arrivals.back();
  answer.cost = cost;
}

}  // namespace

RouteAnswer AnswerRoute(Network& network, int16_t fromNode, int16_t toNode,
                        const RouteOptions& options, ProgressSink progress) {
  RouteAnswer answer;
  const auto isNode = [&network](int16_t node) { return node >= 0 && node < network.nodeCount; };
  // Checked before anything indexes by node; a bad number gives the empty answer, not an
  // exception.
  if (!isNode(fromNode) || !isNode(toNode)) return answer;
  if (options.empty()) {
    PlainRoute(network, fromNode, toNode, progress, answer);
  } else {
    OptionRoute(network, fromNode, toNode, options, progress, answer);
  }
  answer.legs = SplitIntoLegs(network, answer.nodes);
  // Three legs make two changes; the test keeps a missing route at 0 instead of -1. These are
  // changes of line, whereas the penalty and the limit in the options apply to links within a
  // station.
  answer.changes = answer.legs.empty() ? 0 : static_cast<int>(answer.legs.size()) - 1;
  return answer;
}
