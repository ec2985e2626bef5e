// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_allowance.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

// A control group's limit at or above this is no limit (cgroup v1 writes 2^63 less a page).
constexpr int64_t kNoLimit = int64_t{1} << 62;

std::optional<int64_t> Smaller(std::optional<int64_t> a, std::optional<int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The first number in the file, std::nullopt when there is none ("max" included).
std::optional<int64_t> NumberIn(const std::string& path) {
  std::ifstream file(path);
  long long value = 0;
  if (!(file >> value)) return std::nullopt;
  return value;
}

// Free memory with what the system can reclaim at once, and free swap.
std::optional<int64_t> SystemRoom(const std::string& meminfo) {
  std::ifstream file(meminfo);
  std::optional<int64_t> memory;
  int64_t swap = 0;
  for (std::string line; std::getline(file, line);) {
    long long kilobytes = 0;
    if (std::sscanf(line.c_str(), "MemAvailable: %lld kB", &kilobytes) == 1) {
      memory = kilobytes * 1024;
    }
    if (std::sscanf(line.c_str(), "SwapFree: %lld kB", &kilobytes) == 1) swap = kilobytes * 1024;
  }
  if (!memory) return std::nullopt;
  return *memory + swap;
}

// The group and every group above it, as paths below the control group file system's root;
// a group whose folder this process cannot see (another namespace's path) is left out.
std::vector<std::string> GroupAndAncestors(std::string path) {
  std::vector<std::string> groups;
  while (!path.empty() && path != "/") {
    groups.push_back(path);
    path.erase(path.find_last_of('/'));
  }
  groups.push_back("");
  return groups;
}

// The least room below a limit in the group `path` of the hierarchy at `root` or above it.
std::optional<int64_t> GroupRoom(const std::string& root, const std::string& path,
                                 const char* limitFile, const char* usageFile) {
  std::optional<int64_t> room;
  for (const std::string& group : GroupAndAncestors(path)) {
    const std::optional<int64_t> limit = NumberIn(root + group + "/" + limitFile);
    const std::optional<int64_t> used = NumberIn(root + group + "/" + usageFile);
    if (limit && used && *limit < kNoLimit) room = Smaller(room, *limit - *used);
  }
  return room;
}

// The room the control groups leave: "0::PATH" is the v2 group, "N:memory:PATH" (the memory
// controller, perhaps beside others) the v1 group.
std::optional<int64_t> ControlGroupRoom(const MemorySources& sources) {
  std::ifstream list(sources.cgroupList);
  std::optional<int64_t> room;
  for (std::string line; std::getline(list, line);) {
    const size_t first = line.find(':');
    const size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) {
      // v2 alone at the root, or beside v1 as "unified".
      for (const char* mount : {"", "/unified"}) {
        room = Smaller(room,
                       GroupRoom(sources.cgroupRoot + mount, path, "memory.max", "memory.current"));
      }
      continue;
    }
    std::stringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      if (name != "memory") continue;
      room = Smaller(room, GroupRoom(sources.cgroupRoot + "/memory", path, "memory.limit_in_bytes",
                                     "memory.usage_in_bytes"));
    }
  }
  return room;
}

// What RLIMIT_AS leaves beyond the address space the process holds.
std::optional<int64_t> AddressSpaceRoom(const std::string& statm) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::ifstream file(statm);
  int64_t pages = 0;
  if (!(file >> pages)) return std::nullopt;
  return static_cast<int64_t>(limit.rlim_cur) - pages * ::sysconf(_SC_PAGESIZE);
}

}  // namespace

std::optional<int64_t> AvailableMemory(const MemorySources& sources) {
  std::optional<int64_t> room = SystemRoom(sources.meminfo);
  room = Smaller(room, ControlGroupRoom(sources));
  room = Smaller(room, AddressSpaceRoom(sources.statm));
  if (room) room = std::max<int64_t>(*room, 0);
  return room;
}

std::optional<int64_t> AvailableMemory() {
  return AvailableMemory(MemorySources());
}

std::string AboutBytes(int64_t bytes) {
  static constexpr struct {
    double size;
    const char* unit;
  } kUnits[] = {{1e9, "GB"}, {1e6, "MB"}, {1e3, "kB"}, {1, "bytes"}};
  // The largest unit of which there is one or more; gigabytes from a tenth of one ("0.14 GB").
  const double value = static_cast<double>(std::max<int64_t>(bytes, 0));
  size_t u = 0;
  while (u + 1 < std::size(kUnits) && value < kUnits[u].size / (u == 0 ? 10 : 1)) ++u;
  if (kUnits[u].size == 1) return std::to_string(bytes) + " bytes";
  const double count = value / kUnits[u].size;
  // Two significant digits, without an exponent: 4.3, 0.14, 12, 140.
  const int digits = count >= 10 ? 0 : count >= 1 ? 1 : 2;
  double shown = count;
  if (count >= 100) {
    const double step = std::pow(10.0, std::floor(std::log10(count)) - 1);
    shown = std::round(count / step) * step;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.*f %s", digits, shown, kUnits[u].unit);
  return text;
}
