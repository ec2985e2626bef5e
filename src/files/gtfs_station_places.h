// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "files/gtfs_stations.h"
#include "files/gtfs_tables.h"
#include "network/station_places.h"

class Network;

// The places of the stations of `network`, made from a feed: one per station in the order of
// their first nodes, at the point and with the stop_id of the station's first GTFS station
// (`stationOfNode`: per node its station in `stations`); and one entry per type of the network,
// coloured as its route where routes.txt gives colours (the last type, for changes, has none).
NetworkPlaces PlaceGtfsStations(const Network& network, const std::vector<int32_t>& stationOfNode,
                                const StationPlan& stations, const StopTable& stops,
                                const RouteTable& routes);
