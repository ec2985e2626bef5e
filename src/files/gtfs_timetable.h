// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/gtfs_options.h"
#include "files/gtfs_tables.h"
#include "network/progress_sink.h"
#include "timetable/timetable.h"

class GtfsFeed;

// What a feed's tables give the places of its stations: their points and stop_ids, the routes'
// colours.
struct GtfsPlaceTables {
  StopTable stops;
  RouteTable routes;
  TripTable trips;
};

// The trips of a feed that `options` choose, their stations and the change rules: what both the
// network of the feed and the timetable's own journeys are made from. frequencies.txt is
// expanded when `options` give a time window. Rows skipped go to `summary`; throws InputError
// as ImportGtfs does. With `places`, the tables read are kept there; `progress` hears how
// far stop_times.txt is read.
Timetable ReadGtfsTimetable(GtfsFeed& feed, const GtfsOptions& options, GtfsSummary& summary,
                            GtfsPlaceTables* places = nullptr, ProgressSink progress = {});

// The feed at `path`: a zip file, or a folder of tables.
Timetable ReadGtfsTimetable(const std::string& path, const GtfsOptions& options,
                            GtfsSummary& summary);
