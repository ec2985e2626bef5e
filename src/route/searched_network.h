// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "network/network.h"
#include "route/link_search.h"

// The enlarged network of a finished search as the trace-back reads it: every node's links and
// the time and settled state that the search gave it. Either a network that holds its
// temporary nodes itself (TraceRoute), or a network and a LinkSearch whose two temporary nodes
// lie beyond its nodes and have links only by the search's rules (FindRoute).
class SearchedNetwork {
 public:
  // Times and settled states from the network's searchDistance and searchSettled, and the
  // lowest predecessor of every node from `lowestPredecessor`.
  SearchedNetwork(const Network& network, const std::vector<int16_t>& lowestPredecessor);
  SearchedNetwork(const Network& network, const LinkSearch& search);

  int nodeCount() const { return nodeCount_; }

  // The time of the link from k to c; negative where there is none.
  int16_t LinkTime(int k, int c) const {
    if (search_ == nullptr || (k < realNodes_ && c < realNodes_)) return network_.linkTime[k][c];
    return TemporaryLinkTime(k, c);
  }
  bool Settled(int k) const {
    if (search_ != nullptr) return search_->settled(k);
    return network_.searchSettled[static_cast<size_t>(k)] != 0;
  }
  int32_t Distance(int k) const {
    if (search_ != nullptr) return search_->time(k);
    return network_.searchDistance[static_cast<size_t>(k)];
  }
  // The lowest-index predecessor of k, or -1.
  int16_t LowestPredecessor(int k) const {
    if (search_ != nullptr) return search_->lowestPredecessor(k);
    return (*lowestPredecessor_)[static_cast<size_t>(k)];
  }

  // Calls visit(j) for every node j with a zero link to `node`, in ascending order, until visit
  // returns true.
  template <class Visit>
  void VisitZeroLinksInto(int node, Visit&& visit) const;

 private:
  int16_t TemporaryLinkTime(int k, int c) const;
  bool InStation(int node, int16_t station, bool namedStart, bool namedEnd) const;

  const Network& network_;
  const LinkSearch* search_ = nullptr;
  const std::vector<int16_t>* lowestPredecessor_ = nullptr;
  int realNodes_ = 0;  // nodes of the network itself
  int nodeCount_ = 0;
};

template <class Visit>
void SearchedNetwork::VisitZeroLinksInto(int node, Visit&& visit) const {
  if (search_ == nullptr || node != search_->endNode()) {
    for (int j = 0; j < nodeCount_; ++j) {
      if (LinkTime(j, node) == 0 && visit(j)) return;
    }
    return;
  }
  // Into the end node: the nodes of the destination station, which are in ascending order in
  // the station index, then the temporary nodes.
  const StationIndex& stations = network_.stations();
  for (int j = search_->ends().destinationStation; j >= 0; j = stations.NextInStation(j)) {
    if (visit(j)) return;
  }
  for (int j = realNodes_; j < nodeCount_; ++j) {
    if (LinkTime(j, node) == 0 && visit(j)) return;
  }
}
