// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli map with --reach as a whole program against one reach of the same station on the
// same network. Each iteration runs `linwerk-cli reach NETWORK FROM SECONDS` and then
// `linwerk-cli map NETWORK - --reach FROM SECONDS` in fresh processes, one after the other, so
// that both see the same load of the machine, and both print to /dev/null; the start station
// goes round a list of stations across the network; the time of an iteration is the map's.
//   map/Reach/<network>        --reach FROM 1800 at 1600 pixels, labels auto
//   map/Route/<network>        --route FROM TO at 1600 pixels (beside the same reach)
//   map/ReachToFile/<network>  as map/Reach, the picture saved to a file as safely as a network
//                              file: flushed to the disk and renamed over the old one
// Counters: reachSeconds and mapSeconds (medians), ratio = mapSeconds / reachSeconds, and the
// stations of the network. The networks are imported from the real feeds in the set-up, with
// their side files.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"

namespace {

struct MapCase {
  std::string name;
  std::string network;
  std::vector<std::string> stations;  // starts, in turn; a route goes to the next one
  double stationCount;
};

enum class Picture { Reach, Route, ReachToFile };

void BM_Map(benchmark::State& state, const MapCase& c, Picture picture) {
  const std::string output = BenchPath("map-out.svg");
  std::vector<double> reachTimes;
  std::vector<double> mapTimes;
  size_t turn = 0;
  for (auto _ : state) {
    const std::string& from = c.stations[turn % c.stations.size()];
    const std::string& to = c.stations[(turn + 1) % c.stations.size()];
    ++turn;
    const ChildRun reach = Run({LINWERK_CLI, "reach", c.network, from, "1800"});
    const bool toFile = picture == Picture::ReachToFile;
    std::vector<std::string> map = {LINWERK_CLI,           "map",     c.network,
                                    toFile ? output : "-", "--width", "1600"};
    const std::vector<std::string> extra = picture == Picture::Route
                                               ? std::vector<std::string>{"--route", from, to}
                                               : std::vector<std::string>{"--reach", from, "1800"};
    map.insert(map.end(), extra.begin(), extra.end());
    const ChildRun drawn = Run(map);
    if (reach.seconds < 0 || drawn.seconds < 0) {
      state.SkipWithError("linwerk-cli reach or map failed");
      return;
    }
    reachTimes.push_back(reach.seconds);
    mapTimes.push_back(drawn.seconds);
    state.SetIterationTime(drawn.seconds);
  }
  state.counters["stations"] = c.stationCount;
  state.counters["reachSeconds"] = Median(reachTimes);
  state.counters["mapSeconds"] = Median(mapTimes);
  state.counters["ratio"] = Median(mapTimes) / Median(reachTimes);
  std::remove(output.c_str());
}

bool Import(const std::string& feed, const std::string& network) {
  return Run({LINWERK_CLI, "gtfs", PROJECT_SOURCE_DIR "/tests/data/gtfs/" + feed, network})
             .seconds >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<MapCase> cases = {
      {"subway",
       BenchPath("map-subway.ntw"),
       {"Times Sq-42 St", "Van Cortlandt Park-242 St", "Coney Island-Stillwell Av",
        "Flushing-Main St", "Jamaica-179 St", "Far Rockaway-Mott Av", "Pelham Bay Park"},
       464},
      {"lirr",
       BenchPath("map-lirr.ntw"),
       {"Penn Station", "Montauk", "Hicksville", "Port Jefferson", "Long Beach", "Babylon"},
       125},
  };
  if (!Import("mta-subway-weekday.zip", cases[0].network) ||
      !Import("mta-lirr.zip", cases[1].network)) {
    std::fprintf(stderr, "cannot import the feeds\n");
    return 1;
  }
  const struct {
    const char* name;
    Picture picture;
  } pictures[] = {{"map/Reach/", Picture::Reach},
                  {"map/Route/", Picture::Route},
                  {"map/ReachToFile/", Picture::ReachToFile}};
  for (const MapCase& c : cases) {
    for (const auto& p : pictures) {
      benchmark::RegisterBenchmark((std::string(p.name) + c.name).c_str(), BM_Map, c, p.picture)
          ->UseManualTime()
          ->Iterations(21)
          ->Unit(benchmark::kMillisecond);
    }
  }
  const int status = RunBenchmarks(argc, argv);
  RemoveBenchFiles();
  return status;
}
