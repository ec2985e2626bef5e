// SPDX-License-Identifier: GPL-3.0-or-later
// The travel-time analyses of linwerk-cli against their baselines, on rail-like networks:
//   matrix/Searches       one TravelTimes search from each source station, nothing else: the
//                         least any matrix must do
//   matrix/Rows/T         ComputeMatrixRows on T threads without formatting: searches and
//                         station times, each row summed on its thread and handed over in order
//   matrix/Matrix/T       the whole matrix command's work on T threads: searches, station
//                         times, CSV rows, written to /dev/null in order
//   compare/Compare/T     compare of the network with a copy changed in one link, T threads
// Sources are every station ("all"), or at 10000 nodes also a sample of stations drawn with a
// fixed seed ("sampleK"), whose cases repeat often enough to be steady; destinations are always
// every station. Before timing, the matrix on several threads is checked
// to be byte for byte the one on one thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/network_comparison.h"
#include "analysis/travel_matrix.h"
#include "bench_main.h"
#include "bench_networks.h"
#include "cli/matrix_output.h"
#include "cli/text_output.h"
#include "network/station_list.h"
#include "route/travel_times.h"

namespace {

constexpr int kAllSources = 0;

// A network, the same network changed in one link, and the sources of the cases.
struct Subject {
  int size = 0;
  int sampled = kAllSources;
  std::unique_ptr<Network> network;
  std::unique_ptr<Network> changed;
  StationList stations;
  std::vector<int> sources;
  std::string mismatch;  // empty when the matrix is the same on any number of threads
};

std::vector<int> ChooseSources(const StationList& stations, int sampled) {
  std::vector<int> all(static_cast<size_t>(stations.size()));
  std::iota(all.begin(), all.end(), 0);
  if (sampled == kAllSources || sampled >= stations.size()) return all;
  std::mt19937 draw(20261223);
  std::shuffle(all.begin(), all.end(), draw);
  all.resize(static_cast<size_t>(sampled));
  std::sort(all.begin(), all.end());
  return all;
}

// The first link of the network's first line made two minutes slower.
void ChangeOneLink(Network& network) {
  for (int j = 0; j < network.nodeCount; ++j) {
    if (network.linkTime[0][j] > 0) {
      network.SetLinkTime(0, j, static_cast<int16_t>(network.linkTime[0][j] + 120));
      return;
    }
  }
}

std::string MatrixText(const Subject& subject, int threads) {
  std::FILE* file = std::tmpfile();
  {
    TextOutput out(file);
    MatrixRequest request{subject.sources, {}, OutputFormat::Csv, threads};
    request.destinations.resize(static_cast<size_t>(subject.stations.size()));
    std::iota(request.destinations.begin(), request.destinations.end(), 0);
    WriteMatrix(*subject.network, subject.stations, request, out);
    out.Finish();
  }
  std::string text;
  std::rewind(file);
  char block[1 << 16];
  for (size_t got = 0; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    text.append(block, got);
  }
  std::fclose(file);
  return text;
}

Subject& SubjectFor(int size, int sampled) {
  static Subject subject;
  if (subject.network && subject.size == size && subject.sampled == sampled) return subject;
  subject = Subject{};
  subject.size = size;
  subject.sampled = sampled;
  const RailPlan plan = MakeRailPlan(size);
  subject.network = std::make_unique<Network>(BuildRailNetwork(plan));
  subject.changed = std::make_unique<Network>(BuildRailNetwork(plan));
  ChangeOneLink(*subject.changed);
  subject.stations = ListStations(*subject.network);
  subject.sources = ChooseSources(subject.stations, sampled);
  if (size <= 1000 || sampled != kAllSources) {
    if (MatrixText(subject, 1) != MatrixText(subject, 8)) {
      subject.mismatch = "the matrix on 8 threads differs from the one on 1";
    }
  }
  return subject;
}

void SetCounters(benchmark::State& state, const Subject& subject, int threads) {
  state.counters["nodes"] = subject.size;
  state.counters["stations"] = subject.stations.size();
  state.counters["sources"] = static_cast<double>(subject.sources.size());
  state.counters["threads"] = threads;
}

void BM_Searches(benchmark::State& state, int size, int sampled) {
  Subject& subject = SubjectFor(size, sampled);
  TravelTimes times;
  for (auto _ : state) {
    for (const int source : subject.sources) {
      times.Search(*subject.network, subject.stations.firstNode[static_cast<size_t>(source)]);
      benchmark::DoNotOptimize(times.times().data());
    }
  }
  SetCounters(state, subject, 1);
}

void BM_Matrix(benchmark::State& state, int size, int sampled, int threads) {
  Subject& subject = SubjectFor(size, sampled);
  if (!subject.mismatch.empty()) {
    state.SkipWithError(subject.mismatch.c_str());
    return;
  }
  std::FILE* sink = std::fopen("/dev/null", "w");
  MatrixRequest request{subject.sources, {}, OutputFormat::Csv, threads};
  request.destinations.resize(static_cast<size_t>(subject.stations.size()));
  std::iota(request.destinations.begin(), request.destinations.end(), 0);
  for (auto _ : state) {
    TextOutput out(sink);
    WriteMatrix(*subject.network, subject.stations, request, out);
    out.Finish();
  }
  std::fclose(sink);
  SetCounters(state, subject, threads);
}

void BM_Rows(benchmark::State& state, int size, int sampled, int threads) {
  Subject& subject = SubjectFor(size, sampled);
  int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    ComputeMatrixRows<int64_t>(
        *subject.network, subject.stations, subject.sources, nullptr, threads,
        [](int, const std::vector<int32_t>& times, int64_t& sum) {
          sum = std::accumulate(times.begin(), times.end(), int64_t{0});
        },
        [&total](int, int64_t sum) { total += sum; });
    benchmark::DoNotOptimize(total);
  }
  SetCounters(state, subject, threads);
}

// Compare searches from every station present in both networks; with sampled sources it would
// do more rows than the matrix, so it runs only on all stations.
void BM_Compare(benchmark::State& state, int size, int threads) {
  Subject& subject = SubjectFor(size, kAllSources);
  int64_t changes = 0;
  for (auto _ : state) {
    const Comparison comparison = CompareNetworks(*subject.network, *subject.changed, {}, threads);
    changes = static_cast<int64_t>(comparison.changes.size());
    benchmark::DoNotOptimize(comparison.changes.data());
  }
  if (changes == 0) state.SkipWithError("the changed link changed no pair");
  SetCounters(state, subject, threads);
  state.counters["changes"] = static_cast<double>(changes);
}

std::string Suffix(int size, int sampled) {
  return "/rail/" + std::to_string(size) + "/" +
         (sampled == kAllSources ? std::string("all") : "sample" + std::to_string(sampled));
}

void Register() {
  struct {
    int size;
    int sampled;
  } subjects[] = {{1000, kAllSources}, {10000, 256}, {10000, kAllSources}};
  for (const auto& s : subjects) {
    const std::string suffix = Suffix(s.size, s.sampled);
    // A 10000-node matrix of all stations takes seconds on one thread: one iteration a
    // repetition.
    const bool full = s.size >= 10000 && s.sampled == kAllSources;
    const auto configure = [full](benchmark::internal::Benchmark* b) {
      b->Unit(benchmark::kMillisecond)->UseRealTime();
      if (full) b->Iterations(1);
    };
    configure(benchmark::RegisterBenchmark(("matrix/Searches" + suffix).c_str(), BM_Searches,
                                           s.size, s.sampled));
    for (const int threads : {1, 8}) {
      configure(
          benchmark::RegisterBenchmark(("matrix/Rows/" + std::to_string(threads) + suffix).c_str(),
                                       BM_Rows, s.size, s.sampled, threads));
      configure(benchmark::RegisterBenchmark(
          ("matrix/Matrix/" + std::to_string(threads) + suffix).c_str(), BM_Matrix, s.size,
          s.sampled, threads));
    }
    if (s.sampled != kAllSources) continue;
    for (const int threads : {1, 8}) {
      if (full && threads == 1) continue;
      configure(benchmark::RegisterBenchmark(
          ("compare/Compare/" + std::to_string(threads) + suffix).c_str(), BM_Compare, s.size,
          threads));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunBenchmarks(argc, argv);
}
