// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of the side file of coordinates. Whatever it accepts lies on the earth and
// has names; written out again and read back it gives the same places.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/geojson_places.h"
#include "fuzz_input.h"
#include "network/input_error.h"
#include "network/network.h"

namespace {

// Stations and types are compared by position, so a changed order counts as a difference. The size
// checks come first to keep the index valid in `b`.
void CheckSame(const NetworkPlaces& a, const NetworkPlaces& b) {
  Check(a.stations.size() == b.stations.size(), "stations lost in the round trip");
  for (size_t i = 0; i < a.stations.size(); ++i) {
    const StationPlace& x = a.stations[i];
    const StationPlace& y = b.stations[i];
    Check(x.name == y.name && x.stopId == y.stopId && x.located == y.located, "station changed");
    // `located` is already known to be equal, so the flag of `x` speaks for both. The comparison
    // has no tolerance: the written text must give back the exact coordinates.
    Check(!x.located || (x.latitude == y.latitude && x.longitude == y.longitude),
          "coordinates changed");
  }
  Check(a.types.size() == b.types.size(), "types lost in the round trip");
  for (size_t i = 0; i < a.types.size(); ++i) {
    Check(a.types[i].name == b.types[i].name && a.types[i].colour == b.types[i].colour &&
              a.types[i].textColour == b.types[i].textColour,
          "type changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  NetworkPlaces places;
  try {
    places = ParseGeoJson(text);
  } catch (const InputError&) {
    // Refusing the text is a valid outcome. Any other exception leaves the function and ends the
    // run as a finding.
    return 0;
  }
  for (const StationPlace& place : places.stations) {
    Check(!place.name.empty(), "a station without a name accepted");
    Check(!place.located || IsOnEarth(place.latitude, place.longitude), "a point off the earth");
  }
  for (const TypeColours& type : places.types) {
    Check(type.colour.empty() || IsHexColour(type.colour), "a colour that is none");
  }
  // This parse stands outside the try block, so a refusal of the text just written is not mistaken
  // for a refused input.
  CheckSame(places, ParseGeoJson(GeoJsonText(Network(), places)));
  return 0;
}
