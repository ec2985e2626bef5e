// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/feed_journeys.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <numeric>
#include <stdexcept>

#include "cli/cli_failure.h"
#include "cli/terminal_progress.h"
#include "files/gtfs_timetable.h"
#include "network/input_error.h"
#include "text/name_compare.h"
#include "timetable/journey_model.h"

namespace {

// Reads a feed's timetable and searches it for journeys at regular departures within a window.
// SearchFeedJourneys checks and converts the options, reads the feed, builds the journey model and
// runs the search with progress on the terminal. The options stay text until then, so wrong values
// surface when the command runs.
constexpr int32_t kDefaultStep = 60;

// The whole text must be a number, so "60s" is refused. The default skips the range check:
// ParseWindow yields whole minutes with the end after the start, so a window lasts at least 60
// seconds.
int32_t Step(const std::string& text, const TimeWindow& window) {
  if (text.empty()) return kDefaultStep;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > window.length()) {
    throw UsageError("--step takes seconds from 1 to the window's length, not " + text);
  }
  return value;
}

}  // namespace

void AddFeedJourneyOptions(CLI::App& command, FeedJourneysGiven& given) {
  AddFeedOptions(command, given.options, WindowOption::With);
  command.add_option("--step", given.step, "Seconds between two departures (60)");
}

void CheckFeedJourneyOptions(const FeedJourneysGiven& given) {
  if (given.options.date.empty() || given.options.window.empty()) {
    throw UsageError("the timetable's journeys need --date and --window");
  }
}

FeedJourneys SearchFeedJourneys(const FeedJourneysGiven& given, int threads) {
  CheckFeedJourneyOptions(given);
  const GtfsOptions options = FeedOptions(given.options, given.feed);
  FeedJourneys result;
  // The check above guarantees a window text, so FeedOptions has set `window` and it can be
  // dereferenced. A bad --step is thus reported before the timetable is read.
  result.departures = DepartureTimes(*options.window, Step(given.step, *options.window));
  GtfsSummary summary;
  try {
    result.timetable = ReadGtfsTimetable(given.feed, options, summary);
  } catch (const InputError& error) {
    throw CliFailure(ExitStatus::BadFile, given.feed + ": " + error.what());
  } catch (const std::length_error& error) {
    throw CliFailure(ExitStatus::BadFile, given.feed + ": " + error.what());
  }
  const JourneyModel model = BuildJourneyModel(result.timetable);
  TerminalProgress progress;
  result.journeys = TimetableJourneys(model, result.departures, threads,
                                      [&](int done, int total) { progress.Update(done, total); });
  progress.Finish();
  return result;
}

// Returns indices into the plan, which itself stays as it is: the names B, A, B give 1, 0, 2.
std::vector<int> ListedPlanStations(const StationPlan& plan) {
  std::vector<int> order(plan.names.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return CompareNames(plan.names[static_cast<size_t>(a)], plan.names[static_cast<size_t>(b)]) < 0;
  });
  return order;
}
