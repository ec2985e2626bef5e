// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/loading_memory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Per node besides its matrix cells: the name's string and characters, the search's two words.
constexpr int64_t kBytesPerNode = sizeof(std::string) + 100 + 4;
constexpr int kSearchNodes = 2;
// Smaller networks are not worth a look at the system's figures; should one not fit, its
// allocation fails and says so.
constexpr int64_t kCheckFrom = int64_t{64} << 20;

std::string Gigabytes(int64_t bytes) {
  // One decimal, and never "0.0" for what did not fit.
  const double tenths = static_cast<double>(bytes) / 1e8;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", tenths < 1 ? 0.1 : tenths / 10);
  return text;
}

}  // namespace

NotEnoughMemory::NotEnoughMemory(int nodes, int64_t bytes)
    : InputError("not enough memory for " + std::to_string(nodes) + " nodes (needs about " +
                 Gigabytes(bytes) + " GB)") {}

int64_t NetworkBytes(int nodes) {
  const int64_t side = nodes + kSearchNodes;
  return 2 * side * side * static_cast<int64_t>(sizeof(int16_t)) + nodes * kBytesPerNode;
}

std::optional<int64_t> AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  std::optional<int64_t> memory;
  int64_t swap = 0;
  for (std::string line; std::getline(meminfo, line);) {
    long long kilobytes = 0;
    if (std::sscanf(line.c_str(), "MemAvailable: %lld kB", &kilobytes) == 1) {
      memory = kilobytes * 1024;
    }
    if (std::sscanf(line.c_str(), "SwapFree: %lld kB", &kilobytes) == 1) swap = kilobytes * 1024;
  }
  if (!memory) return std::nullopt;
  int64_t available = *memory + swap;
  // A control group may allow the process less than the machine has.
  std::ifstream limitFile("/sys/fs/cgroup/memory.max");
  std::ifstream usedFile("/sys/fs/cgroup/memory.current");
  int64_t limit = 0;
  int64_t used = 0;
  if (limitFile >> limit && usedFile >> used && limit - used < available) {
    available = limit - used;
  }
  return available;
}

void CheckMemoryFor(int nodes, std::optional<int64_t> available) {
  const int64_t needed = NetworkBytes(nodes);
  if (available && needed > *available) throw NotEnoughMemory(nodes, needed);
}

void CheckMemoryFor(int nodes) {
  if (NetworkBytes(nodes) < kCheckFrom) return;
  CheckMemoryFor(nodes, AvailableMemory());
}
