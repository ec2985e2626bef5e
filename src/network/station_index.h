// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The station of every node and the nodes of every station, kept as nodes are appended, so that
// a search finds the nodes of a station without comparing names. A station is known by its
// first node: the lowest index whose station name (case-insensitively) is the station's.
class StationIndex {
 public:
  // The first node of `node`'s station.
  int16_t StationOf(int node) const { return stationOf_[static_cast<size_t>(node)]; }
  // The next higher node of the same station, or -1.
  int16_t NextInStation(int node) const { return next_[static_cast<size_t>(node)]; }
  // The first node of the station named `station`, or -1.
  int16_t Find(std::string_view station) const;

  int size() const { return static_cast<int>(stationOf_.size()); }

  void Reserve(int nodes);
  // Adds the node with the next index and the given node name.
  void Append(std::string_view nodeName);
  // Drops the highest node, whose name is given.
  void DropLast(std::string_view nodeName);

  // Heap bytes the index holds, roughly (the table's nodes estimated).
  size_t Bytes() const;

 private:
  std::vector<int16_t> stationOf_;
  std::vector<int16_t> next_;
  std::vector<int16_t> last_;  // of a station's first node: the station's highest node
  std::unordered_map<std::string, int16_t> byName_;  // folded station name -> first node
};
