// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a feed's stops lie and how its routes are coloured, as the import reads them.

struct GtfsPoint {
  bool located = false;
  double latitude = 0;
  double longitude = 0;
};

// The point of stop_lat and stop_lon: not located when either is empty, unreadable or off the
// earth (a latitude beyond 90 degrees, say).
GtfsPoint ParseGtfsPoint(std::string_view latitude, std::string_view longitude);

// A route_color or route_text_color field: its six hexadecimal digits in upper case, or empty
// when it is empty or no such colour.
std::string GtfsColour(std::string_view field);
