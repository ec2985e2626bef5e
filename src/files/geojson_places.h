// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "network/station_places.h"

class Network;

// The side file of a network: a GeoJSON FeatureCollection (RFC 7946) with one Point feature per
// station, properties "name" (UTF-8), "stop_id" and "lines" (the line parts of the station's
// nodes), and a foreign member "types" listing each type's name with its "route_color" and
// "route_text_color" where it has them. A station without a point has a null geometry.

// The text of the side file of `network` for `places`, one feature a line, in the order of
// `places.stations`; the lines of a station are those of the network's nodes of that name.
std::string GeoJsonText(const Network& network, const NetworkPlaces& places);

// The places a side file holds, names in Windows-1252. Throws InputError for text that is no
// JSON (where: "byte N"), no FeatureCollection, or a feature or type entry that is not as above
// (where: "feature N" or "types entry N", counted from 1).
NetworkPlaces ParseGeoJson(std::string_view text);

// The places of the side file at `path`. Throws LoadError: step Open when it cannot be opened,
// step Read with the position when it cannot be read or is refused.
NetworkPlaces LoadPlacesFile(const std::string& path);

// `network`'s side file path: `networkPath` with its extension replaced by ".geojson".
std::string SideFilePath(const std::string& networkPath);
