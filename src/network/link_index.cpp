// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/link_index.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {

// Keeps each node's outgoing links as a sorted block inside one shared pool. Set edits a single
// link and moves a full block to a larger one through Move, which uses Allocate and Release to
// recycle old blocks by size class; SetRow writes a whole block at the pool's end. Any growth of
// the pool may relocate it, so pointers and views into it do not outlast such a change.
constexpr uint16_t kSmallestBlock = 4;
// A node has links to at most 32767 nodes.
constexpr int kLargestBlock = 32768;

// The base-2 logarithm rounded down: 4 and 5 give class 2, 8 gives 3. A capacity of 0 would give
// -1, so callers release only blocks that have room.
int SizeClass(uint16_t capacity) {
  return std::bit_width(capacity) - 1;
}

}  // namespace

size_t LinkIndex::linkCount() const {
  size_t links = 0;
  for (const Block& block : blocks_) links += block.count;
  return links;
}

void LinkIndex::DropNodes(int nodeCount) {
  assert(nodeCount >= 0 && nodeCount <= this->nodeCount() && "dropping nodes the index lacks");
  for (size_t node = static_cast<size_t>(nodeCount); node < blocks_.size(); ++node) {
    if (blocks_[node].capacity > 0) Release(blocks_[node]);
  }
  blocks_.resize(static_cast<size_t>(nodeCount));
  // Targets ascend, so the links into dropped nodes are the last of every block.
  for (Block& block : blocks_) {
    // Only the count drops; the block keeps its capacity for later links.
    while (block.count > 0 && pool_[block.begin + block.count - 1u].target >= nodeCount) {
      --block.count;
    }
  }
}

void LinkIndex::Set(int from, int to, int16_t time) {
  assert(from >= 0 && from < nodeCount() && to >= 0 && to < nodeCount() && "link out of range");
  Block& block = blocks_[static_cast<size_t>(from)];
  IndexedLink* begin = pool_.data() + block.begin;
  IndexedLink* end = begin + block.count;
  IndexedLink* at = std::lower_bound(
      begin, end, to, [](const IndexedLink& link, int target) { return link.target < target; });
  const bool present = at != end && at->target == to;
  if (time < 0) {
    if (!present) return;
    // Closes the gap by shifting the later links down one place, which keeps the order.
    std::copy(at + 1, end, at);
    --block.count;
    return;
  }
  // Raised for new and changed links alike. Replacing a time by a shorter one leaves the bound
  // where it was, so it is an upper limit and not the exact maximum.
  timeBound_ = std::max(timeBound_, time);
  if (present) {
    at->time = time;
    return;
  }
  // Kept as an offset, because Move may reallocate the pool and leave `at`, `begin` and `end`
  // dangling.
  const auto position = static_cast<uint32_t>(at - begin);
  if (block.count == block.capacity) {
    // An empty block asks for 4 links, a full one of 8 for 16.
    Move(block, std::clamp(2 * block.capacity, int{kSmallestBlock}, kLargestBlock));
  }
  IndexedLink* links = pool_.data() + block.begin;
  // Copies from the back because the ranges overlap by all but one place.
  std::copy_backward(links + position, links + block.count, links + block.count + 1);
  links[position] = {static_cast<int16_t>(to), time};
  ++block.count;
}

void LinkIndex::SetRow(int from, std::span<const StoredCell> times) {
  assert(from >= 0 && from < nodeCount() && "row out of range");
  Block& block = blocks_[static_cast<size_t>(from)];
  if (block.capacity > 0) Release(block);
  // Appended at the pool's end, so rows filled in order lie in order.
  block = Block{static_cast<uint32_t>(pool_.size()), 0, 0};
  for (const StoredCell cell : times) {
    assert(cell.column < nodeCount() && "a cell beyond the last node");
    // A negative time means no link, so such a cell takes no room.
    if (cell.value < 0) continue;
    pool_.push_back({cell.column, cell.value});
    timeBound_ = std::max(timeBound_, cell.value);
  }
  block.count = static_cast<uint16_t>(pool_.size() - block.begin);
  // The block is exactly full and its size need not be a power of two, so the next new link moves
  // it: 5 links ask for 10 and get 16.
  block.capacity = block.count;
}

size_t LinkIndex::Bytes() const {
  size_t bytes = blocks_.capacity() * sizeof(Block) + pool_.capacity() * sizeof(IndexedLink);
  for (const std::vector<uint32_t>& list : free_) bytes += list.capacity() * sizeof(uint32_t);
  return bytes;
}

uint32_t LinkIndex::Allocate(uint16_t capacity) {
  assert(std::has_single_bit(capacity) && "blocks are allocated in powers of two");
  // A reused block may be larger than asked for, as one of 5 links serves a request for 4; the
  // caller then records 4.
  std::vector<uint32_t>& list = free_[static_cast<size_t>(SizeClass(capacity))];
  if (!list.empty()) {
    const uint32_t begin = list.back();
    list.pop_back();
    return begin;
  }
  const auto begin = static_cast<uint32_t>(pool_.size());
  pool_.resize(pool_.size() + capacity);
  return begin;
}

void LinkIndex::Release(const Block& block) {
  free_[static_cast<size_t>(SizeClass(block.capacity))].push_back(block.begin);
}

void LinkIndex::Move(Block& block, int wanted) {
  // Powers of two, so that every free block of a size class fits every request of it.
  const auto capacity = static_cast<uint16_t>(std::bit_ceil(static_cast<unsigned>(wanted)));
  // Allocate first: it may grow the pool, and the links are copied from it afterwards.
  const uint32_t begin = Allocate(capacity);
  // Only the links in use are copied; for a node without a block that is 0 bytes.
  std::memmove(pool_.data() + begin, pool_.data() + block.begin, block.count * sizeof(IndexedLink));
  // Must follow the copy and precede the new values, since Release files the old begin and
  // capacity.
  if (block.capacity > 0) Release(block);
  block.begin = begin;
  block.capacity = capacity;
}
