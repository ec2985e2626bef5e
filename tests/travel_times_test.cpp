// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/travel_times.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "network/network.h"
#include "route/route_search.h"
#include "support/random_network.h"

namespace {

// The reentrant search must give every real node the time and the settled state of FindRoute.
TEST(TravelTimes, AgreesWithFindRouteOnRandomNetworks) {
  constexpr uint32_t kSeed = 20261223;
  std::mt19937 draw(kSeed);
  // One object serves all networks and queries, so state left over from an earlier, larger search
  // would show up as a difference.
  TravelTimes times;
  for (int round = 0; round < 200; ++round) {
    const auto seed = static_cast<uint32_t>(draw());
    // Gives 1 to 40 nodes, never 0, so the remainder by the node count below is defined.
    RandomNetworkOptions options = AwkwardNetworkOptions(1 + static_cast<int>(seed % 40));
    // Odd rounds use the largest 16-bit time, so a route of two such links already exceeds 16
    // bits.
    options.maxTime = round % 2 == 0 ? 300 : 32767;
    options.zeroTimeShare = 0.2;
    Network network = RandomNetwork(seed, options);
    for (int query = 0; query < 3; ++query) {
      const auto fromNode = static_cast<int16_t>(draw() % network.nodeCount);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " from " << fromNode);
      std::vector<int16_t> route;
      int16_t routeLength = 0;
      // Start and destination are the same node; what counts here is the per-node search state
      // left in the network, not the route.
      FindRoute(network, fromNode, fromNode, route, routeLength);
      times.Search(network, fromNode);
      ASSERT_EQ(static_cast<int>(times.times().size()), network.nodeCount);
      for (int i = 0; i < network.nodeCount; ++i) {
        // The distance of an unsettled node is not compared; such a node must be reported as
        // unreached.
        const int32_t expected =
            network.searchSettled[i] != 0 ? network.searchDistance[i] : TravelTimes::kUnreached;
        ASSERT_EQ(times.time(i), expected) << "node " << i;
      }
    }
  }
}

}  // namespace
