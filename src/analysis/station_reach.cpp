// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/station_reach.h"

#include <algorithm>
#include <tuple>

#include "analysis/station_search.h"
#include "network/station_list.h"

// Runs one StationSearch from the start station, keeps the stations with a route of at most
// `seconds`, and sorts them by time, then start station, then index.
std::vector<ReachedStation> ReachWithin(const Network& network, const StationList& stations,
                                        int fromStation, int32_t seconds,
                                        const SearchRules* rules) {
  StationSearch search(rules);
  search.Search(network, stations, fromStation);
  const std::vector<int32_t>& times = search.times();
  std::vector<ReachedStation> reached;
  for (int station = 0; station < stations.size(); ++station) {
    const int32_t time = times[static_cast<size_t>(station)];
    if (time != StationSearch::kUnreached && time <= seconds) reached.push_back({station, time});
  }
  std::sort(reached.begin(), reached.end(),
            [fromStation](const ReachedStation& a, const ReachedStation& b) {
              // false sorts before true, so the middle element puts the start first among equal
              // times: with start 5, (0, false, 5) comes before (0, true, 2).
              return std::tuple(a.time, a.station != fromStation, a.station) <
                     std::tuple(b.time, b.station != fromStation, b.station);
            });
  return reached;
}
