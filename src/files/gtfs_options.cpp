// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_options.h"

#include <limits>

// Gives the two sets of route_type ranges to choose from, the rail-like one being the default of
// GtfsOptions, and totals a summary's skipped rows over their reasons.
std::vector<std::pair<int32_t, int32_t>> GtfsOptions::RailRouteTypes() {
  return {{0, 2}, {5, 5}, {7, 7}, {11, 12}, {100, 199}, {400, 499}, {900, 999}, {1400, 1499}};
}

std::vector<std::pair<int32_t, int32_t>> GtfsOptions::AllRouteTypes() {
  return {{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}};
}

int64_t GtfsSummary::SkippedRows() const {
  int64_t rows = 0;
  for (const auto& [reason, count] : skipped) rows += count;
  return rows;
}
