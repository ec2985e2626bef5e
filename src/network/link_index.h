// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "network/cell_store.h"

// One link in the index: where it leads and its time (0 or more).
struct IndexedLink {
  int16_t target;
  int16_t time;
};

// The links that leave each node, in ascending target order, beside the dense matrix: what a
// search walks instead of whole matrix rows. Every node's links lie together in one pool, in a
// block with room to grow; a block that is full moves to a block twice its size, and the old
// one is kept for another node's growth. So a change costs O(degree) and the index takes 4
// bytes per link and 8 per node, plus the room left in the blocks.
class LinkIndex {
  struct Block {
    uint32_t begin = 0;
    uint16_t count = 0;
    uint16_t capacity = 0;
  };

 public:
  std::span<const IndexedLink> From(int node) const { return view().From(node); }

  // The index as it stands, for a search that reads it while nothing changes it.
  class View {
   public:
    View() = default;
    std::span<const IndexedLink> From(int node) const {
      const Block& block = blocks_[node];
      return {pool_ + block.begin, block.count};
    }

   private:
    friend class LinkIndex;
    View(const Block* blocks, const IndexedLink* pool) : blocks_(blocks), pool_(pool) {}
    const Block* blocks_ = nullptr;
    const IndexedLink* pool_ = nullptr;
  };
  View view() const { return {blocks_.data(), pool_.data()}; }

  // No link takes longer than this (0 without links); removing links does not lower it.
  int16_t timeBound() const { return timeBound_; }
  int nodeCount() const { return static_cast<int>(blocks_.size()); }
  size_t linkCount() const;

  void Reserve(int nodes) { blocks_.reserve(static_cast<size_t>(nodes)); }
  // A node without links.
  void AppendNode() { blocks_.push_back({}); }
  // Keeps the first `nodeCount` nodes and drops every link into the others.
  void DropNodes(int nodeCount);

  // The link from `from` to `to` takes `time`; a negative time removes it.
  void Set(int from, int to, int16_t time);
  // Replaces every link of `from` by those of a row's set time cells: the cells of 0 or more.
  void SetRow(int from, std::span<const StoredCell> times);
  // Gives back the pool's unused room, once a reader has filled every row.
  void ShrinkToFit() { pool_.shrink_to_fit(); }

  // Heap bytes the index holds.
  size_t Bytes() const;

 private:
  static constexpr int kSizeClasses = 17;  // a block holds at most 32768 links

  uint32_t Allocate(uint16_t capacity);
  void Release(const Block& block);
  void Move(Block& block, int wanted);

  std::vector<Block> blocks_;
  std::vector<IndexedLink> pool_;
  // Free blocks by size class: class c holds blocks of at least 2^c links.
  std::array<std::vector<uint32_t>, kSizeClasses> free_;
  int16_t timeBound_ = 0;
};
