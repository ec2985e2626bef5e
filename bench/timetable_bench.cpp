// SPDX-License-Identifier: GPL-3.0-or-later
// The timetable's own journeys between all stations of the weekday subway, 07:00-09:00, a
// departure every 60 s (the work of timetable-check and matrix --timetable):
//   timetable/Plain/<feed>         the baseline: a plain earliest-arrival connection scan per
//                                  origin and departure, for origins drawn at random (fixed
//                                  seed); its time is per origin
//   timetable/Profile/<T>/<feed>   one profile scan per destination on T threads, all pairs;
//                                  its time is per origin too (the whole divided by the
//                                  stations), so both answer the same question
// Counters: stations, departures, connections. Ratios are of cases in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench_main.h"
#include "files/gtfs_timetable.h"
#include "timetable/earliest_arrival_scan.h"
#include "timetable/journey_model.h"
#include "timetable/journey_table.h"

namespace {

constexpr int32_t kWindowStart = 7 * 3600;
constexpr int32_t kWindowEnd = 9 * 3600;
constexpr int32_t kStep = 60;
constexpr int kPlainOrigins = 24;

struct Feed {
  Timetable timetable;
  JourneyModel model;
  std::vector<int32_t> departures;
};

const Feed& Subway() {
  static const Feed feed = [] {
    GtfsOptions options;
    options.date = 20261006;
    options.window = TimeWindow{kWindowStart, kWindowEnd};
    GtfsSummary summary;
    Feed made;
    made.timetable = ReadGtfsTimetable(PROJECT_SOURCE_DIR "/tests/data/gtfs/mta-subway-weekday.zip",
                                       options, summary);
    made.model = BuildJourneyModel(made.timetable);
    made.departures = DepartureTimes(*options.window, kStep);
    return made;
  }();
  return feed;
}

void Count(benchmark::State& state, const Feed& feed) {
  state.counters["stations"] = feed.model.stationCount;
  state.counters["departures"] = static_cast<double>(feed.departures.size());
  state.counters["connections"] = static_cast<double>(feed.model.connections.size());
}

void BM_Plain(benchmark::State& state) {
  const Feed& feed = Subway();
  std::vector<int32_t> origins(static_cast<size_t>(feed.model.stationCount));
  std::iota(origins.begin(), origins.end(), 0);
  std::mt19937 random(20);
  std::shuffle(origins.begin(), origins.end(), random);
  origins.resize(kPlainOrigins);
  EarliestArrivalScan scan;
  size_t next = 0;
  for (auto _ : state) {
    const int32_t origin = origins[next++ % origins.size()];
    for (const int32_t departure : feed.departures) {
      scan.Run(feed.model, origin, departure);
      benchmark::DoNotOptimize(scan.arrival(0));
    }
  }
  Count(state, feed);
}

void BM_Profile(benchmark::State& state) {
  const Feed& feed = Subway();
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const JourneyTable table = TimetableJourneys(feed.model, feed.departures, threads);
    benchmark::DoNotOptimize(table.at(0, 1).reached);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(seconds.count() / feed.model.stationCount);
  }
  Count(state, feed);
}

}  // namespace

BENCHMARK(BM_Plain)
    ->Name("timetable/Plain/subway-weekday")
    ->Iterations(kPlainOrigins)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Profile)
    ->Name("timetable/Profile/subway-weekday")
    ->Arg(1)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunBenchmarks(argc, argv);
}
