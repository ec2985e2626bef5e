// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How much more memory this process may take, from what the system says of itself.

// Where the figures are read; tests point them at files of their own.
struct MemorySources {
  std::string meminfo = "/proc/meminfo";
  std::string cgroupList = "/proc/self/cgroup";  // the process's control groups
  std::string cgroupRoot = "/sys/fs/cgroup";     // where the control-group file systems are
  std::string statm = "/proc/self/statm";        // the address space the process holds
};

// The least of: what the system can still give (free memory with what it can reclaim at once,
// and free swap); what the control groups of the process allow beyond what they use (cgroup
// v2 memory.max, v1 memory.limit_in_bytes, of its own group and every group above it); and
// what its address-space limit (RLIMIT_AS) leaves beyond what it holds. std::nullopt when
// none of them says. Never below 0.
std::optional<int64_t> AvailableMemory(const MemorySources& sources);
std::optional<int64_t> AvailableMemory();

// A size for a message, with two significant digits in the unit that fits: "4.3 GB",
// "0.14 GB", "55 MB", "12 kB".
std::string AboutBytes(int64_t bytes);
