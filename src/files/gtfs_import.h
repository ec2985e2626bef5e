// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/gtfs_options.h"
#include "files/gtfs_refusals.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/progress_sink.h"
#include "network/station_places.h"
#include "timetable/timetable.h"

class GtfsFeed;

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
// table alone) for a missing table or column, broken quoting or unreadable zip data,
// GtfsTooManyNodes or GtfsTooManyTypes when the network would have more nodes or types than it
// can hold, and GtfsNoNodes when it would have no node. `progress` hears how far stop_times.txt,
// the largest table by far, has been read (in kibibytes of its size).
GtfsImport ImportGtfs(GtfsFeed& feed, const GtfsOptions& options, ProgressSink progress = {});

// The feed at `path`: a zip file, or a folder of tables.
GtfsImport ImportGtfs(const std::string& path, const GtfsOptions& options,
                      ProgressSink progress = {});
