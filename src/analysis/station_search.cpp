// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/station_search.h"

#include "network/station_list.h"

// Without rules the plain search holds the times and times() reads them there; with rules
// StationTimes fills times_ from the OptionSearch.
void StationSearch::Search(const Network& network, const StationList& stations, int fromStation) {
  if (rules_ == nullptr) {
    plain_.Search(network, stations, fromStation);
    return;
  }
  search_.Search(network, *rules_, stations.firstNode[static_cast<size_t>(fromStation)]);
  search_.StationTimes(stations, times_);
}
