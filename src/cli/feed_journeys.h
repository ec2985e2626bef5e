// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/feed_options.h"
#include "timetable/journey_table.h"
#include "timetable/timetable.h"

namespace CLI {
class App;
}

// What the commands that search a feed's own timetable are asked: the feed, its options (a
// date and a window), the seconds between departures, the threads.
struct FeedJourneysGiven {
  std::string feed;
  FeedOptionsGiven options;
  std::string step;
};

// Adds the feed options with --window, and --step S.
void AddFeedJourneyOptions(CLI::App& command, FeedJourneysGiven& given);

// The timetable and its journeys between all stations at every departure of the window.
struct FeedJourneys {
  Timetable timetable;
  std::vector<int32_t> departures;
  JourneyTable journeys;
};

// Throws UsageError without --date and --window.
void CheckFeedJourneyOptions(const FeedJourneysGiven& given);

// Reads the feed and searches it. Throws UsageError without --date and --window or for a bad
// --step, CliFailure (exit status 1) naming the feed when it cannot be read.
FeedJourneys SearchFeedJourneys(const FeedJourneysGiven& given, int threads);

// The plan's stations in the order of the route planner's lists: by name, equal ones in plan
// order.
std::vector<int> ListedPlanStations(const StationPlan& plan);
