// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli's matrix, reach and compare on the example networks, against the route search run
// in this process and against an all-pairs reference (Floyd-Warshall over the link matrix).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/file.h"
#include "files/network_file.h"
#include "files/script_import.h"
#include "network/network.h"
#include "network/node_names.h"
#include "route/route_search.h"
#include "support/network_files.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "text/cp1252.h"
#include "text/name_compare.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int32_t kNone = -1;
const char* const kExamples[] = {"examples/small.scr", "examples/metro.scr"};

Network ImportExample(const std::string& name) {
  auto file = File::Open(SourcePath(name), File::Mode::Read);
  EXPECT_TRUE(file.has_value()) << name;
  Network network;
  if (file) ImportScript(*file, network);
  return network;
}

Json RunJson(const std::vector<std::string>& args) {
  const ProgramResult result = RunProgram(CliPath(), args);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return Json::parse(result.out.empty() ? "null" : result.out);
}

// The nodes of every station of the network, by the station name as linwerk-cli prints it.
std::unordered_map<std::string, std::vector<int>> NodesByStation(const Network& network) {
  std::unordered_map<std::string, std::string> printed;  // folded name -> first spelling
  std::unordered_map<std::string, std::vector<int>> nodes;
  for (int i = 0; i < network.nodeCount; ++i) {
    const std::string_view station = NodeStation(network.nodeNames[i]);
    const auto [entry, added] =
        printed.try_emplace(FoldName(station), Cp1252ToUtf8(std::string(station)));
    nodes[entry->second].push_back(i);
  }
  return nodes;
}

// The quickest time to a station: the least settled distance over its nodes after a search.
int32_t StationTime(const Network& network, const std::vector<int>& nodes) {
  int32_t best = kNone;
  for (const int node : nodes) {
    if (network.searchSettled[node] == 0) continue;
    if (best == kNone || network.searchDistance[node] < best) best = network.searchDistance[node];
  }
  return best;
}

int32_t Cell(const Json& value) {
  return value.is_null() ? kNone : value.get<int32_t>();
}

// [SECTION] matrix against the route search

// Checks every cell of linwerk-cli's matrix of `path` against the route search run here on
// `network`, the same network; returns the number of cells with a time.
int ExpectMatrixOfTheRouteSearch(Network& network, const std::string& path) {
  const auto stations = NodesByStation(network);
  const Json matrix = RunJson({"matrix", path, "--json"});
  EXPECT_EQ(matrix["from"].size(), stations.size());
  EXPECT_EQ(matrix["from"], matrix["to"]);
  int reached = 0;
  for (size_t row = 0; row < matrix["from"].size(); ++row) {
    const std::string from = matrix["from"][row];
    const int16_t fromNode = network.FindStationNode(Utf8ToCp1252(from));
    std::vector<int16_t> route;
    int16_t routeLength = 0;
    FindRoute(network, fromNode, fromNode, route, routeLength);
    for (size_t column = 0; column < matrix["to"].size(); ++column) {
      const std::string to = matrix["to"][column];
      const int32_t cell = Cell(matrix["times"][row][column]);
      EXPECT_EQ(cell, StationTime(network, stations.at(to))) << from << " -> " << to;
      if (cell != StationTime(network, stations.at(to))) return reached;
      reached += cell != kNone ? 1 : 0;
    }
  }
  return reached;
}

TEST(CliExamplesTest, MatrixCellsAreTheQuickestTimesOfTheRouteSearch) {
  for (const char* example : kExamples) {
    SCOPED_TRACE(example);
    Network network = ImportExample(example);
    ExpectMatrixOfTheRouteSearch(network, SourcePath(example));
  }
}

// The same matrix on one thread and on several, to the byte.
TEST(CliExamplesTest, MatrixIsTheSameOnAnyNumberOfThreads) {
  const std::string metro = SourcePath("examples/metro.ntw");
  const ProgramResult one = RunProgram(CliPath(), {"matrix", metro, "--csv", "--threads", "1"});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  for (const char* threads : {"3", "8"}) {
    SCOPED_TRACE(threads);
    const ProgramResult many =
        RunProgram(CliPath(), {"matrix", metro, "--csv", "--threads", threads});
    EXPECT_EQ(many.exitCode, 0) << many.err;
    EXPECT_TRUE(many.out == one.out);
  }
}

// The route ends where the destination station is reached soonest, so its time is the cell.
TEST(CliExamplesTest, RouteTimeIsTheMatrixCellForEveryPair) {
  // small.scr through `route --json`, every pair.
  const std::string small = SourcePath("examples/small.scr");
  const Json matrix = RunJson({"matrix", small, "--json"});
  for (size_t row = 0; row < matrix["from"].size(); ++row) {
    for (size_t column = 0; column < matrix["to"].size(); ++column) {
      const Json route =
          RunJson({"route", "--json", small, "--", matrix["from"][row].get<std::string>(),
                   matrix["to"][column].get<std::string>()});
      EXPECT_EQ(route["time"], matrix["times"][row][column])
          << matrix["from"][row] << " -> " << matrix["to"][column];
    }
  }
  // metro.scr through the route search that `route` runs, every pair.
  Network network = ImportExample("examples/metro.scr");
  const Json metro = RunJson({"matrix", SourcePath("examples/metro.scr"), "--json"});
  std::vector<int16_t> route;
  for (size_t row = 0; row < metro["from"].size(); ++row) {
    const int16_t fromNode =
        network.FindStationNode(Utf8ToCp1252(metro["from"][row].get<std::string>()));
    for (size_t column = 0; column < metro["to"].size(); ++column) {
      const int16_t toNode =
          network.FindStationNode(Utf8ToCp1252(metro["to"][column].get<std::string>()));
      int16_t routeLength = 0;
      FindRoute(network, fromNode, toNode, route, routeLength);
      const int32_t time = routeLength > 0 ? network.searchDistance[route[0]] : kNone;
      ASSERT_EQ(time, Cell(metro["times"][row][column]))
          << metro["from"][row] << " -> " << metro["to"][column];
    }
  }
}

// [SECTION] reach against the matrix row

TEST(CliExamplesTest, ReachIsTheMatrixRowWithinTheTime) {
  const std::string metro = SourcePath("examples/metro.ntw");
  const Json matrix = RunJson({"matrix", metro, "--json"});
  std::mt19937 draw(42);
  for (int round = 0; round < 24; ++round) {
    const size_t row = draw() % matrix["from"].size();
    const int seconds = std::vector<int>{0, 300, 1200, 2400, 100000}[draw() % 5];
    const std::string from = matrix["from"][row];
    SCOPED_TRACE(from + " within " + std::to_string(seconds));
    // The row's stations within the time: quickest first, the start first, then in list order.
    std::vector<std::tuple<int32_t, bool, size_t>> expected;
    for (size_t column = 0; column < matrix["to"].size(); ++column) {
      const int32_t time = Cell(matrix["times"][row][column]);
      if (time != kNone && time <= seconds) expected.emplace_back(time, column != row, column);
    }
    std::sort(expected.begin(), expected.end());
    Json list = Json::array();
    for (const auto& [time, notStart, column] : expected) {
      list.push_back({{"station", matrix["to"][column]}, {"time", time}});
    }
    EXPECT_EQ(RunJson({"reach", metro, "--json", "--", from, std::to_string(seconds)}), list);
  }
}

// [SECTION] A network imported from a real timetable

// The Long Island Rail Road's published timetable, imported with gtfs: the matrix holds the
// quickest times of the route search, the network compared with itself changes nothing, and
// check reads it.
TEST(CliExamplesTest, AnalysesOfARealTimetable) {
  TempDir dir;
  const std::string ntw = dir.File("lirr.ntw");
  const ProgramResult imported =
      RunProgram(CliPath(), {"gtfs", SourcePath("tests/data/gtfs/mta-lirr.zip"), ntw});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  auto file = File::Open(ntw, File::Mode::Read);
  ASSERT_TRUE(file.has_value());
  Network network = ReadNetwork(*file);
  const size_t stations = NodesByStation(network).size();
  EXPECT_GT(ExpectMatrixOfTheRouteSearch(network, ntw), static_cast<int>(stations * stations / 2));

  const Json compared = RunJson({"compare", ntw, ntw, "--json"});
  EXPECT_EQ(compared["changes"], Json::array());
  const Json check = RunJson({"check", ntw, "--json"});
  EXPECT_TRUE(check.is_object());
}

// [SECTION] compare against an all-pairs reference

TEST(CliExamplesTest, CompareOfANetworkWithItselfReportsNothing) {
  struct {
    const char* before;
    const char* after;
    int stations;
  } cases[] = {{"examples/small.scr", "examples/small.scr", 6},
               {"examples/metro.scr", "examples/metro.ntw", 325}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    const Json result = RunJson({"compare", SourcePath(c.before), SourcePath(c.after), "--json"});
    EXPECT_EQ(result["changes"], Json::array());
    EXPECT_EQ(result["summary"], Json({{"compared", c.stations * (c.stations - 1)},
                                       {"slower", 0},
                                       {"faster", 0},
                                       {"lost", 0},
                                       {"gained", 0},
                                       {"mean_change", 0.0}}));
  }
}

constexpr int32_t kInfinite = 1 << 29;
constexpr int32_t kBound = 32000;  // the route search settles nothing at this time or later

// Quickest times between all nodes (Floyd-Warshall), kInfinite where there is no chain of links.
std::vector<std::vector<int32_t>> AllPairs(const Network& network) {
  const int n = network.nodeCount;
  std::vector<std::vector<int32_t>> d(n, std::vector<int32_t>(n, kInfinite));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (network.linkTime[i][j] >= 0) d[i][j] = network.linkTime[i][j];
    }
    d[i][i] = 0;
  }
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < n; ++i) {
      if (d[i][k] == kInfinite) continue;
      for (int j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    }
  }
  return d;
}

using Stations = std::unordered_map<std::string, std::vector<int>>;
using Pair = std::pair<std::string, std::string>;

// The quickest time from any node of `from` to any node of `to`; kInfinite when none, or when
// it is past the search's bound.
int32_t Between(const std::vector<std::vector<int32_t>>& d, const std::vector<int>& from,
                const std::vector<int>& to) {
  int32_t best = kInfinite;
  for (const int s : from) {
    for (const int t : to) best = std::min(best, d[s][t]);
  }
  return best < kBound ? best : kInfinite;
}

// Whether a quickest route from `from` to `to` may run over the link a -> b of `time` seconds.
bool RunsOver(const std::vector<std::vector<int32_t>>& d, const Stations& stations,
              const std::string& from, const std::string& to, int a, int b, int32_t time) {
  const int32_t quickest = Between(d, stations.at(from), stations.at(to));
  return quickest != kInfinite &&
         Between(d, stations.at(from), {a}) + time + Between(d, {b}, stations.at(to)) == quickest;
}

TEST(CliExamplesTest, OneChangedLinkChangesExactlyThePairsThatUseIt) {
  const Network before = ImportExample("examples/metro.scr");
  const Stations stations = NodesByStation(before);
  // A link in the middle of a long route, and two nodes far apart.
  std::vector<int16_t> route;
  int16_t routeLength = 0;
  {
    Network search = ImportExample("examples/metro.scr");
    FindRoute(search, search.FindStationNode("Central"), search.FindStationNode("University"),
              route, routeLength);
  }
  ASSERT_GT(routeLength, 4);
  const int a = route[routeLength / 2 + 1];
  const int b = route[routeLength / 2];
  const int far = route[routeLength - 1];
  const int near = route[0];
  ASSERT_GE(before.linkTime[a][b], 0);
  const int16_t time = before.linkTime[a][b];

  struct {
    const char* what;
    int from;
    int to;
    int16_t time;
    bool slower;  // the changed pairs ran over the link before; else they may run over it after
  } cases[] = {
      {"a slower link", a, b, static_cast<int16_t>(time + 240), true},
      {"a removed link", a, b, -1, true},
      {"a faster link", a, b, static_cast<int16_t>(time / 3), false},
      {"a new shortcut", far, near, 60, false},
  };
  const auto oldTimes = AllPairs(before);
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Network after = ImportExample("examples/metro.scr");
    after.SetLinkTime(c.from, c.to, c.time);
    WriteNetworkFile(after, dir.File("after.ntw"));
    const auto newTimes = AllPairs(after);

    std::map<Pair, std::pair<int32_t, int32_t>> expected;
    for (const auto& [from, fromNodes] : stations) {
      for (const auto& [to, toNodes] : stations) {
        if (from == to) continue;
        const int32_t oldTime = Between(oldTimes, fromNodes, toNodes);
        const int32_t newTime = Between(newTimes, fromNodes, toNodes);
        if (oldTime != newTime) expected[{from, to}] = {oldTime, newTime};
      }
    }
    const Json result =
        RunJson({"compare", SourcePath("examples/metro.scr"), dir.File("after.ntw"), "--json"});
    std::map<Pair, std::pair<int32_t, int32_t>> reported;
    for (const Json& change : result["changes"]) {
      const Pair pair = {change["from"], change["to"]};
      const int32_t oldTime = change["old"].is_null() ? kInfinite : change["old"].get<int32_t>();
      const int32_t newTime = change["new"].is_null() ? kInfinite : change["new"].get<int32_t>();
      reported[pair] = {oldTime, newTime};
      // Each changed pair's quickest route used the link, or can use it now.
      if (c.slower) {
        EXPECT_TRUE(RunsOver(oldTimes, stations, pair.first, pair.second, c.from, c.to, time))
            << pair.first << " -> " << pair.second;
      } else {
        EXPECT_TRUE(RunsOver(newTimes, stations, pair.first, pair.second, c.from, c.to, c.time))
            << pair.first << " -> " << pair.second;
      }
    }
    EXPECT_FALSE(expected.empty()) << "the change must matter somewhere";
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(result["summary"]["compared"], 325 * 324);
  }
}

}  // namespace
