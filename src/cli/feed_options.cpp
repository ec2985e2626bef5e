// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/feed_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <vector>

#include "cli/cli_failure.h"
#include "files/gtfs_service_days.h"
#include "files/gtfs_values.h"
#include "network/input_error.h"

namespace {

// Registers the options of a GTFS feed on a command and later converts their texts to GtfsOptions.
// AddFeedOptions only binds strings; FeedOptions does the conversion when the command runs,
// through one helper per kind of value, each throwing a UsageError that names the option. An empty
// text counts as not given and leaves the default of GtfsOptions in place. The window is handled
// last, because refusing it without a date looks up the busiest date with the other filters
// already set.
constexpr int kMaxWindowHour = 47;

// Returns at least one item: an empty text counts as one empty item and is refused, as are "a,,b"
// and "a,".
std::vector<std::string> SplitList(const std::string& text, const std::string& option) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    // Without a further comma the length is npos, which takes the rest of the text. After a
    // trailing comma `start` equals the text's size, which substr allows; it yields the empty item
    // that is refused next.
    std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (item.empty()) throw UsageError(option + " takes a list without empty items: " + text);
    items.push_back(std::move(item));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// Parsed as an int and checked against the int16_t limit before the cast, so 40000 is refused
// instead of wrapping to a negative number. Comparing `end` with the end of the text refuses
// leftovers such as "90s".
int16_t Seconds(const std::string& text, const std::string& option) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > 32767) {
    throw UsageError(option + " takes seconds from 0 to 32767, not " + text);
  }
  return static_cast<int16_t>(value);
}

std::vector<std::pair<int32_t, int32_t>> RouteTypes(const std::string& text) {
  if (text == "all") return GtfsOptions::AllRouteTypes();
  std::vector<std::pair<int32_t, int32_t>> ranges;
  for (const std::string& item : SplitList(text, "--route-type")) {
    const auto type = ParseGtfsInteger(item);
    // An item with a space is refused whatever ParseGtfsInteger makes of it, so "1, 2" is an error
    // while "1,2" gives the ranges {1, 1} and {2, 2}.
    if (!type || item.find(' ') != std::string::npos) {
      throw UsageError("--route-type takes route_type numbers or all, not " + item);
    }
    ranges.emplace_back(*type, *type);
  }
  return ranges;
}

int32_t Date(const std::string& text) {
  const auto date = ParseGtfsDate(text);
  // The length is checked as well, so only a text of exactly eight characters can pass.
  if (!date || text.size() != 8) throw UsageError("--date takes a day as YYYYMMDD, not " + text);
  return *date;
}

// "HH:MM" as seconds, or -1.
int32_t ClockTime(std::string_view text) {
  const size_t colon = text.find(':');
  // Allows one or two characters for the hour and exactly two for the minutes: "7:05" passes,
  // "7:5" and "007:05" do not.
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3) {
    return -1;
  }
  int hours = -1;
  int minutes = -1;
  const auto parse = [](std::string_view digits, int& value) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
  };
  // from_chars accepts a minus sign, so "1:-5" gets past the length check with minutes of -5; the
  // lower bounds refuse it.
  if (!parse(text.substr(0, colon), hours) || !parse(text.substr(colon + 1), minutes) ||
      hours < 0 || hours > kMaxWindowHour || minutes < 0 || minutes > 59) {
    return -1;
  }
  // Hours past 23 stand for the night after the service day, as in GTFS times: "25:30" gives
  // 91800.
  return hours * 3600 + minutes * 60;
}

// Without --date the window would mix the trips of every service day.
void RefuseWindowWithoutDate(const std::string& feed, const GtfsOptions& options) {
  // Stays 0 when the feed cannot be read; the message then names no date, but the command is still
  // refused for the missing --date.
  int32_t busiest = 0;
  try {
    busiest = BusiestServiceDate(feed, options);
  } catch (const InputError&) {
    // The feed's own fault is reported when it is read.
  }
  std::string message = "--window needs --date";
  if (busiest != 0) message += "; the feed's busiest service date is " + std::to_string(busiest);
  throw UsageError(message);
}

}  // namespace

TimeWindow ParseWindow(const std::string& text) {
  const size_t dash = text.find('-');
  // Without a dash both times become -1 and end in the same error as a malformed time. A window
  // over midnight needs hours above 23: 23:00-01:00 is refused, 23:00-25:00 is accepted.
  const int32_t start = dash == std::string::npos ? -1 : ClockTime(text.substr(0, dash));
  const int32_t end = dash == std::string::npos ? -1 : ClockTime(text.substr(dash + 1));
  if (start < 0 || end < 0 || end <= start) {
    throw UsageError("--window takes HH:MM-HH:MM, hours up to 47, the end after the start, not " +
                     text);
  }
  return {start, end};
}

// The options keep references to the fields of `given`, so it must live until the command line has
// been parsed.
void AddFeedOptions(CLI::App& command, FeedOptionsGiven& given, WindowOption window) {
  command.add_option("--date", given.date, "Only the trips that run that day (YYYYMMDD)");
  if (window == WindowOption::With) {
    command.add_option("--window", given.window,
                       "Only the trips that leave within HH:MM-HH:MM of that day (needs --date)");
  }
  command.add_option("--route-type", given.routeTypes,
                     "route_type numbers to take, comma-separated, or all (default: the "
                     "rail-like ones)");
  command.add_option("--route", given.routes, "Only these route_id values, comma-separated");
  command.add_option("--agency", given.agencies,
                     "Only the routes of these agency_id values, comma-separated");
  command.add_option("--change-time", given.changeTime,
                     "Seconds of a change that transfers.txt gives no time for (180)");
  command.add_option("--min-change", given.minChange, "The least a change takes (60)");
}

GtfsOptions FeedOptions(const FeedOptionsGiven& given, const std::string& feed) {
  GtfsOptions import;
  if (!given.date.empty()) import.date = Date(given.date);
  if (!given.routeTypes.empty()) import.routeTypes = RouteTypes(given.routeTypes);
  if (!given.routes.empty()) import.routeIds = SplitList(given.routes, "--route");
  if (!given.agencies.empty()) import.agencyIds = SplitList(given.agencies, "--agency");
  if (!given.changeTime.empty()) import.changeTime = Seconds(given.changeTime, "--change-time");
  if (!given.minChange.empty()) import.minChange = Seconds(given.minChange, "--min-change");
  if (!given.window.empty()) {
    import.window = ParseWindow(given.window);
    // RefuseWindowWithoutDate always throws, so options returned with a window also have a date.
    if (!import.date) RefuseWindowWithoutDate(feed, import);
  }
  return import;
}
