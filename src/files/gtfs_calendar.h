// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One reading of a feed's service days, calendar.txt and calendar_dates.txt, row by row; what a
// row means for a date, and what an unreadable row is worth, is the caller's to decide.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class CsvReader;
class GtfsFeed;

// A row of calendar.txt as read: a date or flag is nothing where it is unreadable.
struct CalendarRow {
  std::string_view service;
  std::optional<int32_t> from;                    // start_date
  std::optional<int32_t> to;                      // end_date
  std::array<std::optional<int32_t>, 7> weekday;  // Monday first, as GtfsWeekday counts
};

// A row of calendar_dates.txt as read; `added` is nothing where exception_type is neither 1
// (added) nor 2 (removed).
struct CalendarDateRow {
  std::string_view service;
  std::optional<int32_t> date;
  std::optional<bool> added;
};

// The views of a row are valid during the call; `reader` says where the row is.
using CalendarVisit = std::function<void(const CsvReader& reader, const CalendarRow& row)>;
using CalendarDateVisit = std::function<void(const CsvReader& reader, const CalendarDateRow& row)>;

// Hands every row of calendar.txt, when the feed has it, to `visit`. service_id, start_date,
// end_date and the weekdays of `requiredWeekdays` are required columns (InputError "no column
// NAME", in the order service_id, the weekdays, start_date, end_date); another weekday's column
// may be missing, and its flag is then nothing.
void ReadCalendar(GtfsFeed& feed, std::bitset<7> requiredWeekdays, const CalendarVisit& visit);

// Hands every row of calendar_dates.txt, when the feed has it, to `visit`.
void ReadCalendarDates(GtfsFeed& feed, const CalendarDateVisit& visit);
