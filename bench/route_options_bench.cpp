// SPDX-License-Identifier: GPL-3.0-or-later
// Routes under each route option beside the plain route, over the same 100 random station pairs
// (fixed seed; pairs that start or end at the station to avoid are left out for all cases), on
// rail networks of 1000 and 10000 nodes and on the subway network imported from its weekday
// timetable:
//   options/Plain/<net>         AnswerRoute without options (FindRoute, the route planner's "Go")
//   options/<Option>/<net>      AnswerRoute with that option
// The goals are ratios to Plain of the same network in the same run: 1.3x for each option, but
// (K + 1)x for MaxChanges K and (vias + 1)x for Via.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/route_answer.h"
#include "bench_main.h"
#include "bench_networks.h"
#include "files/gtfs_import.h"
#include "network/node_names.h"

namespace {

constexpr int kQueries = 100;

struct Subject {
  std::string name;
  std::unique_ptr<Network> network;
  std::vector<BenchQuery> queries;
  std::string avoidStation;
  std::string avoidLine;
  std::vector<std::string> vias;  // two stations
};

std::string StationOf(const Network& network, int node) {
  return std::string(NodeStation(network.nodeNames[static_cast<size_t>(node)]));
}

Subject MakeSubject(std::string name, Network network) {
  Subject subject;
  subject.name = std::move(name);
  subject.network = std::make_unique<Network>(std::move(network));
  const Network& net = *subject.network;
  // Stations and a line of the network, spread over it.
  subject.avoidStation = StationOf(net, net.nodeCount / 2);
  subject.avoidLine = SplitNodeName(net.nodeNames[0], NamePart::Type);
  subject.vias = {StationOf(net, net.nodeCount / 3), StationOf(net, 2 * net.nodeCount / 3)};
  const int16_t avoided = net.stations().Find(subject.avoidStation);
  for (const BenchQuery query : RandomQueries(net, kQueries)) {
    if (net.stations().StationOf(query.fromNode) == avoided ||
        net.stations().StationOf(query.toNode) == avoided) {
      continue;
    }
    subject.queries.push_back(query);
  }
  return subject;
}

Subject& SubjectFor(const std::string& name) {
  static Subject subject;
  if (subject.network && subject.name == name) return subject;
  subject = {};
  if (name == "subway") {
    subject = MakeSubject(
        name, ImportGtfs(PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip", {}).network);
  } else {
    subject = MakeSubject(name, BuildRailNetwork(MakeRailPlan(std::stoi(name.substr(5)))));
  }
  return subject;
}

enum class Option {
  Plain,
  ChangePenalty,
  MaxChanges1,
  MaxChanges2,
  AvoidStation,
  AvoidLine,
  Via1,
  Via2
};

RouteOptions OptionsFor(const Subject& subject, Option option) {
  RouteOptions options;
  switch (option) {
    case Option::Plain:
      break;
    case Option::ChangePenalty:
      options.changePenalty = 180;
      break;
    case Option::MaxChanges1:
      options.maxChanges = 1;
      break;
    case Option::MaxChanges2:
      options.maxChanges = 2;
      break;
    case Option::AvoidStation:
      options.avoidStations = {subject.avoidStation};
      break;
    case Option::AvoidLine:
      options.avoidLines = {subject.avoidLine};
      break;
    case Option::Via1:
      options.via = {subject.vias[0]};
      break;
    case Option::Via2:
      options.via = subject.vias;
      break;
  }
  return options;
}

void BM_Route(benchmark::State& state, const std::string& network, Option option) {
  Subject& subject = SubjectFor(network);
  const RouteOptions options = OptionsFor(subject, option);
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const BenchQuery query : subject.queries) {
      const RouteAnswer answer =
          AnswerRoute(*subject.network, query.fromNode, query.toNode, options);
      found += answer.found() ? 1 : 0;
      benchmark::DoNotOptimize(answer.nodes.data());
    }
  }
  state.counters["nodes"] = subject.network->nodeCount;
  state.counters["queries"] = static_cast<double>(subject.queries.size());
  state.counters["found"] = static_cast<double>(found);
}

void Register() {
  const struct {
    const char* name;
    Option option;
  } options[] = {{"Plain", Option::Plain},
                 {"ChangePenalty", Option::ChangePenalty},
                 {"MaxChanges1", Option::MaxChanges1},
                 {"MaxChanges2", Option::MaxChanges2},
                 {"AvoidStation", Option::AvoidStation},
                 {"AvoidLine", Option::AvoidLine},
                 {"Via1", Option::Via1},
                 {"Via2", Option::Via2}};
  for (const char* network : {"rail/1000", "rail/10000", "subway"}) {
    for (const auto& option : options) {
      const std::string name = std::string("options/") + option.name + "/" + network;
      benchmark::RegisterBenchmark(name.c_str(), BM_Route, std::string(network), option.option)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunBenchmarks(argc, argv);
}
