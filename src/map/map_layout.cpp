// SPDX-License-Identifier: GPL-3.0-or-later
#include "map/map_layout.h"

// Sections: sizes / stations placed / links and the route / dots / labels / legend.

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "map/svg_text.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "network/station_list.h"
#include "text/cp1252.h"
#include "text/name_compare.h"

namespace {

// --- Sizes ---------------------------------------------------------------------------------

constexpr double kMargin = 30;
// The heading sizes, the margin and the legend mark are repeated as plain numbers in svg_map.cpp,
// so a change here needs the same change there.
constexpr double kTitleSize = 22;
constexpr double kNoteSize = 15;
constexpr double kFontSize = 11;
// Of a character of the sans-serif font, in font sizes: wide enough for capitals and digits.
constexpr double kCharacterWidth = 0.62;
constexpr double kLineWidth = 2;
constexpr double kRouteWidth = 6;
constexpr double kDotRadius = 3;
constexpr double kShadedRadius = 4.5;
constexpr double kRouteRadius = 5;
constexpr double kLegendRow = 20;
constexpr double kLegendMark = 24;

constexpr Rgb kNoColour{150, 150, 150};
constexpr Rgb kDotStroke{51, 51, 51};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPale{225, 225, 225};
constexpr Rgb kPaleStroke{190, 190, 190};

// An estimate from the character count alone, with no font measured: ten characters at size 11
// give 68.2 pixels.
double TextWidth(const std::string& utf8, double size) {
  return static_cast<double>(CharacterCount(utf8)) * size * kCharacterWidth;
}

double HeadingHeight(const MapRequest& request) {
  // Must come before the sum below: size() is unsigned, so size() - 1 of an empty heading would
  // wrap to a huge number. A title alone takes 40.6 pixels, and each note adds 21.
  if (request.heading.empty()) return kMargin / 2;
  return 12 + kTitleSize * 1.3 + static_cast<double>(request.heading.size() - 1) * kNoteSize * 1.4;
}

// --- Stations placed -----------------------------------------------------------------------

// Per station of the list, where it lies, if the places say.
std::vector<std::optional<GeoPosition>> PlaceStations(const Network& network,
                                                      const StationList& stations,
                                                      const NetworkPlaces& places) {
  std::vector<std::optional<GeoPosition>> at(stations.names.size());
  bool matched = false;
  for (const StationPlace& place : places.stations) {
    const int node = network.stations().Find(place.name);
    if (node < 0) continue;
    // Set before the coordinates are looked at, so a place that matches by name but has no
    // position still prevents the error.
    matched = true;
    auto& position = at[static_cast<size_t>(StationOf(stations, node))];
    // Several places may lead to the same station; the first one with coordinates wins and later
    // ones are ignored.
    if (place.located && !position) position = GeoPosition{place.latitude, place.longitude};
  }
  if (!matched) {
    throw InputError("none of its " + std::to_string(places.stations.size()) +
                     " station names is a station of the network");
  }
  return at;
}

// Per type of the network, its colour as the places give it.
std::vector<std::optional<Rgb>> TypeColourTable(const Network& network,
                                                const NetworkPlaces& places) {
  std::unordered_map<std::string, Rgb> byName;
  for (const TypeColours& type : places.types) {
    // Names are folded here and in the lookup below, so both sides compare in the same form.
    // emplace leaves an existing entry alone, so the first coloured type of a name wins.
    if (!type.colour.empty()) byName.emplace(FoldName(type.name), ParseHexColour(type.colour, {}));
  }
  std::vector<std::optional<Rgb>> colours(static_cast<size_t>(network.typeCount));
  for (int t = 0; t < network.typeCount; ++t) {
    const auto found = byName.find(FoldName(network.typeNames[t]));
    if (found != byName.end()) colours[static_cast<size_t>(t)] = found->second;
  }
  return colours;
}

// --- Links and the route -------------------------------------------------------------------

struct Context {
  // Held by reference, so the network must outlive the context.
  const Network& network;
  const StationList stations;
  // Empty until LayOutMap has the projection. It must have one element per station before
  // LinkSegments, AddRoute or Dots index it.
  std::vector<std::optional<MapPoint>> dot;  // per station
  std::vector<std::optional<Rgb>> typeColour;
  // Written by LinkSegments and read by TypeEntries, so the links must be laid out before the
  // legend.
  std::vector<bool> typeDrawn;
};

Rgb ColourOfType(const Context& c, int type) {
  // A link type outside the table is drawn in the same grey as a type that has no colour.
  if (type < 0 || type >= static_cast<int>(c.typeColour.size())) return kNoColour;
  return c.typeColour[static_cast<size_t>(type)].value_or(kNoColour);
}

// Every link between two stations that both have a dot, links of both directions once.
std::vector<MapSegment> LinkSegments(Context& c, bool faded) {
  std::unordered_set<uint64_t> drawn;
  std::vector<MapSegment> segments;
  for (int node = 0; node < c.network.nodeCount; ++node) {
    const auto a = static_cast<uint64_t>(StationOf(c.stations, node));
    for (const IndexedLink& link : c.network.LinksFrom(node)) {
      const auto b = static_cast<uint64_t>(StationOf(c.stations, link.target));
      // Links within one station have no length to draw. This test also comes before typeDrawn is
      // set, so a type whose links are all skipped stays out of the legend.
      if (a == b || !c.dot[a] || !c.dot[b]) continue;
      const int type = c.network.linkType[node][link.target];
      // Packs the smaller station, the larger station and the type into 16 bits each, so both
      // directions give one key: stations 5 and 2 with type 3 become 2, 5, 3. Links of different
      // types between the same stations stay separate. The cast to 16 bits keeps a negative type
      // from overwriting the station bits, and station indices must stay below 65536.
      const uint64_t key =
          (std::min(a, b) << 16 | std::max(a, b)) << 16 | static_cast<uint16_t>(type);
      if (!drawn.insert(key).second) continue;
      if (type >= 0 && type < c.network.typeCount) c.typeDrawn[static_cast<size_t>(type)] = true;
      segments.push_back({*c.dot[a], *c.dot[b], ColourOfType(c, type), kLineWidth, faded});
    }
  }
  return segments;
}

// The route's rides between stations with dots: a dark casing, then its lines' colours.
void AddRoute(const Context& c, const std::vector<int16_t>& route,
              std::vector<MapSegment>& segments) {
  // Collected apart so that the whole casing goes in before the first ride; otherwise the casing
  // of one ride would cover the coloured end of the ride before it.
  std::vector<MapSegment> casing;
  std::vector<MapSegment> rides;
  // Written as k + 1 < size() so that an empty route does not wrap below zero. A route of one node
  // draws nothing.
  for (size_t k = 0; k + 1 < route.size(); ++k) {
    const auto a = static_cast<size_t>(StationOf(c.stations, route[k]));
    const auto b = static_cast<size_t>(StationOf(c.stations, route[k + 1]));
    if (a == b || !c.dot[a] || !c.dot[b]) continue;
    const Rgb colour = ColourOfType(c, c.network.linkType[route[k]][route[k + 1]]);
    // Three pixels wider than the ride, which leaves a dark edge of 1.5 on either side.
    casing.push_back({*c.dot[a], *c.dot[b], kDotStroke, kRouteWidth + 3, false});
    rides.push_back({*c.dot[a], *c.dot[b], colour, kRouteWidth, false});
  }
  segments.insert(segments.end(), casing.begin(), casing.end());
  segments.insert(segments.end(), rides.begin(), rides.end());
}

// --- Dots ----------------------------------------------------------------------------------

// The largest size of a change among the values, for the scale of a comparison.
double LargestChange(const std::vector<double>& values) {
  // The sign is dropped, so -90 and 60 give 90. An empty list, or one of NaN only, gives 0.
  double largest = 0;
  for (const double v : values) {
    if (!std::isnan(v)) largest = std::max(largest, std::abs(v));
  }
  return largest;
}

void ShadeDot(const MapRequest& request, const ChangeScale& changes, double value,
              MapStation& dot) {
  dot.radius = kShadedRadius;
  if (request.shading == Shading::Reach) {
    const ReachScale scale(request.reachLimit);
    // The negative case is settled before the cast, which truncates towards zero: -0.5 would
    // otherwise become 0 and count as reached.
    const int step = scale.Step(value < 0 ? -1 : static_cast<int32_t>(value));
    dot.fill = step < 0 ? kPale : scale.StepColour(step);
    dot.stroke = step < 0 ? kPaleStroke : kDotStroke;
    // Unreached stations shrink back to the plain size, whereas under Change a station without a
    // value keeps the shaded size.
    if (step < 0) dot.radius = kDotRadius;
    return;
  }
  dot.fill = std::isnan(value) ? kPale : ChangeScale::ClassColour(changes.Class(value));
  dot.stroke = std::isnan(value) ? kPaleStroke : kDotStroke;
}

std::vector<MapStation> Dots(const Context& c, const MapRequest& request,
                             const std::vector<bool>& onRoute) {
  const ChangeScale changes(LargestChange(request.values));
  std::vector<MapStation> dots;
  for (int s = 0; s < c.stations.size(); ++s) {
    // Stations without a position are skipped, so an index into the result is not a station
    // number; each dot carries its own in `station`.
    if (!c.dot[static_cast<size_t>(s)]) continue;
    MapStation dot{s,
                   Cp1252ToUtf8(c.stations.names[static_cast<size_t>(s)]),
                   *c.dot[static_cast<size_t>(s)],
                   kDotRadius,
                   kWhite,
                   kDotStroke};
    // When there are fewer values than stations, the remaining dots keep their plain white look.
    if (request.shading != Shading::None && static_cast<size_t>(s) < request.values.size()) {
      ShadeDot(request, changes, request.values[static_cast<size_t>(s)], dot);
    }
    // Done after the shading, which sets the radius itself; a station on the route ends at 5
    // whether it was 3 or 4.5.
    if (onRoute[static_cast<size_t>(s)]) dot.radius = std::max(dot.radius, kRouteRadius);
    dots.push_back(std::move(dot));
  }
  return dots;
}

// --- Labels --------------------------------------------------------------------------------

std::vector<PlacedLabel> Labels(const Context& c, const std::vector<MapStation>& dots,
                                const std::vector<bool>& onRoute, const Box& bounds,
                                LabelMode mode) {
  std::vector<int> lines(c.stations.names.size(), 0);
  // A station's priority is the number of network nodes that belong to it.
  for (int node = 0; node < c.network.nodeCount; ++node) ++lines[StationOf(c.stations, node)];
  std::vector<LabelRequest> requests;
  std::vector<Box> boxes;
  for (size_t i = 0; i < dots.size(); ++i) {
    const MapStation& dot = dots[i];
    const auto s = static_cast<size_t>(dot.station);
    // The request's station field holds the index into `dots`, not the station number. PlaceLabels
    // hands it back unchanged, and the drawing uses it to find the name.
    requests.push_back({static_cast<int>(i), dot.at, TextWidth(dot.name, kFontSize),
                        kFontSize * 1.25, dot.radius, lines[s], onRoute[s]});
    // A label is tested against its own dot's box too. The corner positions are offset by 0.75 r +
    // 2, which clears this square only while r stays below 8; the largest radius in use is 5.
    boxes.push_back({dot.at.x - dot.radius, dot.at.y - dot.radius, dot.at.x + dot.radius,
                     dot.at.y + dot.radius});
  }
  return PlaceLabels(requests, boxes, bounds, mode);
}

// --- Legend --------------------------------------------------------------------------------

// The round length of at most a fifth of the width: 1, 2 or 5 times a power of ten kilometres.
void ScaleBar(double pixelsPerKilometre, double width, MapLayout& layout) {
  // The lower limit prevents a division by zero. At 1200 pixels wide and 50 pixels per kilometre,
  // the bar may be at most 4.8 km long.
  const double most = width / 5 / std::max(pixelsPerKilometre, 1e-9);
  double length = std::pow(10.0, std::floor(std::log10(most)));
  // Tries the larger step first, so the longest fitting length wins. For a limit of 4.8 the power
  // of ten is 1; 5 is too long and 2 fits, giving a bar of 2 km and 100 pixels.
  for (const double step : {5.0, 2.0}) {
    if (length * step <= most) {
      length *= step;
      break;
    }
  }
  layout.scalePixels = length * pixelsPerKilometre;
  char text[32];
  if (length >= 1) {
    std::snprintf(text, sizeof text, "%g km", length);
  } else {
    std::snprintf(text, sizeof text, "%g m", length * 1000);
  }
  layout.scaleText = text;
}

// One entry per colour of the types drawn, naming its types once each, in type order.
std::vector<LegendEntry> TypeEntries(const Context& c) {
  std::vector<LegendEntry> entries;
  std::vector<std::vector<std::string>> names;
  for (int t = 0; t < c.network.typeCount; ++t) {
    if (!c.typeDrawn[static_cast<size_t>(t)]) continue;
    const Rgb colour = ColourOfType(c, t);
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const LegendEntry& e) { return e.colour == colour; });
    // Taken before the push_back below, which may invalidate `same`. Without a match it equals the
    // old size, which is exactly the index of the entry about to be added, and `names` grows in
    // step with `entries`.
    const auto k = static_cast<size_t>(same - entries.begin());
    if (same == entries.end()) {
      entries.push_back({LegendEntry::Mark::Line, colour, {}, {}});
      names.emplace_back();
    }
    const std::string name = Cp1252ToUtf8(c.network.typeNames[t]);
    if (std::find(names[k].begin(), names[k].end(), name) == names[k].end()) {
      names[k].push_back(name);
      // The name has already been added, so a size above 1 means that this is not the first and
      // needs a comma.
      entries[k].text += (names[k].size() > 1 ? ", " : "") + name;
    }
  }
  return entries;
}

std::string Minutes(double seconds) {
  char text[32];
  // Always signed, with three significant digits: 90 seconds give +1.5 and -600 give -10. Zero is
  // handled apart, as it would come out as +0.
  std::snprintf(text, sizeof text, "%+.3g", seconds / 60);
  return seconds == 0 ? "0" : text;
}

// With no shading the title stays untouched and the result is empty, by which LayOutLegend knows
// to leave out the second block.
std::vector<LegendEntry> ShadingEntries(const MapRequest& request, std::string& title) {
  std::vector<LegendEntry> entries;
  const auto dot = [&](Rgb colour, std::string text) {
    entries.push_back({LegendEntry::Mark::Dot, colour, std::move(text), {}});
  };
  if (request.shading == Shading::Reach) {
    title = "Minutes:";
    const ReachScale scale(request.reachLimit);
    for (int k = 0; k < scale.steps(); ++k) {
      // The last step is cut at the limit: with a limit of 990 seconds it ends at 16.5 minutes.
      // The lower end printed below is k * 5, which agrees with this only while kStepSeconds is
      // five minutes.
      const int32_t end = std::min((k + 1) * ReachScale::kStepSeconds, request.reachLimit);
      char text[48];
      std::snprintf(text, sizeof text, "%d\xE2\x80\x93%g", k * 5, end / 60.0);
      dot(scale.StepColour(k), text);
    }
    dot(kPale, "beyond");
  } else if (request.shading == Shading::Change) {
    title = "Mean change, minutes:";
    // Built from the same largest change as in Dots, so the legend's colours mean the same as
    // those on the map.
    const ChangeScale scale(LargestChange(request.values));
    for (int k = 0; k < ChangeScale::kClasses; ++k) {
      dot(ChangeScale::ClassColour(k), Minutes(scale.ClassValue(k)));
    }
    dot(kPale, "none");
  }
  return entries;
}

// Flows the entries in rows under the map, after the scale bar; returns the height used.
double FlowLegend(std::vector<LegendEntry>& entries, double left, double top, double width,
                  double start) {
  double x = start;
  double y = top;
  for (LegendEntry& entry : entries) {
    // The mark, a gap of 6, the text, and 18 before the next entry; a text of ten characters takes
    // 116.2.
    const double size = kLegendMark + 6 + TextWidth(entry.text, kFontSize) + 18;
    // An entry wider than the whole row stays where it is if it already starts the row, since
    // wrapping would only leave an empty row above it.
    if (x > left && x + size > left + width) {
      x = left;
      y += kLegendRow;
    }
    entry.at = {x, y};
    x += size;
  }
  // Counts the last row as well, so even an empty list takes one row, which the scale bar needs.
  return y - top + kLegendRow;
}

// The scale bar and the lines under the map, then the shading's scale; the picture's height.
void LayOutLegend(const Context& c, const MapRequest& request, double mapBottom,
                  MapLayout& layout) {
  // Tops here are the middle lines of rows, hence the half row below the map. With the map ending
  // at 500 and one row of types, the row lies at 510, the next would lie at 530, and the height
  // becomes 545.
  const double legendTop = mapBottom + kLegendRow / 2;
  layout.scaleAt = {kMargin, legendTop};
  std::vector<LegendEntry> types = TypeEntries(c);
  const double inner = request.width - 2 * kMargin;
  // Reads the bar's length and text, so ScaleBar must have run. The 24 is the gap of 6 before the
  // text plus 18 after it.
  const double scaleEnd =
      kMargin + layout.scalePixels + TextWidth(layout.scaleText, kFontSize) + 24;
  double bottom = legendTop + FlowLegend(types, kMargin, legendTop, inner, scaleEnd);
  std::vector<LegendEntry> shading = ShadingEntries(request, layout.legendTitle);
  if (!shading.empty()) {
    layout.legendTitleAt = {kMargin, bottom};
    const double start = kMargin + TextWidth(layout.legendTitle, kFontSize) + 12;
    bottom += FlowLegend(shading, kMargin, bottom, inner, start);
  }
  layout.legend = std::move(types);
  layout.legend.insert(layout.legend.end(), shading.begin(), shading.end());
  layout.height = std::ceil(bottom + kMargin / 2);
}

}  // namespace

MapLayout LayOutMap(const Network& network, const NetworkPlaces& places,
                    const MapRequest& request) {
  Context c{network,
            ListStations(network),
            {},
            TypeColourTable(network, places),
            std::vector<bool>(static_cast<size_t>(network.typeCount), false)};
  // Throws if no name matches, before any of the layout is built.
  const std::vector<std::optional<GeoPosition>> at = PlaceStations(network, c.stations, places);
  std::vector<GeoPosition> located;
  for (const auto& position : at) {
    if (position) located.push_back(*position);
  }
  MapLayout layout;
  layout.width = request.width;
  layout.heading = request.heading;
  layout.fontSize = kFontSize;
  // Counts stations that the places do not mention as well as those listed without coordinates.
  layout.stationsLeftOut = static_cast<int>(at.size() - located.size());
  const double top = HeadingHeight(request);
  // Fitted to the located stations only. With none, the projection has just its two margins for
  // height and no station gets a dot.
  const MapProjection projection(located, request.width, kMargin, top);
  c.dot.resize(at.size());
  for (size_t s = 0; s < at.size(); ++s) {
    if (at[s]) c.dot[s] = projection.Project(*at[s]);
  }
  std::vector<bool> onRoute(at.size(), false);
  for (const int16_t node : request.route) onRoute[StationOf(c.stations, node)] = true;

  // Comes first because it records the types drawn, and because the route appended next must be
  // painted over the links. Only the links fade under a shading; the route keeps its full colour.
  layout.segments = LinkSegments(c, request.shading != Shading::None);
  AddRoute(c, request.route, layout.segments);
  layout.stations = Dots(c, request, onRoute);
  const double mapBottom = top + projection.height();
  // The bounds begin below the heading and end where the map does, so labels that fit them stay
  // clear of the title and the legend.
  layout.labels =
      Labels(c, layout.stations, onRoute, {0, top, request.width, mapBottom}, request.labels);

  // Must precede LayOutLegend, which starts the first legend row to the right of the bar's text.
  ScaleBar(projection.pixelsPerKilometre(), request.width, layout);
  LayOutLegend(c, request, mapBottom, layout);
  return layout;
}
