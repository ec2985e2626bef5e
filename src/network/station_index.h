// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

  // Heap bytes the index holds.
  size_t Bytes() const;

 private:
  static constexpr int32_t kEmpty = -1;

  // The slot of the station with folded name `folded` and hash `hash`, or of the empty slot
  // where it would go.
  size_t Probe(std::string_view folded, size_t hash) const;
  // Makes room for one station more, growing the table to keep it at most half full.
  void Grow();

  std::vector<int16_t> stationOf_;
  std::vector<int16_t> next_;
  std::vector<int16_t> last_;  // of a station's first node: the station's highest node
  // Per station, in the order of their first nodes: the folded name, its hash, the first node.
  std::vector<std::string> names_;
  std::vector<size_t> hashes_;
  std::vector<int16_t> firstNode_;
  // Open addressing by hash, linear probing: in each slot a station and the low bits of its
  // name's hash, or kEmpty. Its size is a power of two, at least twice the stations.
  struct Slot {
    uint32_t hash;
    int32_t station;
  };
  std::vector<Slot> slots_;
};
