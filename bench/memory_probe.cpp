// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a network file, runs one route search on it and saves it again, in a process of its own
// so that the peak resident size is this network's alone. Prints "key value" lines:
//   nodes               node count of the loaded network
//   rssStart            peak resident bytes before loading (program, libraries, stack)
//   rssLoad             peak resident bytes after loading
//   rssRoute            ... after the route search (two temporary nodes appended and dropped)
//   rssSave             ... after saving
//   residentLoad        resident bytes after loading, less those before
//   loadSeconds, routeSeconds, saveSeconds
//   links, linkIndexBytes, stationIndexBytes  the loaded network's links and its two indexes
// Usage: linwerk_memory_probe NETWORK_FILE SAVE_FILE

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_networks.h"
#include "files/network_file.h"
#include "files/safe_save.h"
#include "route/route_search.h"

namespace {

// A field of /proc/self/status in bytes: VmHWM is the peak resident size of this process's own
// memory, VmRSS the resident size now. getrusage's ru_maxrss would not do: it keeps the
// parent's peak across the spawn. mallinfo2 would not either: the matrices' large blocks are
// mapped directly, outside the heap it counts.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) * 1024.0;
  }
  return 0;
}

double PeakResidentBytes() {
  return StatusBytes("VmHWM");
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
  const double residentStart = StatusBytes("VmRSS");

  auto start = std::chrono::steady_clock::now();
  File input = OpenOrDie(argv[1], File::Mode::Read);
  Network network = ReadNetwork(input);
  input.Close();
  const double loadSeconds = SecondsSince(start);
  const double residentLoad = StatusBytes("VmRSS") - residentStart;
  const double rssLoad = PeakResidentBytes();

  start = std::chrono::steady_clock::now();
  const BenchQuery query = FarQuery(network);
  std::vector<int16_t> route;
  int16_t length = 0;
  FindRoute(network, query.fromNode, query.toNode, route, length);
  const double routeSeconds = SecondsSince(start);
  const double rssRoute = PeakResidentBytes();

  start = std::chrono::steady_clock::now();
  // As the program saves: through a file beside the target, synced, renamed over it.
  SafeSaveNetwork(network, argv[2]);
  const double saveSeconds = SecondsSince(start);
  const double rssSave = PeakResidentBytes();

  size_t links = 0;
  for (int i = 0; i < network.nodeCount; ++i) links += network.LinksFrom(i).size();
  std::printf("links %zu\nlinkIndexBytes %zu\nstationIndexBytes %zu\n", links,
              network.LinkIndexBytes(), network.StationIndexBytes());
  std::printf("nodes %d\n", network.nodeCount);
  std::printf("routeLength %d\n", length);
  std::printf("rssStart %.0f\nrssLoad %.0f\nrssRoute %.0f\nrssSave %.0f\n", rssStart, rssLoad,
              rssRoute, rssSave);
  std::printf("residentLoad %.0f\n", residentLoad);
  std::printf("loadSeconds %.6f\nrouteSeconds %.6f\nsaveSeconds %.6f\n", loadSeconds, routeSeconds,
              saveSeconds);
  return 0;
}
