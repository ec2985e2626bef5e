// SPDX-License-Identifier: GPL-3.0-or-later
// Route options (change penalty, most changes, stations and lines to avoid, via stations)
// checked against a brute force over every walk on small random networks, and the option search
// without options against the route search itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/option_search.h"
#include "analysis/route_answer.h"
#include "analysis/station_search.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "network/station_list.h"
#include "route/route_search.h"
#include "support/random_network.h"
#include "text/name_compare.h"

namespace {

// The best route under the options by trying every walk that never repeats a (node, changes,
// vias passed) state: with positive link times a best route never does. Ties go as the route
// search breaks them: the lowest last state, then the lexicographically lowest sequence of
// states read from the end, states ordered by node, then changes, then vias.
class BruteForce {
 public:
  // When no walk fits, Solve returns this with found false and both lists empty, which the test
  // compares directly with an answer that has no route.
  struct Best {
    bool found = false;
    std::vector<int> states;  // in travel order
    std::vector<int16_t> nodes;
    // Link times plus the change penalty for each change; walks are ranked by this, while time
    // holds the link times alone.
    int32_t cost = 0;
    int32_t time = 0;
  };

  // Keeps references to both arguments, so the network and the options must outlive this object. A
  // limit of 2 changes needs 3 layers, for 0, 1 and 2 changes; without a limit one layer is
  // enough.
  BruteForce(const Network& network, const RouteOptions& options)
      : network_(network), options_(options) {
    vias_ = static_cast<int>(options.via.size());
    changeLayers_ = options.maxChanges ? *options.maxChanges + 1 : 1;
  }

  // Starts a walk at each usable node of the start station, all at cost 0. best_ is cleared once
  // and then carried from one start node to the next, so ties between different start nodes are
  // settled in Consider too.
  Best Solve(int16_t fromNode, int16_t toNode) {
    best_ = {};
    to_ = toNode;
    for (int node = 0; node < network_.nodeCount; ++node) {
      if (!SameStation(node, fromNode) || Blocked(node)) continue;
      // The start node may itself be in the first via station, so a walk can begin with a via
      // already passed.
      const int via = Advance(0, node);
      walk_ = {State(node, 0, via)};
      nodes_ = {static_cast<int16_t>(node)};
      Extend(0, 0, 0, via);
    }
    return best_;
  }

 private:
  bool SameStation(int a, int b) const {
    return NamesEqual(NodeStation(network_.nodeNames[a]), NodeStation(network_.nodeNames[b]));
  }
  bool IsStation(int node, const std::string& station) const {
    return NamesEqual(NodeStation(network_.nodeNames[node]), station);
  }
  // An avoided station blocks all of its nodes, an avoided line only the nodes of that line, so
  // the station can still be used on its other lines.
  bool Blocked(int node) const {
    for (const std::string& station : options_.avoidStations) {
      if (IsStation(node, station)) return true;
    }
    const std::string line = SplitNodeName(network_.nodeNames[node], NamePart::Type);
    for (const std::string& avoided : options_.avoidLines) {
      if (NamesEqual(line, avoided)) return true;
    }
    return false;
  }
  // Vias count only in the given order. With vias S4 and S0, a node of S0 changes nothing until S4
  // has been passed. The loop lets one node pass several vias in a row if they name the same
  // station.
  int Advance(int via, int node) const {
    while (via < vias_ && IsStation(node, options_.via[static_cast<size_t>(via)])) ++via;
    return via;
  }
  // Numbers the states so that a plain integer comparison orders them by node, then changes, then
  // vias. With at most 2 changes and one via, a node takes 3 * 2 = 6 numbers: node 4 after 1
  // change and 1 via is 4 * 6 + 1 * 2 + 1 = 27. Without a limit the change count is left out, so
  // walks that differ only in it share a state.
  int State(int node, int changes, int via) const {
    const int layer = (options_.maxChanges ? changes : 0) * (vias_ + 1) + via;
    return node * changeLayers_ * (vias_ + 1) + layer;
  }
  // Looks at the current walk only; another walk may pass through the same state again.
  bool Visited(int state) const {
    for (const int seen : walk_) {
      if (seen == state) return true;
    }
    return false;
  }

  void Consider(int32_t cost, int32_t time) {
    bool better = !best_.found || cost < best_.cost;
    if (!better && cost == best_.cost) {
      // Compare from the end: the last state, then the one before, and so on.
      const std::vector<int>& other = best_.states;
      // If one walk were the tail of the other, the loop would find no difference and the earlier
      // best would stay. With positive link times such walks never cost the same.
      for (size_t k = 1; k <= std::min(walk_.size(), other.size()); ++k) {
        const int mine = walk_[walk_.size() - k];
        const int theirs = other[other.size() - k];
        if (mine != theirs) {
          better = mine < theirs;
          break;
        }
      }
    }
    if (better) best_ = {true, walk_, nodes_, cost, time};
  }

  // Depth-first step. The last entries of walk_ and nodes_ must describe the node that the four
  // arguments belong to. A walk that has reached the destination is still extended, as the
  // destination may be passed before the remaining vias.
  void Extend(int32_t cost, int32_t time, int changes, int via) {
    const int node = nodes_.back();
    if (SameStation(node, to_) && via == vias_) Consider(cost, time);
    for (int target = 0; target < network_.nodeCount; ++target) {
      const int16_t link = network_.linkTime[node][target];
      if (link < 0 || Blocked(target)) continue;
      // A link between two nodes of one station is a change, other links are rides.
      const bool change = SameStation(node, target);
      const int nextChanges = changes + (change ? 1 : 0);
      if (options_.maxChanges && nextChanges > *options_.maxChanges) continue;
      const int nextVia = Advance(via, target);
      const int state = State(target, nextChanges, nextVia);
      // The penalty enters the cost but not the time: a change of 10 s with a penalty of 40 adds
      // 50 to the cost and 10 to the time.
      const int32_t nextCost = cost + link + (change ? options_.changePenalty : 0);
      // Only a higher cost ends the walk here. One of equal cost must go on, because it may still
      // win the tie in Consider.
      if (Visited(state) || (best_.found && nextCost > best_.cost)) continue;
      walk_.push_back(state);
      nodes_.push_back(static_cast<int16_t>(target));
      Extend(nextCost, time + link, nextChanges, nextVia);
      // Both lists are taken back together, so the next target extends the same walk.
      walk_.pop_back();
      nodes_.pop_back();
    }
  }

  const Network& network_;
  const RouteOptions& options_;
  int vias_ = 0;
  int changeLayers_ = 1;
  int16_t to_ = 0;
  std::vector<int> walk_;
  std::vector<int16_t> nodes_;
  Best best_;
};

// A small rail network: five stations, three lines through three or four of them each, a node
// per station and line ("S2 (L1)"), rides between neighbouring stops (now and then one way
// only), changes between the nodes of a station, and one stray link. Positive times.
Network LineNetwork(uint32_t seed) {
  // All draws come from this one generator in sequence, so adding or moving a draw changes the
  // networks of all seeds.
  std::mt19937 draw(seed);
  const auto between = [&draw](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(draw);
  };
  Network network;
  std::vector<std::vector<int>> nodesOfStation(5);
  for (int line = 0; line < 3; ++line) {
    std::vector<int> stops = {0, 1, 2, 3, 4};
    std::shuffle(stops.begin(), stops.end(), draw);
    // Three lines of 3 or 4 stops make 9 to 12 nodes, few enough to try all walks. A station that
    // no line drew has no node.
    stops.resize(static_cast<size_t>(between(3, 4)));
    int previous = -1;
    for (const int station : stops) {
      const int node = network.nodeCount;
      network.AppendNode("S" + std::to_string(station) + " (L" + std::to_string(line) + ")");
      nodesOfStation[static_cast<size_t>(station)].push_back(node);
      if (previous >= 0) {
        const auto ride = static_cast<int16_t>(between(5, 60));
        network.SetLinkTime(previous, node, ride);
        // Four times in five the ride also runs back, in the same time.
        if (between(0, 4) > 0) network.SetLinkTime(node, previous, ride);
      }
      previous = node;
    }
  }
  for (const std::vector<int>& nodes : nodesOfStation) {
    for (const int a : nodes) {
      for (const int b : nodes) {
        // Each direction draws its own time, so a change may take 3 s one way and 12 s the other.
        if (a != b) network.SetLinkTime(a, b, static_cast<int16_t>(between(1, 15)));
      }
    }
  }
  const int last = network.nodeCount - 1;
  // Both ends are drawn freely, so this link may replace a ride or change set above.
  network.SetLinkTime(between(0, last), between(0, last), static_cast<int16_t>(between(30, 90)));
  network.AppendType("Line", 100);
  return network;
}

std::string StationOfNode(const Network& network, int node) {
  return std::string(NodeStation(network.nodeNames[node]));
}

// Options of each kind, with stations and lines of the network itself.
std::vector<std::pair<const char*, RouteOptions>> OptionTable(const Network& network,
                                                              const StationList& stations) {
  const std::string first = stations.names.front();
  const std::string last = stations.names.back();
  const std::string line = SplitNodeName(network.nodeNames[0], NamePart::Type);
  std::vector<std::pair<const char*, RouteOptions>> table;
  // Calls the setter at once on fresh default options and stores a copy, so no setting carries
  // over from one row to the next.
  const auto add = [&table](const char* what, const auto& set) {
    RouteOptions options;
    set(options);
    table.emplace_back(what, options);
  };
  add("change penalty", [](RouteOptions& o) { o.changePenalty = 40; });
  // Zero is a limit and differs from leaving maxChanges unset, which allows any number of changes.
  add("no change", [](RouteOptions& o) { o.maxChanges = 0; });
  add("one change", [](RouteOptions& o) { o.maxChanges = 1; });
  add("avoid a station", [&](RouteOptions& o) { o.avoidStations = {first}; });
  add("avoid a line", [&](RouteOptions& o) { o.avoidLines = {line}; });
  add("via one station", [&](RouteOptions& o) { o.via = {last}; });
  add("via two stations", [&](RouteOptions& o) { o.via = {last, first}; });
  add("two changes, penalty", [&](RouteOptions& o) {
    o.maxChanges = 2;
    o.changePenalty = 20;
  });
  // Stations to avoid stay empty here. The last node belongs to the last line built, so that line
  // is avoided, whereas the row for a line alone takes the first one.
  add("all at once", [&](RouteOptions& o) {
    o.changePenalty = 15;
    o.maxChanges = 2;
    o.via = {first};
    o.avoidLines = {SplitNodeName(network.nodeNames[network.nodeCount - 1], NamePart::Type)};
  });
  return table;
}

// Looks at stations only: an avoided line does not rule out a start or destination by itself.
bool Avoids(const RouteOptions& options, const std::string& station) {
  for (const std::string& avoided : options.avoidStations) {
    if (NamesEqual(avoided, station)) return true;
  }
  return false;
}

TEST(RouteOptions, EveryOptionGivesTheBruteForceRouteTimeAndStationTimes) {
  int routes = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    Network network = LineNetwork(seed);
    const StationList stations = ListStations(network);
    for (const auto& [what, options] : OptionTable(network, stations)) {
      const SearchRules rules = ResolveRules(network, options);
      StationSearch times(&rules);
      BruteForce brute(network, options);
      for (int from = 0; from < stations.size(); ++from) {
        // One search from a station gives the times to all stations, so it runs once per start,
        // outside the inner loop.
        times.Search(network, stations, from);
        for (int to = 0; to < stations.size(); ++to) {
          SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << what << ", "
                                          << stations.names[from] << " to " << stations.names[to]);
          const int16_t fromNode = stations.firstNode[static_cast<size_t>(from)];
          const int16_t toNode = stations.firstNode[static_cast<size_t>(to)];
          // An avoided start or destination must be refused with an error, not answered with an
          // empty route, so the brute force is not asked.
          if (Avoids(options, StationOfNode(network, fromNode)) ||
              Avoids(options, StationOfNode(network, toNode))) {
            EXPECT_THROW(AnswerRoute(network, fromNode, toNode, options), InputError);
            continue;
          }
          const BruteForce::Best expected = brute.Solve(fromNode, toNode);
          const RouteAnswer answer = AnswerRoute(network, fromNode, toNode, options);
          ASSERT_EQ(answer.found(), expected.found);
          EXPECT_EQ(answer.nodes, expected.nodes);
          // Compares the time of the cheapest route under the options, without penalties; this
          // need not be the shortest time possible.
          EXPECT_EQ(times.times()[static_cast<size_t>(to)],
                    expected.found ? expected.time : StationSearch::kUnreached);
          if (!expected.found) continue;
          ++routes;
          EXPECT_EQ(answer.time, expected.time);
          EXPECT_EQ(answer.cost, expected.cost);
          EXPECT_EQ(answer.arrivals.front(), 0);
        }
      }
    }
  }
  // Guards against a pass in which nearly all pairs had no route and little was compared.
  EXPECT_GT(routes, 1000) << "too few routes to tell anything";
}

// Without options the option search finds the route search's route, also where several routes
// tie, on larger networks with stations of several nodes and names in mixed case.
TEST(RouteOptions, WithoutOptionsTheOptionSearchFindsTheRouteSearchsRoute) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    RandomNetworkOptions plan;
    plan.nodeCount = 40;
    plan.stationCount = 15;
    plan.linkDensity = 0.08;
    plan.minTime = 1;
    plan.maxTime = 20;  // many ties
    plan.mixedCase = true;
    Network network = RandomNetwork(seed, plan);
    const SearchRules rules = ResolveRules(network, {});
    // One object serves all pairs of a network, so anything left over from the previous search
    // would show as a difference.
    OptionSearch search;
    for (int16_t from = 0; from < network.nodeCount; from += 3) {
      for (int16_t to = 0; to < network.nodeCount; to += 2) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << from << " to " << to);
        const RouteAnswer plain = AnswerRoute(network, from, to);
        // The option search is given stations where AnswerRoute is given nodes, so each node is
        // turned into its station first.
        search.Search(network, rules, network.stations().StationOf(from),
                      network.stations().StationOf(to));
        std::vector<int16_t> nodes;
        std::vector<int32_t> arrivals;
        int32_t cost = 0;
        ASSERT_EQ(search.Route(nodes, arrivals, cost), plain.found());
        EXPECT_EQ(nodes, plain.nodes);
        EXPECT_EQ(arrivals, plain.arrivals);
      }
    }
  }
}

TEST(RouteOptions, OptionsThatDoNotFitTheNetworkAreRefusedWithTheName) {
  Network network;
  for (const char* name : {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"}) {
    network.AppendNode(name);
  }
  network.SetLinkTime(0, 1, 100);
  // Turns the outcome into text, so refused and accepted options can be checked in the same table.
  const auto message = [&network](const RouteOptions& options) {
    try {
      ResolveRules(network, options);
    } catch (const InputError& error) {
      return error.message();
    }
    return std::string("accepted");
  };
  struct {
    const char* what;
    // The values stand in the order penalty, most changes, stations to avoid, lines to avoid,
    // vias; empty braces in second place mean no limit on changes.
    RouteOptions options;
    std::string message;
  } cases[] = {
      {"unknown station to avoid", {0, {}, {"Birch"}, {}, {}}, "unknown station: Birch"},
      {"unknown via station", {0, {}, {}, {}, {"Birch"}}, "unknown station: Birch"},
      {"a line no node has", {0, {}, {}, {"Green"}, {}}, "no node of line: Green"},
      {"a via station avoided", {0, {}, {"elm"}, {}, {"Elm"}}, "a via station is avoided: Elm"},
      {"penalty out of range",
       {-1, {}, {}, {}, {}},
       "change penalty out of range (0 to 32000 seconds): -1"},
      {"names in any case", {5, 2, {"OAK"}, {"blue"}, {"ash"}}, "accepted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(message(c.options), c.message);
  }
  // These options fit the network on their own and are refused only because the avoided station is
  // the start here, and the destination in the next check.
  EXPECT_THROW(AnswerRoute(network, 0, 1, {0, {}, {"Ash"}, {}, {}}), InputError);
  EXPECT_THROW(AnswerRoute(network, 0, 1, {0, {}, {"ELM"}, {}, {}}), InputError);
}

}  // namespace
