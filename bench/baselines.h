// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain single-source searches written outside the program, for the route search to be
// measured against: both run on a compact adjacency array built beforehand from the link
// matrix, start from a set of nodes at time 0 (the start station's), leave nodes at 32000 s or
// more unsettled as the route search does, and record a predecessor per node.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "network/network.h"

// Offsets + targets + times: the links of node i are targets[offsets[i] .. offsets[i + 1]).
struct Adjacency {
  std::vector<int32_t> offsets;
  std::vector<int32_t> targets;
  std::vector<int32_t> times;
  int32_t maxTime = 0;

  int nodeCount() const { return static_cast<int>(offsets.size()) - 1; }
};

// From the matrix, so that it does not depend on the network's own link index.
Adjacency BuildAdjacency(const Network& network);

inline constexpr int32_t kUnsettled = -1;

// What a baseline leaves: per node its time (kUnsettled where nothing reached it), whether it
// is settled, and its predecessor (-1 for the start nodes, unset where nothing reached it).
// Every node a time reaches is settled in the end.
struct BaselineResult {
  std::vector<int32_t> time;
  std::vector<int32_t> predecessor;
  std::vector<uint8_t> settledFlag;
};

// Dijkstra's method with a 4-ary heap of (time, node) and lazy deletion.
class HeapDijkstra {
 public:
  void Search(const Adjacency& graph, const std::vector<int32_t>& sources, BaselineResult& result);

 private:
  void Push(uint64_t entry);
  uint64_t Pop();
  std::vector<uint64_t> heap_;
};

// Dial's method: a ring of maxTime + 1 buckets, one per time modulo the ring, with a bitmap of
// the buckets that are not empty; the buckets keep their storage between searches.
class DialDijkstra {
 public:
  void Search(const Adjacency& graph, const std::vector<int32_t>& sources, BaselineResult& result);

 private:
  std::vector<std::vector<int32_t>> buckets_;
  std::vector<uint64_t> occupied_;
};

// The route from a result: from the settled node of `destination` reached soonest back over the
// predecessors, last node first, as the route search stores it. Empty when none is settled.
void RouteFrom(const BaselineResult& result, const std::vector<int32_t>& destination,
               std::vector<int32_t>& route);
