// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Values of GTFS fields. Each parser takes the field as it stands (spaces around it allowed) and
// gives nothing when it is not a value of its kind.

// "H:MM:SS" (hours may pass 24 and have any number of digits up to five) as seconds.
std::optional<int32_t> ParseGtfsTime(std::string_view field);
// A whole number without sign from 0 to 2^31 - 1.
std::optional<int32_t> ParseGtfsCount(std::string_view field);
// A whole number, optionally negative.
std::optional<int32_t> ParseGtfsInteger(std::string_view field);
// A real day as YYYYMMDD, returned as that number.
std::optional<int32_t> ParseGtfsDate(std::string_view field);
// The day of the week of a YYYYMMDD date: 0 for Monday to 6 for Sunday.
int GtfsWeekday(int32_t date);

std::string_view TrimGtfsField(std::string_view field);

// A UTF-8 name as a station name of the network: trimmed, in Windows-1252 (a character that it
// lacks becomes "?"), control characters as spaces, and "(" and ")" as "[" and "]", because a
// node name's station part ends at its first "(".
std::string GtfsStationName(std::string_view utf8);
// A UTF-8 label in Windows-1252, trimmed, control characters as spaces, cut to `maxLength`.
std::string GtfsLabel(std::string_view utf8, size_t maxLength);
