// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What an import of a GTFS feed takes from it, and what it made.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "timetable/timetable.h"

// What to take from a feed. The defaults are those of the Load network dialog.
struct GtfsOptions {
  // Only trips whose service runs on this day (YYYYMMDD); every trip when unset.
  std::optional<int32_t> date;
  // Ranges of route_type that count, both ends included; by default the rail-like ones.
  std::vector<std::pair<int32_t, int32_t>> routeTypes = RailRouteTypes();
  // When not empty, only routes of these route_id / agency_id.
  std::vector<std::string> routeIds;
  std::vector<std::string> agencyIds;
  // Seconds of a change or walk that transfers.txt gives no time for, and the least a change
  // or walk takes.
  int16_t changeTime = 180;
  int16_t minChange = 60;
  // With a date: only trips that leave within the window count for a ride, each ride from the
  // midpoint of arrival and departure at one stop to that at the next; frequencies.txt runs.
  std::optional<TimeWindow> window;
  // With a window: the direct-leg network instead of one node per station and route.
  bool legs = false;

  static std::vector<std::pair<int32_t, int32_t>> RailRouteTypes();
  static std::vector<std::pair<int32_t, int32_t>> AllRouteTypes();
};

// What an import made and what it left out.
struct GtfsSummary {
  int stations = 0;
  int nodes = 0;
  int links = 0;
  int types = 0;
  int tripsUsed = 0;
  // Rows skipped, by reason ("unknown stop"), in the order the reasons first came up.
  std::vector<std::pair<std::string, int64_t>> skipped;
  // The first few skipped rows: "stop_times.txt line 12: unknown stop X".
  std::vector<std::string> skippedExamples;

  int64_t SkippedRows() const;
};
