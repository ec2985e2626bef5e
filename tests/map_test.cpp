// SPDX-License-Identifier: GPL-3.0-or-later
// Maps of a network: the projection and its fit, the label placement, the colours of a reach and
// of a comparison, what is drawn of the links, and the SVG text (checked by an XML parser).

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/station_changes.h"
#include "files/gtfs_import.h"
#include "map/colour_scales.h"
#include "map/label_placement.h"
#include "map/map_layout.h"
#include "map/map_projection.h"
#include "map/svg_map.h"
#include "map/svg_text.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/station_list.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// --- Projection ----------------------------------------------------------------------------

TEST(MapProjection, FitsTheWidthNorthUp) {
  // Two degrees of longitude at about 60 degrees north are about as wide as one of latitude.
  const std::vector<GeoPosition> at = {{60, 10}, {61, 10}, {60, 12}, {60.5, 11}};
  const MapProjection projection(at, 1000, 30, 50);
  const double cosine = std::cos(60.375 * M_PI / 180);  // of the mean latitude
  const double perDegree = 940 / (2 * cosine);          // pixels per degree of latitude
  struct {
    GeoPosition position;
    double x;
    double y;
  } cases[] = {
      {{60.5, 10}, 30, 80 + perDegree / 2},  // the west edge, less the margin
      {{60, 12}, 970, 80 + perDegree},       // the east and the south edge
      {{61, 11}, 500, 80},                   // the north edge, below the heading and margin
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position.longitude);
    const MapPoint p = projection.Project(c.position);
    EXPECT_NEAR(p.x, c.x, 1e-6);
    EXPECT_NEAR(p.y, c.y, 1e-6);
  }
  EXPECT_NEAR(projection.height(), perDegree + 60, 1e-6);
  EXPECT_NEAR(projection.pixelsPerKilometre(), perDegree / 111.19493, 1e-3);
}

TEST(MapProjection, OnePointLiesInTheMiddleAndATallNetworkIsCentred) {
  const MapProjection one({{47, 8}}, 800, 30, 0);
  EXPECT_NEAR(one.Project({47, 8}).x, 400, 1e-9);
  EXPECT_NEAR(one.Project({47, 8}).y, 30, 1e-9);
  // Ten degrees north-south, a hundredth east-west: fitted to twice the width in height.
  const MapProjection tall({{0, 0}, {10, 0.01}}, 800, 30, 0);
  EXPECT_NEAR(tall.height(), 2 * 740 + 60, 1e-6);
  EXPECT_NEAR((tall.Project({0, 0}).x + tall.Project({10, 0.01}).x) / 2, 400, 1e-6);
}

// --- Labels --------------------------------------------------------------------------------

// Whether any two of the boxes overlap.
bool AnyOverlap(const std::vector<PlacedLabel>& labels) {
  for (size_t i = 0; i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (labels[i].box.Overlaps(labels[j].box)) return true;
    }
  }
  return false;
}

TEST(LabelPlacement, AutoNeverOverlapsALabelOrADot) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0, 400);
    std::uniform_int_distribution<int> lines(1, 4);
    std::vector<LabelRequest> requests;
    std::vector<Box> dots;
    for (int i = 0; i < 150; ++i) {
      const MapPoint at{coordinate(random), coordinate(random)};
      requests.push_back({i, at, 20.0 + lines(random) * 10, 12, 3, lines(random), false});
      dots.push_back({at.x - 3, at.y - 3, at.x + 3, at.y + 3});
    }
    const Box bounds{0, 0, 400, 400};
    const std::vector<PlacedLabel> placed = PlaceLabels(requests, dots, bounds, LabelMode::Auto);
    EXPECT_GT(placed.size(), 20u);
    EXPECT_FALSE(AnyOverlap(placed));
    for (const PlacedLabel& label : placed) {
      EXPECT_TRUE(label.box.Inside(bounds));
      for (const Box& dot : dots) EXPECT_FALSE(label.box.Overlaps(dot));
    }
  }
}

TEST(LabelPlacement, StationsOfMoreLinesAndForcedOnesComeFirst) {
  // Three dots in a row, 10 px apart: only one label of 40 px fits on either side.
  const auto request = [](int station, double x, int priority, bool forced) {
    return LabelRequest{station, {x, 50}, 40, 12, 2, priority, forced};
  };
  const Box bounds{0, 0, 100, 100};
  const std::vector<Box> dots;
  struct {
    std::vector<LabelRequest> requests;
    int first;  // the station whose label comes first
  } cases[] = {
      {{request(0, 50, 1, false), request(1, 52, 3, false)}, 1},
      {{request(0, 50, 3, false), request(1, 52, 1, true)}, 1},
  };
  for (const auto& c : cases) {
    const std::vector<PlacedLabel> placed = PlaceLabels(c.requests, dots, bounds, LabelMode::Auto);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0].station, c.first);
    EXPECT_FALSE(AnyOverlap(placed));
  }
  const std::vector<LabelRequest> two = {request(0, 50, 1, false), request(1, 52, 1, false)};
  EXPECT_EQ(PlaceLabels(two, dots, bounds, LabelMode::All).size(), 2u);
  EXPECT_TRUE(PlaceLabels(two, dots, bounds, LabelMode::None).empty());
}

// --- Colours -------------------------------------------------------------------------------

TEST(ColourScales, ReachStepsOfFiveMinutesUpToTheLimit) {
  struct {
    int32_t limit;
    int32_t seconds;
    int step;
  } cases[] = {
      {1800, 0, 0},     {1800, 299, 0}, {1800, 300, 1}, {1800, 1799, 5},
      {1800, 1800, 5},                   // the limit itself still counts
      {1800, 1801, -1}, {1800, -1, -1},  // beyond, unreached
      {450, 449, 1},    {450, 451, -1}, {0, 0, 0},      {0, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.seconds));
    EXPECT_EQ(ReachScale(c.limit).Step(c.seconds), c.step);
  }
  EXPECT_EQ(ReachScale(1800).steps(), 6);
  EXPECT_EQ(ReachScale(1801).steps(), 7);
  // From dark to light: the sum of the channels grows with the step.
  const ReachScale scale(3600);
  for (int k = 1; k < scale.steps(); ++k) {
    const Rgb a = scale.StepColour(k - 1);
    const Rgb b = scale.StepColour(k);
    EXPECT_LT(a.red + a.green + a.blue, b.red + b.green + b.blue) << k;
  }
}

TEST(ColourScales, ChangesDivergeFromTheMiddle) {
  struct {
    double largest;
    double change;
    int klass;
  } cases[] = {
      {100, 0, 3},   {100, 120, 6}, {100, -120, 0},  // the bound: 2 minutes
      {100, 40, 4},  {100, -40, 2}, {100, 19, 3},
      {100, 500, 6}, {0, 0, 3},     {0, 60, 6},  // at least a minute
      {290, 300, 6}, {290, 100, 4},              // 5 minutes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.largest) + " " + std::to_string(c.change));
    EXPECT_EQ(ChangeScale(c.largest).Class(c.change), c.klass);
  }
  EXPECT_EQ(ChangeScale(100).bound(), 120);
  EXPECT_EQ(ChangeScale(290).bound(), 300);
  EXPECT_EQ(ChangeScale::ClassColour(3), (Rgb{247, 247, 247}));
  EXPECT_GT(ChangeScale::ClassColour(0).blue, ChangeScale::ClassColour(0).red);
  EXPECT_GT(ChangeScale::ClassColour(6).red, ChangeScale::ClassColour(6).blue);
}

// --- The layout ----------------------------------------------------------------------------

// A line A - B - C - D going east (Red, both ways), a change at B to Blue going north to E, one
// way; 60 s a ride.
Network Line() {
  Network network;
  network.AppendType("Red", 100);
  network.AppendType("Blue", 100);
  network.AppendType("Walk", 100);
  for (const char* name : {"A (Red)", "B (Red)", "C (Red)", "D (Red)", "B (Blue)", "E (Blue)"}) {
    network.AppendNode(name);
  }
  const auto link = [&](int from, int to, int16_t type) {
    network.SetLinkTime(from, to, 60);
    network.SetLinkType(from, to, type);
  };
  for (int i = 0; i < 3; ++i) {
    link(i, i + 1, 0);
    link(i + 1, i, 0);
  }
  link(1, 4, 2);
  link(4, 1, 2);
  link(4, 5, 1);
  return network;
}

NetworkPlaces LinePlaces() {
  NetworkPlaces places;
  const char* names[] = {"A", "B", "C", "D", "E"};
  const GeoPosition at[] = {{50, 8}, {50, 8.1}, {50, 8.2}, {50, 8.3}, {50.05, 8.1}};
  for (size_t i = 0; i < 5; ++i) {
    places.stations.push_back({names[i], "", true, at[i].latitude, at[i].longitude});
  }
  places.types = {{"Red", "FF0000", ""}, {"Blue", "0000FF", ""}};
  return places;
}

const MapStation* Dot(const MapLayout& layout, const std::string& name) {
  for (const MapStation& s : layout.stations) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

TEST(MapLayout, LinksOnceInTheirColoursWithoutChanges) {
  const MapLayout layout = LayOutMap(Line(), LinePlaces(), {});
  // A-B, B-C, C-D in red (both directions once), B-E in blue; the change at B not at all.
  ASSERT_EQ(layout.segments.size(), 4u);
  int red = 0;
  for (const MapSegment& s : layout.segments) red += s.colour == Rgb{255, 0, 0} ? 1 : 0;
  EXPECT_EQ(red, 3);
  EXPECT_EQ(layout.segments.back().colour, (Rgb{0, 0, 255}));
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[0].text, "Red");
  // Dots where the stations lie: A west, D east, E north of B.
  EXPECT_NEAR(Dot(layout, "A")->at.x, 30, 1e-6);
  EXPECT_NEAR(Dot(layout, "D")->at.x, 1170, 1e-6);
  EXPECT_NEAR(Dot(layout, "E")->at.x, Dot(layout, "B")->at.x, 1e-6);
  EXPECT_LT(Dot(layout, "E")->at.y, Dot(layout, "B")->at.y);
  // 21.4 km on 1140 px: a fifth of the width is 4.5 km.
  EXPECT_EQ(layout.scaleText, "2 km");
}

TEST(MapLayout, StationsWithoutPlacesAreLeftOutAndCounted) {
  NetworkPlaces places = LinePlaces();
  places.stations[2].located = false;                      // C without coordinates
  places.stations.pop_back();                              // E not in the file
  places.stations.push_back({"Nowhere", "", true, 1, 1});  // not in the network
  places.types.clear();                                    // no colours: grey
  const MapLayout layout = LayOutMap(Line(), places, {});
  EXPECT_EQ(layout.stationsLeftOut, 2);
  EXPECT_EQ(layout.stations.size(), 3u);
  ASSERT_EQ(layout.segments.size(), 1u);  // A-B only
  EXPECT_EQ(layout.segments[0].colour, (Rgb{150, 150, 150}));

  const NetworkPlaces strangers{{{"X", "", true, 1, 1}, {"Y", "", true, 2, 2}}, {}};
  try {
    LayOutMap(Line(), strangers, {});
    ADD_FAILURE() << "a file of other stations drawn";
  } catch (const InputError& error) {
    EXPECT_NE(error.message().find("none of its 2 station names"), std::string::npos);
  }
}

TEST(MapLayout, ReachColoursFollowTheTimes) {
  MapRequest request;
  request.shading = Shading::Reach;
  request.reachLimit = 900;
  // In list order A B C D E: 0, 5 minutes, 10, beyond 15, unreached.
  request.values = {0, 300, 600, 1000, -1};
  const MapLayout layout = LayOutMap(Line(), LinePlaces(), request);
  const ReachScale scale(900);
  struct {
    const char* station;
    int step;
  } cases[] = {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}, {"E", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    const Rgb fill = Dot(layout, c.station)->fill;
    EXPECT_EQ(fill, c.step < 0 ? (Rgb{225, 225, 225}) : scale.StepColour(c.step));
  }
  EXPECT_EQ(layout.legendTitle, "Minutes:");
  EXPECT_EQ(layout.legend.back().text, "beyond");
}

TEST(MapLayout, ComparisonColoursFollowTheMeanChanges) {
  // The old network's Red ride C - D took 60 s; the new one's takes 180 s, both ways.
  const Network before = Line();
  Network after = Line();
  after.SetLinkTime(2, 3, 180);
  after.SetLinkTime(3, 2, 180);
  const std::vector<double> means = MeanStationChanges(before, after, 3);
  // From A, B and C one of four destinations is 120 s further (D), from D all three are; E
  // reaches no station in either network.
  ASSERT_EQ(means.size(), 5u);
  EXPECT_DOUBLE_EQ(means[0], 120.0 / 4);
  EXPECT_DOUBLE_EQ(means[2], 120.0 / 4);
  EXPECT_DOUBLE_EQ(means[3], 120.0);
  EXPECT_TRUE(std::isnan(means[4]));

  MapRequest request;
  request.shading = Shading::Change;
  request.values = means;
  const MapLayout layout = LayOutMap(after, LinePlaces(), request);
  const ChangeScale scale(120);
  EXPECT_EQ(Dot(layout, "A")->fill, ChangeScale::ClassColour(scale.Class(30)));
  EXPECT_EQ(Dot(layout, "D")->fill, ChangeScale::ClassColour(6));
  EXPECT_EQ(Dot(layout, "E")->fill, (Rgb{225, 225, 225}));
  EXPECT_EQ(ChangeScale::ClassColour(scale.Class(30)), ChangeScale::ClassColour(4));
}

TEST(MapLayout, TheRouteIsDrawnThickAndItsStationsLabelled) {
  MapRequest request;
  request.labels = LabelMode::None;
  request.route = {0, 1, 2};  // A (Red), B (Red), C (Red)
  const MapLayout plain = LayOutMap(Line(), LinePlaces(), {});
  const MapLayout layout = LayOutMap(Line(), LinePlaces(), request);
  // A casing and a ride for each of the two rides.
  ASSERT_EQ(layout.segments.size(), plain.segments.size() + 4);
  EXPECT_GT(layout.segments.back().width, plain.segments.back().width);
  request.labels = LabelMode::Auto;
  const MapLayout labelled = LayOutMap(Line(), LinePlaces(), request);
  EXPECT_GT(Dot(labelled, "A")->radius, Dot(plain, "A")->radius);
  // The route's stations first, B (two lines) before A and C; then D and E.
  ASSERT_EQ(labelled.labels.size(), 5u);
  EXPECT_EQ(labelled.labels[0].station, 1);
  EXPECT_LT(labelled.labels[1].station, 3);
  EXPECT_LT(labelled.labels[2].station, 3);
}

// --- The real subway -----------------------------------------------------------------------

TEST(MapLayout, TheSubwayAt1600PixelsLabelsAThirdWithoutOverlap) {
  const GtfsImport subway = ImportGtfs(SourcePath("tests/data/gtfs/mta-subway-weekday.zip"), {});
  MapRequest request;
  request.width = 1600;
  const MapLayout layout = LayOutMap(subway.network, subway.places, request);
  EXPECT_EQ(layout.stationsLeftOut, 0);
  EXPECT_GE(layout.labels.size() * 3, layout.stations.size()) << layout.labels.size();
  EXPECT_FALSE(AnyOverlap(layout.labels));
}

// --- SVG -----------------------------------------------------------------------------------

TEST(MapSvg, EscapesTextAndParsesAsXml) {
  std::string escaped;
  AppendEscaped(escaped, "A&B <\"x\"> 'y' \x01 \xC3\xA9 \xFF");
  EXPECT_EQ(escaped,
            "A&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos; \xEF\xBF\xBD \xC3\xA9 \xEF\xBF\xBD");

  Network network;
  network.AppendType("R&D", 100);
  network.AppendNode("A&<B> (R&D)");
  network.AppendNode("Caf\xE9 (R&D)");
  network.SetLinkTime(0, 1, 60);
  network.SetLinkType(0, 1, 0);
  const NetworkPlaces places{{{"A&<B>", "", true, 50, 8}, {"Caf\xE9", "", true, 50.1, 8.1}},
                             {{"R&D", "00FF00", ""}}};
  MapRequest request;
  request.heading = {"Title <&>", "Note \"quoted\""};
  request.labels = LabelMode::All;
  const std::string svg = MapSvg(LayOutMap(network, places, request));
  EXPECT_NE(svg.find("Title &lt;&amp;&gt;"), std::string::npos);
  EXPECT_NE(svg.find(">A&amp;&lt;B&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Caf\xC3\xA9</text>"), std::string::npos);
  EXPECT_NE(svg.find(">R&amp;D</text>"), std::string::npos);
  const TempDir dir;
  const std::string path = dir.Write("map.svg", svg);
  const ProgramResult parsed = RunProgram("/usr/bin/xmllint", {"--noout", path});
  EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
  EXPECT_EQ(parsed.err, "");
}

}  // namespace
