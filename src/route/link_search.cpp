// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/link_search.h"

#include <algorithm>
#include <cassert>
#include <string_view>

#include "network/network.h"
#include "network/node_names.h"
#include "text/name_compare.h"

SearchEnds SearchEnds::Between(const Network& network, int16_t fromNode, int16_t toNode) {
  assert(fromNode >= 0 && fromNode < network.nodeCount && "the start is a node of the network");
  SearchEnds ends;
  const std::string_view from = NodeStation(network.nodeNames[fromNode]);
  ends.startStation = network.stations().StationOf(fromNode);
  ends.startNamedStart = NamesEqual(from, "Start");
  ends.startNamedEnd = NamesEqual(from, "End");
  if (toNode < 0 || toNode >= network.nodeCount) return ends;
  const std::string_view to = NodeStation(network.nodeNames[toNode]);
  ends.destinationStation = network.stations().StationOf(toNode);
  ends.destinationNamedStart = NamesEqual(to, "Start");
  ends.destinationNamedEnd = NamesEqual(to, "End");
  return ends;
}

void LinkSearch::Grow(int nodes) {
  const auto size = static_cast<size_t>(nodes);
  if (state_.size() < size) state_.resize(size, kClean);
}

void LinkSearch::Begin(const Network& network, const SearchEnds& ends) {
  assert(!begun_ && "a search begun before the last was cleared");
  network_ = &network;
  links_ = network.linkIndex().view();
  nodeCount_ = network.nodeCount;
  ends_ = ends;
  begun_ = true;
  const int start = startNode();
  Grow(nodeCount_ + 2);
  // A time waits at most the longest link beyond the one settled last.
  queue_.Reset(int32_t{network.linkIndex().timeBound()} + 1);

  // A start station named "Start" links the start node to itself.
  state_[static_cast<size_t>(start)] = MakeRecord(0, ends.startNamedStart ? start : -1);
  const StationIndex& stations = network.stations();
  for (int v = ends.startStation; v >= 0; v = stations.NextInStation(v)) Offer(start, 0, v);
}

inline void LinkSearch::Settle(int u, int32_t time) {
  uint32_t* const state = state_.data();
  for (const IndexedLink link : links_.From(u)) {
    const int32_t reach = time + link.time;
    const uint32_t offered = MakeRecord(reach, u);
    uint32_t& target = state[link.target];
    if (offered < target) {
      // Tentative times start at the bound, so a time below one is below the bound.
      const bool lower = offered >> 16 < target >> 16;
      target = offered;
      if (lower) queue_.Push(reach, link.target);
    }
  }
}

int LinkSearch::SettleUpTo(int count) {
  int settledHere = 0;
  while (settledHere < count && !queue_.empty()) {
    const int u = queue_.Pop();
    if (time(u) != queue_.cursor()) continue;  // an outdated entry
    Settle(u, queue_.cursor());
    ++settledHere;
  }
  return settledHere;
}

// The order of settling within one time changes neither a time nor a lowest predecessor: every
// node of that time is settled before any later one, and each offers all its links.
template <bool kListed>
void LinkSearch::SettleEveryTime(std::vector<int16_t>* order) {
  if constexpr (kListed) order->assign(1, static_cast<int16_t>(startNode()));
  const uint32_t* const state = state_.data();
  while (!queue_.empty()) {
    queue_.TakeSmallest([&](int32_t key, int16_t u) {
      if (state[u] >> 16 != static_cast<uint32_t>(key)) return;  // an outdated entry
      if constexpr (kListed) order->push_back(static_cast<int16_t>(u));
      Settle(u, key);
    });
  }
}

void LinkSearch::SettleAll() {
  SettleEveryTime<false>(nullptr);
}

void LinkSearch::SettleAll(std::vector<int16_t>& order) {
  SettleEveryTime<true>(&order);
}

// The link from settled node u reaches v at `time`.
void LinkSearch::Offer(int u, int32_t time, int v) {
  if (time >= kBound) return;
  const uint32_t offered = MakeRecord(time, u);
  uint32_t& target = state_[static_cast<size_t>(v)];
  if (offered < target) {
    const bool lower = offered >> 16 < target >> 16;
    target = offered;
    if (lower) queue_.Push(time, static_cast<int16_t>(v));
  }
}

void LinkSearch::TakeOutcome(int16_t* settled, int16_t* time) {
  const auto nodes = static_cast<size_t>(nodeCount_);
  uint32_t* const state = state_.data();
  for (size_t node = 0; node < nodes; ++node) {
    const auto t = static_cast<int16_t>(state[node] >> 16);
    const bool reached = t < kBound;
    settled[node] = reached ? 1 : 0;
    // Written back where unchanged, so that the pass is one without branches.
    time[node] = reached ? t : time[node];
    state[node] = kClean;
  }
  state[nodes] = kClean;
  state[nodes + 1] = kClean;
  begun_ = false;
}

void LinkSearch::Clear() {
  if (!begun_) return;
  // Outdated entries may still wait after a search settled up to a count.
  queue_.Reset(1);
  std::fill_n(state_.begin(), static_cast<size_t>(nodeCount_) + 2, kClean);
  begun_ = false;
}
