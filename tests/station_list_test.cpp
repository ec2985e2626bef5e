// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/station_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "platform/dialog.h"
#include "route/station_times.h"
#include "route/travel_times.h"
#include "support/random_network.h"
#include "support/test_dialog.h"
#include "text/name_compare.h"
#include "ui/main_window.h"

namespace {

// The station list must be what the route planner's sorted station lists show, entry for
// entry, on networks whose station names differ in case and carry accented letters.
TEST(StationList, IsTheOrderOfThePlannersStationLists) {
  // A fixed seed makes every run draw the same networks. The trace names the seed of the round,
  // from which a failing network can be built again.
  constexpr uint32_t kSeed = 20261223;
  std::mt19937 draw(kSeed);
  for (int round = 0; round < 100; ++round) {
    const auto seed = static_cast<uint32_t>(draw());
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Network network = RandomNetwork(seed, AwkwardNetworkOptions(1 + static_cast<int>(seed % 60)));
    // The marks are set before the combo is filled with one entry per station.
    network.MarkFirstOfStation();
    test_dialog::Reset();
    Dialog dialog{test_dialog::kTemplate, test_dialog::RecordingProc, nullptr};
    FillStationCombo(dialog, test_dialog::kSortedCombo, network);

    const StationList stations = ListStations(network);
    EXPECT_EQ(stations.names, dialog.Find(test_dialog::kSortedCombo)->items);
    ASSERT_EQ(static_cast<int>(stations.stationOfNode.size()), network.nodeCount);
    for (int i = 0; i < network.nodeCount; ++i) {
      // Goes from node to station to name. The names are compared with NamesEqual because nodes of
      // one station may spell it in different case.
      const int station = StationOf(stations, i);
      EXPECT_TRUE(NamesEqual(NodeStation(network.nodeNames[i]), stations.names[station]));
      EXPECT_EQ(stations.firstNode[station], network.FindStationNode(stations.names[station]));
    }
  }
}

// A station's time is the quickest over its nodes; unreached stations stay unreached.
TEST(StationTimes, AreTheQuickestTimeOverTheStationsNodes) {
  constexpr uint32_t kSeed = 7;
  std::mt19937 draw(kSeed);
  // Both searches are reused across networks of different sizes, so results left over from an
  // earlier round would show up as differences.
  StationTimes times;
  TravelTimes nodes;
  for (int round = 0; round < 100; ++round) {
    const auto seed = static_cast<uint32_t>(draw());
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const Network network =
        RandomNetwork(seed, AwkwardNetworkOptions(1 + static_cast<int>(seed % 40)));
    const StationList stations = ListStations(network);
    for (int from = 0; from < stations.size(); ++from) {
      times.Search(network, stations, from);
      nodes.Search(network, stations.firstNode[from]);
      std::vector<int32_t> expected(stations.size(), TravelTimes::kUnreached);
      for (int i = 0; i < network.nodeCount; ++i) {
        int32_t& best = expected[StationOf(stations, i)];
        // A negative time means unreached, both for the node and for the best so far: node times
        // of -1, 40 and 25 give 25.
        if (nodes.time(i) >= 0 && (best < 0 || nodes.time(i) < best)) best = nodes.time(i);
      }
      EXPECT_EQ(times.times(), expected) << "from " << from;
      EXPECT_EQ(times.time(from), 0);
    }
  }
}

}  // namespace
