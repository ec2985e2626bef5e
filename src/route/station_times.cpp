// SPDX-License-Identifier: GPL-3.0-or-later
#include "route/station_times.h"

#include <cassert>

#include "network/network.h"
#include "network/station_list.h"

// Runs one node search from the station's first node, then reduces the node times to one minimum
// per station.
void StationTimes::Search(const Network& network, const StationList& stations, int fromStation) {
  assert(fromStation >= 0 && fromStation < stations.size() && "not a station of the list");
  search_.Search(network, stations.firstNode[static_cast<size_t>(fromStation)]);
  times_.assign(static_cast<size_t>(stations.size()), kUnreached);
  const std::vector<int32_t>& nodeTimes = search_.times();
  for (size_t i = 0; i < nodeTimes.size(); ++i) {
    const int32_t time = nodeTimes[i];
    if (time == kUnreached) continue;
    int32_t& best = times_[static_cast<size_t>(stations.stationOfNode[i])];
    // kUnreached is -1 and would win a plain minimum, so the first real time has to replace it
    // outright.
    if (best == kUnreached || time < best) best = time;
  }
}
