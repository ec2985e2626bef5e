// SPDX-License-Identifier: GPL-3.0-or-later
// The link index and the station index that the network keeps beside its matrices and names.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "support/network_compare.h"
#include "support/random_network.h"
#include "text/name_compare.h"

namespace {

// Station names that collide without regard to case, and the temporary nodes' names.
const char* const kStations[] = {"Ash", "ASH", "Elm Road", "elm road", "Start", "End", "Oak"};
const char* const kTypeParts[] = {" (Red)", " (Blue)", "", "(x)"};

std::string RandomNodeName(std::mt19937& draw) {
  return std::string(kStations[draw() % std::size(kStations)]) +
         kTypeParts[draw() % std::size(kTypeParts)];
}

// Every way a link can change: added, changed, removed, removed again, switched off by a
// negative time other than -1, set to 0; and nodes appended and dropped between them.
TEST(LinkIndex, StaysInStepWithTheMatrixThroughEditsAppendsAndDrops) {
  constexpr uint32_t kSeed = 20261223;
  std::mt19937 draw(kSeed);
  RandomNetworkOptions options = AwkwardNetworkOptions(25);
  Network network = RandomNetwork(kSeed, options);
  ASSERT_TRUE(IndexesAgree(network));
  const int16_t times[] = {0, 1, 59, 32767, -1, -1, -50, -32768};
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(testing::Message() << "seed " << kSeed << ", step " << step);
    const auto choice = draw() % 20;
    if (choice == 0 && network.nodeCount < 60) {
      network.AppendNode(RandomNodeName(draw));
    } else if (choice == 1 && network.nodeCount > 1) {
      network.DropLastNodes(1 + static_cast<int>(draw() % std::min(2, network.nodeCount - 1)));
    } else if (network.nodeCount > 0) {
      const int from = static_cast<int>(draw() % network.nodeCount);
      const int to = static_cast<int>(draw() % network.nodeCount);
      network.SetLinkTime(from, to, times[draw() % std::size(times)]);
    }
    ASSERT_TRUE(IndexesAgree(network));
  }
}

// One node linked to every other node, in an order that inserts in front, behind and between
// the links it has, while its neighbours' blocks grow around it.
TEST(LinkIndex, NodeLinkedToEveryNodeKeepsItsLinksInOrder) {
  Network network;
  for (int i = 0; i < 300; ++i) network.AppendNode("N" + std::to_string(i) + " (a)");
  for (int k = 0; k < 150; ++k) {
    network.SetLinkTime(0, 299 - k, static_cast<int16_t>(k));
    network.SetLinkTime(0, 1 + 2 * (k % 75) + k / 75, static_cast<int16_t>(k + 1000));
    network.SetLinkTime(1, k, 7);
    network.SetLinkTime(2, 299 - k, 8);
  }
  ASSERT_TRUE(IndexesAgree(network));
  EXPECT_EQ(network.LinksFrom(0).size(), 299u);
  // Removing and adding them again reuses the blocks given up.
  for (int j = 0; j < 300; ++j) network.SetLinkTime(0, j, -1);
  EXPECT_TRUE(network.LinksFrom(0).empty());
  for (int j = 299; j >= 0; --j) network.SetLinkTime(3, j, 5);
  ASSERT_TRUE(IndexesAgree(network));
  EXPECT_EQ(network.LinksFrom(3).size(), 300u);
}

TEST(StationIndex, KnowsEveryStationByItsFirstNode) {
  Network network;
  for (const char* name : {"Ash (Red)", "Elm (Red)", "ASH (Blue)", "Mill(Red)", "Mil (Blue)", "ash",
                           "Start", "start (x)"}) {
    network.AppendNode(name);
  }
  struct {
    int node;
    int station;
    int next;
  } cases[] = {{0, 0, 2},  {1, 1, -1}, {2, 0, 5}, {3, 3, 4},
               {4, 3, -1}, {5, 0, -1}, {6, 6, 7}, {7, 6, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(network.nodeNames[c.node]);
    EXPECT_EQ(network.stations().StationOf(c.node), c.station);
    EXPECT_EQ(network.stations().NextInStation(c.node), c.next);
  }
  EXPECT_EQ(network.FindStationNode("aSh"), 0);
  EXPECT_EQ(network.FindStationNode("Mil"), 3);
  EXPECT_EQ(network.FindStationNode("Oak"), -1);

  // Dropping the last nodes forgets them; a station whose first node is dropped is gone.
  network.DropLastNodes(3);
  EXPECT_EQ(network.stations().NextInStation(2), -1);
  EXPECT_EQ(network.FindStationNode("start"), -1);
  network.AppendNode("START (y)");
  EXPECT_EQ(network.FindStationNode("Start"), 5);
  EXPECT_TRUE(IndexesAgree(network));
}

// Hundreds of stations appended and dropped in random order: the table grows many times and
// its probe runs collide, so an entry lost by a removal or a growth shows up as a station that
// is not found or found at the wrong node.
TEST(StationIndex, FindsEveryStationThroughGrowthAndDrops) {
  constexpr int kStationNames = 400;
  std::mt19937 random(11);
  const auto below = [&random](int limit) {
    return std::uniform_int_distribution<int>(0, limit - 1)(random);
  };
  const auto station = [](int k) { return (k % 2 == 0 ? "s" : "S") + std::to_string(k / 2); };
  Network network;
  for (int step = 0; step < 3000; ++step) {
    // Drops come in runs, so that the stations added last go again, and again after growth.
    if (step % 500 >= 400 && network.nodeCount > 0) {
      network.DropLastNodes(1 + below(std::min<int>(network.nodeCount, 3)));
    } else {
      network.AppendNode(station(below(2 * kStationNames)) + " (L" + std::to_string(step % 3) +
                         ")");
    }
    if (step % 25 != 0) continue;
    ASSERT_TRUE(IndexesAgree(network)) << "step " << step;
    for (int k = 0; k < kStationNames; ++k) {
      const std::string name = "S" + std::to_string(k);
      int first = -1;
      for (int i = 0; i < network.nodeCount && first < 0; ++i) {
        if (NamesEqual(NodeStation(network.nodeNames[i]), name)) first = i;
      }
      ASSERT_EQ(network.FindStationNode(name), first) << "step " << step << ", " << name;
    }
  }
}

}  // namespace
