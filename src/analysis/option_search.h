// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/route_options.h"
#include "network/progress_sink.h"
#include "route/bucket_queue.h"

class Network;
struct StationList;

// The quickest routes under route options: a search over states (node, layer), where the layer
// counts the changes so far (when they are limited) and the via stations passed so far, in
// order. A change is a link between two nodes of one station; it costs its link time plus the
// change penalty. No state of a blocked node is ever entered. A route ends in a state that has
// passed every via station. States are settled in order of their cost (time plus penalties),
// from a temporary start state linked at 0 to every node of the start station; a cost of
// 32000 s or more is never settled, as in the route search.
//
// Ties are broken as the route search breaks them: a state keeps the lowest-index predecessor
// among the settled states that reach it at its cost (states ordered by node, then layer), and
// a route ends at the destination state settled at the lowest cost, of equal costs the lowest.
// Along with the cost each state keeps the travel time of the route through its predecessor.
//
// One OptionSearch per thread; it keeps its storage between searches and only reads the
// network.
class OptionSearch {
 public:
  static constexpr int32_t kBound = 32000;
  static constexpr int32_t kUnreached = -1;

  // Searches from the station whose first node is `startStation`. With a destination station
  // (its first node) the search stops once no cheaper state can end a route there; with -1 it
  // settles every state below the bound. `progress` hears of the states settled.
  void Search(const Network& network, const SearchRules& rules, int16_t startStation,
              int16_t destinationStation = -1, ProgressSink progress = {});

  // The route to the destination station in travel order, each node's arrival time and the
  // route's cost; false when there is none.
  bool Route(std::vector<int16_t>& nodes, std::vector<int32_t>& arrivals, int32_t& cost) const;

  // Per station of `stations` (ListStations of the network searched): the travel time of the
  // cheapest route to it, or kUnreached.
  void StationTimes(const StationList& stations, std::vector<int32_t>& times) const;

 private:
  struct State {
    int32_t cost;
    int32_t travel;
    int32_t lowest;   // the predecessor state, -1 where none
    int32_t settled;  // 0 or 1; a word, so that writing it cannot alias the lists read
  };
  static constexpr State kClean{kBound, 0, -1, 0};

  void Begin(const Network& network, const SearchRules& rules, int16_t startStation);
  void Clear();
  // The vias passed after entering a node of `station` with `via` passed.
  int Advance(int via, int16_t station) const;
  void Offer(int32_t from, int32_t to, int32_t cost, int32_t travel);
  void TrackViaStations();
  // A state of a node of `station` in `layer` was settled.
  void NoteSettled(int16_t station, int layer);
  struct Expansion;
  // Offers the links from the settled `state` of `node` in `layer` to the states they lead to.
  template <bool kLayered>
  void OfferLinks(const Expansion& expansion, int32_t state, int node, int layer);
  // Settles states in order of their cost; one layer alone needs no layer arithmetic.
  template <bool kLayered>
  void SettleAll(int16_t destinationStation, ProgressSink progress);
  // The state that ends the route to the destination station, or -1.
  int32_t LastState(int16_t destinationStation) const;
  bool Accepting(int layer) const { return layer % viaLayers_ == viaLayers_ - 1; }

  const Network* network_ = nullptr;
  const SearchRules* rules_ = nullptr;
  int nodeCount_ = 0;
  int layers_ = 1;
  int viaLayers_ = 1;
  int16_t destination_ = -1;
  std::vector<State> states_;     // node * layers + layer; the start state last
  std::vector<int32_t> touched_;  // states given a cost, to clear
  // Per via station v, where changes are not limited: its nodes not yet settled in the layer
  // that entering it from layer v leads to (viaEntered_), 0 once the layer v is closed; -1
  // where this is not tracked.
  std::vector<int> viaOpen_;
  std::vector<int> viaEntered_;
  BucketQueue queue_;
};
