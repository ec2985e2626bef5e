// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a loaded network against the bytes of its two link matrices, and the proof
// that the largest networks load, route and save. Each size runs linwerk_memory_probe in a
// fresh process (a process's peak resident size only ever grows, so one process per size);
// the file it saves must equal the file it loaded, byte for byte.
//   memory/LoadRouteSave/rail/<n>  time: load + route + save in the probe
// Counters: matrixBytes (2 x 2 x n x n), peakBytes (the probe's peak resident size after
// saving, less its size before loading), peakRatio = peakBytes / matrixBytes, residentRatio
// (resident bytes the loaded network holds / matrixBytes), the three phase times, and the
// loaded link index's bytes per link once 8 per node are taken off (indexBytesPerLink) and the
// station index's bytes per node.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_networks.h"

extern char** environ;

namespace {

constexpr int kMemorySizes[] = {1000, 10000};

// Runs the probe and returns what it printed as key -> value; empty when it failed.
std::map<std::string, double> RunProbe(const std::string& input, const std::string& output) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> arguments = {LINWERK_MEMORY_PROBE, input, output};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  if (spawned != 0) return {};
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  std::map<std::string, double> values;
  std::istringstream lines(text);
  std::string key;
  double value = 0;
  while (lines >> key >> value) values[key] = value;
  return values;
}

bool SameContents(const std::string& a, const std::string& b) {
  File first = OpenOrDie(a, File::Mode::Read);
  File second = OpenOrDie(b, File::Mode::Read);
  std::vector<char> left(1 << 20);
  std::vector<char> right(1 << 20);
  for (;;) {
    const size_t got = first.Read(left.data(), left.size());
    if (second.Read(right.data(), right.size()) != got) return false;
    if (got == 0) return true;
    if (!std::equal(left.begin(), left.begin() + static_cast<long>(got), right.begin())) {
      return false;
    }
  }
}

void BM_LoadRouteSave(benchmark::State& state, int size) {
  const std::string input = BenchPath("memory-" + std::to_string(size) + ".ntw");
  const std::string output = BenchPath("memory-" + std::to_string(size) + "-saved.ntw");
  SaveNetwork(MakeNetwork(NetworkShape::Rail, size), input);
  std::map<std::string, double> probe;
  for (auto _ : state) {
    probe = RunProbe(input, output);
    if (probe.empty()) {
      state.SkipWithError("the memory probe failed");
      return;
    }
    state.SetIterationTime(probe["loadSeconds"] + probe["routeSeconds"] + probe["saveSeconds"]);
  }
  if (probe["nodes"] != size || probe["routeLength"] <= 0) {
    state.SkipWithError("the probe did not load the whole network or found no route");
    return;
  }
  if (!SameContents(input, output)) {
    state.SkipWithError("the saved network differs from the loaded one");
    return;
  }
  const double matrixBytes = MatrixBytes(size);
  const double peakBytes = probe["rssSave"] - probe["rssStart"];
  state.counters["matrixBytes"] = matrixBytes;
  state.counters["startBytes"] = probe["rssStart"];
  state.counters["peakLoadBytes"] = probe["rssLoad"] - probe["rssStart"];
  state.counters["peakBytes"] = peakBytes;
  state.counters["peakRatio"] = peakBytes / matrixBytes;
  state.counters["residentBytes"] = probe["residentLoad"];
  state.counters["residentRatio"] = probe["residentLoad"] / matrixBytes;
  state.counters["loadSeconds"] = probe["loadSeconds"];
  state.counters["routeSeconds"] = probe["routeSeconds"];
  state.counters["saveSeconds"] = probe["saveSeconds"];
  state.counters["indexBytesPerLink"] = (probe["linkIndexBytes"] - 8.0 * size) / probe["links"];
  state.counters["stationIndexBytesPerNode"] = probe["stationIndexBytes"] / size;
  std::remove(input.c_str());
  std::remove(output.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  for (int size : kMemorySizes) {
    benchmark::RegisterBenchmark(("memory/LoadRouteSave/rail/" + std::to_string(size)).c_str(),
                                 BM_LoadRouteSave, size)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  const int status = RunBenchmarks(argc, argv);
  RemoveBenchFiles();
  return status;
}
