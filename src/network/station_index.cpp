// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/station_index.h"

#include <cassert>

#include "network/node_names.h"
#include "text/name_compare.h"

int16_t StationIndex::Find(std::string_view station) const {
  const auto found = byName_.find(FoldName(station));
  return found == byName_.end() ? int16_t{-1} : found->second;
}

void StationIndex::Reserve(int nodes) {
  const auto count = static_cast<size_t>(nodes);
  stationOf_.reserve(count);
  next_.reserve(count);
  last_.reserve(count);
  byName_.reserve(count);
}

void StationIndex::Append(std::string_view nodeName) {
  const auto node = static_cast<int16_t>(stationOf_.size());
  const auto [entry, added] = byName_.try_emplace(FoldName(NodeStation(nodeName)), node);
  const int16_t station = entry->second;
  stationOf_.push_back(station);
  next_.push_back(-1);
  last_.push_back(node);
  if (added) return;
  next_[static_cast<size_t>(last_[static_cast<size_t>(station)])] = node;
  last_[static_cast<size_t>(station)] = node;
}

void StationIndex::DropLast(std::string_view nodeName) {
  assert(!stationOf_.empty() && "dropping a node the index lacks");
  // The node dropped is the highest, so it is the last of its station.
  const auto node = static_cast<int16_t>(stationOf_.size() - 1);
  const int16_t station = stationOf_.back();
  if (station == node) {
    byName_.erase(FoldName(NodeStation(nodeName)));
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
  const size_t perNode = sizeof(int16_t) * 3;
  // A table node holds the key, the value and the next pointer; a bucket is one pointer.
  const size_t perStation = sizeof(std::string) + sizeof(void*) * 2 + sizeof(int16_t) * 4;
  return stationOf_.capacity() * perNode + byName_.size() * perStation +
         byName_.bucket_count() * sizeof(void*);
}
