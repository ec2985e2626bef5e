// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_legs.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Builds the direct-leg network in two steps: AddLegNodes gives each station a board and an arrive
// node, then AddLegLinks joins them with rides, changes and walks. Both rest on the numbering 2s
// and 2s + 1, so the nodes must go first, into a network that has none yet. A journey goes from a
// board node by ride to an arrive node, and from there by change or walk to the next board node.
constexpr size_t kMaxNameLength = 99;
constexpr const char* kBoard = "board";
constexpr const char* kArrive = "arrive";

// The cast holds up to station 16383, whose arrive node is 32767.
int16_t BoardNode(size_t station) {
  return static_cast<int16_t>(2 * station);
}

int16_t ArriveNode(size_t station) {
  return static_cast<int16_t>(2 * station + 1);
}

}  // namespace

std::string GtfsNodeName(const std::string& station, const std::string& label, size_t stationRoom) {
  // Only a name that was cut loses spaces at its end; one that fits keeps them.
  std::string part = station.substr(0, std::min(station.size(), stationRoom));
  while (part.size() < station.size() && !part.empty() && part.back() == ' ') part.pop_back();
  return part + " (" + label + ")";
}

// Clamps at both ends: -5 gives 0, and 40000 gives 32767.
int16_t GtfsLinkTime(int64_t seconds) {
  return static_cast<int16_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int16_t>::max()));
}

void AddLegNodes(Network& network, const StationPlan& stations) {
  // Both nodes of a station keep the same station part.
  const size_t room = kMaxNameLength - 3 - std::max(std::strlen(kBoard), std::strlen(kArrive));
  for (const std::string& name : stations.names) {
    network.AppendNode(GtfsNodeName(name, kBoard, room));
    network.AppendNode(GtfsNodeName(name, kArrive, room));
  }
}

void AddLegLinks(Network& network, const Timetable& timetable, const std::vector<DirectLeg>& legs,
                 int16_t changeType) {
  for (const DirectLeg& leg : legs) {
    // Left out rather than clamped, since a clamped time would make the ride look quicker than it
    // is.
    if (leg.time > std::numeric_limits<int16_t>::max()) continue;
    const int16_t from = BoardNode(static_cast<size_t>(leg.from));
    const int16_t to = ArriveNode(static_cast<size_t>(leg.to));
    network.SetLinkTime(from, to, static_cast<int16_t>(leg.time));
    network.SetLinkType(from, to, static_cast<int16_t>(leg.route));
  }
  const std::vector<std::vector<int32_t>> gtfsStations = GtfsStationsOf(timetable.stations);
  for (size_t s = 0; s < gtfsStations.size(); ++s) {
    const std::optional<int32_t> change = StationChangeTime(timetable, gtfsStations[s]);
    // Without a change time the station gets no link from arrive to board, so no ride can follow
    // another there.
    if (change) {
      network.SetLinkTime(ArriveNode(s), BoardNode(s), GtfsLinkTime(*change));
      network.SetLinkType(ArriveNode(s), BoardNode(s), changeType);
    }
    for (const ChangeRules::Walk& walk : timetable.changes.WalksFrom(static_cast<int32_t>(s))) {
      const auto to = static_cast<size_t>(walk.to);
      // The board node lets a ride follow the walk; the arrive node lets a journey end on foot, or
      // walk on from there.
      for (const int16_t target : {BoardNode(to), ArriveNode(to)}) {
        network.SetLinkTime(ArriveNode(s), target, GtfsLinkTime(walk.time));
        network.SetLinkType(ArriveNode(s), target, changeType);
      }
    }
  }
}
