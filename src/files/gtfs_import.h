// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "network/network.h"
#include "network/progress_sink.h"
#include "network/station_places.h"

class GtfsFeed;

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

struct GtfsImport {
  Network network;
  GtfsSummary summary;
  // Per station of the network, in the order of their first nodes, where its first GTFS
  // station lies; per type its route's colours.
  NetworkPlaces places;
};

// Builds a network from a feed: one type per chosen route and "<Intersection>", one node per
// station and route, ride links from the trips' times, change links inside stations and
// walking links from transfers.txt. Throws InputError with where() "TABLE line N" (or the
// table alone) for a missing table or column, broken quoting or unreadable zip data, and
// without a where when the network would have more nodes than it can hold. `progress` hears how
// far stop_times.txt, the largest table by far, has been read (in kibibytes of its size).
GtfsImport ImportGtfs(GtfsFeed& feed, const GtfsOptions& options, ProgressSink progress = {});

// The feed at `path`: a zip file, or a folder of tables.
GtfsImport ImportGtfs(const std::string& path, const GtfsOptions& options,
                      ProgressSink progress = {});

// Whether a path names a zip file: it ends in ".zip" in any case.
bool IsGtfsZipPath(std::string_view path);
