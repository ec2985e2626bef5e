// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/link_search.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <span>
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
  if (state_.size() >= size) return;
  state_.resize(size, kClean);
  sifted_.resize(size);
  settledNodes_.reserve(size);
}

void LinkSearch::MarkDestination(uint8_t mark) {
  for (int v = ends_.destinationStation; v >= 0; v = network_->stations().NextInStation(v)) {
    state_[static_cast<size_t>(v)].flags = mark;
  }
}

void LinkSearch::Begin(const Network& network, const SearchEnds& ends) {
  assert(settledNodes_.empty() && "a search begun before the last was cleared");
  network_ = &network;
  links_ = network.linkIndex().view();
  nodeCount_ = network.nodeCount;
  ends_ = ends;
  const int start = startNode();
  const int end = endNode();
  Grow(nodeCount_ + 2);
  // A time waits at most the longest link beyond the one settled last.
  queue_.Reset(int32_t{network.linkIndex().timeBound()} + 1);
  MarkDestination(kDestination);

  state_[static_cast<size_t>(start)] = {0, -1, kSettled};
  settledNodes_.push_back(static_cast<int16_t>(start));
  // A start station named "Start" links the start node to itself.
  if (ends.startNamedStart) {
    state_[static_cast<size_t>(start)].lowest = static_cast<int16_t>(start);
  }
  const StationIndex& stations = network.stations();
  for (int v = ends.startStation; v >= 0; v = stations.NextInStation(v)) Offer(start, 0, v);
  // The start node is a node of a station named "Start", the end node of one named "End".
  if (ends.startNamedEnd || ends.destinationNamedStart) Offer(start, 0, end);
}

inline bool LinkSearch::Settle(int u) {
  NodeState* const state = state_.data();
  const uint8_t flag = state[u].flags;
  if ((flag & kSettled) != 0) return false;  // an outdated entry
  state[u].flags = flag | kSettled;
  settledNodes_.push_back(static_cast<int16_t>(u));
  // The end node's only link leads to itself, which can lower no time.
  if (u >= nodeCount_) return true;
  const int32_t time = state[u].time;
  std::span<const IndexedLink> links = links_.From(u);
  if (links.size() >= kSiftDegree) links = Sift(links, time);
  for (const IndexedLink link : links) {
    const int32_t reach = time + link.time;
    const int v = link.target;
    // Tentative times start at the bound, so a time below one is below the bound.
    NodeState& target = state[v];
    if (reach < target.time) {
      target.time = static_cast<int16_t>(reach);
      target.lowest = static_cast<int16_t>(u);
      queue_.Push(reach, v);
    } else if (reach == target.time && u < target.lowest) {
      target.lowest = static_cast<int16_t>(u);
    }
  }
  if ((flag & kDestination) != 0) Offer(u, time, endNode());
  return true;
}

int LinkSearch::SettleUpTo(int count) {
  int settledHere = 0;
  while (settledHere < count && !queue_.empty()) {
    settledHere += static_cast<int>(Settle(queue_.Pop()));
  }
  return settledHere;
}

// The order of settling within one time changes neither a time nor a lowest predecessor: every
// node of that time is settled before any later one, and each offers all its links.
void LinkSearch::SettleAll() {
  // Measured: on small networks nearly every time holds one node, and the step per time costs
  // more than it saves; from some thousands of nodes on it saves a tenth of the loop.
  if (nodeCount_ < kWholeTimesFrom) {
    SettleUpTo(std::numeric_limits<int>::max());
    return;
  }
  while (!queue_.empty()) {
    queue_.PopAll(taken_);
    // From the back, as Pop would take them; what they push under the same time comes next.
    for (size_t k = taken_.size(); k-- > 0;) Settle(taken_[k]);
  }
}

// Of a long list of links, the few that can lower or tie a time, found without a branch per
// link: on dense networks most links lead to nodes already reached sooner, and the branch that
// tells them would be mispredicted often. Each target appears once in a node's links, so what
// the sift finds still holds when the links are offered.
std::span<const IndexedLink> LinkSearch::Sift(std::span<const IndexedLink> links, int32_t time) {
  const NodeState* const state = state_.data();
  IndexedLink* const kept = sifted_.data();
  size_t count = 0;
  for (const IndexedLink link : links) {
    kept[count] = link;
    count += static_cast<size_t>(time + link.time <= state[link.target].time);
  }
  return {kept, count};
}

// The link from settled node u reaches v at `time`.
void LinkSearch::Offer(int u, int32_t time, int v) {
  if (time >= kBound) return;
  int16_t& tentative = state_[static_cast<size_t>(v)].time;
  int16_t& lowest = state_[static_cast<size_t>(v)].lowest;
  if (time < tentative) {
    tentative = static_cast<int16_t>(time);
    lowest = static_cast<int16_t>(u);
    queue_.Push(time, v);
  } else if (time == tentative && u < lowest) {
    lowest = static_cast<int16_t>(u);
  }
}

void LinkSearch::TakeOutcome(int16_t* settled, int16_t* time) {
  while (!queue_.empty()) settledNodes_.push_back(static_cast<int16_t>(queue_.Pop()));
  const auto nodes = static_cast<size_t>(nodeCount_);
  // Where most nodes were reached, one pass in index order beats writes in settling order.
  if (settledNodes_.size() * 4 <= nodes) {
    std::fill_n(settled, nodes, int16_t{0});
    for (const int16_t node : settledNodes_) {
      if (node >= nodeCount_ || !this->settled(node)) continue;  // a temporary node, or waiting
      settled[node] = 1;
      time[node] = this->time(node);
    }
    Clear();
    return;
  }
  for (size_t node = 0; node < nodes; ++node) {
    const NodeState state = state_[node];
    const bool reached = (state.flags & kSettled) != 0;
    settled[node] = reached ? 1 : 0;
    if (reached) time[node] = state.time;
    state_[node] = kClean;
  }
  state_[nodes] = kClean;
  state_[nodes + 1] = kClean;
  settledNodes_.clear();
}

void LinkSearch::Clear() {
  // A search always settles its start node, so nothing settled means nothing to clear.
  if (settledNodes_.empty()) return;
  // Every node that a time reached is settled or still waits in the queue.
  while (!queue_.empty()) settledNodes_.push_back(static_cast<int16_t>(queue_.Pop()));
  const size_t nodes = static_cast<size_t>(nodeCount_) + 2;
  // Where most nodes were reached, filling all is quicker than resetting them one by one.
  if (settledNodes_.size() * 4 > nodes) {
    std::fill_n(state_.begin(), nodes, kClean);
  } else {
    for (const int16_t node : settledNodes_) {
      state_[static_cast<size_t>(node)] = kClean;
    }
    MarkDestination(0);
  }
  settledNodes_.clear();
}
