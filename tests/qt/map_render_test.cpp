// SPDX-License-Identifier: GPL-3.0-or-later
// A map rendered by a real SVG renderer (rsvg-convert, of librsvg): the picture has the size the
// SVG gives, and its pixels at station dots have the dots' colours.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <iterator>
#include <string>

#include "map/map_layout.h"
#include "map/svg_map.h"
#include "network/network.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Three stations on a line going east, 2 minutes apart, and one far off without a link.
Network ThreeOnALine() {
  Network network;
  network.AppendType("Red", 100);
  for (const char* name : {"West (Red)", "Middle (Red)", "East (Red)", "Far (Red)"}) {
    network.AppendNode(name);
  }
  for (int i = 0; i < 2; ++i) {
    network.SetLinkTime(i, i + 1, 120);
    network.SetLinkType(i, i + 1, 0);
    network.SetLinkTime(i + 1, i, 120);
    network.SetLinkType(i + 1, i, 0);
  }
  return network;
}

NetworkPlaces ThreePlaces() {
  return {{{"West", "", true, 50, 8},
           {"Middle", "", true, 50.02, 8.1},
           {"East", "", true, 50, 8.2},
           {"Far", "", true, 49.95, 8.2}},
          {{"Red", "FF0000", ""}}};
}

QImage Render(const std::string& svg, const TempDir& dir) {
  const std::string source = dir.Write("map.svg", svg);
  const std::string png = dir.File("map.png");
  const ProgramResult result = RunProgram("/usr/bin/rsvg-convert", {"-o", png, source});
  EXPECT_EQ(result.exitCode, 0) << "rsvg-convert (Debian librsvg2-bin): " << result.err;
  return QImage(QString::fromStdString(png));
}

void ExpectColourAt(const QImage& image, MapPoint at, Rgb colour) {
  const QColor pixel = image.pixelColor(static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_NEAR(pixel.red(), colour.red, 2);
  EXPECT_NEAR(pixel.green(), colour.green, 2);
  EXPECT_NEAR(pixel.blue(), colour.blue, 2);
}

TEST(MapRender, DotsHaveTheirReachColours) {
  MapRequest request;
  request.width = 600;
  request.heading = {"A reach"};
  request.shading = Shading::Reach;
  request.reachLimit = 600;
  // In list order (East, Far, Middle, West): 9 minutes, unreached, 2, 0.
  request.values = {540, -1, 120, 0};
  const MapLayout layout = LayOutMap(ThreeOnALine(), ThreePlaces(), request);
  const TempDir dir;
  const QImage image = Render(MapSvg(layout), dir);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 600);
  EXPECT_EQ(image.height(), static_cast<int>(layout.height));
  const ReachScale scale(600);
  struct {
    const char* station;
    Rgb fill;
  } cases[] = {
      {"West", scale.StepColour(0)},  // the start: the first of two steps, darkest
      {"East", scale.StepColour(1)},  // 5 to 10 minutes: the lightest
      {"Middle", scale.StepColour(0)},
      {"Far", Rgb{225, 225, 225}},  // unreached: pale
  };
  ASSERT_EQ(layout.stations.size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    const auto dot = std::find_if(layout.stations.begin(), layout.stations.end(),
                                  [&](const MapStation& s) { return s.name == c.station; });
    ASSERT_NE(dot, layout.stations.end());
    EXPECT_EQ(dot->fill, c.fill);
    // The pixel whose square holds the dot's centre lies wholly inside the dot.
    ExpectColourAt(image, dot->at, c.fill);
  }
  EXPECT_NE(scale.StepColour(0), scale.StepColour(1));
}

}  // namespace
