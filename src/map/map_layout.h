// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map/colour_scales.h"
#include "map/label_placement.h"
#include "map/map_projection.h"
#include "network/station_places.h"

class Network;

// What a map shows beyond the network itself.
enum class Shading { None, Reach, Change };

struct MapRequest {
  double width = 1200;  // pixels
  LabelMode labels = LabelMode::Auto;
  // UTF-8: the title, then lines of notes under it.
  std::vector<std::string> heading;
  // A route to draw over the network: its nodes in travel order.
  std::vector<int16_t> route;
  Shading shading = Shading::None;
  // Per station of ListStations(network): for Reach its quickest time in seconds (negative:
  // unreached), for Change its mean change in seconds (NaN: none).
  std::vector<double> values;
  int32_t reachLimit = 0;  // seconds
};

struct MapStation {
  int station = 0;   // in ListStations(network)
  std::string name;  // UTF-8
  MapPoint at;
  double radius = 0;
  Rgb fill;
  Rgb stroke;
};

struct MapSegment {
  MapPoint from;
  MapPoint to;
  Rgb colour;
  double width = 0;
  bool faded = false;  // under a shading, so that the dots stand out
};

struct LegendEntry {
  enum class Mark { Line, Dot };
  Mark mark = Mark::Line;
  Rgb colour;
  std::string text;  // UTF-8
  MapPoint at;       // left end of the mark, on the middle of the line of text
};

struct MapLayout {
  double width = 0;
  double height = 0;
  std::vector<std::string> heading;
  std::vector<MapSegment> segments;  // the network's links, then the route
  std::vector<MapStation> stations;  // dots, in ListStations order
  std::vector<PlacedLabel> labels;   // station: an index into `stations`
  double fontSize = 0;
  // The scale bar: its left end and length in pixels, and its text.
  MapPoint scaleAt;
  double scalePixels = 0;
  std::string scaleText;
  std::string legendTitle;
  MapPoint legendTitleAt;
  std::vector<LegendEntry> legend;
  int stationsLeftOut = 0;  // of the network, without coordinates
};

// Lays out the map of `network` with the stations placed as `places` says (matched by station
// name as the network matches names). Throws InputError when no station of `places` is one of
// the network's.
MapLayout LayOutMap(const Network& network, const NetworkPlaces& places, const MapRequest& request);
