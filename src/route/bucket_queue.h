#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

// A priority queue of nodes for keys below a limit, as the search's times are: one list per key,
// and a bitmap of the keys whose list is not empty, so a push is O(1) and finding the next key
// costs one pass over the bitmap in all for keys that only grow (Dijkstra's). A node may wait
// under several keys; the caller skips the outdated ones.
class BucketQueue {
 public:
  // Keys from 0 to keyLimit - 1; room for `expectedPushes` entries before the entry storage
  // grows. A limit of 32000 keeps each block under 128 KiB, from which malloc maps blocks
  // afresh and a search would pay a page fault for every 4 KiB of the keys it uses.
  BucketQueue(int32_t keyLimit, int expectedPushes)
      : keyLimit_(keyLimit),
        heads_(std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(keyLimit))),
        occupied_((static_cast<size_t>(keyLimit) + 63) / 64, 0) {
    entries_.reserve(static_cast<size_t>(expectedPushes));
  }

  bool empty() const { return size_ == 0; }

  // Empties the queue for a new search; keys start from 0 again.
  void Clear() {
    while (!empty()) Pop();
    entries_.clear();
    cursor_ = 0;
  }

  void Push(int32_t key, int32_t node) {
    assert(key >= cursor_ && key < keyLimit_ && "key out of order or too large");
    uint64_t& word = occupied_[key >> 6];
    const uint64_t bit = uint64_t{1} << (key & 63);
    entries_.push_back({node, (word & bit) != 0 ? heads_[key] : -1});
    heads_[key] = static_cast<int32_t>(entries_.size() - 1);
    word |= bit;
    ++size_;
  }

  // Takes out a node with the smallest key.
  int32_t Pop() {
    assert(size_ > 0 && "pop from an empty queue");
    int word = cursor_ >> 6;
    uint64_t bits = occupied_[word] & (~uint64_t{0} << (cursor_ & 63));
    while (bits == 0) bits = occupied_[++word];
    cursor_ = word * 64 + std::countr_zero(bits);
    const Entry entry = entries_[heads_[cursor_]];
    heads_[cursor_] = entry.next;
    if (entry.next < 0) occupied_[word] &= ~(uint64_t{1} << (cursor_ & 63));
    --size_;
    return entry.node;
  }

 private:
  struct Entry {
    int32_t node;
    int32_t next;  // the entry pushed before it under the same key, or -1
  };

  int32_t keyLimit_;
  // Per key whose bit is set: the entry pushed last under it. Left unset otherwise, so that a
  // search does not pay for clearing all of it.
  std::unique_ptr<int32_t[]> heads_;
  std::vector<uint64_t> occupied_;  // bit per key: its list is not empty
  std::vector<Entry> entries_;
  int32_t cursor_ = 0;  // no key below it is waiting
  int size_ = 0;
};
