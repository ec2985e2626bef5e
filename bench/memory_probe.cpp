// Loads a network file, runs one route search on it and saves it again, in a process of its own
// so that the peak resident size is this network's alone. Prints "key value" lines:
//   nodes               node count of the loaded network
//   rssStart            peak resident bytes before loading (program, libraries, stack)
//   rssLoad             peak resident bytes after loading
//   rssRoute            ... after the route search (two temporary nodes appended and dropped)
//   rssSave             ... after saving
//   heapLoad            heap bytes in use after loading, less those in use before (mallinfo2)
//   loadSeconds, routeSeconds, saveSeconds
// Usage: linwerk_memory_probe NETWORK_FILE SAVE_FILE

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_networks.h"
#include "platform/main_window.h"
#include "route/route_search.h"

namespace {

// The peak resident size of this process's own memory (VmHWM). getrusage's ru_maxrss would
// not do: it keeps the parent's peak across the spawn.
double PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;  // in kB
  }
  return 0;
}

double HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s NETWORK_FILE SAVE_FILE\n", argv[0]);
    return 2;
  }
  const double rssStart = PeakResidentBytes();
  const double heapStart = HeapBytesInUse();

  auto start = std::chrono::steady_clock::now();
  File input = OpenOrDie(argv[1], File::Mode::Read);
  Network network(input);
  input.Close();
  const double loadSeconds = SecondsSince(start);
  const double heapLoad = HeapBytesInUse() - heapStart;
  const double rssLoad = PeakResidentBytes();

  start = std::chrono::steady_clock::now();
  mainWindow = nullptr;
  const BenchQuery query = FarQuery(network);
  std::vector<int16_t> route;
  int16_t length = 0;
  FindRoute(network, query.fromNode, query.toNode, route, length);
  const double routeSeconds = SecondsSince(start);
  const double rssRoute = PeakResidentBytes();

  start = std::chrono::steady_clock::now();
  SaveNetwork(network, argv[2]);
  const double saveSeconds = SecondsSince(start);
  const double rssSave = PeakResidentBytes();

  std::printf("nodes %d\n", network.nodeCount);
  std::printf("routeLength %d\n", length);
  std::printf("rssStart %.0f\nrssLoad %.0f\nrssRoute %.0f\nrssSave %.0f\n", rssStart, rssLoad,
              rssRoute, rssSave);
  std::printf("heapLoad %.0f\n", heapLoad);
  std::printf("loadSeconds %.6f\nrouteSeconds %.6f\nsaveSeconds %.6f\n", loadSeconds, routeSeconds,
              saveSeconds);
  return 0;
}
