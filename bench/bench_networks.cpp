// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_networks.h"

#include <algorithm>
#include <cassert>
#include <random>

namespace {

// Draws built on the raw output of mt19937, whose sequence the standard fixes, so a seed gives
// the same network with every standard library.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // Both ends are included: Between(1, 600) adds a remainder of 0 to 599 to 1. The standard's
  // distributions would not do here, as their results may differ between libraries.
  int Between(int low, int high) {
    const auto span = static_cast<uint32_t>(high - low) + 1;
    return low + static_cast<int>(engine_() % span);
  }
  bool OneIn(uint32_t n) { return engine_() % n == 0; }

 private:
  std::mt19937 engine_;
};

constexpr int kMaxLines = 50;
constexpr int kMaxServingLines = 3;  // lines that may share one station
constexpr char kLineCodes[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";
static_assert(sizeof(kLineCodes) - 1 == kMaxLines);

// The link time of a section, close to what a script import makes of it.
int16_t SectionSeconds(int16_t section) {
  // The division drops the fraction. Sections of 50 to 1500 give 105 to 1410 seconds, well within
  // 16 bits.
  return static_cast<int16_t>(60 + section * 9 / 10);
}

int16_t InterchangeSeconds(const RailPlan& plan, char from, char to) {
  // The table can hold a pair more than once, and the first entry counts. It applies in one
  // direction only: an entry from A to B leaves B to A at the fallback of 1.
  for (const RailInterchange& entry : plan.interchanges) {
    if (entry.fromCode == from && entry.toCode == to) return entry.time;
  }
  return 1;
}

// A station for the next node of `line`: an existing station of another line about half the
// time (an interchange), else a new one.
int PickStation(RailPlan& plan, std::vector<int>& servingLines, std::vector<int>& lastLine,
                int line, Draw& draw) {
  const int existing = static_cast<int>(plan.stationNames.size());
  // The order of these tests matters: the first line takes no draw here, and an extra draw would
  // change everything generated after it.
  if (line > 0 && existing > 0 && draw.OneIn(2)) {
    // After four unsuitable draws a new station is made, so the search ends even when every
    // station is full.
    for (int attempt = 0; attempt < 4; ++attempt) {
      const int station = draw.Between(0, existing - 1);
      // Lines are made one after another, so a station already on this line has it as its last
      // line. No line can therefore visit a station twice.
      if (lastLine[station] != line && servingLines[station] < kMaxServingLines) return station;
    }
  }
  // The three vectors grow together, as a station's index is used in all of them.
  plan.stationNames.push_back("Station " + std::to_string(existing));
  servingLines.push_back(0);
  lastLine.push_back(-1);
  return existing;
}

}  // namespace

std::string_view ShapeName(NetworkShape shape) {
  return shape == NetworkShape::Rail ? "rail" : "dense";
}

RailPlan MakeRailPlan(int nodeCount, uint32_t seed) {
  assert(nodeCount >= 2 && "a plan needs two nodes");
  Draw draw(seed);
  RailPlan plan;
  // 1000 nodes give 40 lines of 25; 5000 would give 200, so they are held to 50 lines of 100.
  const int lineCount = std::clamp(nodeCount / 25, 1, kMaxLines);
  std::vector<int> servingLines;
  std::vector<int> lastLine;
  for (int line = 0; line < lineCount; ++line) {
    RailLine rail;
    rail.name = "Line " + std::to_string(line);
    rail.code = kLineCodes[line];
    // Spread the nodes evenly; the first lines take the remainder.
    const int length = nodeCount / lineCount + (line < nodeCount % lineCount ? 1 : 0);
    for (int position = 0; position < length; ++position) {
      const int station = PickStation(plan, servingLines, lastLine, line, draw);
      ++servingLines[station];
      lastLine[station] = line;
      rail.stations.push_back(station);
      if (position > 0) rail.sections.push_back(static_cast<int16_t>(draw.Between(50, 1500)));
    }
    plan.lines.push_back(std::move(rail));
  }
  // With a single line there is no second one to choose, and the range drawn below would be empty,
  // giving a modulo by zero.
  for (int entry = 0; entry < 10 && lineCount > 1; ++entry) {
    const int from = draw.Between(0, lineCount - 1);
    // Adding 1 to lineCount - 1 never leads back to `from`: with 5 lines and `from` 3, the choices
    // are 4, 0, 1 and 2.
    const int to = (from + 1 + draw.Between(0, lineCount - 2)) % lineCount;
    plan.interchanges.push_back(
        {kLineCodes[from], kLineCodes[to], static_cast<int16_t>(draw.Between(60, 300))});
  }
  return plan;
}

Network BuildRailNetwork(const RailPlan& plan) {
  Network network;
  int nodeTotal = 0;
  for (const RailLine& line : plan.lines) nodeTotal += static_cast<int>(line.stations.size());
  network.ReserveNodes(nodeTotal);

  std::vector<std::vector<int>> stationNodes(plan.stationNames.size());
  // Indexed by node, which works because the network starts empty and each appended node adds one
  // code.
  std::vector<char> nodeCode;
  for (size_t type = 0; type < plan.lines.size(); ++type) {
    const RailLine& line = plan.lines[type];
    network.AppendType(line.name, 100);
    for (size_t position = 0; position < line.stations.size(); ++position) {
      const int station = line.stations[position];
      network.AppendNode(plan.stationNames[station] + " (" + line.name + ")");
      const int node = network.nodeCount - 1;
      stationNodes[station].push_back(node);
      nodeCode.push_back(line.code);
      // The first node of a line has no section before it and must not be linked to the last node
      // of the previous line.
      if (position == 0) continue;
      const int16_t time = SectionSeconds(line.sections[position - 1]);
      for (const auto& [a, b] : {std::pair{node - 1, node}, std::pair{node, node - 1}}) {
        network.SetLinkTime(a, b, time);
        network.SetLinkType(a, b, static_cast<int16_t>(type));
      }
    }
  }
  // Appended after the lines' types, so that a line's position in the plan can serve as its type
  // index above.
  network.AppendType("<Intersection>", 100);
  const auto interchangeType = static_cast<int16_t>(network.typeCount - 1);
  // This waits until all nodes exist, since a station's nodes come from different lines. Both
  // orders of a pair are visited, so three nodes get six links, and the two directions can differ
  // in time.
  for (const std::vector<int>& nodes : stationNodes) {
    for (int a : nodes) {
      for (int b : nodes) {
        if (a == b) continue;
        network.SetLinkTime(a, b, InterchangeSeconds(plan, nodeCode[a], nodeCode[b]));
        network.SetLinkType(a, b, interchangeType);
      }
    }
  }
  return network;
}

std::string RailScript(const RailPlan& plan) {
  std::string text;
  const auto line = [&text](std::string_view content) {
    text.append(content);
    text.append("\r\n");
  };
  line("/ generated rail network: interchange table");
  for (const RailInterchange& entry : plan.interchanges) {
    line(std::string{entry.fromCode, '-', entry.toCode});
    line(std::to_string(entry.time));
  }
  line("*");
  for (const RailLine& rail : plan.lines) {
    line(rail.name);
    line(std::string(1, rail.code));
    // Names and section values alternate, starting and ending with a name: stations X, Y, Z give
    // X, value, Y, value, Z.
    for (size_t position = 0; position < rail.stations.size(); ++position) {
      if (position > 0) line(std::to_string(rail.sections[position - 1]));
      line(plan.stationNames[rail.stations[position]]);
    }
    line("*");
  }
  line("*");
  return text;
}

Network DenseNetwork(int nodeCount, uint32_t seed) {
  Draw draw(seed);
  Network network;
  network.ReserveNodes(nodeCount);
  network.AppendType("Grid", 100);
  for (int i = 0; i < nodeCount; ++i) network.AppendNode("Point " + std::to_string(i) + " (Grid)");
  for (int i = 0; i < nodeCount; ++i) {
    for (int j = 0; j < nodeCount; ++j) {
      // The diagonal takes no draw, and a time is drawn only for a pair that gets a link; changing
      // either would change the network of a seed.
      if (i != j && draw.OneIn(4))
        network.SetLinkTime(i, j, static_cast<int16_t>(draw.Between(1, 600)));
    }
  }
  return network;
}

Network MakeNetwork(NetworkShape shape, int nodeCount) {
  if (shape == NetworkShape::Rail) return BuildRailNetwork(MakeRailPlan(nodeCount));
  return DenseNetwork(nodeCount);
}

BenchQuery FarQuery(const Network& network) {
  assert(network.nodeCount > 0 && "a query needs nodes");
  // The last index must fit 16 bits, so the network can have at most 32768 nodes.
  return {0, static_cast<int16_t>(network.nodeCount - 1)};
}

std::vector<BenchQuery> RandomQueries(const Network& network, int count, uint32_t seed) {
  assert(network.nodeCount > 0 && "a query needs nodes");
  Draw draw(seed);
  const auto station = [&] {
    // Drawing a node rather than a station makes stations with several nodes more likely. Nothing
    // keeps start and destination apart, so a query can have the same station twice.
    return network.stations().StationOf(draw.Between(0, network.nodeCount - 1));
  };
  std::vector<BenchQuery> queries;
  for (int k = 0; k < count; ++k) {
    const int16_t from = station();
    queries.push_back({from, station()});
  }
  return queries;
}

double LinksPerNode(const Network& network) {
  int64_t links = 0;
  for (int i = 0; i < network.nodeCount; ++i) {
    // The comparison adds 1 for each link, those with a time of 0 included.
    network.linkTime.ForEachSet(i, [&](int, int16_t time) { links += time >= 0; });
  }
  return static_cast<double>(links) / network.nodeCount;
}
