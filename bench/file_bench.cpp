// SPDX-License-Identifier: GPL-3.0-or-later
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
//   files/ScriptTokens/<n> the same read, then every line found (its CR LF) and the number at
//                         its start taken, building nothing: the least any reader of the
//                         script's lines pays
//   files/ScriptNetwork/<n> the network the script gives built from its rows, names and types
//                         made beforehand (BeginRows, SetRow, AddFilledNode, EndRows, and its
//                         release): the least an import pays for what it builds, with no
//                         script read at all
//   files/FillMatrices/<n> two n x n matrices of -1 and 0 filled from nothing: what an import
//                          of n nodes wrote at least when it kept every cell
//   files/LoadWithoutIndex/<n> a reader that keeps every cell: blocks of 1 MiB, each row's cells
//                          converted into two dense matrices, the names into strings, without
//                          the link index and the station index (beside files/Load)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_networks.h"
#include "files/cell_words.h"
#include "files/network_file.h"
#include "files/script_import.h"

namespace {

constexpr int kFileSizes[] = {1000, 5000};
constexpr int kIndexLoadSize = 10000;
constexpr int kScriptSizes[] = {1000, 32765};
constexpr size_t kChunkBytes = size_t{1} << 20;

// Written once per run: the file of 10000 nodes has 763 MiB.
std::string NetworkFileFor(int size) {
  const std::string path = BenchPath("files-" + std::to_string(size) + ".ntw");
  if (!std::filesystem::exists(path)) SaveNetwork(MakeNetwork(NetworkShape::Rail, size), path);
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
// A network read into two dense matrices that keep every cell, without the indexes: blocks of
// 1 MiB, each row's cells converted into the matrices, the names copied into strings.
class PlainLoader {
 public:
  explicit PlainLoader(File& file) : file_(file), buffer_(kChunkBytes) {}

  int Load() {
    const int n = Word();
    const size_t cells = static_cast<size_t>(n) * static_cast<size_t>(n);
    times_ = std::make_unique_for_overwrite<int16_t[]>(cells);
    types_ = std::make_unique_for_overwrite<int16_t[]>(cells);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n;) {
        Ensure(8);
        const int count = std::min<int>(n - j, static_cast<int>((end_ - pos_) / 8));
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j);
        UnpackCells(buffer_.data() + pos_, count, times_.get() + at, types_.get() + at);
        pos_ += static_cast<size_t>(count) * 8;
        j += count;
      }
      names_.push_back(String());
      Ensure(4);
      pos_ += 4;
    }
    const int types = Word();
    for (int k = 0; k < types; ++k) {
      names_.push_back(String());
      Word();
    }
    return n;
  }

 private:
  void Ensure(size_t count) {
    if (end_ - pos_ >= count) return;
    std::copy(buffer_.begin() + static_cast<long>(pos_), buffer_.begin() + static_cast<long>(end_),
              buffer_.begin());
    end_ -= pos_;
    pos_ = 0;
    while (end_ < count) end_ += file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  }
  int Word() {
    Ensure(2);
    const int word = buffer_[pos_] | buffer_[pos_ + 1] << 8;
    pos_ += 2;
    return word;
  }
  std::string String() {
    const auto length = static_cast<size_t>(Word());
    Ensure(length);
    std::string text(reinterpret_cast<const char*>(buffer_.data() + pos_), length - 1);
    pos_ += length;
    return text;
  }

  File& file_;
  std::vector<unsigned char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  std::unique_ptr<int16_t[]> times_;
  std::unique_ptr<int16_t[]> types_;
  std::vector<std::string> names_;
};

void BM_LoadWithoutIndex(benchmark::State& state, int size) {
  const std::string path = NetworkFileFor(size);
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    PlainLoader loader(file);
    benchmark::DoNotOptimize(loader.Load());
  }
  SetBytes(state, FileSize(path));
}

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
  size_t links = 0;
  int stations = 0;
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    Network network;
    ImportScript(file, network);
    nodes = network.nodeCount;
    state.PauseTiming();
    links = network.linkIndex().linkCount();
    stations = 0;
    for (int i = 0; i < nodes; ++i)
      stations += static_cast<int>(network.stations().StationOf(i) == i);
    state.ResumeTiming();
  }
  if (nodes != size) state.SkipWithError("the import did not give every node of the script");
  SetBytes(state, FileSize(path));
  // What the import builds: its links (both ways counted) and stations.
  state.counters["links"] = static_cast<double>(links);
  state.counters["stations"] = stations;
}

void BM_ScriptRead(benchmark::State& state, int size) {
  BM_BlockRead(state, ScriptFileFor(size));
}

// The lines of a script in memory, each with the value of the digits it starts with.
int64_t ScanScriptLines(const char* text, size_t size) {
  int64_t sum = 0;
  const char* end = text + size;
  for (const char* line = text; line < end;) {
    const auto* cr =
        static_cast<const char*>(std::memchr(line, '\r', static_cast<size_t>(end - line)));
    const char* stop = cr == nullptr ? end : cr;
    int32_t number = 0;
    for (const char* c = line; c < stop && *c >= '0' && *c <= '9'; ++c)
      number = number * 10 + (*c - '0');
    sum += number + 1;
    line = cr == nullptr ? end : cr + 2;
  }
  return sum;
}

void BM_ScriptTokens(benchmark::State& state, int size) {
  const std::string path = ScriptFileFor(size);
  const int64_t bytes = FileSize(path);
  std::vector<char> buffer(static_cast<size_t>(bytes));
  for (auto _ : state) {
    File file = OpenOrDie(path, File::Mode::Read);
    const size_t read = file.Read(buffer.data(), buffer.size());
    benchmark::DoNotOptimize(ScanScriptLines(buffer.data(), read));
  }
  SetBytes(state, bytes);
  state.counters["lines"] = static_cast<double>(std::count(buffer.begin(), buffer.end(), '\n'));
}

// What the import of a script builds, taken apart into rows, names and types.
struct NetworkParts {
  explicit NetworkParts(const Network& network) : names(network.nodeNames) {
    for (int k = 0; k < network.typeCount; ++k) types.push_back(network.typeNames[k]);
    const auto keep = [](std::vector<StoredCell>& row) {
      return [&row](int column, int16_t value) {
        row.push_back({static_cast<int16_t>(column), value});
      };
    };
    times.resize(names.size());
    typeCells.resize(names.size());
    for (int i = 0; i < network.nodeCount; ++i) {
      network.linkTime.ForEachSet(i, keep(times[i]));
      network.linkType.ForEachSet(i, keep(typeCells[i]));
    }
  }

  std::vector<std::string> names;
  std::vector<std::string> types;
  std::vector<std::vector<StoredCell>> times;
  std::vector<std::vector<StoredCell>> typeCells;
};

void BM_ScriptNetwork(benchmark::State& state, int size) {
  Network imported;
  File file = OpenOrDie(ScriptFileFor(size), File::Mode::Read);
  ImportScript(file, imported);
  const NetworkParts parts(imported);
  const int n = imported.nodeCount;
  for (auto _ : state) {
    Network network;
    for (const std::string& type : parts.types) network.AppendType(type, 100);
    network.BeginRows(n);
    for (int i = 0; i < n; ++i) {
      network.SetRow(i, parts.times[static_cast<size_t>(i)],
                     parts.typeCells[static_cast<size_t>(i)]);
      network.AddFilledNode(parts.names[static_cast<size_t>(i)]);
    }
    network.EndRows();
    benchmark::DoNotOptimize(network.nodeCount);
  }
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
  Add("files/Load", BM_Load, kIndexLoadSize, benchmark::kMillisecond);
  Add("files/LoadWithoutIndex", BM_LoadWithoutIndex, kIndexLoadSize, benchmark::kMillisecond);
  for (int size : kScriptSizes) {
    Add("files/ImportScript", BM_ImportScript, size, benchmark::kMicrosecond);
    Add("files/ScriptRead", BM_ScriptRead, size, benchmark::kMicrosecond);
    Add("files/ScriptTokens", BM_ScriptTokens, size, benchmark::kMicrosecond);
    Add("files/ScriptNetwork", BM_ScriptNetwork, size, benchmark::kMicrosecond);
  }
  Add("files/FillMatrices", BM_FillMatrices, kScriptSizes[0], benchmark::kMicrosecond);
  const int status = RunBenchmarks(argc, argv);
  RemoveBenchFiles();
  return status;
}
