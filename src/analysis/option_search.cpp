// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/option_search.h"

#include <algorithm>
#include <limits>

#include "network/input_error.h"
#include "network/link_index.h"
#include "network/network.h"
#include "network/station_list.h"

namespace {

// More states than this would take gigabytes; no sensible option needs them.
constexpr int64_t kMostStates = int64_t{1} << 26;

}  // namespace

// Resets only the states listed in touched_, so the effort follows the size of the last search and
// not that of states_. Code that changes a state without listing it would leak old values into the
// next search.
void OptionSearch::Clear() {
  for (const int32_t state : touched_) states_[static_cast<size_t>(state)] = kClean;
  touched_.clear();
  while (!queue_.empty()) queue_.Pop();
}

// Numbers a state as node * layers_ + layer, with one extra state at the end as the common start.
// With 10 nodes and 3 layers, node 4 in layer 2 is state 14 and the start is 30. The network and
// rules are kept by pointer and must outlive later calls that read the result.
void OptionSearch::Begin(const Network& network, const SearchRules& rules, int16_t startStation) {
  Clear();
  network_ = &network;
  rules_ = &rules;
  nodeCount_ = network.nodeCount;
  layers_ = rules.layers();
  viaLayers_ = static_cast<int>(rules.via.size()) + 1;
  // Computed in 64 bits so that the limit is tested before anything is narrowed to int32_t.
  const int64_t states = int64_t{nodeCount_} * layers_ + 1;
  if (states > kMostStates) throw InputError("the route options need too many search states");
  if (states_.size() < static_cast<size_t>(states))
    states_.resize(static_cast<size_t>(states), kClean);
  queue_.Reset(int32_t{network.linkIndex().timeBound()} + rules.changePenalty + 1);

  const auto start = static_cast<int32_t>(states - 1);
  // Marked as settled from the outset, so no link can be offered into it; its predecessor of -1 is
  // never followed.
  states_[static_cast<size_t>(start)] = {0, 0, -1, 1};
  touched_.push_back(start);
  for (int node = startStation; node >= 0; node = network.stations().NextInStation(node)) {
    if (rules.Blocked(node)) continue;
    // Every open node of the start station is offered at cost 0, so the choice among them is free.
    // Advance already counts leading via stations equal to the start.
    Offer(start, node * layers_ + Advance(0, rules.entry[static_cast<size_t>(node)]), 0, 0);
  }
  TrackViaStations();
}

// Where changes are not limited, the layer of v vias passed serves only to reach a node of
// via station v, entering the layer Advance(v, ...). Once every node of that station has been
// settled there, whatever the layer still settles can lower no state that is not settled:
// the layer is closed and its states are no longer expanded.
void OptionSearch::TrackViaStations() {
  const std::vector<int16_t>& via = rules_->via;
  // A count of -1 never reaches 0, so with limited changes no layer is ever closed.
  viaOpen_.assign(via.size(), -1);
  viaEntered_.assign(via.size(), 0);
  if (rules_->maxChanges >= 0) return;
  for (size_t v = 0; v < via.size(); ++v) {
    viaEntered_[v] = Advance(static_cast<int>(v), via[v]);
    viaOpen_[v] = 0;
    for (int node = via[v]; node >= 0; node = network_->stations().NextInStation(node)) {
      viaOpen_[v] += rules_->Blocked(node) ? 0 : 1;
    }
  }
}

// Must run once for each settled state, or a layer would close too early or never. The test for a
// positive count leaves the -1 entries alone.
void OptionSearch::NoteSettled(int16_t station, int layer) {
  const std::vector<int16_t>& via = rules_->via;
  for (size_t v = 0; v < via.size(); ++v) {
    if (via[v] == station && viaEntered_[v] == layer && viaOpen_[v] > 0) --viaOpen_[v];
  }
}

// Passes repeated entries in one step: with via stations 7, 7, 9, reaching station 7 at via 0
// gives 2, and reaching 9 there gives 0.
int OptionSearch::Advance(int via, int16_t station) const {
  const std::vector<int16_t>& stations = rules_->via;
  while (via < static_cast<int>(stations.size()) && stations[static_cast<size_t>(via)] == station) {
    ++via;
  }
  return via;
}

// A lower cost replaces the state and queues it again; the older queue entry stays and is skipped
// when popped. At equal cost the lower predecessor wins, which makes the route independent of the
// order of offers, and no new entry is needed since the cost is the same.
void OptionSearch::Offer(int32_t from, int32_t to, int32_t cost, int32_t travel) {
  if (cost >= kBound) return;
  State& target = states_[static_cast<size_t>(to)];
  if (target.settled != 0) return;
  if (cost < target.cost) {
    // A negative predecessor means not reached before, so each state enters touched_ once.
    if (target.lowest < 0) touched_.push_back(to);
    target = {cost, travel, from, 0};
    queue_.Push(cost, to);
  } else if (cost == target.cost && from < target.lowest) {
    target.lowest = from;
    target.travel = travel;
  }
}

// What offering the links of a settled state reads: the same for every state of a search.
struct OptionSearch::Expansion {
  Expansion(const Network& network, const SearchRules& rules)
      : entry(rules.entry.data()),
        links(network.linkIndex().view()),
        penalty(rules.changePenalty),
        countChanges(rules.CountsChanges()),
        limited(rules.maxChanges >= 0),
        maxChanges(limited ? rules.maxChanges : 0) {}

  const int16_t* entry;  // per node its station, -1 where blocked
  LinkIndex::View links;
  int32_t penalty;
  bool countChanges;
  bool limited;
  // Stays 0 without a limit; the change count then stays 0 as well, so the comparison in
  // OfferLinks rejects nothing.
  int maxChanges;
};

// A layer combines changes made and via stations passed: with viaLayers_ = 3, layer 7 means 2
// changes and 1 via. Without layers the state is the node itself and this arithmetic is left out.
template <bool kLayered>
void OptionSearch::OfferLinks(const Expansion& expansion, int32_t state, int node, int layer) {
  const State& here = states_[static_cast<size_t>(state)];
  const int changes = kLayered ? layer / viaLayers_ : 0;
  const int via = kLayered ? layer - changes * viaLayers_ : 0;
  const int16_t station = expansion.entry[node];
  for (const IndexedLink link : expansion.links.From(node)) {
    const int target = link.target;
    const int16_t targetStation = expansion.entry[target];
    if (targetStation < 0) continue;
    // A link between two nodes of one station is a change.
    const bool change = expansion.countChanges && targetStation == station;
    int32_t next = target;
    // One layer with limited changes: at most 0 of them.
    if (!kLayered && change && expansion.limited) continue;
    if constexpr (kLayered) {
      const int nextChanges = expansion.limited && change ? changes + 1 : changes;
      if (nextChanges > expansion.maxChanges) continue;
      next = target * layers_ + nextChanges * viaLayers_ + Advance(via, targetStation);
    }
    // The penalty steers the choice of route but is no travel time: a change link of 4 with a
    // penalty of 5 adds 9 to the cost and 4 to the travel.
    Offer(state, next, here.cost + link.time + (change ? expansion.penalty : 0),
          here.travel + link.time);
  }
}

// Takes states in order of cost, so a state's cost is final once it is settled. A negative
// destination matches no settled node, because blocked nodes are never offered, and the search
// then runs until the queue is empty.
template <bool kLayered>
void OptionSearch::SettleAll(int16_t destinationStation, ProgressSink progress) {
  const Expansion expansion(*network_, *rules_);
  const auto total = static_cast<int32_t>(
      std::min<int64_t>(int64_t{nodeCount_} * layers_, std::numeric_limits<int32_t>::max()));
  int32_t settled = 0;
  int32_t nextReport = progress ? 1 : std::numeric_limits<int32_t>::max();
  int32_t stopAbove = kBound;  // once a route ends: its cost
  while (!queue_.empty()) {
    const int32_t state = queue_.Pop();
    State& here = states_[static_cast<size_t>(state)];
    if (here.settled != 0) continue;
    // States that cost the same as the first route found are still settled, since one of them may
    // be a lower end state or predecessor.
    if (here.cost > stopAbove) break;
    here.settled = 1;
    const int node = kLayered ? state / layers_ : state;
    const int layer = kLayered ? state - node * layers_ : 0;
    const int16_t station = expansion.entry[node];
    if (station == destinationStation && Accepting(layer)) stopAbove = here.cost;
    if constexpr (kLayered) {
      NoteSettled(station, layer);
      const int via = layer % viaLayers_;
      // The last via layer has no station left to reach and no entry in viaOpen_, so it has to be
      // excluded before the lookup.
      if (via < viaLayers_ - 1 && viaOpen_[static_cast<size_t>(via)] == 0) continue;
    }
    OfferLinks<kLayered>(expansion, state, node, layer);
    // progress returns the count at which it wants to be called next; the maximum keeps that ahead
    // of the present count. Without a sink the threshold is never reached, so the empty function
    // is not called.
    if (++settled >= nextReport) nextReport = std::max(progress(settled, total), settled + 1);
  }
}

void OptionSearch::Search(const Network& network, const SearchRules& rules, int16_t startStation,
                          int16_t destinationStation, ProgressSink progress) {
  Begin(network, rules, startStation);
  destination_ = destinationStation;
  if (layers_ == 1) {
    SettleAll<false>(destinationStation, progress);
  } else {
    SettleAll<true>(destinationStation, progress);
  }
}

// Of equal costs the first state met is kept. Unsettled states are passed over because the search
// may have stopped while their costs were still provisional.
int32_t OptionSearch::LastState(int16_t destinationStation) const {
  int32_t last = -1;
  for (int node = destinationStation; node >= 0; node = network_->stations().NextInStation(node)) {
    for (int layer = 0; layer < layers_; ++layer) {
      const int32_t state = node * layers_ + layer;
      const State& here = states_[static_cast<size_t>(state)];
      if (here.settled == 0 || !Accepting(layer)) continue;
      if (last < 0 || here.cost < states_[static_cast<size_t>(last)].cost) last = state;
    }
  }
  return last;
}

// Follows predecessors from the end state back to the common start, which is left out, then
// reverses both lists. The arrivals exclude change penalties while cost includes them; cost is
// left unwritten when there is no route.
bool OptionSearch::Route(std::vector<int16_t>& nodes, std::vector<int32_t>& arrivals,
                         int32_t& cost) const {
  nodes.clear();
  arrivals.clear();
  if (destination_ < 0) return false;
  const int32_t last = LastState(destination_);
  if (last < 0) return false;
  cost = states_[static_cast<size_t>(last)].cost;
  const auto start = static_cast<int32_t>(int64_t{nodeCount_} * layers_);
  for (int32_t state = last; state != start; state = states_[static_cast<size_t>(state)].lowest) {
    nodes.push_back(static_cast<int16_t>(state / layers_));
    arrivals.push_back(states_[static_cast<size_t>(state)].travel);
  }
  std::reverse(nodes.begin(), nodes.end());
  std::reverse(arrivals.begin(), arrivals.end());
  return true;
}

void OptionSearch::StationTimes(const StationList& stations, std::vector<int32_t>& times) const {
  times.assign(static_cast<size_t>(stations.size()), kUnreached);
  // Per station the state its route ends in: the lowest state of the lowest cost.
  std::vector<int32_t> ends(times.size(), -1);
  for (const int32_t state : touched_) {
    const State& here = states_[static_cast<size_t>(state)];
    const int node = state / layers_;
    // The common start is in touched_ too, and dividing it by layers_ gives nodeCount_, so the
    // node test keeps it from reading past stationOfNode.
    if (here.settled == 0 || node >= nodeCount_ || !Accepting(state % layers_)) continue;
    int32_t& end = ends[static_cast<size_t>(stations.stationOfNode[static_cast<size_t>(node)])];
    const int32_t endCost = end < 0 ? kBound : states_[static_cast<size_t>(end)].cost;
    if (here.cost < endCost || (here.cost == endCost && state < end)) end = state;
  }
  for (size_t station = 0; station < ends.size(); ++station) {
    if (ends[station] >= 0) times[station] = states_[static_cast<size_t>(ends[station])].travel;
  }
}
