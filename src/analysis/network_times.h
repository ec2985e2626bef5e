// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/timetable_check.h"
#include "network/network.h"
#include "timetable/station_plan.h"

// The network's quickest times between the stations of a feed's plan, with the type of each
// route's first ride link (not "<Intersection>"), from one search per origin on `threads`
// threads. Throws InputError naming the first station in the route planner's order that the
// plan lacks.
NetworkTimes PlanNetworkTimes(const Network& network, const StationPlan& plan, int threads);
