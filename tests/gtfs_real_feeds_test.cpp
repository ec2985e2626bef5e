// SPDX-License-Identifier: GPL-3.0-or-later
// The GTFS import on the two real feeds of tests/data/gtfs: counts, station names of both kinds
// (complexes merged into one station, stations of one name told apart by their routes) and the
// quickest times of a few journeys. The ride times were checked against the medians that the
// feed's own tables give.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "files/gtfs_import.h"
#include "network/node_names.h"
#include "route/route_search.h"
#include "route/travel_times.h"
#include "support/paths.h"

namespace {

const Network& Subway() {
  static const GtfsImport imported =
      ImportGtfs(SourcePath("tests/data/gtfs/mta-subway-weekday.zip"), {});
  return imported.network;
}

const Network& Lirr() {
  static const GtfsImport imported = ImportGtfs(SourcePath("tests/data/gtfs/mta-lirr.zip"), {});
  return imported.network;
}

int NodesOfStation(const Network& network, const std::string& station) {
  int count = 0;
  for (const std::string& name : network.nodeNames) count += NodeStation(name) == station ? 1 : 0;
  return count;
}

// The quickest time from one station to the quickest of the other's nodes; -1 when unreached.
int32_t QuickestTime(const Network& network, const std::string& from, const std::string& to) {
  const int16_t fromNode = network.FindStationNode(from);
  EXPECT_GE(fromNode, 0) << from;
  EXPECT_GE(network.FindStationNode(to), 0) << to;
  if (fromNode < 0) return -2;
  TravelTimes times;
  times.Search(network, fromNode);
  int32_t best = TravelTimes::kUnreached;
  for (int i = 0; i < network.nodeCount; ++i) {
    if (NodeStation(network.nodeNames[i]) != to || times.time(i) == TravelTimes::kUnreached) {
      continue;
    }
    if (best == TravelTimes::kUnreached || times.time(i) < best) best = times.time(i);
  }
  return best;
}

// The import reports how far it has read stop_times.txt: more and more of it, every few thousand
// rows, and at the end all of its 15 551 943 bytes; the network is the one imported without a
// listener.
TEST(GtfsRealFeeds, ImportReportsTheShareOfStopTimesRead) {
  std::vector<std::pair<int32_t, int32_t>> reports;
  const auto record = [&reports](int32_t done, int32_t total) {
    reports.emplace_back(done, total);
  };
  const GtfsImport imported =
      ImportGtfs(SourcePath("tests/data/gtfs/mta-subway-weekday.zip"), {}, record);
  EXPECT_EQ(imported.network.nodeNames, Subway().nodeNames);
  ASSERT_GT(reports.size(), 10u);
  for (size_t k = 0; k < reports.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(reports[k].second, 15551943 >> 10);
    if (k > 0) {
      EXPECT_GE(reports[k].first, reports[k - 1].first);
    }
  }
  EXPECT_LT(reports.front().first, reports.front().second / 2);
  EXPECT_EQ(reports.back().first, reports.back().second);
}

TEST(GtfsRealFeeds, Counts) {
  struct {
    const char* feed;
    const Network& network;
    int nodes;
    int links;
    int types;
  } cases[] = {{"subway", Subway(), 1023, 4632, 30}, {"lirr", Lirr(), 225, 1341, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    EXPECT_EQ(c.network.nodeCount, c.nodes);
    EXPECT_EQ(c.network.typeCount, c.types);
    EXPECT_EQ(c.network.typeNames.back(), "<Intersection>");
    int links = 0;
    for (int i = 0; i < c.network.nodeCount; ++i) {
      for (int j = 0; j < c.network.nodeCount; ++j) links += c.network.linkTime[i][j] >= 0;
    }
    EXPECT_EQ(links, c.links);
  }
}

TEST(GtfsRealFeeds, SubwayStationNames) {
  struct {
    const char* station;
    int nodes;
  } cases[] = {
      // Complexes of several stations of one name, joined by transfers.txt.
      {"Times Sq-42 St", 10},
      {"Canal St [J Z N Q R W 4 6 6X]", 9},
      {"Fulton St [A C J Z 2 3 4 5]", 8},
      // Distinct stations of one name, told apart by their routes.
      {"86 St [4 5 6 6X]", 4},
      {"86 St [1 2]", 2},
      {"86 St [A C B]", 3},
      {"86 St [N Q R]", 3},
      {"86 St [R]", 1},
      {"Canal St [A C E]", 3},
      {"Canal St [1 2]", 2},
      // Parentheses of a stop name become brackets.
      {"Cathedral Pkwy [110 St] [1]", 1},
      {"South Ferry", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    EXPECT_EQ(NodesOfStation(Subway(), c.station), c.nodes);
  }
  EXPECT_EQ(NodesOfStation(Subway(), "86 St"), 0);
  EXPECT_GE(Subway().FindStationNode("Times Sq-42 St"), 0);
}

TEST(GtfsRealFeeds, LirrLabelsAreTheLongNamesForWantOfShortOnes) {
  EXPECT_EQ(Lirr().typeNames.front(), "Babylon Branch");
  EXPECT_EQ(Lirr().nodeNames.front(), "Jamaica (Babylon Branch)");
  EXPECT_EQ(NodesOfStation(Lirr(), "Jamaica"), 10);
}

TEST(GtfsRealFeeds, QuickestTimes) {
  struct {
    const char* feed;
    const Network& network;
    const char* from;
    const char* to;
    int32_t seconds;
  } cases[] = {
      {"lirr", Lirr(), "Penn Station", "Jamaica", 1140},
      {"lirr", Lirr(), "Penn Station", "Montauk", 9060},
      {"subway", Subway(), "Van Cortlandt Park-242 St", "South Ferry", 3120},
      {"subway", Subway(), "Times Sq-42 St", "Fulton St [A C J Z 2 3 4 5]", 720},
      // The Staten Island Railway is not connected to the rest.
      {"subway", Subway(), "Times Sq-42 St", "Tottenville", TravelTimes::kUnreached},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.feed) + ": " + c.from + " to " + c.to);
    EXPECT_EQ(QuickestTime(c.network, c.from, c.to), c.seconds);
  }
}

}  // namespace

namespace {

// On networks built from real timetables a station's lines often arrive at different times:
// the route ends on the line that arrives soonest, often not at the station's first node.
TEST(GtfsRealFeeds, RoutesEndWhereTheDestinationIsReachedSoonest) {
  for (const char* feed : {"mta-subway-weekday.zip", "mta-lirr.zip"}) {
    SCOPED_TRACE(feed);
    Network network = ImportGtfs(SourcePath(std::string("tests/data/gtfs/") + feed), {}).network;
    network.MarkFirstOfStation();
    std::vector<int16_t> firstNodes;
    for (int16_t i = 0; i < network.nodeCount; ++i) {
      if (network.firstOfStation[i] != 0) firstNodes.push_back(i);
    }
    TravelTimes times;
    std::vector<int16_t> route;
    int16_t routeLength = 0;
    int pairs = 0, otherEnd = 0;
    for (size_t k = 0; k < firstNodes.size(); ++k) {
      const int16_t from = firstNodes[k];
      times.Search(network, from);
      // Per destination station: the node reached soonest and the lowest-index reached node.
      std::vector<int> soonest(network.nodeCount, -1), lowest(network.nodeCount, -1);
      for (int i = 0; i < network.nodeCount; ++i) {
        if (times.time(i) == TravelTimes::kUnreached) continue;
        const int s = network.stations().StationOf(i);
        if (lowest[s] < 0) lowest[s] = i;
        if (soonest[s] < 0 || times.time(i) < times.time(soonest[s])) soonest[s] = i;
      }
      for (const int16_t to : firstNodes) {
        if (to == from || soonest[to] < 0) continue;
        ++pairs;
        if (soonest[to] != lowest[to]) ++otherEnd;
      }
      // The route planner's answer for a few destinations of each start.
      const int16_t to = firstNodes[(k * 7 + 3) % firstNodes.size()];
      FindRoute(network, from, to, route, routeLength);
      if (soonest[to] < 0) {
        EXPECT_EQ(routeLength, 0);
        continue;
      }
      ASSERT_GT(routeLength, 0);
      EXPECT_EQ(route[0], soonest[to])
          << network.nodeNames[from] << " to " << network.nodeNames[to];
      EXPECT_EQ(network.searchDistance[route[0]], times.time(soonest[to]));
    }
    std::cout << feed << ": " << pairs << " connected station pairs, " << otherEnd
              << " reach the destination soonest at another node than its lowest reached one\n";
    RecordProperty(std::string(feed) + " otherEnd", otherEnd);
    EXPECT_GT(otherEnd, 0);
  }
}

}  // namespace
