// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "timetable/change_rules.h"
#include "timetable/station_plan.h"
#include "timetable/stop_times.h"

// A span of the service day, in seconds after its midnight (hours may pass 24): from `start`
// up to `end`, start before end.
struct TimeWindow {
  int32_t start = 0;
  int32_t end = 0;

  int32_t length() const { return end - start; }
};

// The trips of a feed that run, with the stations and change rules of the network made from
// it: what the timetable's own journeys are found in.
struct Timetable {
  std::vector<std::string> routeLabels;  // the chosen routes, in routes.txt order
  std::vector<int32_t> tripRoute;        // per trip
  StopTimes times;                       // with both times of every row filled
  StationPlan stations;
  ChangeRules changes;

  int32_t StationOfRow(size_t row) const {
    return stations.stationOf[static_cast<size_t>(times.station[row])];
  }
};
