// SPDX-License-Identifier: GPL-3.0-or-later
#include "baselines.h"

#include <bit>
#include <cassert>
#include <utility>

namespace {

// Builds a compact adjacency array from a network's link times and runs two shortest-path searches
// over it, one on a 4-ary heap and one on a ring of buckets. Both searches reset the caller's
// result, settle nodes in order of time and leave superseded queue entries in place, to be skipped
// when they come out. RouteFrom then follows the predecessors of a finished result. The queues are
// members, so one search object must not run two searches at once. A time is recorded only below
// this bound: 31999 is kept, 32000 is not.
constexpr int32_t kBound = 32000;

// Times and flags start over; a predecessor is written wherever a time is, so only the start
// nodes' need clearing.
void Reset(BaselineResult& result, int n, const std::vector<int32_t>& sources) {
  result.time.assign(static_cast<size_t>(n), kUnsettled);
  // Values of an earlier search can remain here, so a predecessor means something only where the
  // node's time is not kUnsettled.
  result.predecessor.resize(static_cast<size_t>(n));
  result.settledFlag.assign(static_cast<size_t>(n), 0);
  for (const int32_t source : sources) {
    result.time[static_cast<size_t>(source)] = 0;
    result.predecessor[static_cast<size_t>(source)] = -1;
  }
}

}  // namespace

Adjacency BuildAdjacency(const Network& network) {
  Adjacency graph;
  const int n = network.nodeCount;
  graph.offsets.reserve(static_cast<size_t>(n) + 1);
  graph.offsets.push_back(0);
  for (int i = 0; i < n; ++i) {
    network.linkTime.ForEachSet(i, [&](int j, int16_t time) {
      // Both searches rely on times that never fall along a path, so a negative cell must not
      // become a link.
      if (time < 0) return;
      graph.targets.push_back(j);
      graph.times.push_back(time);
      graph.maxTime = std::max<int32_t>(graph.maxTime, time);
    });
    // Pushed for a node without links too: link counts of 2, 0 and 1 give offsets 0, 2, 2, 3.
    graph.offsets.push_back(static_cast<int32_t>(graph.targets.size()));
  }
  return graph;
}

// The tentative times live in result.time as well; settledFlag tells the final ones.

void HeapDijkstra::Push(uint64_t entry) {
  heap_.push_back(entry);
  size_t at = heap_.size() - 1;
  while (at > 0) {
    // The children of slot i are 4i + 1 to 4i + 4, so slots 5 to 8 all have parent 1.
    const size_t parent = (at - 1) / 4;
    if (heap_[parent] <= entry) break;
    heap_[at] = heap_[parent];
    at = parent;
  }
  heap_[at] = entry;
}

// The heap must not be empty. The last entry is placed anew from the root: smaller children move
// up until none is below it.
uint64_t HeapDijkstra::Pop() {
  const uint64_t top = heap_.front();
  const uint64_t last = heap_.back();
  heap_.pop_back();
  const size_t size = heap_.size();
  if (size == 0) return top;
  size_t at = 0;
  for (;;) {
    const size_t first = 4 * at + 1;
    if (first >= size) break;
    size_t best = first;
    const size_t end = std::min(first + 4, size);
    for (size_t child = first + 1; child < end; ++child) {
      if (heap_[child] < heap_[best]) best = child;
    }
    if (heap_[best] >= last) break;
    heap_[at] = heap_[best];
    at = best;
  }
  heap_[at] = last;
  return top;
}

void HeapDijkstra::Search(const Adjacency& graph, const std::vector<int32_t>& sources,
                          BaselineResult& result) {
  Reset(result, graph.nodeCount(), sources);
  heap_.clear();
  for (const int32_t source : sources) Push(static_cast<uint64_t>(source));
  while (!heap_.empty()) {
    const uint64_t entry = Pop();
    const auto u = static_cast<int32_t>(entry & 0xFFFFFFFFu);
    // A node is pushed again whenever its time improves; its smallest entry comes out first and
    // the later ones end here.
    if (result.settledFlag[static_cast<size_t>(u)] != 0) continue;
    result.settledFlag[static_cast<size_t>(u)] = 1;
    const auto time = static_cast<int32_t>(entry >> 32);
    for (int32_t k = graph.offsets[static_cast<size_t>(u)];
         k < graph.offsets[static_cast<size_t>(u) + 1]; ++k) {
      const int32_t v = graph.targets[static_cast<size_t>(k)];
      const int32_t reach = time + graph.times[static_cast<size_t>(k)];
      int32_t& current = result.time[static_cast<size_t>(v)];
      if (reach >= kBound || (current != kUnsettled && reach >= current)) continue;
      current = reach;
      result.predecessor[static_cast<size_t>(v)] = u;
      // With the time in the upper half, comparing whole entries orders them by time, then by
      // node.
      Push(static_cast<uint64_t>(reach) << 32 | static_cast<uint32_t>(v));
    }
  }
}

void DialDijkstra::Search(const Adjacency& graph, const std::vector<int32_t>& sources,
                          BaselineResult& result) {
  Reset(result, graph.nodeCount(), sources);
  // Every waiting time lies within maxTime of the one being settled, so a ring of maxTime + 1
  // buckets gives each waiting time a bucket of its own.
  const auto ring = static_cast<size_t>(graph.maxTime) + 1;
  // A search ends with every bucket and bit cleared, so a ring of the same size can be used again
  // as it is.
  if (buckets_.size() != ring) {
    buckets_.assign(ring, {});
    occupied_.assign((ring + 63) / 64, 0);
  }
  size_t waiting = 0;
  for (const int32_t source : sources) {
    buckets_[0].push_back(source);
    ++waiting;
  }
  if (waiting > 0) occupied_[0] |= 1;
  int32_t time = 0;
  size_t slot = 0;
  while (waiting > 0) {
    // The next bucket that holds nodes, from the current one on, around the ring.
    size_t word = slot / 64;
    // Buckets before the slot are masked out here but found after a full turn, when this word is
    // read again whole.
    uint64_t bits = occupied_[word] & (~uint64_t{0} << (slot % 64));
    while (bits == 0) {
      word = word + 1 == occupied_.size() ? 0 : word + 1;
      bits = occupied_[word];
    }
    const size_t next = word * 64 + static_cast<size_t>(std::countr_zero(bits));
    // In a ring of 10, going from slot 8 to slot 1 adds 1 + 10 - 8 = 3 to the time.
    time += static_cast<int32_t>(next >= slot ? next - slot : next + ring - slot);
    slot = next;
    std::vector<int32_t>& bucket = buckets_[slot];
    // A link of time 0 adds to this same bucket while it is being emptied, so the loop tests it
    // afresh each time.
    while (!bucket.empty()) {
      const int32_t u = bucket.back();
      bucket.pop_back();
      --waiting;
      if (result.settledFlag[static_cast<size_t>(u)] != 0 ||
          result.time[static_cast<size_t>(u)] != time) {
        continue;  // an outdated entry
      }
      result.settledFlag[static_cast<size_t>(u)] = 1;
      for (int32_t k = graph.offsets[static_cast<size_t>(u)];
           k < graph.offsets[static_cast<size_t>(u) + 1]; ++k) {
        const int32_t v = graph.targets[static_cast<size_t>(k)];
        const int32_t t = graph.times[static_cast<size_t>(k)];
        const int32_t reach = time + t;
        int32_t& current = result.time[static_cast<size_t>(v)];
        if (reach >= kBound || (current != kUnsettled && reach >= current)) continue;
        current = reach;
        result.predecessor[static_cast<size_t>(v)] = u;
        size_t target = slot + static_cast<size_t>(t);
        // One subtraction is enough, since t is at most ring - 1.
        if (target >= ring) target -= ring;
        buckets_[target].push_back(v);
        occupied_[target / 64] |= uint64_t{1} << (target % 64);
        ++waiting;
      }
    }
    occupied_[slot / 64] &= ~(uint64_t{1} << (slot % 64));
  }
}

void RouteFrom(const BaselineResult& result, const std::vector<int32_t>& destination,
               std::vector<int32_t>& route) {
  route.clear();
  // The destination node reached soonest, the lowest index of equal times, as FindRoute's.
  int32_t node = -1;
  for (const int32_t candidate : destination) {
    const auto c = static_cast<size_t>(candidate);
    if (result.settledFlag[c] == 0) continue;
    if (node < 0 || result.time[c] < result.time[static_cast<size_t>(node)]) node = candidate;
  }
  // A start node's predecessor of -1 ends the walk, and so does finding no settled destination.
  for (; node >= 0; node = result.predecessor[static_cast<size_t>(node)]) route.push_back(node);
}
