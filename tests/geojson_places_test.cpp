// SPDX-License-Identifier: GPL-3.0-or-later
// The side file of coordinates: what GeoJsonText writes, read back both by a plain JSON reader
// and by ParseGeoJson; the refusals of ParseGeoJson; the hand-made file of examples/.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/geojson_places.h"
#include "files/network_loading.h"
#include "network/input_error.h"
#include "network/network.h"
#include "support/paths.h"
#include "support/temp_dir.h"

namespace {

// Elm and Oak on Red, Oak on Blue; "Café" to see the code page turned to UTF-8 and back.
Network ThreeStations() {
  Network network;
  network.AppendType("Red", 100);
  network.AppendType("Blue", 100);
  for (const char* name : {"Elm (Red)", "Oak (Red)", "Oak (Blue)", "Caf\xE9 (Blue)"}) {
    network.AppendNode(name);
  }
  return network;
}

NetworkPlaces ThreePlaces() {
  return {{{"Elm", "E1", true, 47.5, 8.25},
           {"Oak", "", true, -33.875, 151.5},
           {"Caf\xE9", "\xC3\xA9t\xC3\xA9", false, 0, 0}},
          {{"Red", "D7263D", "FFFFFF"}, {"Blue", "", ""}}};
}

TEST(GeoJsonPlaces, WritesAFeatureCollectionThatAJsonReaderReads) {
  const nlohmann::json document =
      nlohmann::json::parse(GeoJsonText(ThreeStations(), ThreePlaces()));
  EXPECT_EQ(document["type"], "FeatureCollection");
  const nlohmann::json& features = document["features"];
  ASSERT_EQ(features.size(), 3u);
  EXPECT_EQ(features[0]["type"], "Feature");
  EXPECT_EQ(features[0]["geometry"]["type"], "Point");
  // RFC 7946: longitude first.
  EXPECT_EQ(features[0]["geometry"]["coordinates"], nlohmann::json::parse("[8.25, 47.5]"));
  EXPECT_EQ(features[0]["properties"]["name"], "Elm");
  EXPECT_EQ(features[0]["properties"]["stop_id"], "E1");
  EXPECT_EQ(features[0]["properties"]["lines"], nlohmann::json::parse(R"(["Red"])"));
  EXPECT_EQ(features[1]["properties"]["lines"], nlohmann::json::parse(R"(["Red", "Blue"])"));
  EXPECT_FALSE(features[1]["properties"].contains("stop_id"));
  EXPECT_TRUE(features[2]["geometry"].is_null());
  EXPECT_EQ(features[2]["properties"]["name"], "Caf\xC3\xA9");
  EXPECT_EQ(document["types"], nlohmann::json::parse(R"([
      {"name": "Red", "route_color": "D7263D", "route_text_color": "FFFFFF"},
      {"name": "Blue"}])"));
}

TEST(GeoJsonPlaces, RoundTrips) {
  const NetworkPlaces places = ThreePlaces();
  const NetworkPlaces read = ParseGeoJson(GeoJsonText(ThreeStations(), places));
  ASSERT_EQ(read.stations.size(), places.stations.size());
  for (size_t i = 0; i < places.stations.size(); ++i) {
    SCOPED_TRACE(places.stations[i].name);
    EXPECT_EQ(read.stations[i].name, places.stations[i].name);
    EXPECT_EQ(read.stations[i].stopId, places.stations[i].stopId);
    EXPECT_EQ(read.stations[i].located, places.stations[i].located);
    EXPECT_EQ(read.stations[i].latitude, places.stations[i].latitude);
    EXPECT_EQ(read.stations[i].longitude, places.stations[i].longitude);
  }
  ASSERT_EQ(read.types.size(), 2u);
  EXPECT_EQ(read.types[0].colour, "D7263D");
  EXPECT_EQ(read.types[0].textColour, "FFFFFF");
  EXPECT_EQ(read.types[1].colour, "");
}

TEST(GeoJsonPlaces, RefusesWhatIsNoSideFile) {
  const std::string point = R"("geometry": {"type": "Point", "coordinates": [8, 47]})";
  const auto collection = [](const std::string& feature) {
    return R"({"type": "FeatureCollection", "features": [)" + feature + "]}";
  };
  struct {
    std::string text;
    std::string where;
    std::string message;
  } bad[] = {
      // Cut short: the error lies just past its 43 bytes.
      {R"({"type": "FeatureCollection", "features": [)", "byte 44", "no JSON text"},
      {R"({"type": "Feature"})", "", "no GeoJSON FeatureCollection"},
      // Found by the fuzzer: a number beyond a double ended the program.
      {collection(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5e308,
       47]}, "properties": {"name": "A"}})"),
       "", "a number too large"},
      {R"({"type": 7, "features": []})", "", "no GeoJSON FeatureCollection"},
      {R"({"type": "FeatureCollection"})", "", "has no features"},
      {R"({"type": "FeatureCollection", "features": {}})", "", "is no list"},
      {collection(R"({"type": "Feature", )" + point + R"(, "properties": {}})"), "feature 1",
       "no \"name\""},
      {collection(R"({"type": "Feature", )" + point + "}"), "feature 1", "no properties"},
      {collection(R"({"type": "Feature", "properties": {"name": 5}})"), "feature 1", "no text"},
      {collection(R"({"type": "Feature", "properties": {"name": "A"}}, 3)"), "feature 2",
       "not a Feature"},
      {collection(R"({"type": "Feature", "geometry": {"type": "LineString",
       "coordinates": [[8, 47], [9, 48]]}, "properties": {"name": "A"}})"),
       "feature 1", "no Point"},
      {collection(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8]},
       "properties": {"name": "A"}})"),
       "feature 1", "no coordinates"},
      // Latitude and longitude swapped put the point beyond the pole.
      {collection(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [47, 98]},
       "properties": {"name": "A"}})"),
       "feature 1", "beyond"},
      {R"({"type": "FeatureCollection", "features": [], "types": [{"name": "R",
       "route_color": "#FF0000"}]})",
       "types entry 1", "six hexadecimal digits"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    try {
      ParseGeoJson(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      EXPECT_EQ(error.where(), c.where);
      EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
    }
  }
}

TEST(GeoJsonPlaces, TheExampleNamesEveryStationOfItsScript) {
  const Network network = LoadNetworkFile(SourcePath("examples/small.scr"));
  const NetworkPlaces places = LoadPlacesFile(SourcePath("examples/small.geojson"));
  ASSERT_EQ(places.stations.size(), 6u);
  for (const StationPlace& place : places.stations) {
    SCOPED_TRACE(place.name);
    EXPECT_GE(network.stations().Find(place.name), 0);
    EXPECT_TRUE(place.located);
  }
  EXPECT_EQ(places.types.size(), 3u);
  EXPECT_EQ(SideFilePath("examples/small.scr"), "examples/small.geojson");
}

TEST(GeoJsonPlaces, LoadingSaysWhatFailed) {
  TempDir dir;
  try {
    LoadPlacesFile(dir.File("missing.geojson"));
    ADD_FAILURE() << "a missing file read";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.step(), LoadError::Step::Open);
  }
  try {
    LoadPlacesFile(dir.Write("bad.geojson", R"({"type": "FeatureCollection", "features": [1]})"));
    ADD_FAILURE() << "a bad file read";
  } catch (const LoadError& error) {
    EXPECT_EQ(error.step(), LoadError::Step::Read);
    EXPECT_EQ(std::string(error.what()), "feature 1: not a Feature");
  }
}

}  // namespace
