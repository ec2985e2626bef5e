// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/station_index.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "network/node_names.h"
#include "text/name_compare.h"

namespace {

constexpr size_t kSmallestTable = 16;

size_t HashOf(std::string_view folded) {
  return std::hash<std::string_view>{}(folded);
}

}  // namespace

size_t StationIndex::Probe(std::string_view folded, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& entry = slots_[slot];
    if (entry.station == kEmpty) return slot;
    if (entry.hash == static_cast<uint32_t>(hash) &&
        names_[static_cast<size_t>(entry.station)] == folded) {
      return slot;
    }
  }
}

int16_t StationIndex::Find(std::string_view station) const {
  if (slots_.empty()) return -1;
  const std::string folded = FoldName(station);
  const int32_t found = slots_[Probe(folded, HashOf(folded))].station;
  return found == kEmpty ? int16_t{-1} : firstNode_[static_cast<size_t>(found)];
}

void StationIndex::Reserve(int nodes) {
  const auto count = static_cast<size_t>(nodes);
  stationOf_.reserve(count);
  next_.reserve(count);
  last_.reserve(count);
}

void StationIndex::Grow() {
  if (2 * (names_.size() + 1) <= slots_.size()) return;
  slots_.assign(std::max(kSmallestTable, 2 * slots_.size()), Slot{0, kEmpty});
  const size_t mask = slots_.size() - 1;
  // In the order the stations came, so that the table is what adding them one by one makes.
  for (size_t station = 0; station < names_.size(); ++station) {
    size_t slot = hashes_[station] & mask;
    while (slots_[slot].station != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = {static_cast<uint32_t>(hashes_[station]), static_cast<int32_t>(station)};
  }
}

void StationIndex::Append(std::string_view nodeName) {
  const auto node = static_cast<int16_t>(stationOf_.size());
  std::string folded = FoldName(NodeStation(nodeName));
  const size_t hash = HashOf(folded);
  Grow();
  const size_t slot = Probe(folded, hash);
  next_.push_back(-1);
  last_.push_back(node);
  if (slots_[slot].station == kEmpty) {
    slots_[slot] = {static_cast<uint32_t>(hash), static_cast<int32_t>(names_.size())};
    names_.push_back(std::move(folded));
    hashes_.push_back(hash);
    firstNode_.push_back(node);
    stationOf_.push_back(node);
    return;
  }
  const int16_t station = firstNode_[static_cast<size_t>(slots_[slot].station)];
  stationOf_.push_back(station);
  next_[static_cast<size_t>(last_[static_cast<size_t>(station)])] = node;
  last_[static_cast<size_t>(station)] = node;
}

void StationIndex::DropLast(std::string_view nodeName) {
  assert(!stationOf_.empty() && "dropping a node the index lacks");
  // The node dropped is the highest, so it is the last of its station; when it is the
  // station's first node as well, the station is the one added last.
  const auto node = static_cast<int16_t>(stationOf_.size() - 1);
  const int16_t station = stationOf_.back();
  if (station == node) {
    const std::string folded = FoldName(NodeStation(nodeName));
    // The station is the one added last, so no other station's probe passed its slot: the
    // table is then what it was before the station came.
    slots_[Probe(folded, HashOf(folded))].station = kEmpty;
    names_.pop_back();
    hashes_.pop_back();
    firstNode_.pop_back();
  } else {
    int16_t previous = station;
    while (next_[static_cast<size_t>(previous)] != node) {
      previous = next_[static_cast<size_t>(previous)];
    }
    next_[static_cast<size_t>(previous)] = -1;
    last_[static_cast<size_t>(station)] = previous;
  }
  stationOf_.pop_back();
  next_.pop_back();
  last_.pop_back();
}

size_t StationIndex::Bytes() const {
  size_t bytes = stationOf_.capacity() * sizeof(int16_t) * 3 +
                 names_.capacity() * sizeof(std::string) + hashes_.capacity() * sizeof(size_t) +
                 firstNode_.capacity() * sizeof(int16_t) + slots_.capacity() * sizeof(Slot);
  for (const std::string& name : names_) {
    if (name.capacity() > std::string().capacity()) bytes += name.capacity() + 1;
  }
  return bytes;
}
