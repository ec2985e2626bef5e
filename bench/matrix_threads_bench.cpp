// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli matrix as a program, on a rail network of 10000 nodes, every station to every
// station, CSV to /dev/null: on one thread, on eight, and on the default (all cores), while this
// program keeps 0, 1 or 2 cores busy with threads that only spin. The ratios that matter are
// between cases of one run: one thread / eight, and eight / the default under the same load.
//   matrixProcess/<threads>/busy<k>   wall time of one run of the program

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_networks.h"

namespace {

constexpr int kNodes = 10000;
constexpr int kDefaultThreads = 0;

const std::string& NetworkFile() {
  static const std::string path = [] {
    const std::string file = BenchPath("matrix-rail-10000.ntw");
    SaveNetwork(BuildRailNetwork(MakeRailPlan(kNodes)), file);
    return file;
  }();
  return path;
}

// Threads that keep cores busy while they live.
class BusyCores {
 public:
  explicit BusyCores(int count) {
    for (int k = 0; k < count; ++k) {
      threads_.emplace_back([this] {
        while (!stop_.load(std::memory_order_relaxed)) {
        }
      });
    }
  }
  ~BusyCores() {
    stop_ = true;
    for (std::thread& thread : threads_) thread.join();
  }
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

void BM_MatrixProcess(benchmark::State& state, int threads, int busy) {
  std::vector<std::string> args = {LINWERK_CLI, "matrix", NetworkFile(), "--csv"};
  if (threads != kDefaultThreads) {
    args.push_back("--threads");
    args.push_back(std::to_string(threads));
  }
  const BusyCores cores(busy);
  for (auto _ : state) {
    const ChildRun run = Run(args);
    if (run.seconds < 0) {
      state.SkipWithError("linwerk-cli matrix failed");
      return;
    }
    state.SetIterationTime(run.seconds);
  }
  state.counters["threads"] = threads == kDefaultThreads
                                  ? static_cast<double>(std::thread::hardware_concurrency())
                                  : threads;
  state.counters["busyCores"] = busy;
}

void Register() {
  struct {
    int threads;
    int busy;
  } cases[] = {{1, 0},
               {8, 0},
               {kDefaultThreads, 0},
               {8, 1},
               {kDefaultThreads, 1},
               {8, 2},
               {kDefaultThreads, 2}};
  for (const auto& c : cases) {
    const std::string threads =
        c.threads == kDefaultThreads ? std::string("default") : std::to_string(c.threads);
    const std::string name = "matrixProcess/" + threads + "/busy" + std::to_string(c.busy);
    benchmark::RegisterBenchmark(name.c_str(), BM_MatrixProcess, c.threads, c.busy)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(c.threads == 1 ? 1 : 3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunBenchmarks(argc, argv);
}
