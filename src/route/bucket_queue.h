// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

// A priority queue of nodes for keys that lie less than a span apart while they wait, as the
// times of Dijkstra's method do (none waits longer than the longest link beyond the one taken
// out last): a ring of one stack of nodes per key modulo the ring's size, and a bitmap of the
// slots whose stack is not empty. The stacks are lists through one pool of entries that grows
// in push order and starts over whenever the queue runs empty, so a push writes where the last
// one did and a slot is one index. A push is O(1); finding the next key costs one pass around
// the bitmap in all for keys that only grow. A node may wait under several keys; the caller
// skips the outdated ones. The storage is kept from one search to the next. Node is the
// integer type of the nodes.
template <class Node>
class BasicBucketQueue {
 public:
  bool empty() const { return size_ == 0; }

  // Empties the queue for keys from 0 on that never lie `span` or more apart; the ring grows to
  // the next power of two of it.
  void Reset(int32_t span) {
    assert(span > 0 && "a span of no keys");
    while (!empty()) Pop();
    cursor_ = 0;
    const auto slots = std::bit_ceil(static_cast<uint32_t>(std::max(span, 64)));
    if (slots > heads_.size()) {
      heads_.assign(slots, kNone);
      occupied_.assign((slots + 63) / 64, 0);
      mask_ = slots - 1;
    }
  }

  void Push(int32_t key, Node node) {
    assert(key >= cursor_ && static_cast<uint32_t>(key - cursor_) <= mask_ &&
           "key out of order or too far ahead");
    const uint32_t slot = static_cast<uint32_t>(key) & mask_;
    int32_t& head = heads_[slot];
    entries_.push_back({node, head});
    head = static_cast<int32_t>(entries_.size() - 1);
    occupied_[slot >> 6] |= uint64_t{1} << (slot & 63);
    ++size_;
  }

  // Takes out a node with the smallest key.
  Node Pop() {
    assert(size_ > 0 && "pop from an empty queue");
    const uint32_t slot = SmallestSlot();
    int32_t& head = heads_[slot];
    const Entry entry = entries_[static_cast<size_t>(head)];
    head = entry.next;
    if (head == kNone) occupied_[slot >> 6] &= ~(uint64_t{1} << (slot & 63));
    if (--size_ == 0) entries_.clear();
    return entry.node;
  }

  // Takes out every node waiting under the smallest key, and then those that `take` pushes under
  // it meanwhile, last pushed first (the order in which Pop gives them), and hands each to
  // take(key, node): one look for the next key per key instead of one per node.
  template <class Take>
  void TakeSmallest(Take&& take) {
    assert(size_ > 0 && "take from an empty queue");
    const uint32_t slot = SmallestSlot();
    const int32_t key = cursor_;
    // take may push under this key, so the slot's first entry is read again after every call.
    int32_t& head = heads_[slot];
    while (head != kNone) {
      const Entry entry = entries_[static_cast<size_t>(head)];
      head = entry.next;
      --size_;
      take(key, entry.node);
    }
    occupied_[slot >> 6] &= ~(uint64_t{1} << (slot & 63));
    if (size_ == 0) entries_.clear();
  }

  // The key of the node taken out last.
  int32_t cursor() const { return cursor_; }

 private:
  static constexpr int32_t kNone = -1;
  struct Entry {
    Node node;
    int32_t next;  // the entry pushed before it under the same slot, or kNone
  };

  // The slot of the smallest key waiting, which becomes the cursor.
  uint32_t SmallestSlot() {
    const uint32_t from = static_cast<uint32_t>(cursor_) & mask_;
    const uint32_t lastWord = static_cast<uint32_t>(occupied_.size() - 1);
    uint32_t word = from >> 6;
    uint64_t bits = occupied_[word] & (~uint64_t{0} << (from & 63));
    // Around the ring; the first word is read whole when it comes round again.
    while (bits == 0) {
      word = word == lastWord ? 0 : word + 1;
      bits = occupied_[word];
    }
    const uint32_t slot = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
    cursor_ += static_cast<int32_t>((slot - from) & mask_);
    return slot;
  }

  std::vector<int32_t> heads_;      // per slot: its last entry, or kNone
  std::vector<Entry> entries_;      // in push order
  std::vector<uint64_t> occupied_;  // bit per slot: its stack is not empty
  uint32_t mask_ = 0;
  int32_t cursor_ = 0;  // no key below it is waiting
  int size_ = 0;
};

using BucketQueue = BasicBucketQueue<int32_t>;
