// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a loaded network against the bytes two dense link matrices would take, and
// the proof that the largest networks load, route and save. Each size runs linwerk_memory_probe
// in a fresh process (a process's peak resident size only ever grows, so one process per
// size); the file it saves must equal the file it loaded, byte for byte.
//   memory/LoadRouteSave/rail/<n>  time: load + route + save in the probe
//   memory/LoadRouteSave/full/<n>  the same on a file whose every cell holds a link
// Beside each probe, in the same iteration: dd of the file to /dev/null (ddReadSeconds) and of
// the file to another file with fsync (ddWriteSeconds), as processes of their own, the file in
// the page cache. An iteration has two rounds, the probe first in one and dd first in the other,
// and every writer starts after a sync with the last writer's file removed: the disk is still
// writing back the bytes before it for seconds (the generated input, the freed blocks of a
// removed file), and whoever writes next would pay for them. loadRatio and saveRatio divide the
// probe's load and save (a safe save, synced) of both rounds by dd's; saveRatioProbeFirst and
// saveRatioDdFirst are those of each round. Counters: matrixBytes (2 x 2 x n x n), peakBytes (the
// probe's peak resident size after saving, less its size before loading), peakRatio = peakBytes /
// matrixBytes, residentRatio (resident bytes the loaded network holds / matrixBytes), the three
// phase times, and the loaded link index's bytes per link once 8 per node are taken off
// (indexBytesPerLink) and the station index's bytes per node.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_networks.h"

extern char** environ;

namespace {

// A rail network of `size` nodes, or a file of that many whose every cell is set.
struct ProbeCase {
  const char* shape;
  int size;
  bool full;
};
constexpr ProbeCase kCases[] = {
    {"rail", 1000, false}, {"rail", 10000, false}, {"rail", 32765, false}, {"full", 10000, true}};

// Runs a program to its end; returns what it printed, or std::nullopt when it failed.
std::optional<std::string> RunProgram(std::vector<std::string> arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return text;
}

// Runs the probe and returns what it printed as key -> value; empty when it failed.
std::map<std::string, double> RunProbe(const std::string& input, const std::string& output) {
  const std::optional<std::string> text = RunProgram({LINWERK_MEMORY_PROBE, input, output});
  if (!text) return {};
  std::map<std::string, double> values;
  std::istringstream lines(*text);
  std::string key;
  double value = 0;
  while (lines >> key >> value) values[key] = value;
  return values;
}

// Seconds that a run of dd takes, or -1 when it failed: the baselines of loading (the file
// read to /dev/null) and of saving (the same bytes written to a file and synced).
double DdSeconds(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"dd", "bs=1M", "status=none"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const auto start = std::chrono::steady_clock::now();
  if (!RunProgram(command)) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A network file of `size` nodes whose every cell holds a link (1 to 600 s, types 1 to 3):
// the most memory a file of that many nodes can ask for, kept in dense rows.
void WriteFullNetworkFile(const std::string& path, int size) {
  File file = OpenOrDie(path, File::Mode::CreateWrite);
  std::vector<unsigned char> bytes;
  const auto word = [&bytes](int value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
  };
  const auto text = [&](const std::string& name) {
    word(static_cast<int>(name.size()) + 1);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
  };
  word(size);
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      word(1 + (i * 7 + j) % 600);
      word(1 + j % 3);
      word(0);
      word(0);
    }
    text("Full " + std::to_string(i) + " (F" + std::to_string(i % 3) + ")");
    word(0);
    word(0);
    if (!file.Write(bytes.data(), bytes.size())) std::exit(1);
    bytes.clear();
  }
  word(4);
  for (int k = 0; k < 4; ++k) {
    text("F" + std::to_string(k));
    word(100);
  }
  if (!file.Write(bytes.data(), bytes.size())) std::exit(1);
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

// The network file a case measures, written and synced before any clock starts.
void WriteCaseFile(const ProbeCase& c, const std::string& path) {
  if (c.full) {
    WriteFullNetworkFile(path, c.size);
  } else {
    SaveNetwork(MakeNetwork(NetworkShape::Rail, c.size), path);
  }
  ::sync();
}

// What one round measured; `error` says what went wrong, if anything did.
struct Round {
  std::map<std::string, double> probe;
  double ddRead = 0;
  double ddWrite = 0;
  const char* error = nullptr;
};

struct CasePaths {
  std::string input;
  std::string output;
  std::string copy;
};

// The probe's load, route and safe save; the saved file must equal the loaded one.
void MeasureProbe(const CasePaths& paths, Round& round) {
  ::sync();
  round.probe = RunProbe(paths.input, paths.output);
  if (round.probe.empty()) {
    round.error = "the memory probe failed";
  } else if (!SameContents(paths.input, paths.output)) {
    round.error = "the saved network differs from the loaded one";
  }
  std::remove(paths.output.c_str());
}

void MeasureDd(const CasePaths& paths, Round& round) {
  round.ddRead = DdSeconds({"if=" + paths.input, "of=/dev/null"});
  ::sync();
  round.ddWrite = DdSeconds({"if=" + paths.input, "of=" + paths.copy, "conv=fsync"});
  std::remove(paths.copy.c_str());
}

Round MeasureRound(const CasePaths& paths, bool ddFirst) {
  Round round;
  if (ddFirst) MeasureDd(paths, round);
  MeasureProbe(paths, round);
  if (!ddFirst) MeasureDd(paths, round);
  return round;
}

double ProbeSeconds(const Round& round) {
  return round.probe.at("loadSeconds") + round.probe.at("routeSeconds") +
         round.probe.at("saveSeconds");
}

// Both rounds' times and ratios; the probe's other figures are those of the first round.
void SetTimeCounters(benchmark::State& state, const Round& first, const Round& second) {
  const auto both = [&](const char* key) { return first.probe.at(key) + second.probe.at(key); };
  state.counters["ddReadSeconds"] = (first.ddRead + second.ddRead) / 2;
  state.counters["ddWriteSeconds"] = (first.ddWrite + second.ddWrite) / 2;
  state.counters["loadRatio"] = both("loadSeconds") / (first.ddRead + second.ddRead);
  state.counters["saveRatio"] = both("saveSeconds") / (first.ddWrite + second.ddWrite);
  state.counters["saveRatioProbeFirst"] = first.probe.at("saveSeconds") / first.ddWrite;
  state.counters["saveRatioDdFirst"] = second.probe.at("saveSeconds") / second.ddWrite;
  state.counters["loadSeconds"] = both("loadSeconds") / 2;
  state.counters["routeSeconds"] = both("routeSeconds") / 2;
  state.counters["saveSeconds"] = both("saveSeconds") / 2;
}

void SetMemoryCounters(benchmark::State& state, std::map<std::string, double>& probe, int size) {
  const double matrixBytes = MatrixBytes(size);
  const double peakBytes = probe["rssSave"] - probe["rssStart"];
  state.counters["matrixBytes"] = matrixBytes;
  state.counters["startBytes"] = probe["rssStart"];
  state.counters["peakLoadBytes"] = probe["rssLoad"] - probe["rssStart"];
  state.counters["peakBytes"] = peakBytes;
  state.counters["peakRatio"] = peakBytes / matrixBytes;
  state.counters["residentBytes"] = probe["residentLoad"];
  state.counters["residentRatio"] = probe["residentLoad"] / matrixBytes;
  state.counters["indexBytesPerLink"] = (probe["linkIndexBytes"] - 8.0 * size) / probe["links"];
  state.counters["stationIndexBytesPerNode"] = probe["stationIndexBytes"] / size;
}

void BM_LoadRouteSave(benchmark::State& state, const ProbeCase& c) {
  const std::string stem = "memory-" + std::string(c.shape) + "-" + std::to_string(c.size);
  const CasePaths paths = {BenchPath(stem + ".ntw"), BenchPath(stem + "-saved.ntw"),
                           BenchPath(stem + "-dd.ntw")};
  WriteCaseFile(c, paths.input);
  // Once to /dev/null first, so that every read of the file comes from the page cache.
  DdSeconds({"if=" + paths.input, "of=/dev/null"});
  Round first;
  Round second;
  for (auto _ : state) {
    first = MeasureRound(paths, false);
    second = first.error != nullptr ? first : MeasureRound(paths, true);
    if (second.error != nullptr) {
      state.SkipWithError(second.error);
      return;
    }
    state.SetIterationTime((ProbeSeconds(first) + ProbeSeconds(second)) / 2);
  }
  std::remove(paths.input.c_str());
  if (first.probe["nodes"] != c.size || first.probe["routeLength"] <= 0) {
    state.SkipWithError("the probe did not load the whole network or found no route");
    return;
  }
  SetTimeCounters(state, first, second);
  SetMemoryCounters(state, first.probe, c.size);
}

}  // namespace

int main(int argc, char** argv) {
  for (const ProbeCase& c : kCases) {
    const std::string name =
        "memory/LoadRouteSave/" + std::string(c.shape) + "/" + std::to_string(c.size);
    benchmark::RegisterBenchmark(name.c_str(), BM_LoadRouteSave, c)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  const int status = RunBenchmarks(argc, argv);
  RemoveBenchFiles();
  return status;
}
