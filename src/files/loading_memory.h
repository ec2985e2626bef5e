// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <new>
#include <optional>

#include "network/input_error.h"

// A network that is too large for the memory the process can have: "not enough memory for N
// nodes (needs about X GB)". An InputError without a place, so that whoever reports a refused
// file reports this one the same way.
class NotEnoughMemory : public InputError {
 public:
  NotEnoughMemory(int nodes, int64_t bytes);
};

// About how many bytes a network of `nodes` nodes takes: its two link matrices, with room for
// the two nodes a search appends, and its names.
int64_t NetworkBytes(int nodes);

// What the system can still give the process: free memory (with what the system can reclaim
// at once) and free swap; std::nullopt when it does not say.
std::optional<int64_t> AvailableMemory();

// Throws NotEnoughMemory when a network of `nodes` nodes needs more than `available` bytes.
void CheckMemoryFor(int nodes, std::optional<int64_t> available);
// The same against AvailableMemory(), asked only for a network of 64 MiB or more. The readers
// check this before they allocate for the counts they read: on a system that promises more
// memory than it has, a network too large would otherwise end the process later, when its
// pages are first touched.
void CheckMemoryFor(int nodes);

// While one exists, an allocation that fails throws std::bad_alloc instead of calling the
// program's out-of-memory handler, which ends the program: a loader then refuses the file
// (NotEnoughMemory) and the program goes on with the network it has. One thread; for the
// length of a load only.
class ScopedLoadingAllocations {
 public:
  ScopedLoadingAllocations() : saved_(std::set_new_handler(nullptr)) {}
  ~ScopedLoadingAllocations() { std::set_new_handler(saved_); }
  ScopedLoadingAllocations(const ScopedLoadingAllocations&) = delete;
  ScopedLoadingAllocations& operator=(const ScopedLoadingAllocations&) = delete;

 private:
  std::new_handler saved_;
};
