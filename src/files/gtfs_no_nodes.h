// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/gtfs_tables.h"

// Why the tables as read give no node, with the option that helps where one does: "the feed
// gives no nodes: its 255 routes are of route_type 3; take them with --route-type 3 or all".
std::string WhyNoNodes(const RouteTable& routes, const TripTable& trips, const StopTimes& times,
                       const GtfsOptions& options);
