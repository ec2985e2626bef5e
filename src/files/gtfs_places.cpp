// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/gtfs_places.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "files/gtfs_values.h"
#include "network/station_places.h"

namespace {

// Turns the text of stop positions and route colours into checked values. Bad input gives no error
// but an empty result: a point not located, or an empty colour.
std::optional<double> ParseDegrees(std::string_view field) {
  field = TrimGtfsField(field);
  // from_chars reads a minus sign but refuses a plus.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the field: "52.5N" stops at the N and is refused, not read as 52.5.
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

GtfsPoint ParseGtfsPoint(std::string_view latitude, std::string_view longitude) {
  const std::optional<double> lat = ParseDegrees(latitude);
  const std::optional<double> lon = ParseDegrees(longitude);
  // One bad coordinate drops both, so a located point has two usable values.
  if (!lat || !lon || !IsOnEarth(*lat, *lon)) return {};
  return {true, *lat, *lon};
}

std::string GtfsColour(std::string_view field) {
  field = TrimGtfsField(field);
  // Some feeds write the colour as in HTML.
  if (!field.empty() && field.front() == '#') field.remove_prefix(1);
  if (!IsHexColour(field)) return {};
  std::string colour(field);
  std::transform(colour.begin(), colour.end(), colour.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return colour;
}
