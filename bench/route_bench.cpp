// The route search against its three baselines, on rail-like and dense networks:
//   route/FindRoute      FindRoute with its trace-back, without a progress sink
//   route/LiteralScan    the O(m^3) transcription that FindRoute replaces (up to 1000 nodes)
//   route/MatrixPass     one pass over the link-time matrix, counting the links: the least any
//                        search over this layout must do
//   route/BoostDijkstra  Boost Graph's Dijkstra on an adjacency list built beforehand (not
//                        timed) with the temporary start node's and end node's links
// Before the cases of a network run, FindRoute's distances are checked against Boost's and its
// route against the transcription's; a mismatch fails the case instead of timing it.

#include <benchmark/benchmark.h>

// Boost's edge iterators trip GCC's uninitialised-use analysis in optimised builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#pragma GCC diagnostic pop
#include <memory>
#include <string>
#include <vector>

#include "bench_main.h"
#include "bench_networks.h"
#include "network/node_names.h"
#include "route/route_search.h"
#include "support/literal_route.h"
#include "text/name_compare.h"

namespace {

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;

constexpr int kLiteralLimit = 1000;
constexpr int kBoostDenseLimit = 5000;  // the dense adjacency list at 10000 nodes takes GiBs

struct RouteResult {
  std::vector<int16_t> route;
  int16_t length = 0;
  std::vector<int16_t> distance;  // of every real node; -1 where not settled
};

RouteResult RunFindRoute(Network& network, BenchQuery query) {
  RouteResult result;
  FindRoute(network, query.fromNode, query.toNode, result.route, result.length);
  result.route.resize(static_cast<size_t>(result.length));
  for (int i = 0; i < network.nodeCount; ++i) {
    result.distance.push_back(network.searchSettled[i] != 0 ? network.searchDistance[i] : -1);
  }
  return result;
}

std::vector<int> StationNodes(const Network& network, int node) {
  const std::string station = SplitNodeName(network.nodeNames[node], NamePart::Station);
  std::vector<int> nodes;
  for (int i = 0; i < network.nodeCount; ++i) {
    if (NamesEqual(SplitNodeName(network.nodeNames[i], NamePart::Station), station)) {
      nodes.push_back(i);
    }
  }
  return nodes;
}

// Vertices 0 to n - 1 are the nodes, n the temporary start node and n + 1 the end node.
Graph BuildGraph(const Network& network, BenchQuery query) {
  const int n = network.nodeCount;
  Graph graph(static_cast<size_t>(n) + 2);
  for (int i = 0; i < n; ++i) {
    const int16_t* row = network.linkTime[i];
    for (int j = 0; j < n; ++j) {
      if (row[j] >= 0) boost::add_edge(i, j, int{row[j]}, graph);
    }
  }
  for (int node : StationNodes(network, query.fromNode)) boost::add_edge(n, node, 0, graph);
  for (int node : StationNodes(network, query.toNode)) boost::add_edge(node, n + 1, 0, graph);
  return graph;
}

// The network of the cases being run; one at a time, since the large ones take GiBs.
struct Subject {
  NetworkShape shape{};
  int size = 0;
  std::unique_ptr<Network> network;
  BenchQuery query;
  RouteResult expected;
  std::unique_ptr<Graph> graph;
  std::string mismatch;  // empty when FindRoute agrees with Boost's Dijkstra
};

std::string CheckAgainstBoost(const Network& network, const RouteResult& found,
                              const Graph& graph) {
  const int n = network.nodeCount;
  std::vector<int> distance(static_cast<size_t>(n) + 2);
  boost::dijkstra_shortest_paths(graph, static_cast<size_t>(n),
                                 boost::distance_map(distance.data()));
  for (int i = 0; i < n; ++i) {
    // Times of 32000 seconds or more count as unreachable.
    const int expected = distance[i] < 32000 ? distance[i] : -1;
    if (expected != found.distance[i]) {
      return "node " + std::to_string(i) + ": FindRoute " + std::to_string(found.distance[i]) +
             ", Dijkstra " + std::to_string(expected);
    }
  }
  return {};
}

Subject& SubjectFor(NetworkShape shape, int size) {
  static Subject subject;
  if (subject.network && subject.shape == shape && subject.size == size) return subject;
  subject = Subject{};
  subject.shape = shape;
  subject.size = size;
  subject.network = std::make_unique<Network>(MakeNetwork(shape, size));
  subject.query = FarQuery(*subject.network);
  subject.expected = RunFindRoute(*subject.network, subject.query);
  if (shape == NetworkShape::Rail || size <= kBoostDenseLimit) {
    subject.graph = std::make_unique<Graph>(BuildGraph(*subject.network, subject.query));
    subject.mismatch = CheckAgainstBoost(*subject.network, subject.expected, *subject.graph);
  }
  return subject;
}

void SetNetworkCounters(benchmark::State& state, const Subject& subject) {
  int settled = 0;
  for (int16_t d : subject.expected.distance) settled += d >= 0;
  state.counters["nodes"] = subject.size;
  state.counters["linksPerNode"] = LinksPerNode(*subject.network);
  state.counters["settled"] = settled;
  state.counters["routeLength"] = subject.expected.length;
}

void BM_FindRoute(benchmark::State& state, NetworkShape shape, int size) {
  Subject& subject = SubjectFor(shape, size);
  if (!subject.mismatch.empty()) {
    state.SkipWithError(("FindRoute differs from Dijkstra at " + subject.mismatch).c_str());
    return;
  }
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    FindRoute(*subject.network, subject.query.fromNode, subject.query.toNode, route, length);
    benchmark::DoNotOptimize(route.data());
    benchmark::DoNotOptimize(length);
  }
  SetNetworkCounters(state, subject);
}

void BM_LiteralScan(benchmark::State& state, NetworkShape shape, int size) {
  Subject& subject = SubjectFor(shape, size);
  std::vector<int16_t> route;
  int16_t length = 0;
  for (auto _ : state) {
    LiteralFindRoute(*subject.network, subject.query.fromNode, subject.query.toNode, route, length);
    benchmark::DoNotOptimize(route.data());
  }
  route.resize(static_cast<size_t>(length));
  const Network& network = *subject.network;
  for (int i = 0; i < network.nodeCount; ++i) {
    const int16_t distance = network.searchSettled[i] != 0 ? network.searchDistance[i] : -1;
    if (distance != subject.expected.distance[i]) {
      state.SkipWithError("FindRoute's distances differ from the literal scan's");
      return;
    }
  }
  if (route != subject.expected.route) {
    state.SkipWithError("FindRoute's route differs from the literal scan's");
  }
  SetNetworkCounters(state, subject);
}

void BM_MatrixPass(benchmark::State& state, NetworkShape shape, int size) {
  Subject& subject = SubjectFor(shape, size);
  const Network& network = *subject.network;
  const int n = network.nodeCount;
  for (auto _ : state) {
    int links = 0;
    for (int i = 0; i < n; ++i) {
      const int16_t* row = network.linkTime[i];
      for (int j = 0; j < n; ++j) links += row[j] >= 0;
    }
    benchmark::DoNotOptimize(links);
  }
  SetNetworkCounters(state, subject);
}

void BM_BoostDijkstra(benchmark::State& state, NetworkShape shape, int size) {
  Subject& subject = SubjectFor(shape, size);
  const Graph& graph = *subject.graph;
  const size_t n = static_cast<size_t>(subject.network->nodeCount);
  std::vector<int> distance(n + 2);
  std::vector<size_t> predecessor(n + 2);
  std::vector<size_t> route;
  route.reserve(n + 2);
  for (auto _ : state) {
    boost::dijkstra_shortest_paths(
        graph, n, boost::distance_map(distance.data()).predecessor_map(predecessor.data()));
    // The route, last node first, as FindRoute's trace-back gives it.
    route.clear();
    for (size_t v = predecessor[n + 1]; v != n && predecessor[v] != v; v = predecessor[v]) {
      route.push_back(v);
    }
    benchmark::DoNotOptimize(route.data());
  }
  SetNetworkCounters(state, subject);
}

void Register() {
  for (NetworkShape shape : {NetworkShape::Rail, NetworkShape::Dense}) {
    for (int size : kBenchSizes) {
      std::string suffix = "/";
      suffix.append(ShapeName(shape)).append("/").append(std::to_string(size));
      benchmark::RegisterBenchmark(("route/FindRoute" + suffix).c_str(), BM_FindRoute, shape, size)
          ->Unit(benchmark::kMicrosecond);
      if (size <= kLiteralLimit) {
        benchmark::RegisterBenchmark(("route/LiteralScan" + suffix).c_str(), BM_LiteralScan, shape,
                                     size)
            ->Unit(benchmark::kMicrosecond);
      }
      benchmark::RegisterBenchmark(("route/MatrixPass" + suffix).c_str(), BM_MatrixPass, shape,
                                   size)
          ->Unit(benchmark::kMicrosecond);
      if (shape == NetworkShape::Rail || size <= kBoostDenseLimit) {
        benchmark::RegisterBenchmark(("route/BoostDijkstra" + suffix).c_str(), BM_BoostDijkstra,
                                     shape, size)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunBenchmarks(argc, argv);
}
