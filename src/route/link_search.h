// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "network/link_index.h"
#include "route/bucket_queue.h"

class Network;

// Where a search starts and what it is looking for. Stations are known by their first node
// (StationIndex). The temporary start node "Start" and end node "End" of the route search have
// station names of their own, so a real station of either name counts them among its nodes.
struct SearchEnds {
  int16_t startStation = -1;
  int16_t destinationStation = -1;  // -1: none, the end node is never reached
  bool startNamedStart = false;     // the start station is named "Start"
  bool startNamedEnd = false;
  bool destinationNamedStart = false;
  bool destinationNamedEnd = false;

  // From fromNode's station to toNode's; a toNode outside the network names no destination.
  static SearchEnds Between(const Network& network, int16_t fromNode, int16_t toNode);
};

// Quickest times from the nodes of a start station over the network's link index, settling the
// nodes in order of their time with a bucket queue: the search that the route search and
// TravelTimes share. Besides the network's n nodes it has the route search's two temporary
// nodes, which live only here and never in the network: n, the start node, settled first with
// time 0 and linked with time 0 to every node of the start station; and n + 1, the end node,
// linked with time 0 from every node of the destination station. The end node leads nowhere,
// so the search does not settle it: the trace-back starts from the destination station's node
// reached soonest. A node whose time would be 32000 s or more is never settled.
//
// Alongside the times it records every node's lowest-index predecessor: the lowest settled k
// whose link reaches the node in exactly its final time. Tentative times only go down, and
// every settled node offers each of its links once, so keeping the lowest k among the links
// that tie the current tentative time (and starting over when it drops) leaves exactly that
// node.
//
// The storage stays with the object and is clean again after Clear.
class LinkSearch {
 public:
  static constexpr int32_t kBound = 32000;

  // Starts a search over `network`, which must not change until Clear.
  void Begin(const Network& network, const SearchEnds& ends);
  // Settles the quickest node not yet settled, and so on up to `count` nodes; returns how many
  // it settled, fewer when none is left below the bound.
  int SettleUpTo(int count);
  bool SettleNext() { return SettleUpTo(1) == 1; }
  // Settles every node below the bound, all the nodes of one time in one step of the queue.
  void SettleAll();
  // The same, and lists in `order` the nodes in the order of settling, the start node first.
  void SettleAll(std::vector<int16_t>& order);
  // Makes the storage clean for the next search.
  void Clear();
  // Writes every real node's settled flag (1 or 0) to settled[] and the time of every settled
  // one to time[], leaving the others' times as they are; then clears, in the same pass.
  void TakeOutcome(int16_t* settled, int16_t* time);

  int startNode() const { return nodeCount_; }
  int endNode() const { return nodeCount_ + 1; }
  const SearchEnds& ends() const { return ends_; }

  // Whether the search settled the node; meaningful once nothing is left to settle. Every node
  // that a time below the bound reaches is settled then.
  bool settled(int node) const { return time(node) < kBound; }
  // The node's time; meaningful where it is settled.
  int16_t time(int node) const { return static_cast<int16_t>(Record(node) >> 16); }
  // The node's lowest-index predecessor, or -1; meaningful where it is settled (a link that
  // reaches an unsettled node in exactly the bound leaves its lowest node there).
  int16_t lowestPredecessor(int node) const { return static_cast<int16_t>(Record(node) & 0xFFFF); }

 private:
  void Grow(int nodes);
  template <bool kListed>
  void SettleEveryTime(std::vector<int16_t>* order);
  // Offers u's links; u was taken out of the queue under its final time.
  void Settle(int u, int32_t time);
  void Offer(int u, int32_t time, int v);
  uint32_t Record(int node) const { return state_[static_cast<size_t>(node)]; }

  const Network* network_ = nullptr;
  LinkIndex::View links_;
  int nodeCount_ = 0;
  SearchEnds ends_;
  bool begun_ = false;  // storage to clean
  // A node's record: its tentative time (kBound where nothing reaches it yet) in the high half,
  // its lowest predecessor so far in the low half (0xFFFF: none, above every node). Four bytes,
  // so that a cache line holds sixteen nodes. Time and predecessor compare as one number: a
  // link from u at time t improves the record exactly when (t, u) is below it, a lower time or
  // the same time from a lower node, so one comparison decides both. An entry taken out of the
  // queue settles its node when its key is the node's time: a node is pushed again only under a
  // lower time, so exactly one entry of each node bears that key, and the others are outdated.
  static constexpr uint32_t MakeRecord(int32_t time, int predecessor) {
    return static_cast<uint32_t>(time) << 16 | static_cast<uint16_t>(predecessor);
  }
  static constexpr uint32_t kClean = uint32_t{kBound} << 16 | 0xFFFF;
  std::vector<uint32_t> state_;
  BasicBucketQueue<int16_t> queue_;  // tentative times; a node may wait in it more than once
};
