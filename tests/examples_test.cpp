// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "network/node_names.h"
#include "route/route_search.h"
#include "support/paths.h"
#include "support/temp_dir.h"

// The example scripts import, keep their CR LF line ends, and give the routes worked out for
// them by hand (small.scr) or by a separate search over the script's own data (metro.scr).

namespace {

Network ImportExample(const std::string& name) {
  const std::string path = SourcePath("examples/" + name);
  auto file = File::Open(path, File::Mode::Read);
  EXPECT_TRUE(file.has_value()) << path;
  Network network;
  if (file) ImportScript(*file, network);
  return network;
}

struct Route {
  std::vector<std::string> nodes;  // in travel order
  int time = -1;
};

Route FindStationRoute(Network& network, const std::string& from, const std::string& to) {
  const int16_t fromNode = network.FindStationNode(from);
  const int16_t toNode = network.FindStationNode(to);
  EXPECT_GE(fromNode, 0) << from;
  EXPECT_GE(toNode, 0) << to;
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  FindRoute(network, fromNode, toNode, route, routeLength);
  Route result;
  for (int i = routeLength - 1; i >= 0; --i) result.nodes.push_back(network.nodeNames[route[i]]);
  if (routeLength > 0) result.time = network.searchDistance[route[0]];
  return result;
}

// The places where a route changes lines: each pair of consecutive nodes of one station.
std::vector<std::string> Changes(const Route& route) {
  std::vector<std::string> changes;
  for (size_t k = 1; k < route.nodes.size(); ++k) {
    if (SplitNodeName(route.nodes[k - 1], NamePart::Station) ==
        SplitNodeName(route.nodes[k], NamePart::Station)) {
      changes.push_back(route.nodes[k - 1] + " -> " + route.nodes[k]);
    }
  }
  return changes;
}

TEST(ExamplesTest, ScriptsKeepTheirCrLfLineEnds) {
  for (const char* name : {"small.scr", "metro.scr"}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadWholeFile(SourcePath(std::string("examples/") + name));
    ASSERT_FALSE(bytes.empty());
    size_t lineFeeds = 0;
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (bytes[k] != '\n') continue;
      ++lineFeeds;
      ASSERT_TRUE(k > 0 && bytes[k - 1] == '\r') << "a LF without CR at byte " << k;
    }
    EXPECT_GT(lineFeeds, 20u);
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "*\r\n");
  }
}

TEST(ExamplesTest, SmallScriptGivesThreeLinesMeetingAtOakAndAsh) {
  Network network = ImportExample("small.scr");
  EXPECT_EQ(network.nodeNames, (std::vector<std::string>{"Elm (Red)", "Oak (Red)", "Ash (Red)",
                                                         "Oak (Blue)", "Pine (Blue)", "Ash (Green)",
                                                         "Birch (Green)", "Cedar (Green)"}));
  EXPECT_EQ(network.typeNames,
            (std::vector<std::string>{"Red", "Blue", "Green", "<Intersection>"}));

  const struct {
    const char* from;
    const char* to;
    std::vector<std::string> nodes;
    int time;
  } cases[] = {
      {"Elm", "Pine", {"Elm (Red)", "Oak (Red)", "Oak (Blue)", "Pine (Blue)"}, 150 + 120 + 105},
      {"Pine",
       "Cedar",
       {"Pine (Blue)", "Oak (Blue)", "Oak (Red)", "Ash (Red)", "Ash (Green)", "Birch (Green)",
        "Cedar (Green)"},
       105 + 90 + 240 + 60 + 132 + 114},
      {"Cedar",
       "Elm",
       {"Cedar (Green)", "Birch (Green)", "Ash (Green)", "Ash (Red)", "Oak (Red)", "Elm (Red)"},
       114 + 132 + 75 + 240 + 150},
      {"Oak", "Ash", {"Oak (Red)", "Ash (Red)"}, 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const Route route = FindStationRoute(network, c.from, c.to);
    EXPECT_EQ(route.nodes, c.nodes);
    EXPECT_EQ(route.time, c.time);
  }
}

TEST(ExamplesTest, MetroScriptGivesSevenLinesAndTheirRoutes) {
  Network network = ImportExample("metro.scr");
  EXPECT_EQ(network.nodeCount, 344);
  EXPECT_EQ(network.typeNames, (std::vector<std::string>{"Red", "Blue", "Green", "Yellow", "Orange",
                                                         "Purple", "Silver", "<Intersection>"}));
  // Central is served by four lines: twelve interchange links.
  int centralLinks = 0;
  for (int i = 0; i < network.nodeCount; ++i) {
    for (int j = 0; j < network.nodeCount; ++j) {
      if (network.linkType[i][j] == 7 && network.linkTime[i][j] >= 0 &&
          SplitNodeName(network.nodeNames[i], NamePart::Station) == "Central") {
        ++centralLinks;
      }
    }
  }
  EXPECT_EQ(centralLinks, 12);

  const struct {
    const char* from;
    const char* to;
    int time;
    size_t nodes;
    const char* first;
    const char* last;
    std::vector<std::string> changes;
  } cases[] = {
      {"Fairfield Green", "Alderham", 147, 2, "Fairfield Green (Red)", "Alderham (Red)", {}},
      {"Stoneford Road",
       "Copperworth",
       844,
       7,
       "Stoneford Road (Green)",
       "Copperworth (Blue)",
       {"Market Cross (Green) -> Market Cross (Purple)",
        "Harbour Gate (Purple) -> Harbour Gate (Blue)"}},
      // The route ends on the Orange line, which reaches Old Mill sooner than the station's
      // first node, Old Mill (Yellow).
      {"Flintbury Street",
       "Old Mill",
       1969,
       14,
       "Flintbury Street (Silver)",
       "Old Mill (Orange)",
       {"Fenwick (Silver) -> Fenwick (Orange)"}},
      {"Saltford",
       "Daleley Road",
       1863,
       12,
       "Saltford (Yellow)",
       "Daleley Road (Green)",
       {"Central (Yellow) -> Central (Green)"}},
      {"Foxhill Common",
       "Tansyham Common",
       5558,
       36,
       "Foxhill Common (Blue)",
       "Tansyham Common (Purple)",
       {"Central (Blue) -> Central (Yellow)",
        "Lindqvist Park (Yellow) -> Lindqvist Park (Purple)"}},
      // The Red line's two ends: quicker round the other lines than along the Red line.
      {"Bellwick",
       "Brookgate Road",
       7369,
       49,
       "Bellwick (Red)",
       "Brookgate Road (Red)",
       {"Elmhurst (Red) -> Elmhurst (Silver)",
        "Ch\xE2teau Gardens (Silver) -> Ch\xE2teau Gardens (Blue)",
        "Harbour Gate (Blue) -> Harbour Gate (Orange)",
        "Kingsbridge (Orange) -> Kingsbridge (Red)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    const Route route = FindStationRoute(network, c.from, c.to);
    ASSERT_EQ(route.nodes.size(), c.nodes);
    EXPECT_EQ(route.nodes.front(), c.first);
    EXPECT_EQ(route.nodes.back(), c.last);
    EXPECT_EQ(Changes(route), c.changes);
    EXPECT_EQ(route.time, c.time);
  }
}

}  // namespace

namespace {

// Over every pair of stations of the metro: the route ends at the destination node reached
// soonest, so its time is the quickest time to the station and never more than that of the
// station's lowest reached node, where the route used to end.
TEST(ExamplesTest, MetroRoutesEndWhereTheDestinationIsReachedSoonest) {
  Network network = ImportExample("metro.scr");
  network.MarkFirstOfStation();
  std::vector<int16_t> firstNodes;
  for (int16_t i = 0; i < network.nodeCount; ++i) {
    if (network.firstOfStation[i] != 0) firstNodes.push_back(i);
  }
  // The destination node reached soonest (lowest index of equal times) and the lowest-index
  // reached node of `to`'s station, from the distances of the last search.
  std::vector<std::string> stations;
  for (const std::string& name : network.nodeNames) {
    stations.push_back(SplitNodeName(name, NamePart::Station));
  }
  const auto ends = [&](int16_t to) {
    int soonest = -1, lowest = -1;
    for (int i = 0; i < network.nodeCount; ++i) {
      if (network.searchSettled[i] == 0 || stations[i] != stations[to]) continue;
      if (lowest < 0) lowest = i;
      if (soonest < 0 || network.searchDistance[i] < network.searchDistance[soonest]) soonest = i;
    }
    return std::pair{soonest, lowest};
  };
  int pairs = 0, otherEnd = 0;
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  for (const int16_t from : firstNodes) {
    // The times from a station do not depend on the destination: one search gives every pair's
    // two ends; a route to every seventh station checks where it ends.
    FindRoute(network, from, from, route, routeLength);
    for (size_t k = 0; k < firstNodes.size(); ++k) {
      const auto [soonest, lowest] = ends(firstNodes[k]);
      ASSERT_GE(soonest, 0);
      ++pairs;
      if (soonest != lowest) ++otherEnd;
    }
    for (size_t k = from % 7; k < firstNodes.size(); k += 7) {
      const int16_t to = firstNodes[k];
      FindRoute(network, from, to, route, routeLength);
      ASSERT_GT(routeLength, 0) << from << " to " << to;
      EXPECT_EQ(route[0], ends(to).first) << from << " to " << to;
    }
  }
  std::cout << pairs << " station pairs, " << otherEnd
            << " reach the destination sooner at another node than its lowest reached one\n";
  RecordProperty("otherEnd", otherEnd);
  EXPECT_GT(otherEnd, 0);
}

}  // namespace
