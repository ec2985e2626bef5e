// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/option_search.h"
#include "analysis/route_options.h"
#include "route/station_times.h"

class Network;
struct StationList;

// The quickest times from one station to every station: StationTimes where no rules apply,
// else the OptionSearch, whose times are those of the routes the options choose. One per
// thread; it keeps its storage between searches.
class StationSearch {
 public:
  static constexpr int32_t kUnreached = StationTimes::kUnreached;

  // `rules` (null for none) must outlive the search.
  explicit StationSearch(const SearchRules* rules = nullptr) : rules_(rules) {}

  // `stations` must be ListStations(network); fromStation an index into it.
  void Search(const Network& network, const StationList& stations, int fromStation);

  // Per station of the list: its time, or kUnreached.
  const std::vector<int32_t>& times() const { return rules_ == nullptr ? plain_.times() : times_; }

 private:
  const SearchRules* rules_;
  StationTimes plain_;
  OptionSearch search_;
  std::vector<int32_t> times_;
};
