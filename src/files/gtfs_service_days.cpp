// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_service_days.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <map>
#include <unordered_map>

#include "files/csv_reader.h"
#include "files/gtfs_calendar.h"
#include "files/gtfs_feed.h"
#include "files/gtfs_tables.h"
#include "files/gtfs_values.h"

namespace {

// A row of calendar.txt with readable dates, the first not after the last.
struct ServiceRow {
  // Finds the day on which most trips of the chosen routes run. The feed is first read into three
  // tables in memory: the calendar rows, the exceptions per day and the trips per service. Then
  // TripsOn counts the trips of each candidate day from these, with the service_id joining them.
  // Days are YYYYMMDD numbers throughout, which sort and compare in date order; they become
  // calendar days only for stepping from one to the next.
  std::string service;
  int32_t from;
  int32_t to;
  bool weekday[7];
};

// Splits the digits: 20240229 gives year 2024, month 2 and day 29. Adding 1 to the number itself
// would give 20240230, hence the detour by sys_days.
std::chrono::sys_days Day(int32_t date) {
  return std::chrono::year_month_day(std::chrono::year(date / 10000),
                                     std::chrono::month(static_cast<unsigned>(date / 100 % 100)),
                                     std::chrono::day(static_cast<unsigned>(date % 100)));
}

int32_t Date(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd(day);
  return int32_t{ymd.year()} * 10000 + static_cast<int32_t>(unsigned{ymd.month()}) * 100 +
         static_cast<int32_t>(unsigned{ymd.day()});
}

// Unreadable rows are left out: the import itself reports them.
std::vector<ServiceRow> ServiceRows(GtfsFeed& feed) {
  std::vector<ServiceRow> rows;
  ReadCalendar(feed, std::bitset<7>().set(), [&](const CsvReader&, const CalendarRow& row) {
    if (!row.from || !row.to || *row.to < *row.from) return;
    ServiceRow kept{std::string(row.service), *row.from, *row.to, {}};
    // Only a value of exactly 1 counts as running.
    for (size_t d = 0; d < row.weekday.size(); ++d) kept.weekday[d] = row.weekday[d] == 1;
    rows.push_back(std::move(kept));
  });
  return rows;
}

// Per day, the services that calendar_dates.txt adds (true) or removes (false) on it.
std::map<int32_t, std::unordered_map<std::string, bool>> ExceptionsByDay(GtfsFeed& feed) {
  std::map<int32_t, std::unordered_map<std::string, bool>> days;
  ReadCalendarDates(feed, [&](const CsvReader&, const CalendarDateRow& row) {
    // A later row for the same service and day replaces the earlier one.
    if (row.date && row.added) days[*row.date][std::string(row.service)] = *row.added;
  });
  return days;
}

// Trips of the chosen routes per service_id.
std::unordered_map<std::string, int64_t> TripsPerService(GtfsFeed& feed,
                                                         const GtfsOptions& options) {
  // ReadRoutes needs a log; what it notes here is dropped with this local summary.
  GtfsSummary ignored;
  SkipLog log(ignored);
  const RouteTable routes = ReadRoutes(feed, options, log);
  std::unordered_map<std::string, int64_t> trips;
  auto table = feed.OpenTable("trips.txt");
  // With no trips there is no busiest day, and the result ends up as 0.
  if (!table) return trips;
  CsvReader reader(*table, "trips.txt");
  const int route = reader.RequiredColumn("route_id");
  const int service = reader.RequiredColumn("service_id");
  while (reader.Next()) {
    // Trips of unknown routes and of those with a negative index don't count. A trip counts once
    // per row of trips.txt, whatever its times.
    const auto found = routes.indexOf.find(reader.Field(route));
    if (found != routes.indexOf.end() && found->second >= 0) {
      ++trips[std::string(reader.Field(service))];
    }
  }
  return trips;
}

}  // namespace

namespace {

using ExceptionDays = std::map<int32_t, std::unordered_map<std::string, bool>>;

// Every day that a row of calendar.txt covers or calendar_dates.txt names, in order.
std::vector<int32_t> CandidateDays(const std::vector<ServiceRow>& calendar,
                                   const ExceptionDays& exceptions) {
  std::vector<int32_t> days;
  for (const ServiceRow& row : calendar) {
    // Both ends are included: 20240228 to 20240301 gives three days in a leap year.
    for (auto day = Day(row.from); day <= Day(row.to); day += std::chrono::days(1)) {
      days.push_back(Date(day));
    }
  }
  for (const auto& [day, services] : exceptions) days.push_back(day);
  // Rows overlap and exceptions often name days already covered; unique drops only neighbours, so
  // the sort must come first.
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

// The trips that run on `day`: of the services that a calendar row runs on its weekday, with the
// day's exceptions over them.
int64_t TripsOn(int32_t day, const std::vector<ServiceRow>& calendar,
                const ExceptionDays& exceptions,
                const std::unordered_map<std::string, int64_t>& trips) {
  std::unordered_map<std::string, bool> runs;
  for (const ServiceRow& row : calendar) {
    // A service may have several rows, and one that runs on the day is enough; a later row that
    // doesn't must not undo it.
    runs[row.service] =
        runs[row.service] || (row.weekday[GtfsWeekday(day)] && row.from <= day && day <= row.to);
  }
  const auto found = exceptions.find(day);
  if (found != exceptions.end()) {
    // Put in after the calendar, so that a removal wins over it and an addition also brings in a
    // service that has no calendar row.
    for (const auto& [service, added] : found->second) runs[service] = added;
  }
  int64_t count = 0;
  for (const auto& [service, on] : runs) {
    const auto tripsOf = trips.find(service);
    // If A with 40 trips is removed on the day and B with 10 runs, the count is 10. A service
    // without trips of the chosen routes adds nothing.
    if (on && tripsOf != trips.end()) count += tripsOf->second;
  }
  return count;
}

}  // namespace

int32_t BusiestServiceDate(const std::string& path, const GtfsOptions& options) {
  const std::unique_ptr<GtfsFeed> feed = OpenGtfsFeed(path);
  const std::vector<ServiceRow> calendar = ServiceRows(*feed);
  const ExceptionDays exceptions = ExceptionsByDay(*feed);
  const auto trips = TripsPerService(*feed, options);
  int32_t best = 0;
  int64_t bestTrips = 0;
  for (const int32_t day : CandidateDays(calendar, exceptions)) {
    const int64_t count = TripsOn(day, calendar, exceptions, trips);
    // The days come in ascending order, so of equally busy ones the earliest stays. A day without
    // trips can't beat the initial 0, so 0 is returned when no day has one.
    if (count > bestTrips) {
      best = day;
      bestTrips = count;
    }
  }
  return best;
}
