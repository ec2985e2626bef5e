// The network file and the script import against reading and writing the same bytes in one
// block with the same File class. Files live in /tmp and stay in the page cache, so these
// measure the program's own work, not the disk's.
//   files/Load/<n>        open, ReadNetwork, close (the network's release included)
//   files/BlockRead/<n>   open, one read of the file's size into a buffer touched beforehand,
//                         close
//   files/BlockReadFresh/<n> the same into a fresh buffer: the page faults of new memory, which
//                         the loaded matrices pay too, included
//   files/Save/<n>        create, WriteNetwork, close
//   files/BlockWrite/<n>  create, one write of the file's size, close
//   files/ChunkedRead/<n>, files/ChunkedWrite/<n>  the same bytes in blocks of 1 MiB through
//                         one buffer that stays in the processor's cache: the least a buffered
//                         reader or writer can take
//   files/ImportScript/<n> open, ImportScript into an empty network, close
//   files/ScriptRead/<n>  open, one read of the script's size into a buffer, close
//   files/FillMatrices/<n> two n x n matrices of -1 and 0 filled from nothing: what an import
//                          of n nodes writes at least, whatever the script's size

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_networks.h"
#include "files/network_file.h"
#include "files/script_import.h"

namespace {

constexpr int kFileSizes[] = {1000, 5000};
constexpr int kScriptSize = 1000;
constexpr size_t kChunkBytes = size_t{1} << 20;

std::string NetworkFileFor(int size) {
  const std::string path = BenchPath("files-" + std::to_string(size) + ".ntw");
  SaveNetwork(MakeNetwork(NetworkShape::Rail, size), path);
  return path;
}

std::string ScriptFileFor(int size) {
  const std::string path = BenchPath("files-" + std::to_string(size) + ".scr");
  WriteText(RailScript(MakeRailPlan(size)), path);
  return path;
}

void SetBytes(benchmark::State& state, int64_t bytes) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["fileBytes"] = static_cast<double>(bytes);
}

void BM_Load(benchmark::State& state, int size) {
  const std::string path = NetworkFileFor(size);
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    Network network = ReadNetwork(file);
    benchmark::DoNotOptimize(network.nodeCount);
  }
  SetBytes(state, FileSize(path));
}

// Into a buffer allocated and touched beforehand: the copy from the page cache alone.
void BM_BlockRead(benchmark::State& state, const std::string& path) {
  const int64_t size = FileSize(path);
  std::vector<char> buffer(static_cast<size_t>(size));
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    benchmark::DoNotOptimize(file.Read(buffer.data(), buffer.size()));
    benchmark::ClobberMemory();
  }
  SetBytes(state, size);
}

void BM_NetworkBlockRead(benchmark::State& state, int size) {
  BM_BlockRead(state, NetworkFileFor(size));
}

// Into a fresh buffer each time: the copy plus the page faults of memory never touched, which
// a loaded network's matrices pay as well.
void BM_NetworkBlockReadFresh(benchmark::State& state, int size) {
  const std::string path = NetworkFileFor(size);
  const auto bytes = static_cast<size_t>(FileSize(path));
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    auto buffer = std::make_unique_for_overwrite<char[]>(bytes);
    benchmark::DoNotOptimize(file.Read(buffer.get(), bytes));
    benchmark::ClobberMemory();
  }
  SetBytes(state, static_cast<int64_t>(bytes));
}

// In blocks of 1 MiB into one buffer that stays in the cache, as a buffered reader reads.
void BM_ChunkedRead(benchmark::State& state, int size) {
  const std::string path = NetworkFileFor(size);
  std::vector<char> buffer(kChunkBytes);
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    while (file.Read(buffer.data(), buffer.size()) > 0) benchmark::ClobberMemory();
  }
  SetBytes(state, FileSize(path));
}

void BM_ChunkedWrite(benchmark::State& state, int size) {
  const int64_t bytes = FileSize(NetworkFileFor(size));
  const std::string path = BenchPath("files-" + std::to_string(size) + "-chunks.ntw");
  const std::vector<char> buffer(kChunkBytes, '\x5A');
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::CreateWrite);
    for (int64_t left = bytes; left > 0; left -= static_cast<int64_t>(buffer.size())) {
      const auto count = static_cast<size_t>(std::min<int64_t>(left, kChunkBytes));
      benchmark::DoNotOptimize(file.Write(buffer.data(), count));
    }
  }
  SetBytes(state, bytes);
}

void BM_Save(benchmark::State& state, int size) {
  const Network network = MakeNetwork(NetworkShape::Rail, size);
  const std::string path = BenchPath("files-" + std::to_string(size) + "-saved.ntw");
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::CreateWrite);
    WriteNetwork(network, file);
  }
  SetBytes(state, FileSize(path));
}

void BM_BlockWrite(benchmark::State& state, int size) {
  const int64_t bytes = FileSize(NetworkFileFor(size));
  const std::string path = BenchPath("files-" + std::to_string(size) + "-block.ntw");
  const std::string block(static_cast<size_t>(bytes), '\x5A');
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::CreateWrite);
    benchmark::DoNotOptimize(file.Write(block.data(), block.size()));
  }
  SetBytes(state, bytes);
}

void BM_ImportScript(benchmark::State& state, int size) {
  const std::string path = ScriptFileFor(size);
  int nodes = 0;
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    Network network;
    ImportScript(file, network);
    nodes = network.nodeCount;
  }
  if (nodes != size) state.SkipWithError("the import did not give every node of the script");
  SetBytes(state, FileSize(path));
}

void BM_ScriptRead(benchmark::State& state, int size) {
  BM_BlockRead(state, ScriptFileFor(size));
}

void BM_FillMatrices(benchmark::State& state, int size) {
  const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size + 2);
  for (auto _ : state) {
    std::vector<int16_t> time(cells, -1);
    std::vector<int16_t> type(cells, 0);
    benchmark::DoNotOptimize(time.data());
    benchmark::DoNotOptimize(type.data());
  }
}

template <typename Function>
void Add(const std::string& name, Function function, int size, benchmark::TimeUnit unit) {
  benchmark::RegisterBenchmark((name + "/" + std::to_string(size)).c_str(), function, size)
      ->Unit(unit);
}

}  // namespace

int main(int argc, char** argv) {
  for (int size : kFileSizes) {
    Add("files/Load", BM_Load, size, benchmark::kMillisecond);
    Add("files/BlockRead", BM_NetworkBlockRead, size, benchmark::kMillisecond);
    Add("files/BlockReadFresh", BM_NetworkBlockReadFresh, size, benchmark::kMillisecond);
    Add("files/Save", BM_Save, size, benchmark::kMillisecond);
    Add("files/BlockWrite", BM_BlockWrite, size, benchmark::kMillisecond);
    Add("files/ChunkedRead", BM_ChunkedRead, size, benchmark::kMillisecond);
    Add("files/ChunkedWrite", BM_ChunkedWrite, size, benchmark::kMillisecond);
  }
  Add("files/ImportScript", BM_ImportScript, kScriptSize, benchmark::kMicrosecond);
  Add("files/ScriptRead", BM_ScriptRead, kScriptSize, benchmark::kMicrosecond);
  Add("files/FillMatrices", BM_FillMatrices, kScriptSize, benchmark::kMicrosecond);
  const int status = RunBenchmarks(argc, argv);
  RemoveBenchFiles();
  return status;
}
