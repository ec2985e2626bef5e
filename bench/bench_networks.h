// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Deterministic networks for the benchmarks: rail-like ones (lines of stations with interchange
// stations shared by several lines, about three links per node) and dense random ones. The same
// size always gives the same network.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "network/network.h"

enum class NetworkShape { Rail, Dense };

std::string_view ShapeName(NetworkShape shape);

// A rail network as a script describes it: lines with their stations in order and the section
// value between each two consecutive stations, and the interchange table.
struct RailLine {
  std::string name;
  char code = 'A';
  std::vector<int> stations;      // indexes into RailPlan::stationNames
  std::vector<int16_t> sections;  // one fewer than stations
};

struct RailInterchange {
  char fromCode = 'A';
  char toCode = 'B';
  int16_t time = 60;
};

struct RailPlan {
  std::vector<std::string> stationNames;
  std::vector<RailLine> lines;
  std::vector<RailInterchange> interchanges;
};

// At most 50 lines and 10 interchange entries, so the plan fits a script's working storage.
RailPlan MakeRailPlan(int nodeCount, uint32_t seed = 1);

// The plan built directly into a network: nodes "Station (Line)" line by line, line links both
// ways, and links both ways between every two nodes of one station with the interchange type.
Network BuildRailNetwork(const RailPlan& plan);

// The plan as script text (CR LF line ends, two closing end lines).
std::string RailScript(const RailPlan& plan);

// Every ordered pair of distinct nodes linked with probability 1/4, times 1 to 600 seconds;
// each node is a station of its own.
Network DenseNetwork(int nodeCount, uint32_t seed = 1);

Network MakeNetwork(NetworkShape shape, int nodeCount);

// A start and a destination far apart: the first node's station and the last node's station.
struct BenchQuery {
  int16_t fromNode = 0;
  int16_t toNode = 0;
};
BenchQuery FarQuery(const Network& network);

// Queries as users make them: `count` pairs of stations drawn at random with a fixed seed, each
// named by its first node (as the route planner window names it). The same network always gives
// the same pairs.
std::vector<BenchQuery> RandomQueries(const Network& network, int count, uint32_t seed = 20261223);

// Links (cells with a time of 0 or more) per node, for the report.
double LinksPerNode(const Network& network);

// Bytes of the two link matrices at nodeCount x nodeCount 16-bit cells.
inline double MatrixBytes(int nodeCount) {
  return 2.0 * 2.0 * static_cast<double>(nodeCount) * static_cast<double>(nodeCount);
}
