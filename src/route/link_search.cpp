#include "route/link_search.h"

#include <cassert>
#include <string_view>

#include "network/name_compare.h"
#include "network/network.h"
#include "network/node_names.h"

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
  if (tentative_.size() < size) {
    tentative_.resize(size, static_cast<int16_t>(kBound));
    settled_.resize(size, 0);
    lowestPredecessor_.resize(size, -1);
    settledNodes_.reserve(size);
  }
  if (!queue_) queue_ = std::make_unique<BucketQueue>(kBound, nodes);
}

void LinkSearch::Begin(const Network& network, const SearchEnds& ends) {
  assert(settledNodes_.empty() && "a search begun before the last was cleared");
  network_ = &network;
  nodeCount_ = network.nodeCount;
  ends_ = ends;
  const int start = startNode();
  const int end = endNode();
  Grow(nodeCount_ + 2);

  settled_[static_cast<size_t>(start)] = 1;
  tentative_[static_cast<size_t>(start)] = 0;
  settledNodes_.push_back(static_cast<int16_t>(start));
  // A start station named "Start" links the start node to itself.
  if (ends.startNamedStart)
    lowestPredecessor_[static_cast<size_t>(start)] = static_cast<int16_t>(start);
  const StationIndex& stations = network.stations();
  for (int v = ends.startStation; v >= 0; v = stations.NextInStation(v)) Offer(start, 0, v);
  // The start node is a node of a station named "Start", the end node of one named "End".
  if (ends.startNamedEnd || ends.destinationNamedStart) Offer(start, 0, end);
}

bool LinkSearch::SettleNext() {
  while (!queue_->empty()) {
    const int u = queue_->Pop();
    if (settled_[static_cast<size_t>(u)] != 0) continue;  // an outdated entry
    settled_[static_cast<size_t>(u)] = 1;
    settledNodes_.push_back(static_cast<int16_t>(u));
    // The end node's only link leads to itself, which can lower no time.
    if (u >= nodeCount_) return true;
    const int32_t time = tentative_[static_cast<size_t>(u)];
    for (const IndexedLink link : network_->LinksFrom(u)) Offer(u, time + link.time, link.target);
    if (network_->stations().StationOf(u) == ends_.destinationStation) Offer(u, time, endNode());
    return true;
  }
  return false;
}

// The link from settled node u reaches v at `time`.
inline void LinkSearch::Offer(int u, int32_t time, int v) {
  if (time >= kBound) return;
  int16_t& tentative = tentative_[static_cast<size_t>(v)];
  int16_t& lowest = lowestPredecessor_[static_cast<size_t>(v)];
  if (time < tentative) {
    tentative = static_cast<int16_t>(time);
    lowest = static_cast<int16_t>(u);
    queue_->Push(time, v);
  } else if (time == tentative && u < lowest) {
    lowest = static_cast<int16_t>(u);
  }
}

void LinkSearch::Clear() {
  // Every node that a time reached is settled or still waits in the queue.
  while (!queue_->empty()) settledNodes_.push_back(static_cast<int16_t>(queue_->Pop()));
  for (const int16_t node : settledNodes_) {
    tentative_[static_cast<size_t>(node)] = static_cast<int16_t>(kBound);
    settled_[static_cast<size_t>(node)] = 0;
    lowestPredecessor_[static_cast<size_t>(node)] = -1;
  }
  settledNodes_.clear();
  queue_->Clear();
}
