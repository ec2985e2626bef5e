// SPDX-License-Identifier: GPL-3.0-or-later
// The route search, its trace-back and its progress reports.
// Sections: fixtures; worked examples and faults; edge cases; progress; the comparison
// with the step-by-step search on random networks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "route/route_search.h"
#include "route/route_trace.h"
#include "support/literal_route.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/random_network.h"
#include "text/name_compare.h"

namespace {

// --- Fixtures ------------------------------------------------------------------------------

struct Outcome {
  std::vector<int16_t> route;  // as stored: last node first, then the temporary start node
  int16_t routeLength = -7;    // -7: never written
};

Outcome Search(Network& network, int16_t fromNode, int16_t toNode) {
  Outcome outcome;
  FindRoute(network, fromNode, toNode, outcome.route, outcome.routeLength);
  return outcome;
}

// The route in travel order, without the temporary start node.
std::vector<int16_t> TravelOrder(const Outcome& outcome) {
  std::vector<int16_t> nodes;
  for (int i = outcome.routeLength - 1; i >= 0; --i) nodes.push_back(outcome.route[i]);
  return nodes;
}

// What a small script makes: Mill - X on the Red line (330 s), P - X - D on the Blue line (150 s
// each), and changes of 0 s both ways between the two X nodes.
Network ZeroChangeNetwork() {
  return BuildNetwork({"Mill (Red)", "X (Red)", "P (Blue)", "X (Blue)", "D (Blue)"},
                      {{0, 1, 330}, {2, 3, 150}, {3, 4, 150}, {1, 3, 0}});
}

// Records the search's progress reports.
struct Reports {
  std::vector<std::pair<int32_t, int32_t>> calls;  // (done, total)
  void operator()(int32_t done, int32_t total) { calls.emplace_back(done, total); }
};

// --- Worked examples and faults ------------------------------------------------------------

TEST(FindRoute, WorkedExampleAcrossTwoLines) {
  Network network = BuildNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
                                 {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}});
  const Outcome outcome = Search(network, 0, 3);

  EXPECT_EQ(outcome.routeLength, 4);
  ASSERT_GE(outcome.route.size(), 5u);
  EXPECT_EQ(std::vector<int16_t>(outcome.route.begin(), outcome.route.begin() + 5),
            (std::vector<int16_t>{3, 2, 1, 0, 4}));
  EXPECT_EQ(
      std::vector<int16_t>(network.searchDistance.begin(), network.searchDistance.begin() + 4),
      (std::vector<int16_t>{0, 100, 130, 330}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(network.searchSettled[i], 1) << "node " << i;
}

TEST(FindRoute, RouteEndsAtTheDestinationNodeReachedSoonest) {
  Network network = BuildNetwork({"Ash (Red)", "Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
                                 {{0, 1, 400}, {2, 3, 100}, {0, 2, 60}, {1, 3, 60}});
  const Outcome outcome = Search(network, 0, 1);

  EXPECT_EQ(TravelOrder(outcome), (std::vector<int16_t>{2, 3}));
  EXPECT_EQ(outcome.route[outcome.routeLength], 4) << "the walk ends at the temporary start";
  EXPECT_EQ(network.searchDistance[0], 0);
  EXPECT_EQ(network.searchDistance[2], 0);
  EXPECT_EQ(network.searchDistance[3], 100);
  EXPECT_EQ(network.searchDistance[1], 160);
}

// Destination stations served by two or three lines, reached at different times and in
// different index orders: the route ends at the node reached soonest, the lowest index of equal
// times, and its time is that node's distance.
TEST(FindRoute, RouteEndsWhereTheDestinationStationIsReachedSoonest) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    std::vector<Link> links;
    int16_t fromNode;
    int16_t toNode;
    std::vector<int16_t> route;
    int16_t time;
  } cases[] = {
      {"first node slowest",
       {"A (r)", "D (r)", "D (b)", "D (g)"},
       {{0, 1, 300, Direction::OneWay},
        {0, 2, 100, Direction::OneWay},
        {0, 3, 200, Direction::OneWay}},
       0,
       1,
       {0, 2},
       100},
      {"first node fastest",
       {"A (r)", "D (r)", "D (b)", "D (g)"},
       {{0, 1, 50, Direction::OneWay},
        {0, 2, 100, Direction::OneWay},
        {0, 3, 200, Direction::OneWay}},
       0,
       1,
       {0, 1},
       50},
      {"first node unreachable",
       {"A (r)", "D (r)", "D (b)", "D (g)"},
       {{0, 2, 150, Direction::OneWay}, {0, 3, 120, Direction::OneWay}},
       0,
       2,
       {0, 3},
       120},
      {"equal times: the lower index",
       {"A (r)", "D (r)", "D (b)", "D (g)"},
       {{0, 1, 200, Direction::OneWay},
        {0, 2, 100, Direction::OneWay},
        {0, 3, 100, Direction::OneWay}},
       0,
       3,
       {0, 2},
       100},
      {"destination nodes on both sides of the start",
       {"D (r)", "A (r)", "D (b)"},
       {{1, 0, 90, Direction::OneWay}, {1, 2, 80, Direction::OneWay}},
       1,
       0,
       {1, 2},
       80},
      {"a change inside the destination station is not taken",
       {"A (r)", "D (r)", "D (b)"},
       {{0, 2, 100, Direction::OneWay}, {2, 1, 60}},
       0,
       1,
       {0, 2},
       100},
      {"same station: its first node alone",
       {"A (r)", "D (r)", "D (b)", "D (g)"},
       {{0, 1, 10}, {2, 3, 0}},
       2,
       3,
       {1},
       0},
      {"destination named like the temporary end node",
       {"A (r)", "End (r)", "End (b)"},
       {{0, 1, 200, Direction::OneWay}, {0, 2, 100, Direction::OneWay}},
       0,
       1,
       {0, 2},
       100},
      {"destination named like the temporary start node",
       {"A (r)", "Start (r)", "Start (b)"},
       {{0, 1, 200, Direction::OneWay}, {0, 2, 100, Direction::OneWay}},
       0,
       1,
       {0, 2},
       100},
      {"unreachable destination",
       {"A (r)", "D (r)", "D (b)"},
       {{1, 0, 10, Direction::OneWay}, {2, 0, 10, Direction::OneWay}},
       0,
       1,
       {},
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Network network = BuildNetwork(c.names, c.links);
    const Outcome outcome = Search(network, c.fromNode, c.toNode);
    EXPECT_EQ(TravelOrder(outcome), c.route);
    if (outcome.routeLength > 0) {
      EXPECT_EQ(network.searchDistance[outcome.route[0]], c.time);
    }
  }
}

TEST(FindRoute, StepsBackWhereTheLowestPredecessorIsADeadEnd) {
  // From P: X (Red) is reached through X (Blue) at no cost, so it is X (Blue)'s lowest
  // predecessor, but its own only predecessor is X (Blue) again.
  Network network = ZeroChangeNetwork();
  const Outcome outcome = Search(network, 2, 4);
  EXPECT_EQ(TravelOrder(outcome), (std::vector<int16_t>{2, 3, 4}));
  EXPECT_EQ(network.searchDistance[4], 300);

  // The walk without stepping back gives up here: the fixture shows the fault.
  Network literal = ZeroChangeNetwork();
  std::vector<int16_t> route;
  int16_t routeLength = -1;
  LiteralFindRoute(literal, 2, 4, route, routeLength);
  EXPECT_EQ(routeLength, 0);
}

TEST(FindRoute, LowerIndexPredecessorWinsOverTheOneSettledFirst) {
  // D is reached in 15 s both through P (settled first, at 5 s) and through Q (at 10 s).
  Network network =
      BuildNetwork({"S (a)", "Q (a)", "P (a)", "D (a)"}, {{0, 2, 5, Direction::OneWay},
                                                          {0, 1, 10, Direction::OneWay},
                                                          {2, 3, 10, Direction::OneWay},
                                                          {1, 3, 5, Direction::OneWay}});
  EXPECT_EQ(TravelOrder(Search(network, 0, 3)), (std::vector<int16_t>{0, 1, 3}));
}

TEST(FindRoute, StaleDistancesOfUnsettledNodesAreNoPredecessors) {
  // Node 0 was reached by an earlier search (distance 0) and cannot be reached from A; its
  // stale distance plus its link to C equals C's distance now.
  Network network =
      BuildNetwork({"Z (a)", "A (a)", "B (a)", "C (a)"},
                   {{0, 3, 200, Direction::OneWay}, {1, 2, 100, Direction::OneWay}, {2, 3, 100}});
  Search(network, 0, 3);
  ASSERT_EQ(network.searchDistance[0], 0);

  const Outcome outcome = Search(network, 1, 3);
  EXPECT_EQ(TravelOrder(outcome), (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(network.searchSettled[0], 0);
  EXPECT_EQ(network.searchDistance[0], 0) << "an unsettled node keeps its earlier distance";
}

TEST(TraceRoute, WalksBackOverTheTimesOfTheSettledNodes) {
  // Networks as the search leaves them before it drops its temporary nodes: "Start" and "End"
  // last, with the zero links into the start station and out of the destination station.
  struct {
    const char* name;
    Network network;
    std::vector<int> startStation, destinationStation;
    std::vector<int16_t> distances, settled;
    std::vector<int16_t> route;  // as stored, the temporary start node last
  } cases[] = {
      {"a dead end at the lowest predecessor",
       ZeroChangeNetwork(),
       {2},
       {4},
       {480, 150, 0, 150, 300, 0, 300},
       {1, 1, 1, 1, 1, 1, 1},
       {4, 3, 2, 5}},
      {"the destination's first node holds times of an earlier search",
       BuildNetwork({"K (a)", "Oak (a)", "A (a)", "Oak (b)"},
                    {{0, 1, 10, Direction::OneWay}, {2, 3, 30, Direction::OneWay}}),
       {2},
       {1, 3},
       {10, 20, 0, 30, 0, 30},
       {0, 0, 1, 1, 1, 1},
       {3, 2, 4}},
      {"nothing reached",
       BuildNetwork({"A (a)", "B (a)"}, {}),
       {0},
       {1},
       {0, 5, 0, 0},
       {1, 0, 1, 0},
       {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Network& network = c.network;
    const int n = network.nodeCount;
    network.AppendNode("Start");
    network.AppendNode("End");
    for (const int i : c.startStation) network.SetLinkTime(n, i, 0);
    for (const int i : c.destinationStation) network.SetLinkTime(i, n + 1, 0);
    network.searchDistance = c.distances;
    network.searchSettled = c.settled;

    std::vector<int16_t> route;
    int16_t routeLength = -1;
    TraceRoute(network, static_cast<int16_t>(n), static_cast<int16_t>(n + 1), route, routeLength);
    if (c.route.empty()) {
      EXPECT_EQ(routeLength, 0);
      continue;
    }
    ASSERT_EQ(routeLength, static_cast<int16_t>(c.route.size() - 1));
    EXPECT_EQ(std::vector<int16_t>(route.begin(), route.begin() + routeLength + 1), c.route);
  }
}

// --- Edge cases ----------------------------------------------------------------------------

TEST(FindRoute, BoundOf32000AndSumsBeyond16Bits) {
  // 3 -> 5 would wrap to a negative 16-bit sum (20000 + 32767).
  Network network = BuildNetwork({"A (a)", "B (a)", "C (a)", "D (a)", "E (a)", "F (a)"},
                                 {{0, 1, 31999, Direction::OneWay},
                                  {0, 2, 32000, Direction::OneWay},
                                  {0, 3, 20000, Direction::OneWay},
                                  {3, 4, 12000, Direction::OneWay},
                                  {3, 5, 32767, Direction::OneWay}});
  struct {
    int16_t node;
    bool settled;
    int16_t distance;
  } cases[] = {{1, true, 31999}, {2, false, 0}, {3, true, 20000}, {4, false, 0}, {5, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(network.nodeNames[c.node]);
    const Outcome outcome = Search(network, 0, c.node);
    EXPECT_EQ(network.searchSettled[c.node], c.settled ? 1 : 0);
    if (c.settled) {
      EXPECT_EQ(network.searchDistance[c.node], c.distance);
      EXPECT_EQ(outcome.route[0], c.node);
    } else {
      EXPECT_EQ(outcome.routeLength, 0);
    }
  }
}

TEST(FindRoute, NegativeEntriesAreNoLinks) {
  // K has a lower index than B and its negative entry to C would fit C's time exactly.
  struct {
    int16_t negative;
    int16_t kTime;
  } cases[] = {{-1, 201}, {-50, 250}, {-32768, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.negative);
    Network network =
        BuildNetwork({"A (a)", "K (a)", "B (a)", "C (a)"}, {{0, 1, c.kTime, Direction::OneWay},
                                                            {0, 2, 100, Direction::OneWay},
                                                            {2, 3, 100, Direction::OneWay},
                                                            {1, 3, c.negative, Direction::OneWay}});
    EXPECT_EQ(TravelOrder(Search(network, 0, 3)), (std::vector<int16_t>{0, 2, 3}));
    EXPECT_EQ(network.searchDistance[3], 200);

    // Only the negative entry leads to D.
    network.AppendNode("D (a)");
    network.SetLinkTime(1, 4, c.negative);
    EXPECT_EQ(Search(network, 0, 4).routeLength, 0);
    EXPECT_EQ(network.searchSettled[4], 0);
  }
}

TEST(FindRoute, LinksAreDirectedAndZeroTimeLinksCount) {
  Network network = BuildNetwork({"A (a)", "B (a)", "C (a)"},
                                 {{0, 1, 0, Direction::OneWay}, {1, 2, 40, Direction::OneWay}});
  const Outcome forward = Search(network, 0, 2);
  EXPECT_EQ(TravelOrder(forward), (std::vector<int16_t>{0, 1, 2}));
  EXPECT_EQ(network.searchDistance[1], 0);
  EXPECT_EQ(network.searchDistance[2], 40);

  const Outcome backward = Search(network, 2, 0);
  EXPECT_EQ(backward.routeLength, 0);
  EXPECT_EQ(network.searchSettled[0], 0);
  EXPECT_EQ(network.searchSettled[1], 0);
  EXPECT_EQ(network.searchSettled[2], 1);
}

TEST(FindRoute, StartAndDestinationInOneStation) {
  // Every node of the station gets time 0; the route is the station's lowest node alone,
  // unless a zero-time link from another of its nodes leads there.
  struct {
    const char* name;
    bool zeroLink;
    std::vector<int16_t> route;
  } cases[] = {{"no link between the two", false, {0}}, {"zero link into node 0", true, {2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Network network =
        BuildNetwork({"Ash (Red)", "Elm (Red)", "ASH (Blue)"}, {{0, 1, 100}, {1, 2, 50}});
    if (c.zeroLink) network.SetLinkTime(2, 0, 0);
    EXPECT_EQ(TravelOrder(Search(network, 2, 0)), c.route);
    EXPECT_EQ(network.searchDistance[0], 0);
    EXPECT_EQ(network.searchDistance[2], 0);
    EXPECT_EQ(network.searchDistance[1], 50);
  }
}

TEST(FindRoute, StationNamesMatchWithoutRegardToCase) {
  // Node 1 can be reached only as a node of the start station.
  struct {
    const char* first;
    const char* second;
    bool sameStation;
  } cases[] = {
      {"Ash (Red)", "ASH (Blue)", true},
      {"Caf\xE9 (Red)", "CAF\xC9 (Blue)", true},  // the accented last letter folds too
      {"\x8Akofja (Red)", "\x9Akofja (Blue)", true},
      {"Ash (Red)", "Ashe (Blue)", false},
      {"Ash (Red)", "Asj (Blue)", false},
      {"Ash (Red)", "Bsh (Blue)", false},
      // The station part as the node names split it, with or without a type part.
      {"Ash (Red)", "ash", true},
      {"Ash", "ASH (Blue)", true},
      {"Mill(Red)", "Mil (Blue)", true},
      {"X(Y)", "Z(W)", true},
      {"(Y) Z", "(y) z (Blue)", true},
      {"A (B) (C)", "a (D)", true},
      {"Ash (Red)", "Ash(Blue)", false},
      {"Ash (Red)", "Ash x(Blue)", false},
      {"Ash (Red)", "Ash(", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " and " + c.second);
    Network network = BuildNetwork({c.first, c.second, "Oak (Red)"}, {{0, 2, 10}});
    Search(network, 0, 2);
    EXPECT_EQ(network.searchSettled[1], c.sameStation ? 1 : 0);
    EXPECT_EQ(network.searchDistance[1], 0);
  }
}

TEST(FindRoute, StationsNamedLikeTheTemporaryNodes) {
  // Real stations named "Start" or "End" also match the temporary node of that name; no real
  // node's time or the route may change because of it.
  struct {
    const char* from;
    const char* to;
  } cases[] = {{"Start (Red)", "Oak (Red)"}, {"START", "Oak (Red)"},
               {"End (Red)", "Oak (Red)"},   {"Ash (Red)", "Start (Red)"},
               {"Ash (Red)", "End (Red)"},   {"Ash (Red)", "end"},
               {"Start (Red)", "End (Red)"}, {"End (Red)", "Start (Red)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.to);
    Network network = BuildNetwork({c.from, "Mid (Red)", c.to}, {{0, 1, 40}, {1, 2, 60}});
    const Outcome outcome = Search(network, 0, 2);
    EXPECT_EQ(TravelOrder(outcome), (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(
        std::vector<int16_t>(network.searchDistance.begin(), network.searchDistance.begin() + 3),
        (std::vector<int16_t>{0, 40, 100}));
    EXPECT_EQ(network.nodeCount, 3);
  }
}

TEST(FindRoute, RouteThroughEveryNodeStoresAllOfThemAndTheStart) {
  Network network = BuildNetwork({"A (a)", "B (a)", "C (a)", "D (a)", "E (a)"},
                                 {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}});
  const Outcome outcome = Search(network, 0, 4);
  EXPECT_EQ(outcome.routeLength, 5);
  ASSERT_EQ(outcome.route.size(), 7u);
  EXPECT_EQ(TravelOrder(outcome), (std::vector<int16_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(outcome.route[5], 5);
}

TEST(FindRoute, StartOutsideTheNetworkChangesNothing) {
  for (const int16_t fromNode : {int16_t{-1}, int16_t{3}, int16_t{32767}}) {
    SCOPED_TRACE(fromNode);
    Reports reports;
    Network network = BuildNetwork({"A (a)", "B (a)", "C (a)"}, {{0, 1, 5}});
    network.searchSettled = {1, 0, 1};
    network.searchDistance = {7, 8, 9};
    std::vector<int16_t> route = {42};
    int16_t routeLength = 42;
    FindRoute(network, fromNode, 1, route, routeLength, reports);
    EXPECT_EQ(route, std::vector<int16_t>{42});
    EXPECT_EQ(routeLength, 42);
    EXPECT_EQ(network.nodeCount, 3);
    EXPECT_EQ(network.searchSettled, (std::vector<int16_t>{1, 0, 1}));
    EXPECT_EQ(network.searchDistance, (std::vector<int16_t>{7, 8, 9}));
    EXPECT_TRUE(reports.calls.empty());
  }
}

TEST(FindRoute, DestinationOutsideTheNetworkGivesNoRoute) {
  for (const int16_t toNode : {int16_t{-1}, int16_t{3}, int16_t{4}}) {
    SCOPED_TRACE(toNode);
    Network network = BuildNetwork({"A (a)", "B (a)", "C (a)"}, {{0, 1, 5}});
    const Outcome outcome = Search(network, 0, toNode);
    EXPECT_EQ(outcome.routeLength, 0);
    EXPECT_EQ(network.searchDistance[1], 5) << "the times are still found";
    EXPECT_EQ(network.searchSettled[2], 0);
  }
}

TEST(FindRoute, LeavesNodesAndLinksAsBeforeAndRepeatsItself) {
  RandomNetworkOptions options = AwkwardNetworkOptions(30);
  options.unreachablePart = false;
  Network network = RandomNetwork(7, options);
  const Network untouched = RandomNetwork(7, options);

  const Outcome first = Search(network, 3, 17);
  const std::vector<int16_t> distances = network.searchDistance;
  const std::vector<int16_t> settled = network.searchSettled;
  EXPECT_TRUE(SameNetwork(untouched, network));

  const Outcome second = Search(network, 3, 17);
  EXPECT_EQ(TravelOrder(second), TravelOrder(first));
  for (int i = 0; i < network.nodeCount; ++i) {
    EXPECT_EQ(network.searchSettled[i], settled[i]) << "node " << i;
    if (settled[i] != 0) {
      EXPECT_EQ(network.searchDistance[i], distances[i]) << "node " << i;
    }
  }
  EXPECT_TRUE(SameNetwork(untouched, network));
}

TEST(FindRoute, NodeAppendedAfterASearchHasNoLinks) {
  // The temporary nodes' zero links must not come back with the next node.
  Network network = BuildNetwork({"A (a)", "B (a)"}, {{0, 1, 5}});
  Search(network, 0, 1);
  network.AppendNode("Start");
  network.AppendNode("End");
  for (int i = 0; i < 4; ++i) {
    for (int j = 2; j < 4; ++j) {
      EXPECT_EQ(network.linkTime[i][j], -1) << i << " to " << j;
      EXPECT_EQ(network.linkTime[j][i], -1) << j << " to " << i;
    }
  }
}

// --- Progress ----------------------------------------------------------------------------

TEST(FindRoute, ReportsEveryIterationAlsoWhenNothingIsLeftToSettle) {
  // Four nodes, so six during the search: five iterations, the last ones settling nothing.
  Network network =
      BuildNetwork({"A (a)", "B (a)", "C (a)", "D (a)"}, {{0, 1, 10, Direction::OneWay}});
  Reports reports;
  Outcome outcome;
  FindRoute(network, 0, 1, outcome.route, outcome.routeLength, reports);
  EXPECT_EQ(outcome.routeLength, 2);
  EXPECT_EQ(reports.calls,
            (std::vector<std::pair<int32_t, int32_t>>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}));
}

// A sink may ask for its next report; the iterations in between run without one and the
// search gives what it gives with a report after every iteration.
TEST(FindRoute, ReportsOnlyTheIterationsTheSinkAsksFor) {
  const RandomNetworkOptions options = AwkwardNetworkOptions(40);
  Network network = RandomNetwork(20261223, options);
  Outcome everyStep;
  Reports reports;
  FindRoute(network, 0, 7, everyStep.route, everyStep.routeLength, reports);
  ASSERT_EQ(reports.calls.size(), 41u);
  const std::vector<int16_t> distances = network.searchDistance;
  const std::vector<int16_t> settled = network.searchSettled;

  std::vector<int32_t> asked;
  const auto everyFifth = [&asked](int32_t done, int32_t total) {
    EXPECT_EQ(total, 42);
    asked.push_back(done);
    return done + 5;
  };
  Outcome sparse;
  FindRoute(network, 0, 7, sparse.route, sparse.routeLength, everyFifth);
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 6, 11, 16, 21, 26, 31, 36, 41}));
  EXPECT_EQ(network.searchDistance, distances);
  EXPECT_EQ(network.searchSettled, settled);
  EXPECT_EQ(TravelOrder(sparse), TravelOrder(everyStep));
}

TEST(FindRoute, SingleNodeNetworkRunsTwoIterations) {
  Reports reports;
  Network network = BuildNetwork({"Solo (a)"}, {});
  network.searchDistance[0] = 99;
  Outcome outcome;
  FindRoute(network, 0, 0, outcome.route, outcome.routeLength, reports);
  EXPECT_EQ(TravelOrder(outcome), std::vector<int16_t>{0});
  EXPECT_EQ(network.searchSettled[0], 1);
  EXPECT_EQ(network.searchDistance[0], 0);
  EXPECT_EQ(reports.calls, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {2, 3}}));
}

// --- Comparison with the step-by-step search -----------------------------------------------

std::string StationOf(const Network& network, int node) {
  return SplitNodeName(network.nodeNames[node], NamePart::Station);
}

// The real node of toNode's station that the search settled soonest (the lowest index of equal
// times), or -1.
int SoonestReachedDestination(const Network& network, int16_t toNode) {
  const std::string station = StationOf(network, toNode);
  int soonest = -1;
  for (int i = 0; i < network.nodeCount; ++i) {
    if (network.searchSettled[i] == 0 || !NamesEqual(StationOf(network, i), station)) continue;
    if (soonest < 0 || network.searchDistance[i] < network.searchDistance[soonest]) soonest = i;
  }
  return soonest;
}

// A sound route: distinct nodes, from the start station at time 0 to the node of the
// destination station reached soonest, each step a link that the times fit exactly.
void ExpectSoundRoute(const Network& network, int16_t fromNode, int16_t toNode,
                      const Outcome& outcome) {
  const int n = network.nodeCount;
  ASSERT_GT(outcome.routeLength, 0);
  ASSERT_LE(outcome.routeLength, n);
  EXPECT_EQ(outcome.route[outcome.routeLength], n) << "ends at the temporary start node";
  EXPECT_EQ(outcome.route[0], SoonestReachedDestination(network, toNode));
  const std::vector<int16_t> nodes = TravelOrder(outcome);
  std::vector<bool> seen(n, false);
  for (const int16_t node : nodes) {
    ASSERT_TRUE(node >= 0 && node < n) << node;
    EXPECT_FALSE(seen[node]) << "node " << node << " twice";
    seen[node] = true;
    EXPECT_EQ(network.searchSettled[node], 1) << node;
  }
  EXPECT_TRUE(NamesEqual(StationOf(network, nodes.front()), StationOf(network, fromNode)));
  EXPECT_EQ(network.searchDistance[nodes.front()], 0);
  int32_t time = 0;
  for (size_t i = 1; i < nodes.size(); ++i) {
    const int32_t t = network.linkTime[nodes[i - 1]][nodes[i]];
    ASSERT_GE(t, 0) << nodes[i - 1] << " to " << nodes[i];
    EXPECT_EQ(network.searchDistance[nodes[i - 1]] + t, network.searchDistance[nodes[i]]);
    time += t;
  }
  EXPECT_EQ(time, network.searchDistance[nodes.back()]);
}

struct Variant {
  const char* name;
  int16_t maxTime;
  double zeroTimeShare;
  double linkDensity;
};

TEST(FindRoute, MatchesTheStepByStepSearchOnRandomNetworks) {
  constexpr uint32_t kSeed = 20240517;
  std::cout << "random networks from seed " << kSeed << "\n";
  const Variant variants[] = {
      {"awkward", 300, 0.2, 0.25},
      {"many ties", 2, 0.6, 0.3},  // zero-time links between nodes of equal time
      {"near the bound", 16000, 0.1, 0.3},
      {"beyond 16 bits", 32767, 0.1, 0.4},
      {"sparse", 300, 0.3, 0.08},
      {"dense", 300, 0.1, 0.9},  // nodes with many links, which the search sifts first
  };
  std::mt19937 draw(kSeed);
  int searches = 0, reached = 0, literalGaveUp = 0, otherLastNode = 0;
  for (int round = 0; round < 300; ++round) {
    const auto seed = static_cast<uint32_t>(draw());
    const Variant& variant = variants[round % std::size(variants)];
    RandomNetworkOptions options = AwkwardNetworkOptions(1 + static_cast<int>(seed % 40));
    options.maxTime = variant.maxTime;
    options.zeroTimeShare = variant.zeroTimeShare;
    options.linkDensity = variant.linkDensity;
    Network network = RandomNetwork(seed, options);
    const int n = network.nodeCount;
    // Times left by an earlier search; a search must keep those of nodes it does not settle.
    for (int i = 0; i < n; ++i) {
      network.searchDistance[i] = static_cast<int16_t>(draw() % 32000);
      network.searchSettled[i] = static_cast<int16_t>(draw() % 2);
    }

    for (int query = 0; query < 4; ++query) {
      const auto fromNode = static_cast<int16_t>(draw() % n);
      const auto toNode = static_cast<int16_t>(draw() % n);
      SCOPED_TRACE(testing::Message() << variant.name << " network seed " << seed << ", " << n
                                      << " nodes, from " << fromNode << " to " << toNode);
      const std::vector<int16_t> distancesBefore = network.searchDistance;
      const std::vector<int16_t> settledBefore = network.searchSettled;

      Outcome literal;
      LiteralFindRoute(network, fromNode, toNode, literal.route, literal.routeLength);
      const std::vector<int16_t> literalDistances(network.searchDistance.begin(),
                                                  network.searchDistance.begin() + n);
      const std::vector<int16_t> literalSettled(network.searchSettled.begin(),
                                                network.searchSettled.begin() + n);

      network.searchDistance = distancesBefore;
      network.searchSettled = settledBefore;
      const Outcome fast = Search(network, fromNode, toNode);
      ASSERT_EQ(network.nodeCount, n);
      ASSERT_EQ(
          std::vector<int16_t>(network.searchSettled.begin(), network.searchSettled.begin() + n),
          literalSettled);
      ASSERT_EQ(
          std::vector<int16_t>(network.searchDistance.begin(), network.searchDistance.begin() + n),
          literalDistances);

      ++searches;
      // The step-by-step search ends at the lowest-index destination node it reached; where
      // that is not the one reached soonest, the route differs and only its soundness counts.
      if (literal.routeLength > 0 && fast.route[0] != literal.route[0]) ++otherLastNode;
      if (literal.routeLength > 0 && fast.route[0] == literal.route[0]) {
        ASSERT_EQ(fast.routeLength, literal.routeLength);
        EXPECT_TRUE(std::equal(literal.route.begin(),
                               literal.route.begin() + literal.routeLength + 1,
                               fast.route.begin()));
      }
      if (SoonestReachedDestination(network, toNode) < 0) {
        EXPECT_EQ(literal.routeLength, 0);
        EXPECT_EQ(fast.routeLength, 0);
        continue;
      }
      ++reached;
      if (literal.routeLength == 0) ++literalGaveUp;
      ExpectSoundRoute(network, fromNode, toNode, fast);
    }
  }
  std::cout << searches << " searches, " << reached << " reached the destination station; "
            << "the walk without stepping back gave up on " << literalGaveUp << " of them; "
            << otherLastNode << " routes end at another node than the lowest reached one\n";
  RecordProperty("searches", searches);
  RecordProperty("reached", reached);
  RecordProperty("literalGaveUp", literalGaveUp);
  RecordProperty("otherLastNode", otherLastNode);
  EXPECT_GT(literalGaveUp, 0) << "the networks should provoke dead ends";
  EXPECT_GT(otherLastNode, 0) << "the networks should reach destinations on several lines";
}

// Links changed between searches (added, changed, removed, set to 0) and nodes appended must
// be seen by the next search at once.
TEST(FindRoute, MatchesTheStepByStepSearchAfterEveryEdit) {
  constexpr uint32_t kSeed = 20261224;
  std::mt19937 draw(kSeed);
  RandomNetworkOptions options = AwkwardNetworkOptions(30);
  Network network = RandomNetwork(kSeed, options);
  const int16_t times[] = {0, 0, 5, 60, 300, 31999, -1, -7};
  for (int step = 0; step < 400; ++step) {
    if (step % 25 == 0) {
      network.AppendNode(step % 50 == 0 ? "Start (new)" : "Oak (new)");
    }
    const int n = network.nodeCount;
    network.SetLinkTime(static_cast<int>(draw() % n), static_cast<int>(draw() % n),
                        times[draw() % std::size(times)]);
    const auto fromNode = static_cast<int16_t>(draw() % n);
    const auto toNode = static_cast<int16_t>(draw() % n);
    SCOPED_TRACE(testing::Message() << "seed " << kSeed << ", step " << step << ", from "
                                    << fromNode << " to " << toNode);
    Outcome literal;
    LiteralFindRoute(network, fromNode, toNode, literal.route, literal.routeLength);
    const std::vector<int16_t> distances(network.searchDistance.begin(),
                                         network.searchDistance.begin() + n);
    const std::vector<int16_t> settled(network.searchSettled.begin(),
                                       network.searchSettled.begin() + n);
    // Without a sink, with a report after every iteration, and with a report every few: the
    // search settles its nodes in one go, one at a time, and in runs between reports.
    Outcome fast;
    Reports reports;
    const auto everyThird = [](int32_t done, int32_t) { return done + 3; };
    switch (step % 3) {
      case 0:
        FindRoute(network, fromNode, toNode, fast.route, fast.routeLength);
        break;
      case 1:
        FindRoute(network, fromNode, toNode, fast.route, fast.routeLength, reports);
        break;
      default:
        FindRoute(network, fromNode, toNode, fast.route, fast.routeLength, everyThird);
        break;
    }
    ASSERT_EQ(
        std::vector<int16_t>(network.searchSettled.begin(), network.searchSettled.begin() + n),
        settled);
    ASSERT_EQ(
        std::vector<int16_t>(network.searchDistance.begin(), network.searchDistance.begin() + n),
        distances);
    // Where the step-by-step search ends at another destination node than the one reached
    // soonest, only the route's soundness counts.
    if (literal.routeLength > 0 && fast.route[0] != literal.route[0]) {
      ExpectSoundRoute(network, fromNode, toNode, fast);
    } else if (literal.routeLength > 0) {
      ASSERT_EQ(fast.routeLength, literal.routeLength);
      EXPECT_TRUE(std::equal(literal.route.begin(), literal.route.begin() + literal.routeLength + 1,
                             fast.route.begin()));
    }
  }
}

}  // namespace
