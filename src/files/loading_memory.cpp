// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/loading_memory.h"

#include <string>

#include "network/cell_store.h"

namespace {

// Per node besides its cells: the name's string and characters, the search's two words, and
// the link index's and station index's shares.
constexpr int64_t kBytesPerNode = sizeof(std::string) + 100 + 4 + 8 + 16;
// Per link in the link index.
constexpr int64_t kBytesPerLink = 4;
// Per link of an index built link by link, besides: the room its blocks keep for growth, and
// the old pool beside the new one while the pool grows.
constexpr int64_t kBuildingRoom = 2 * kBytesPerLink;
// Smaller networks are not worth a look at the system's figures; should one not fit, its
// allocation fails and says so.
constexpr int64_t kCheckFrom = int64_t{64} << 20;

}  // namespace

NotEnoughMemory::NotEnoughMemory(int nodes, int64_t bytes)
    : InputError("not enough memory for " + std::to_string(nodes) + " nodes (needs about " +
                 AboutBytes(bytes) + ")") {}

int64_t RowBytes(int nodes, int timeCells, int typeCells) {
  return static_cast<int64_t>(CellStore::RowBytes(timeCells, nodes) +
                              CellStore::RowBytes(typeCells, nodes)) +
         timeCells * kBytesPerLink + kBytesPerNode;
}

int64_t SparseNetworkBytes(int nodes, int64_t cells) {
  return nodes * RowBytes(nodes, 0, 0) +
         cells * static_cast<int64_t>(2 * sizeof(StoredCell) + kBytesPerLink + kBuildingRoom);
}

int64_t NetworkBytes(int nodes) {
  return nodes * RowBytes(nodes, nodes, nodes);
}

void CheckMemoryFor(int nodes, int64_t bytes, int64_t total, std::optional<int64_t> available) {
  if (available && bytes > *available) throw NotEnoughMemory(nodes, total);
}

void CheckMemoryFor(int nodes, int64_t bytes) {
  if (bytes < kCheckFrom) return;
  CheckMemoryFor(nodes, bytes, bytes, AvailableMemory());
}

void LoadingEstimate::Begin(int nodes) {
  nodes_ = nodes;
  rows_ = 0;
  held_ = 0;
  nextCheck_ = 0;
}

void LoadingEstimate::AddRow(int timeCells, int typeCells) {
  held_ += RowBytes(nodes_, timeCells, typeCells);
  ++rows_;
  if (held_ < nextCheck_) return;
  nextCheck_ = held_ + kCheckFrom;
  const int64_t projected = Projected();
  if (projected < kCheckFrom) return;
  CheckMemoryFor(nodes_, projected - held_, projected, available_());
}

int64_t LoadingEstimate::Projected() const {
  if (rows_ == 0) return NetworkBytes(nodes_);
  return held_ / rows_ * nodes_ + held_ % rows_ * nodes_ / rows_;
}
