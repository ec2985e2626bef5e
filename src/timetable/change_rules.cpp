// SPDX-License-Identifier: GPL-3.0-or-later
#include "timetable/change_rules.h"

#include <algorithm>
#include <limits>

namespace {

// The key is ordered, so a change from a to b and one from b to a are separate entries. The
// unsigned cast keeps a negative b from overwriting the upper half with sign bits.
int64_t PairKey(int32_t a, int32_t b) {
  return int64_t{a} << 32 | static_cast<uint32_t>(b);
}

// With changeTime 180 and minChange 60, a row without a time gives 180 and a row of 30 gives 60.
int32_t RowTime(const Transfer& row, int32_t changeTime, int32_t minChange) {
  const int32_t time = row.time == Transfer::noTime ? changeTime : row.time;
  return std::max(time, minChange);
}

}  // namespace

ChangeRules::ChangeRules(const std::vector<Transfer>& transfers,
                         const std::vector<int32_t>& stationOf, int32_t changeTime,
                         int32_t minChange)
    : plainChange_(std::max(changeTime, minChange)) {
  int32_t stationCount = 0;
  for (const int32_t s : stationOf) stationCount = std::max(stationCount, s + 1);
  walks_.resize(static_cast<size_t>(stationCount));
  for (const Transfer& row : transfers) {
    const int32_t time = RowTime(row, changeTime, minChange);
    const auto [entry, added] =
        byPair_.emplace(PairKey(row.fromStation, row.toStation), PairTime{time, row.forbidden});
    if (!added) {
      // The outcome does not depend on row order: the smallest time stays, and a single forbidden
      // row forbids the pair.
      entry->second.time = std::min(entry->second.time, time);
      entry->second.forbidden = entry->second.forbidden || row.forbidden;
    }
    const int32_t from = stationOf[static_cast<size_t>(row.fromStation)];
    const int32_t to = stationOf[static_cast<size_t>(row.toStation)];
    // Here a forbidden row skips only itself, so another row between the same two stations can
    // still give a walk.
    if (from < 0 || to < 0 || from == to || row.forbidden) continue;
    auto& walks = walks_[static_cast<size_t>(from)];
    const auto found =
        std::find_if(walks.begin(), walks.end(), [&](const Walk& w) { return w.to == to; });
    if (found == walks.end()) {
      walks.push_back({to, time});
    } else {
      found->time = std::min(found->time, time);
    }
  }
  for (auto& walks : walks_) {
    std::sort(walks.begin(), walks.end(), [](const Walk& a, const Walk& b) { return a.to < b.to; });
  }
}

std::optional<int32_t> ChangeRules::Change(int32_t from, int32_t to) const {
  const auto found = byPair_.find(PairKey(from, to));
  if (found == byPair_.end()) return plainChange_;
  if (found->second.forbidden) return std::nullopt;
  return found->second.time;
}

// The span points into walks_ and is valid only while this object keeps it; a station out of range
// has no walks.
std::span<const ChangeRules::Walk> ChangeRules::WalksFrom(int32_t station) const {
  if (station < 0 || static_cast<size_t>(station) >= walks_.size()) return {};
  return walks_[static_cast<size_t>(station)];
}
