// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_station_places.h"

#include "network/network.h"
#include "network/node_names.h"

// Makes one pass over the nodes for the station places and one over the types for their colours,
// joining network numbering to feed tables by index alone.
NetworkPlaces PlaceGtfsStations(const Network& network, const std::vector<int32_t>& stationOfNode,
                                const StationPlan& stations, const StopTable& stops,
                                const RouteTable& routes) {
  NetworkPlaces places;
  const StationIndex& index = network.stations();
  for (int node = 0; node < network.nodeCount; ++node) {
    // Only the node that stands for its station passes, so a station of several nodes gets one
    // place.
    if (index.StationOf(node) != node) continue;
    // Where GTFS stations 2 and 5 were merged, this is 2, and 5's point is not used even if 2 has
    // none.
    const int32_t gtfsStation = stations.firstOf[stationOfNode[node]];
    const GtfsPoint& point = stops.stationPoints[gtfsStation];
    places.stations.push_back({std::string(NodeStation(network.nodeNames[node])),
                               stops.stationStopIds[gtfsStation], point.located, point.latitude,
                               point.longitude});
  }
  for (int type = 0; type < network.typeCount; ++type) {
    TypeColours colours{network.typeNames[type], {}, {}};
    // With three routes and four types, type 3 has no route to index and keeps empty colours.
    if (static_cast<size_t>(type) < routes.colours.size()) {
      colours.colour = routes.colours[type];
      colours.textColour = routes.textColours[type];
    }
    places.types.push_back(std::move(colours));
  }
  return places;
}
