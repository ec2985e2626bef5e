// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/gtfs_tables.h"
#include "timetable/station_plan.h"

// Only stations that `routesAt` gives a route count (routesAt: per GTFS station the chosen
// routes that stop there, in any order, each at least once). GTFS stations of one name that
// transfers join, also through a chain of rows, become one station with the name of the first;
// stations that still share a name get the labels of their routes in brackets ("86 St [4 5 6]"),
// and where even that is shared, their stop_id too.
StationPlan PlanStations(const StopTable& stops, const std::vector<Transfer>& transfers,
                         const std::vector<std::vector<int32_t>>& routesAt,
                         const std::vector<std::string>& labels);
