// SPDX-License-Identifier: GPL-3.0-or-later
// The findings of CheckNetwork. Section index:
//   [SECTION] Components of the station graph (Tarjan's algorithm, without recursion)
//   [SECTION] Links
//   [SECTION] Names

#include "network/network_check.h"

#include <algorithm>
#include <utility>

#include "network/network.h"
#include "network/node_names.h"
#include "network/station_list.h"

namespace {

// Gathers the findings on a network in independent passes, each filling its own fields of one
// NetworkCheck. The first pass turns node links into a graph of stations, splits it into strongly
// connected components and lists the stations outside the largest. The others walk the links, the
// spellings of each station's name and the lengths of names. The network and its station list are
// only read.
constexpr size_t kLongName = 99;

// [SECTION] Components of the station graph

using Graph = std::vector<std::vector<int>>;

// Links inside one station are left out, as they join no two stations. Every station keeps an
// entry, even without edges, so graph indexes are station indexes.
Graph StationGraph(const Network& network, const StationList& stations) {
  Graph graph(static_cast<size_t>(stations.size()));
  for (int i = 0; i < network.nodeCount; ++i) {
    const int from = StationOf(stations, i);
    for (const IndexedLink link : network.LinksFrom(i)) {
      const int to = StationOf(stations, link.target);
      if (to != from) graph[static_cast<size_t>(from)].push_back(to);
    }
  }
  // Several node pairs may join the same two stations; sorting puts equal targets side by side so
  // that unique leaves one edge for each.
  for (std::vector<int>& next : graph) {
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
  }
  return graph;
}

// The stations on the stack down to `root`, which roots a component, are that component.
void TakeComponent(int root, std::vector<int>& stack, std::vector<int>& component, int number) {
  int w = -1;
  do {
    w = stack.back();
    stack.pop_back();
    component[static_cast<size_t>(w)] = number;
  } while (w != root);
}

// The component of every station, numbered from 0.
std::vector<int> Components(const Graph& graph, int& count) {
  const int n = static_cast<int>(graph.size());
  std::vector<int> index(static_cast<size_t>(n), -1);
  std::vector<int> low(static_cast<size_t>(n), 0);
  // A visited station whose component is still -1 is on the stack; the test on component[w] below
  // relies on this.
  std::vector<int> component(static_cast<size_t>(n), -1);
  std::vector<int> stack;
  std::vector<std::pair<int, size_t>> walk;  // a station and the next of its edges to follow
  int counter = 0;
  count = 0;
  for (int root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    walk.push_back({root, 0});
    while (!walk.empty()) {
      // These are references into the walk's last entry, so edge++ is remembered there; they must
      // not be used after walk grows or shrinks.
      auto& [v, edge] = walk.back();
      if (edge == 0 && index[v] < 0) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
      }
      if (edge < graph[v].size()) {
        const int w = graph[v][edge++];
        if (index[w] < 0) {
          walk.push_back({w, 0});
        } else if (component[w] < 0) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // Copied because pop_back ends the entry that v refers to.
      const int done = v;
      walk.pop_back();
      if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[done]);
      // An unchanged low marks a component's root. With edges 0->1, 1->0 and 1->2, station 2
      // closes first as component 0; station 1 has low 0 but index 1, so it waits, and station 0
      // then takes both as component 1.
      if (low[done] == index[done]) TakeComponent(done, stack, component, count++);
    }
  }
  return component;
}

void FindComponents(const Network& network, const StationList& stations, NetworkCheck& check) {
  const std::vector<int> component =
      Components(StationGraph(network, stations), check.componentCount);
  std::vector<int> sizes(static_cast<size_t>(check.componentCount), 0);
  for (const int c : component) ++sizes[static_cast<size_t>(c)];
  int largest = -1;
  // Stations in list order, so a tie goes to the component met first.
  for (const int c : component) {
    if (largest < 0 || sizes[c] > sizes[largest]) largest = c;
  }
  // Without stations there is no largest component, and its size stays 0.
  if (largest < 0) return;
  check.largestComponent = sizes[largest];
  for (int s = 0; s < stations.size(); ++s) {
    if (component[s] != largest) check.outside.push_back(s);
  }
}

// [SECTION] Links

void FindLinkFindings(const Network& network, NetworkCheck& check) {
  const int n = network.nodeCount;
  std::vector<uint8_t> linked(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    for (const IndexedLink link : network.LinksFrom(i)) {
      const int j = link.target;
      if (link.time == 0) check.zeroLinks.push_back({i, j});
      // A link from a node to itself can count as a zero link, but it neither makes the node
      // linked nor needs a link back.
      if (i == j) continue;
      linked[i] = linked[j] = 1;
      // Only existing links are visited, so a one-way pair is listed once, in the direction it
      // has.
      if (network.linkTime[j][i] < 0) check.oneWayLinks.push_back({i, j});
    }
  }
  for (int i = 0; i < n; ++i) {
    if (linked[i] == 0) check.unlinked.push_back(i);
  }
}

// [SECTION] Names

void FindCaseVariants(const Network& network, const StationList& stations, NetworkCheck& check) {
  std::vector<CaseVariants> byStation(static_cast<size_t>(stations.size()));
  for (int i = 0; i < network.nodeCount; ++i) {
    const int station = StationOf(stations, i);
    CaseVariants& variants = byStation[static_cast<size_t>(station)];
    variants.station = station;
    variants.nodes.push_back(i);
    const std::string spelling(NodeStation(network.nodeNames[i]));
    // Compared exactly, case included, since the station list has already put names differing only
    // in case into one station.
    if (std::find(variants.spellings.begin(), variants.spellings.end(), spelling) ==
        variants.spellings.end()) {
      variants.spellings.push_back(spelling);
    }
  }
  for (CaseVariants& variants : byStation) {
    // The entry can be moved out because byStation is not read again.
    if (variants.spellings.size() > 1) check.caseVariants.push_back(std::move(variants));
  }
}

void FindLongNames(const Network& network, NetworkCheck& check) {
  for (int i = 0; i < network.nodeCount; ++i) {
    if (network.nodeNames[i].size() >= kLongName) {
      check.longNames.push_back({LongName::Kind::Node, i});
    }
  }
  for (int k = 0; k < network.typeCount; ++k) {
    if (network.typeNames[k].size() >= kLongName) {
      check.longNames.push_back({LongName::Kind::Type, k});
    }
  }
}

}  // namespace

// The station list must come from this same network with its present nodes, because node indexes
// are looked up in it directly.
NetworkCheck CheckNetwork(const Network& network, const StationList& stations) {
  NetworkCheck check;
  FindComponents(network, stations, check);
  FindLinkFindings(network, check);
  FindCaseVariants(network, stations, check);
  FindLongNames(network, check);
  return check;
}
