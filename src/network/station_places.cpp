// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/station_places.h"

#include <algorithm>
#include <cctype>
#include <cmath>

// Checks the form of colours and the range of coordinates; a colour is exactly six hex digits,
// without a prefix.
bool IsHexColour(std::string_view text) {
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) != 0;
         });
}

// Both limits are inclusive, so -90 and 180 pass.
bool IsOnEarth(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
         std::abs(longitude) <= 180;
}
