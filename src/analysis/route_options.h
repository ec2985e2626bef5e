// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Network;

// What a traveller asks of a route beyond being quickest; the same for a route, a matrix, reach
// and a comparison. Names are in the network's code page and compared as station names are.
struct RouteOptions {
  int32_t changePenalty = 0;      // seconds added to every change (a link within one station)
  std::optional<int> maxChanges;  // at most this many changes
  std::vector<std::string> avoidStations;  // no route enters a node of these stations
  std::vector<std::string> avoidLines;     // nor a node whose line part is one of these
  std::vector<std::string> via;            // passes these stations in this order

  // No option given: every answer is the plain route search's.
  bool empty() const {
    return changePenalty == 0 && !maxChanges && avoidStations.empty() && avoidLines.empty() &&
           via.empty();
  }
};

// The options resolved against one network, as a search applies them.
struct SearchRules {
  static constexpr int32_t kMaxPenalty = 32000;
  static constexpr int kMaxChanges = 1000;

  int32_t changePenalty = 0;
  int maxChanges = -1;  // -1: any number
  // Per node: the first node of its station, or -1 where no route may enter it.
  std::vector<int16_t> entry;
  std::vector<int16_t> via;  // first node of each via station, in order

  // Layers of the search: one per number of changes so far (when limited) and per via station
  // reached so far.
  int changeLayers() const { return maxChanges < 0 ? 1 : maxChanges + 1; }
  int layers() const { return changeLayers() * (static_cast<int>(via.size()) + 1); }
  bool Blocked(int node) const { return entry[static_cast<size_t>(node)] < 0; }
  // Whether the search must know the changes of a route.
  bool CountsChanges() const { return changePenalty > 0 || maxChanges >= 0; }
  // Whether the station whose first node is `station` is avoided altogether.
  bool StationAvoided(const Network& network, int16_t station) const;
};

// The rules of `options` on `network`. Throws InputError naming the station or line when an
// avoided or via station is not a station of the network, an avoided line is no node's line,
// a via station is avoided, or a number is out of range.
SearchRules ResolveRules(const Network& network, const RouteOptions& options);

// Whether `options` name the station whose first node is `station` to avoid.
bool AvoidsStation(const Network& network, const RouteOptions& options, int16_t station);

// The options in words for a summary ("change penalty 120 s, at most 2 changes, ..."), names in
// the network's code page; empty when there are none.
std::string DescribeOptions(const RouteOptions& options);
