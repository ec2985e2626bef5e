// SPDX-License-Identifier: GPL-3.0-or-later
// The route search against three baselines, over queries as users make them: every iteration
// runs the same 100 random station pairs (fixed seed), so a time is that of 100 routes. The
// networks: rail and dense ones generated at several sizes, and the subway imported from its
// weekday timetable kept with the tests (<shape>/<n> is then "subway").
//   route/FindRoute/<shape>/<n>      FindRoute with its trace-back, no main window
//   route/DialBuckets/<shape>/<n>    Dial's buckets with an occupancy bitmap  } on an adjacency
//   route/QuadHeap/<shape>/<n>       Dijkstra with a 4-ary heap               } array built
//   route/BoostDijkstra/<shape>/<n>  Boost Graph's Dijkstra, several sources  } beforehand
// Each baseline starts from the start station's nodes (looked up beforehand, not timed), settles
// every node below 32000 s, and walks its predecessors back from the destination station's
// node reached soonest. Also:
//   route/FindRouteFixed/<shape>/<n> one fixed query, the first node's station to the last's
//   route/LiteralScan/<shape>/<n>    the O(m^3) transcription on that fixed query (to 1000 nodes)
//   route/EditThenRoute/rail/10000   one link changed (time up by one second, or back), then a
//                                    route; 100 of each per iteration, beside FindRoute's time
// Before a case runs, every baseline's times for every pair are checked against FindRoute's,
// and the transcription's route against FindRoute's; a mismatch fails the case.
// Counters: nodes, linksPerNode, settled (per query), indexBytesPerLink (the link index's bytes
// less 8 per node, per link), stationIndexBytesPerNode.

#include <benchmark/benchmark.h>

// Boost's edge iterators trip GCC's uninitialised-use analysis in optimised builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#pragma GCC diagnostic pop
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "baselines.h"
#include "bench_main.h"
#include "bench_networks.h"
#include "files/gtfs_import.h"
#include "route/route_search.h"
#include "support/literal_route.h"

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;

constexpr int kRailSizes[] = {100, 300, 1000, 3000, 10000, 32765};
constexpr int kDenseSizes[] = {100, 1000};
constexpr int kQueries = 100;
constexpr int kLiteralLimit = 1000;
constexpr int kEditSize = 10000;

// One query with the nodes of its two stations, found beforehand for the baselines.
struct Query {
  BenchQuery nodes;
  std::vector<int32_t> startNodes;
  std::vector<int32_t> destinationNodes;
  std::vector<int32_t> expectedTime;  // FindRoute's, per node; kUnsettled where not settled
};

std::vector<int32_t> StationNodes(const Network& network, int node) {
  std::vector<int32_t> nodes;
  for (int v = network.stations().StationOf(node); v >= 0;
       v = network.stations().NextInStation(v)) {
    nodes.push_back(v);
  }
  return nodes;
}

std::vector<int32_t> FindRouteTimes(Network& network, BenchQuery query) {
  std::vector<int16_t> route;
  int16_t length = 0;
  FindRoute(network, query.fromNode, query.toNode, route, length);
  std::vector<int32_t> times;
  for (int i = 0; i < network.nodeCount; ++i) {
    times.push_back(network.searchSettled[i] != 0 ? network.searchDistance[i] : kUnsettled);
  }
  return times;
}

// Which network a case runs on: a generated one of a shape and size, or the subway.
struct NetworkKey {
  NetworkShape shape{};
  int size = 0;  // 0: the subway
  bool operator==(const NetworkKey&) const = default;
};

// The network of the cases being run; one at a time, since the large ones take GiBs.
struct Subject {
  NetworkKey key;
  std::unique_ptr<Network> network;
  std::vector<Query> queries;
  Adjacency adjacency;
  std::unique_ptr<Graph> graph;
  double settledPerQuery = 0;
  double linksPerNode = 0;  // a pass over the whole matrix: counted once
};

Network MakeSubjectNetwork(NetworkKey key) {
  if (key.size > 0) return MakeNetwork(key.shape, key.size);
  return ImportGtfs(PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip", {}).network;
}

Subject& SubjectFor(NetworkKey key) {
  static Subject subject;
  if (subject.network && subject.key == key) return subject;
  subject = Subject{};
  subject.key = key;
  subject.network = std::make_unique<Network>(MakeSubjectNetwork(key));
  Network& network = *subject.network;
  int64_t settled = 0;
  for (const BenchQuery nodes : RandomQueries(network, kQueries)) {
    Query query{nodes, StationNodes(network, nodes.fromNode), StationNodes(network, nodes.toNode),
                FindRouteTimes(network, nodes)};
    for (const int32_t time : query.expectedTime) settled += time != kUnsettled;
    subject.queries.push_back(std::move(query));
  }
  subject.settledPerQuery = static_cast<double>(settled) / kQueries;
  subject.linksPerNode = LinksPerNode(network);
  subject.adjacency = BuildAdjacency(network);
  const Adjacency& adjacency = subject.adjacency;
  subject.graph = std::make_unique<Graph>(static_cast<size_t>(network.nodeCount));
  for (int u = 0; u < network.nodeCount; ++u) {
    for (int32_t k = adjacency.offsets[u]; k < adjacency.offsets[u + 1]; ++k) {
      boost::add_edge(u, adjacency.targets[k], adjacency.times[k], *subject.graph);
    }
  }
  return subject;
}

void SetCounters(benchmark::State& state, const Subject& subject) {
  const Network& network = *subject.network;
  const double links = subject.linksPerNode * network.nodeCount;
  state.counters["nodes"] = network.nodeCount;
  state.counters["linksPerNode"] = subject.linksPerNode;
  state.counters["settled"] = subject.settledPerQuery;
  state.counters["indexBytesPerLink"] =
      (static_cast<double>(network.LinkIndexBytes()) - 8.0 * network.nodeCount) / links;
  state.counters["stationIndexBytesPerNode"] =
      static_cast<double>(network.StationIndexBytes()) / network.nodeCount;
}

// Empty when the times agree with FindRoute's for every node, else the first difference.
std::string Mismatch(const Query& query, const std::vector<int32_t>& time) {
  for (size_t i = 0; i < time.size(); ++i) {
    // Boost does not stop at the bound of 32000 s.
    const int32_t t = time[i] < 32000 ? time[i] : kUnsettled;
    if (t != query.expectedTime[i]) {
      return "node " + std::to_string(i) + ": FindRoute " + std::to_string(query.expectedTime[i]) +
             ", baseline " + std::to_string(t);
    }
  }
  return {};
}

void BM_FindRoute(benchmark::State& state, NetworkKey key) {
  Subject& subject = SubjectFor(key);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    for (const Query& query : subject.queries) {
      FindRoute(*subject.network, query.nodes.fromNode, query.nodes.toNode, route, length);
      benchmark::DoNotOptimize(route.data());
      benchmark::DoNotOptimize(length);
    }
  }
  SetCounters(state, subject);
}

template <class Search>
void BM_Baseline(benchmark::State& state, NetworkKey key) {
  Subject& subject = SubjectFor(key);
  Search search;
  BaselineResult result;
  std::vector<int32_t> route;
  for (const Query& query : subject.queries) {
    search.Search(subject.adjacency, query.startNodes, result);
    const std::string mismatch = Mismatch(query, result.time);
    if (!mismatch.empty()) {
      state.SkipWithError(("the baseline differs from FindRoute at " + mismatch).c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (const Query& query : subject.queries) {
      search.Search(subject.adjacency, query.startNodes, result);
      RouteFrom(result, query.destinationNodes, route);
      benchmark::DoNotOptimize(route.data());
    }
  }
  SetCounters(state, subject);
}

void BM_BoostDijkstra(benchmark::State& state, NetworkKey key) {
  Subject& subject = SubjectFor(key);
  const Graph& graph = *subject.graph;
  const auto n = static_cast<size_t>(subject.network->nodeCount);
  std::vector<int> distance(n);
  std::vector<size_t> predecessor(n);
  std::vector<size_t> route;
  route.reserve(n);
  const auto search = [&](const Query& query) {
    boost::dijkstra_shortest_paths(
        graph, query.startNodes.begin(), query.startNodes.end(), predecessor.data(),
        distance.data(), boost::get(boost::edge_weight, graph),
        boost::get(boost::vertex_index, graph), std::less<int>(), boost::closed_plus<int>(),
        std::numeric_limits<int>::max(), 0, boost::default_dijkstra_visitor());
  };
  for (const Query& query : subject.queries) {
    search(query);
    const std::string mismatch =
        Mismatch(query, std::vector<int32_t>(distance.begin(), distance.end()));
    if (!mismatch.empty()) {
      state.SkipWithError(("Boost's Dijkstra differs from FindRoute at " + mismatch).c_str());
      return;
    }
  }
  for (auto _ : state) {
    for (const Query& query : subject.queries) {
      search(query);
      // The route, last node first, from the destination station's lowest reached node.
      route.clear();
      for (const int32_t node : query.destinationNodes) {
        if (distance[static_cast<size_t>(node)] >= 32000) continue;
        for (size_t v = static_cast<size_t>(node); predecessor[v] != v; v = predecessor[v]) {
          route.push_back(v);
        }
        break;
      }
      benchmark::DoNotOptimize(route.data());
    }
  }
  SetCounters(state, subject);
}

void BM_FindRouteFixed(benchmark::State& state, NetworkKey key) {
  Subject& subject = SubjectFor(key);
  const BenchQuery query = FarQuery(*subject.network);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    FindRoute(*subject.network, query.fromNode, query.toNode, route, length);
    benchmark::DoNotOptimize(route.data());
  }
  SetCounters(state, subject);
}

void BM_LiteralScan(benchmark::State& state, NetworkKey key) {
  Subject& subject = SubjectFor(key);
  Network& network = *subject.network;
  const BenchQuery query = FarQuery(network);
  std::vector<int16_t> expected;
  int16_t expectedLength = 0;
  FindRoute(network, query.fromNode, query.toNode, expected, expectedLength);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    LiteralFindRoute(network, query.fromNode, query.toNode, route, length);
    benchmark::DoNotOptimize(route.data());
  }
  route.resize(static_cast<size_t>(length) + 1);
  expected.resize(static_cast<size_t>(expectedLength) + 1);
  if (route != expected) state.SkipWithError("FindRoute's route differs from the literal scan's");
  SetCounters(state, subject);
}

void BM_EditThenRoute(benchmark::State& state) {
  Subject& subject = SubjectFor({NetworkShape::Rail, kEditSize});
  Network& network = *subject.network;
  // Links to edit, drawn with a fixed seed; each edit adds a second or takes it back again.
  std::mt19937 draw(7);
  std::vector<std::pair<int, int>> links;
  for (int k = 0; k < kQueries; ++k) {
    const int from = static_cast<int>(draw() % static_cast<uint32_t>(network.nodeCount));
    const IndexedLink link = network.LinksFrom(from).front();
    links.emplace_back(from, link.target);
  }
  std::vector<int16_t> route;
  int16_t length = 0;
  int16_t step = 1;
  for (auto _ : state) {
    for (int k = 0; k < kQueries; ++k) {
      const auto [from, to] = links[static_cast<size_t>(k)];
      network.SetLinkTime(from, to, static_cast<int16_t>(network.linkTime[from][to] + step));
      const Query& query = subject.queries[static_cast<size_t>(k)];
      FindRoute(network, query.nodes.fromNode, query.nodes.toNode, route, length);
      benchmark::DoNotOptimize(route.data());
    }
    step = static_cast<int16_t>(-step);
  }
  SetCounters(state, subject);
}

void Add(const std::string& name, NetworkKey key, auto function) {
  std::string full = name + "/";
  if (key.size > 0) {
    full.append(ShapeName(key.shape)).append("/").append(std::to_string(key.size));
  } else {
    full.append("subway");
  }
  benchmark::RegisterBenchmark(full.c_str(), function, key)->Unit(benchmark::kMicrosecond);
}

// The search and its three baselines on one network.
void AddSearches(NetworkKey key) {
  Add("route/FindRoute", key, BM_FindRoute);
  Add("route/DialBuckets", key, BM_Baseline<DialDijkstra>);
  Add("route/QuadHeap", key, BM_Baseline<HeapDijkstra>);
  Add("route/BoostDijkstra", key, BM_BoostDijkstra);
  Add("route/FindRouteFixed", key, BM_FindRouteFixed);
}

void Register() {
  for (NetworkShape shape : {NetworkShape::Rail, NetworkShape::Dense}) {
    const std::vector<int> sizes =
        shape == NetworkShape::Rail
            ? std::vector<int>(std::begin(kRailSizes), std::end(kRailSizes))
            : std::vector<int>(std::begin(kDenseSizes), std::end(kDenseSizes));
    for (int size : sizes) {
      AddSearches({shape, size});
      if (size <= kLiteralLimit && !(shape == NetworkShape::Dense && size > 300)) {
        Add("route/LiteralScan", {shape, size}, BM_LiteralScan);
      }
      if (shape == NetworkShape::Rail && size == kEditSize) {
        benchmark::RegisterBenchmark("route/EditThenRoute/rail/10000", BM_EditThenRoute)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
  AddSearches({NetworkShape::Rail, 0});
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunBenchmarks(argc, argv);
}
