// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_calendar.h"

#include "files/csv_reader.h"
#include "files/gtfs_feed.h"
#include "files/gtfs_values.h"

namespace {

// The order is that of the bits of requiredWeekdays and of CalendarRow::weekday: index 0 is Monday
// in all three, so they must change together.
constexpr const char* kWeekdayColumns[] = {"monday", "tuesday",  "wednesday", "thursday",
                                           "friday", "saturday", "sunday"};

}  // namespace

void ReadCalendar(GtfsFeed& feed, std::bitset<7> requiredWeekdays, const CalendarVisit& visit) {
  auto table = feed.OpenTable("calendar.txt");
  // A feed without this table is no error: `visit` is simply not called.
  if (!table) return;
  CsvReader reader(*table, "calendar.txt");
  const int service = reader.RequiredColumn("service_id");
  std::array<int, 7> weekday{};
  for (size_t d = 0; d < weekday.size(); ++d) {
    // With only bits 0 and 6 set, "monday" and "sunday" are required and the other five columns
    // may be missing.
    weekday[d] = requiredWeekdays[d] ? reader.RequiredColumn(kWeekdayColumns[d])
                                     : reader.Column(kWeekdayColumns[d]);
  }
  const int start = reader.RequiredColumn("start_date");
  const int end = reader.RequiredColumn("end_date");
  while (reader.Next()) {
    CalendarRow row{reader.Field(service),
                    ParseGtfsDate(reader.Field(start)),
                    ParseGtfsDate(reader.Field(end)),
                    {}};
    for (size_t d = 0; d < weekday.size(); ++d) {
      row.weekday[d] = ParseGtfsCount(reader.Field(weekday[d]));
    }
    visit(reader, row);
  }
}

void ReadCalendarDates(GtfsFeed& feed, const CalendarDateVisit& visit) {
  auto table = feed.OpenTable("calendar_dates.txt");
  if (!table) return;
  CsvReader reader(*table, "calendar_dates.txt");
  const int service = reader.RequiredColumn("service_id");
  const int day = reader.RequiredColumn("date");
  const int exception = reader.RequiredColumn("exception_type");
  while (reader.Next()) {
    CalendarDateRow row{reader.Field(service), ParseGtfsDate(reader.Field(day)), {}};
    const std::optional<int32_t> type = ParseGtfsCount(reader.Field(exception));
    // An empty optional equals neither 1 nor 2, so an unreadable type and a 3 both leave `added`
    // as nothing. A 2 sets it to false, which is not the same as nothing: the day is removed.
    if (type == 1 || type == 2) row.added = *type == 1;
    visit(reader, row);
  }
}
