// SPDX-License-Identifier: GPL-3.0-or-later
// Where the GTFS import places the stations of the network it makes, and the colours it gives
// their types: small feeds for the rules, the two real feeds for the whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "files/gtfs_feed.h"
#include "files/gtfs_import.h"
#include "network/node_names.h"
#include "support/gtfs_feeds.h"
#include "support/paths.h"

namespace {

const std::string kStopTimesHeader = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";

GtfsImport Import(const FeedTables& tables) {
  const auto feed = OpenGtfsZipBytes(FeedZipBytes(tables));
  return ImportGtfs(*feed, {});
}

// One trip of Red through North (a station with its own point), South (a station without one,
// whose second platform has one), Loose (a stop of its own, spaces around its numbers), Pole
// (off the earth) and the two Hub stations that transfers.txt merges; Blue and Green stop at
// North too.
FeedTables PlacedFeed() {
  return {
      {"stops.txt",
       "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
       "N,North,10.5,20.25,1,\nN1,North,11,21,0,N\n"
       "S,South,,,1,\nS1,South,,,0,S\nS2,South,12,-22,0,S\n"
       "L,Loose, 40.5 ,+8,,\nP,Pole,95,8,,\n"
       "H1,Hub,1,1,,\nH2,Hub,2,2,,\n"},
      {"routes.txt",
       "route_id,route_short_name,route_type,route_color,route_text_color\n"
       "R,Red,1,ff0000,\nB,Blue,1,#00ff00,000000\nG,Green,1,green,\n"},
      {"trips.txt", "route_id,service_id,trip_id\nR,S,T1\nB,S,T2\nG,S,T3\n"},
      {"stop_times.txt", kStopTimesHeader + "T1,08:00:00,08:00:00,H2,1\n"
                                            "T1,08:02:00,08:02:00,S1,2\n"
                                            "T1,08:04:00,08:04:00,N1,3\n"
                                            "T1,08:06:00,08:06:00,L,4\n"
                                            "T1,08:08:00,08:08:00,P,5\n"
                                            "T1,08:10:00,08:10:00,H1,6\n"
                                            "T2,09:00:00,09:00:00,N1,1\n"
                                            "T2,09:05:00,09:05:00,L,2\n"
                                            "T3,09:00:00,09:00:00,N1,1\n"
                                            "T3,09:05:00,09:05:00,P,2\n"},
      {"transfers.txt", "from_stop_id,to_stop_id,transfer_type\nH1,H2,0\n"},
  };
}

TEST(GtfsPlaces, StationsLieWhereTheirFirstGtfsStationLies) {
  const GtfsImport imported = Import(PlacedFeed());
  struct {
    const char* name;
    const char* stopId;
    bool located;
    double latitude;
    double longitude;
  } expected[] = {
      // In the network's station order: Red's stations as its trip first stops there.
      {"Hub", "H1", true, 1, 1},          // merged: the first in stops.txt
      {"South", "S", true, 12, -22},      // the station's first stop with a point
      {"North", "N", true, 10.5, 20.25},  // the station's own point, not its platform's
      {"Loose", "L", true, 40.5, 8},     {"Pole", "P", false, 0, 0},
  };
  const auto& stations = imported.places.stations;
  ASSERT_EQ(stations.size(), std::size(expected));
  for (size_t i = 0; i < stations.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(stations[i].name, expected[i].name);
    EXPECT_EQ(stations[i].stopId, expected[i].stopId);
    EXPECT_EQ(stations[i].located, expected[i].located);
    if (!expected[i].located) continue;
    EXPECT_DOUBLE_EQ(stations[i].latitude, expected[i].latitude);
    EXPECT_DOUBLE_EQ(stations[i].longitude, expected[i].longitude);
  }
}

TEST(GtfsPlaces, TypesTakeTheirRoutesColours) {
  const GtfsImport imported = Import(PlacedFeed());
  struct {
    const char* type;
    const char* colour;
    const char* textColour;
  } expected[] = {
      {"Red", "FF0000", ""},
      {"Blue", "00FF00", "000000"},  // written as in HTML
      {"Green", "", ""},             // no colour of six hexadecimal digits
      {"<Intersection>", "", ""},
  };
  const auto& types = imported.places.types;
  ASSERT_EQ(types.size(), std::size(expected));
  for (size_t i = 0; i < types.size(); ++i) {
    SCOPED_TRACE(expected[i].type);
    EXPECT_EQ(types[i].name, expected[i].type);
    EXPECT_EQ(types[i].colour, expected[i].colour);
    EXPECT_EQ(types[i].textColour, expected[i].textColour);
  }
}

TEST(GtfsPlaces, RealFeedsPlaceEveryStation) {
  struct {
    const char* feed;
    const char* station;
    const char* stopId;
    double latitude;
    double longitude;
  } cases[] = {
      {"mta-subway-weekday.zip", "Times Sq-42 St", "127", 40.75529, -73.987495},
      {"mta-lirr.zip", "Penn Station", "237", 40.75058844, -73.99358408},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    const GtfsImport imported =
        ImportGtfs(SourcePath(std::string("tests/data/gtfs/") + c.feed), {});
    const auto& stations = imported.places.stations;
    ASSERT_EQ(static_cast<int>(stations.size()), imported.summary.stations);
    int located = 0;
    for (size_t i = 0; i < stations.size(); ++i) {
      located += stations[i].located ? 1 : 0;
      // The network's station order: each station at its first node.
      const int node = imported.network.stations().Find(stations[i].name);
      ASSERT_GE(node, 0) << stations[i].name;
      if (i > 0) {
        EXPECT_LT(imported.network.stations().Find(stations[i - 1].name), node);
      }
    }
    EXPECT_EQ(located, imported.summary.stations);
    const auto found = std::find_if(stations.begin(), stations.end(),
                                    [&](const StationPlace& p) { return p.name == c.station; });
    ASSERT_NE(found, stations.end());
    EXPECT_EQ(found->stopId, c.stopId);
    EXPECT_DOUBLE_EQ(found->latitude, c.latitude);
    EXPECT_DOUBLE_EQ(found->longitude, c.longitude);
    EXPECT_EQ(static_cast<int>(imported.places.types.size()), imported.network.typeCount);
  }
}

}  // namespace
