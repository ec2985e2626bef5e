// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_service_days.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <unordered_map>

#include "files/csv_reader.h"
#include "files/gtfs_feed.h"
#include "files/gtfs_tables.h"
#include "files/gtfs_values.h"

namespace {

constexpr const char* kWeekdayColumns[] = {"monday", "tuesday",  "wednesday", "thursday",
                                           "friday", "saturday", "sunday"};

struct CalendarRow {
  std::string service;
  int32_t from;
  int32_t to;
  bool weekday[7];
};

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
std::vector<CalendarRow> ReadCalendar(GtfsFeed& feed) {
  std::vector<CalendarRow> rows;
  auto table = feed.OpenTable("calendar.txt");
  if (!table) return rows;
  CsvReader reader(*table, "calendar.txt");
  const int service = reader.RequiredColumn("service_id");
  int weekday[7];
  for (int d = 0; d < 7; ++d) weekday[d] = reader.RequiredColumn(kWeekdayColumns[d]);
  const int start = reader.RequiredColumn("start_date");
  const int end = reader.RequiredColumn("end_date");
  while (reader.Next()) {
    const auto from = ParseGtfsDate(reader.Field(start));
    const auto to = ParseGtfsDate(reader.Field(end));
    if (!from || !to || *to < *from) continue;
    CalendarRow row{std::string(reader.Field(service)), *from, *to, {}};
    for (int d = 0; d < 7; ++d) row.weekday[d] = ParseGtfsCount(reader.Field(weekday[d])) == 1;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Per day, the services that calendar_dates.txt adds (true) or removes (false) on it.
std::map<int32_t, std::unordered_map<std::string, bool>> ReadExceptions(GtfsFeed& feed) {
  std::map<int32_t, std::unordered_map<std::string, bool>> days;
  auto table = feed.OpenTable("calendar_dates.txt");
  if (!table) return days;
  CsvReader reader(*table, "calendar_dates.txt");
  const int service = reader.RequiredColumn("service_id");
  const int day = reader.RequiredColumn("date");
  const int exception = reader.RequiredColumn("exception_type");
  while (reader.Next()) {
    const auto when = ParseGtfsDate(reader.Field(day));
    const auto type = ParseGtfsCount(reader.Field(exception));
    if (!when || !type || (*type != 1 && *type != 2)) continue;
    days[*when][std::string(reader.Field(service))] = *type == 1;
  }
  return days;
}

// Trips of the chosen routes per service_id.
std::unordered_map<std::string, int64_t> TripsPerService(GtfsFeed& feed,
                                                         const GtfsOptions& options) {
  GtfsSummary ignored;
  SkipLog log(ignored);
  const RouteTable routes = ReadRoutes(feed, options, log);
  std::unordered_map<std::string, int64_t> trips;
  auto table = feed.OpenTable("trips.txt");
  if (!table) return trips;
  CsvReader reader(*table, "trips.txt");
  const int route = reader.RequiredColumn("route_id");
  const int service = reader.RequiredColumn("service_id");
  while (reader.Next()) {
    const auto found = routes.indexOf.find(reader.Field(route));
    if (found != routes.indexOf.end() && found->second >= 0) {
      ++trips[std::string(reader.Field(service))];
    }
  }
  return trips;
}

}  // namespace

int32_t BusiestServiceDate(const std::string& path, const GtfsOptions& options) {
  const std::unique_ptr<GtfsFeed> feed = OpenGtfsFeed(path);
  const std::vector<CalendarRow> calendar = ReadCalendar(*feed);
  const auto exceptions = ReadExceptions(*feed);
  const auto trips = TripsPerService(*feed, options);
  const auto tripsOf = [&](const std::string& service) {
    const auto found = trips.find(service);
    return found == trips.end() ? int64_t{0} : found->second;
  };
  std::vector<int32_t> days;
  for (const CalendarRow& row : calendar) {
    for (auto day = Day(row.from); day <= Day(row.to); day += std::chrono::days(1)) {
      days.push_back(Date(day));
    }
  }
  for (const auto& [day, services] : exceptions) days.push_back(day);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  int32_t best = 0;
  int64_t bestTrips = 0;
  for (const int32_t day : days) {
    std::unordered_map<std::string, bool> runs;
    for (const CalendarRow& row : calendar) {
      runs[row.service] =
          runs[row.service] || (row.weekday[GtfsWeekday(day)] && row.from <= day && day <= row.to);
    }
    const auto found = exceptions.find(day);
    if (found != exceptions.end()) {
      for (const auto& [service, added] : found->second) runs[service] = added;
    }
    int64_t count = 0;
    for (const auto& [service, on] : runs) count += on ? tripsOf(service) : 0;
    if (count > bestTrips) {
      best = day;
      bestTrips = count;
    }
  }
  return best;
}
