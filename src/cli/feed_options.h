// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "files/gtfs_import.h"

namespace CLI {
class App;
}

// The options of the commands that read a GTFS feed, as given; they are checked and converted
// when the command runs, so that a bad value is a usage error that names it.
struct FeedOptionsGiven {
  std::string date;
  std::string window;
  std::string routeTypes;
  std::string routes;
  std::string agencies;
  std::string changeTime;
  std::string minChange;
};

enum class WindowOption { Without, With };

// Adds --date, --route-type, --route, --agency, --change-time, --min-change and, with
// WindowOption::With, --window.
void AddFeedOptions(CLI::App& command, FeedOptionsGiven& given, WindowOption window);

// The import options `given` name. --window needs --date: without it the usage error names the
// busiest service date of the feed at `feed`.
GtfsOptions FeedOptions(const FeedOptionsGiven& given, const std::string& feed);

// "HH:MM-HH:MM", hours up to 47, the end after the start.
TimeWindow ParseWindow(const std::string& text);
