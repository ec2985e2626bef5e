// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <new>
#include <optional>

#include "files/memory_allowance.h"
#include "network/input_error.h"

// A network that is too large for the memory the process can have: "not enough memory for N
// nodes (needs about X GB)". An InputError without a place, so that whoever reports a refused
// file reports this one the same way.
class NotEnoughMemory : public InputError {
 public:
  NotEnoughMemory(int nodes, int64_t bytes);
};

// About how many bytes one node of a network of `nodes` nodes takes with its row of
// `timeCells` set time cells and `typeCells` set type cells: the two rows as the network keeps
// them, the links in the link index, the name and the node's share of the other indexes.
int64_t RowBytes(int nodes, int timeCells, int typeCells);
// About how many bytes a network of `nodes` nodes takes whose rows hold `cells` set time cells
// in all, each with a set type cell, no row more than half full, built link by link.
int64_t SparseNetworkBytes(int nodes, int64_t cells);
// About how many bytes a network of `nodes` nodes takes when every cell of it is set: the most
// any network file of that many nodes can need.
int64_t NetworkBytes(int nodes);

// Throws NotEnoughMemory when a network of `nodes` nodes that needs `bytes` more than it holds
// now needs more than `available` bytes; the message gives `total`, all it will take.
void CheckMemoryFor(int nodes, int64_t bytes, int64_t total, std::optional<int64_t> available);
// The same against AvailableMemory(), asked only for 64 MiB or more. The readers check this
// before they allocate for what they read: on a system that promises more memory than it has,
// a network too large would otherwise end the process later, when its pages are first touched.
void CheckMemoryFor(int nodes, int64_t bytes);

// What a network being read row by row will take, projected from the rows read so far, and
// checked against the memory available as they arrive: after the first row and whenever the
// rows hold another 64 MiB.
class LoadingEstimate {
 public:
  using Availability = std::optional<int64_t> (*)();
  explicit LoadingEstimate(Availability available = AvailableMemory) : available_(available) {}

  void Begin(int nodes);
  // A row read with its set cells; throws NotEnoughMemory when the projection does not fit.
  void AddRow(int timeCells, int typeCells);

  int nodes() const { return nodes_; }
  // The rows read so far, scaled to all rows; before the first row, the most the node count
  // can need.
  int64_t Projected() const;

 private:
  Availability available_;
  int nodes_ = 0;
  int rows_ = 0;
  int64_t held_ = 0;
  int64_t nextCheck_ = 0;
};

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
