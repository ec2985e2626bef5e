// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/gtfs_refusals.h"
#include "files/gtfs_tables.h"

// Why the tables as read give no node: "the feed gives no nodes: its 255 routes are of
// route_type 3".
GtfsNoNodes NoNodesRefusal(const RouteTable& routes, const TripTable& trips, const StopTimes& times,
                           const GtfsOptions& options);
