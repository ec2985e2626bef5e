// SPDX-License-Identifier: GPL-3.0-or-later
// The GTFS import on small hand-made feeds, one group of cases per rule: reading, routes, trips,
// stations, nodes, ride links, change links, walking links and the node limit.

#include "files/gtfs_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "files/gtfs_feed.h"
#include "files/gtfs_service_days.h"
#include "files/loading_memory.h"
#include "network/input_error.h"
#include "support/gtfs_feeds.h"
#include "support/memory_limit.h"
#include "support/network_lookup.h"
#include "support/temp_dir.h"

namespace {

const std::string kStopTimesHeader = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
const std::string kTransfersHeader = "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n";

// Alpha - Beta - Gamma on the route Red: 2 and 2.5 minutes.
FeedTables BaseFeed() {
  return {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,Beta\nC,Gamma\n"},
      {"routes.txt", "route_id,route_short_name,route_type\nR,Red,1\n"},
      {"trips.txt", "route_id,service_id,trip_id\nR,S,T1\n"},
      {"stop_times.txt", kStopTimesHeader + "T1,08:00:00,08:00:00,A,1\n"
                                            "T1,08:02:00,08:02:30,B,2\n"
                                            "T1,08:05:00,08:05:00,C,3\n"},
  };
}

GtfsImport Import(const FeedTables& tables, const GtfsOptions& options = {}) {
  const auto feed = OpenGtfsZipBytes(FeedZipBytes(tables));
  return ImportGtfs(*feed, options);
}

// The error an import of the feed throws; fails the test when it throws none.
InputError Refusal(const FeedTables& tables, const GtfsOptions& options = {}) {
  try {
    Import(tables, options);
  } catch (const InputError& error) {
    return error;
  }
  ADD_FAILURE() << "the feed was not refused";
  return InputError("");
}

// --- 1. Reading ----------------------------------------------------------------------------

TEST(GtfsReading, TheBaseFeedGivesOneLine) {
  const GtfsImport imported = Import(BaseFeed());
  const Network& network = imported.network;
  EXPECT_EQ(network.nodeNames,
            (std::vector<std::string>{"Alpha (Red)", "Beta (Red)", "Gamma (Red)"}));
  EXPECT_EQ(network.typeNames, (std::vector<std::string>{"Red", "<Intersection>"}));
  EXPECT_EQ(network.typeSpeed, (std::vector<uint16_t>{100, 100}));
  EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), 120);
  EXPECT_EQ(Time(network, "Beta (Red)", "Gamma (Red)"), 150);
  EXPECT_EQ(Time(network, "Beta (Red)", "Alpha (Red)"), -1);  // no trip goes back
  EXPECT_EQ(imported.summary.stations, 3);
  EXPECT_EQ(imported.summary.nodes, 3);
  EXPECT_EQ(imported.summary.links, 2);
  EXPECT_EQ(imported.summary.types, 2);
  EXPECT_EQ(imported.summary.tripsUsed, 1);
  EXPECT_EQ(imported.summary.SkippedRows(), 0);
}

TEST(GtfsReading, CsvFormsThatGiveTheSameNetwork) {
  const Network expected = Import(BaseFeed()).network;
  struct {
    const char* what;
    const char* table;
    std::string text;
  } cases[] = {
      {"byte-order mark and CR LF", "stops.txt",
       "\xEF\xBB\xBFstop_id,stop_name\r\nA,Alpha\r\nB,Beta\r\nC,Gamma\r\n"},
      {"columns in another order, unknown ones, quotes", "stops.txt",
       "zone,\"stop_name\",stop_id\n1,\"Alpha\",A\n\"x, \"\"y\"\"\nz\",Beta,B\n2,Gamma,\"C\"\n"},
      {"no line end after the last row, blank lines", "stops.txt",
       "stop_id,stop_name\n\nA,Alpha\nB,Beta\n\nC,Gamma"},
      {"spaces around header names, short rows", "routes.txt",
       " route_id , route_short_name ,route_type,route_color\nR,Red,1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FeedTables tables = BaseFeed();
    tables[c.table] = c.text;
    const Network network = Import(tables).network;
    EXPECT_EQ(network.nodeNames, expected.nodeNames);
    EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), 120);
    EXPECT_EQ(Time(network, "Beta (Red)", "Gamma (Red)"), 150);
  }
}

TEST(GtfsReading, AFolderOfTablesAndAZipWithASubfolderReadAlike) {
  const TempDir dir;
  WriteFeedFolder(dir.File("feed"), BaseFeed());
  EXPECT_EQ(ImportGtfs(dir.File("feed"), {}).network.nodeNames,
            Import(BaseFeed()).network.nodeNames);
  const std::string zip = dir.Write("nested.zip", FeedZipBytes(BaseFeed(), "feed/"));
  EXPECT_EQ(ImportGtfs(zip, {}).network.nodeCount, 3);
}

TEST(GtfsReading, RefusedFeedsSayWhatAndWhere) {
  struct {
    const char* what;
    const char* table;
    std::string text;  // empty: the table is left out
    std::string where;
    std::string message;
  } cases[] = {
      {"no stops", "stops.txt", "", "stops.txt", "the feed has no such table"},
      {"no routes", "routes.txt", "", "routes.txt", "the feed has no such table"},
      {"no trips", "trips.txt", "", "trips.txt", "the feed has no such table"},
      {"no stop times", "stop_times.txt", "", "stop_times.txt", "the feed has no such table"},
      {"no stop_name column", "stops.txt", "stop_id,name\nA,Alpha\n", "stops.txt line 1",
       "no column stop_name"},
      {"no route_type column", "routes.txt", "route_id\nR\n", "routes.txt line 1",
       "no column route_type"},
      {"no stop_sequence column", "stop_times.txt",
       "trip_id,arrival_time,departure_time,stop_id\nT1,,,A\n", "stop_times.txt line 1",
       "no column stop_sequence"},
      {"quote inside a field", "stops.txt", "stop_id,stop_name\nA,Al\"pha\n", "stops.txt line 2",
       "a quote inside a field that does not begin with one"},
      {"text after a closing quote", "stops.txt", "stop_id,stop_name\nA,\n\"B\"x,Beta\n",
       "stops.txt line 3", "text after the closing quote of a field"},
      {"quoted field never closed", "stop_times.txt",
       kStopTimesHeader + "T1,08:00:00,08:00:00,A,1\nT1,\"08:00:00,08:00:00,B,2\nT1\n",
       "stop_times.txt line 3", "a quoted field that the table ends inside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FeedTables tables = BaseFeed();
    if (c.text.empty()) {
      tables.erase(c.table);
    } else {
      tables[c.table] = c.text;
    }
    const InputError error = Refusal(tables);
    EXPECT_EQ(error.where(), c.where);
    EXPECT_EQ(error.message(), c.message);
  }
}

TEST(GtfsReading, NotAZipIsRefused) {
  const TempDir dir;
  EXPECT_THROW(ImportGtfs(dir.Write("feed.zip", "PK but no zip"), {}), InputError);
  EXPECT_THROW(ImportGtfs(dir.File("missing.zip"), {}), InputError);
}

TEST(GtfsReading, BadRowsAreSkippedCountedAndTheFirstNamed) {
  FeedTables tables = BaseFeed();
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,A,1\n"
                             "T9,08:01:00,08:01:00,A,1\n"  // unknown trip
                             "T1,08:02:00,08:02:30,Q,2\n"  // unknown stop
                             "T1,8:2:00,,B,2\n"            // unreadable time
                             "T1,08:02:00,08:02:30,B,2\n"
                             "T1,08:05:00,08:05:00,C,3\n";
  const GtfsImport imported = Import(tables);
  EXPECT_EQ(imported.summary.SkippedRows(), 3);
  EXPECT_EQ(imported.summary.skipped,
            (std::vector<std::pair<std::string, int64_t>>{
                {"unknown trip", 1}, {"unknown stop", 1}, {"unreadable time", 1}}));
  EXPECT_EQ(imported.summary.skippedExamples,
            (std::vector<std::string>{"stop_times.txt line 3: unknown trip \"T9\"",
                                      "stop_times.txt line 4: unknown stop \"Q\"",
                                      "stop_times.txt line 5: unreadable time"}));
  EXPECT_EQ(Time(imported.network, "Alpha (Red)", "Beta (Red)"), 120);
}

// --- 2. Routes -----------------------------------------------------------------------------

TEST(GtfsRoutes, OnlyRailLikeRouteTypesByDefault) {
  struct {
    int type;
    bool taken;
  } cases[] = {{0, true},   {1, true},   {2, true},     {3, false},   {4, false},   {5, true},
               {6, false},  {7, true},   {11, true},    {12, true},   {13, false},  {99, false},
               {100, true}, {199, true}, {200, false},  {400, true},  {499, true},  {700, false},
               {900, true}, {999, true}, {1000, false}, {1400, true}, {1499, true}, {1500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    FeedTables tables = BaseFeed();
    tables["routes.txt"] =
        "route_id,route_short_name,route_type\nR,Red," + std::to_string(c.type) + "\n";
    if (c.taken) {
      EXPECT_EQ(Import(tables).network.nodeCount, 3);
    } else {
      const std::string type = std::to_string(c.type);
      EXPECT_EQ(Refusal(tables).message(),
                "the feed gives no nodes: its route is of route_type " + type);
    }
  }
}

// Three routes of three agencies and types, each with one trip over its own two stops.
FeedTables ThreeRoutes() {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] = "stop_id,stop_name\nA,Alpha\nB,Beta\nC,Gamma\nD,Delta\n";
  tables["routes.txt"] =
      "route_id,agency_id,route_short_name,route_long_name,route_type\n"
      "R,X,Red,Red Line,1\nB,Y,,Blue Line,3\nG,Z,,,2\n";
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,S,T1\nB,S,T2\nG,S,T3\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,A,1\nT1,08:01:00,08:01:00,B,2\n"
                             "T2,08:00:00,08:00:00,B,1\nT2,08:01:00,08:01:00,C,2\n"
                             "T3,08:00:00,08:00:00,C,1\nT3,08:01:00,08:01:00,D,2\n";
  return tables;
}

TEST(GtfsRoutes, FiltersAndLabels) {
  struct {
    const char* what;
    GtfsOptions options;
    std::vector<std::string> types;
  } cases[] = {
      {"default: the bus route is left out", {}, {"Red", "G", "<Intersection>"}},
      {"all types",
       [] {
         GtfsOptions o;
         o.routeTypes = GtfsOptions::AllRouteTypes();
         return o;
       }(),
       {"Red", "Blue Line", "G", "<Intersection>"}},
      {"a list of types",
       [] {
         GtfsOptions o;
         o.routeTypes = {{3, 3}, {2, 2}};
         return o;
       }(),
       {"Blue Line", "G", "<Intersection>"}},
      {"route ids",
       [] {
         GtfsOptions o;
         o.routeIds = {"G", "B"};
         return o;
       }(),
       {"G", "<Intersection>"}},
      {"agency ids",
       [] {
         GtfsOptions o;
         o.agencyIds = {"X"};
         return o;
       }(),
       {"Red", "<Intersection>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Import(ThreeRoutes(), c.options).network.typeNames, c.types);
  }
}

TEST(GtfsRoutes, EveryChosenRouteGetsATypeEvenWithoutTripsAndLabelsAreCut) {
  FeedTables tables = BaseFeed();
  const std::string longName(45, 'L');
  tables["routes.txt"] = "route_id,route_long_name,route_type\nE,Empty,1\nR," + longName + ",1\n";
  const Network network = Import(tables).network;
  EXPECT_EQ(network.typeNames,
            (std::vector<std::string>{"Empty", std::string(40, 'L'), "<Intersection>"}));
  EXPECT_EQ(network.nodeNames.front(), "Alpha (" + std::string(40, 'L') + ")");
}

TEST(GtfsRoutes, AgencyOfAFeedWithOneAgencyNeedsNoAgencyIdInRoutes) {
  FeedTables tables = BaseFeed();
  tables["agency.txt"] = "agency_id,agency_name\nLI,Long Island\n";
  GtfsOptions options;
  options.agencyIds = {"LI"};
  EXPECT_EQ(Import(tables, options).network.nodeCount, 3);
  options.agencyIds = {"NYC"};
  EXPECT_EQ(Refusal(tables, options).message(), "the feed gives no nodes: its route is left out");
}

// --- 3. Trips ------------------------------------------------------------------------------

TEST(GtfsTrips, ADateTakesTheTripsWhoseServiceRunsThatDay) {
  FeedTables tables = ThreeRoutes();
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,WEEK,T1\nB,ADDED,T2\nG,GONE,T3\n";
  tables["calendar.txt"] =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
      "WEEK,1,1,1,1,1,0,0,20260101,20261231\n"
      "GONE,1,1,1,1,1,1,1,20260101,20261231\n";
  tables["calendar_dates.txt"] =
      "service_id,date,exception_type\nADDED,20260704,1\nGONE,20260704,2\nGONE,20260705,1\n";
  GtfsOptions options;
  options.routeTypes = GtfsOptions::AllRouteTypes();
  struct {
    int32_t date;
    int tripsUsed;
    std::vector<std::string> firstNodes;
  } cases[] = {
      {20260706, 2, {"Alpha (Red)", "Gamma (G)"}},  // a Monday: WEEK and GONE run
      {20260704, 1, {"Beta (Blue Line)"}},          // a Saturday: GONE removed, ADDED added
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    options.date = c.date;
    const GtfsImport imported = Import(tables, options);
    EXPECT_EQ(imported.summary.tripsUsed, c.tripsUsed);
    for (const std::string& name : c.firstNodes) EXPECT_GE(Node(imported.network, name), 0);
  }
  options.date.reset();
  EXPECT_EQ(Import(tables, options).summary.tripsUsed, 3);
}

// Both readers of the calendar tables, the import's for one date and the busiest date's for
// every day, skip the rows they cannot read; the import names them.
TEST(GtfsTrips, UnreadableCalendarRowsAreSkippedAndTheRestDecide) {
  FeedTables tables = ThreeRoutes();
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,WEEK,T1\nB,ADDED,T2\nG,GONE,T3\n";
  const std::string week =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,"
      "start_date,end_date\n";
  tables["calendar.txt"] = week +
                           "WEEK,1,1,1,1,1,0,0,20260101,20260131\n"
                           "GONE,1,1,1,1,1,1,1,2026-01-01,20260131\n"
                           "GONE,x,x,x,x,x,x,x,20260101,20260131\n";
  tables["calendar_dates.txt"] =
      "service_id,date,exception_type\nADDED,20260105,1\n"
      "ADDED,someday,1\nADDED,20260106,3\nGONE,20260107,1\n";
  GtfsOptions options;
  options.routeTypes = GtfsOptions::AllRouteTypes();
  options.date = 20260105;  // a Monday: WEEK and ADDED run
  const GtfsImport imported = Import(tables, options);
  EXPECT_EQ(imported.summary.tripsUsed, 2);
  EXPECT_EQ(imported.summary.skipped,
            (std::vector<std::pair<std::string, int64_t>>{{"unreadable date", 2},
                                                          {"unreadable weekday flag", 1},
                                                          {"unreadable exception_type", 1}}));
  EXPECT_EQ(imported.summary.skippedExamples,
            (std::vector<std::string>{"calendar.txt line 3: unreadable date",
                                      "calendar.txt line 4: unreadable weekday flag",
                                      "calendar_dates.txt line 3: unreadable date",
                                      "calendar_dates.txt line 4: unreadable exception_type"}));
  // The import needs the date's weekday only; the busiest date needs every weekday.
  FeedTables mondays = tables;
  mondays["calendar.txt"] = "service_id,monday,start_date,end_date\nWEEK,1,20260101,20260131\n";
  EXPECT_EQ(Import(mondays, options).summary.tripsUsed, 2);

  // Every weekday of January runs WEEK; 20260105 adds ADDED and 20260107 GONE, whose calendar
  // rows cannot be read: two trips each, and the earliest of the busiest days wins.
  const TempDir dir;
  EXPECT_EQ(BusiestServiceDate(dir.Write("feed.zip", FeedZipBytes(tables)), options), 20260105);
  EXPECT_THROW(BusiestServiceDate(dir.Write("mondays.zip", FeedZipBytes(mondays)), options),
               InputError);
}

// The refusal of a feed that gives no nodes; fails the test when the import gives some.
GtfsNoNodes NoNodes(const FeedTables& tables, const GtfsOptions& options) {
  try {
    Import(tables, options);
  } catch (const GtfsNoNodes& error) {
    return error;
  }
  ADD_FAILURE() << "the feed was not refused for giving no nodes";
  return GtfsNoNodes({});
}

// Marks where a caller's hint goes after each clause, with what the clause gives the caller.
std::string Mark(const GtfsNoNodes::Clause& clause) {
  switch (clause.about) {
    case GtfsNoNodes::About::RouteTypes:
      return " [" + std::to_string(clause.routes) + " of " + clause.types + "]";
    case GtfsNoNodes::About::Narrowed:
      return " [narrowed]";
    case GtfsNoNodes::About::Date:
      return " [date]";
    case GtfsNoNodes::About::Other:
      break;
  }
  return " [other]";
}

// A feed of which nothing is left to make a node of is refused with the reason, instead of
// giving an empty network; each clause says what it is about, for the caller's hint.
TEST(GtfsLimits, AFeedThatGivesNoNodesIsRefusedWithTheReason) {
  const std::string noNodes = "the feed gives no nodes: ";
  GtfsOptions allTypes;
  allTypes.routeTypes = GtfsOptions::AllRouteTypes();
  GtfsOptions onlyRed = allTypes;
  onlyRed.routeIds = {"R"};
  GtfsOptions someDay;
  someDay.date = 20270104;
  const auto with = [](const std::string& table, const std::string& text) {
    FeedTables tables = ThreeRoutes();
    tables[table] = text;
    return tables;
  };
  const std::string busRoutes =
      "route_id,route_short_name,route_type\nR,Red,3\nB,Blue,3\nG,Green,700\n";
  const struct {
    const char* what;
    FeedTables tables;
    GtfsOptions options;
    std::string reason;
  } cases[] = {
      {"buses only",
       with("routes.txt", busRoutes),
       {},
       "its 3 routes are of route_type 3,700 [3 of 3,700]"},
      {"buses and a rail route left out by --route", with("routes.txt", busRoutes + "X,X,1\n"),
       [] {
         GtfsOptions options;
         options.routeIds = {"R"};
         return options;
       }(),
       "3 routes are of route_type 3,700 [3 of 3,700]; 1 route is left out [narrowed]"},
      {"no route at all",
       with("routes.txt", "route_id,route_type\n"),
       {},
       "routes.txt has no route [other]"},
      {"no trip of the routes taken", with("trips.txt", "route_id,service_id,trip_id\nB,S,T2\n"),
       onlyRed, "trips.txt has no trip of the 1 route taken [other]"},
      {"no service that day", ThreeRoutes(), someDay,
       "none of the 2 trips of the 2 routes taken runs on 20270104 [date]"},
      {"trips without stop times", with("stop_times.txt", kStopTimesHeader), allTypes,
       "stop_times.txt has no row of the 3 trips taken [other]"},
      {"every stop unknown", with("stops.txt", "stop_id,stop_name\nZ,Zeta\n"), allTypes,
       "none of the 6 stop_times rows of the trips taken is a stop at a known stop with readable "
       "times [other]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GtfsNoNodes error = NoNodes(c.tables, c.options);
    EXPECT_EQ(error.Reason(Mark), noNodes + c.reason);
    // Without hints, the facts alone.
    EXPECT_EQ(error.message(),
              noNodes + std::regex_replace(c.reason, std::regex(R"( \[[^\]]*\])"), ""));
    EXPECT_EQ(error.where(), "");
  }
}

// --- 4. Stations ---------------------------------------------------------------------------

TEST(GtfsStations, PlatformsBelongToTheirParentAndOtherKindsAreIgnored) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] =
      "stop_id,stop_name,location_type,parent_station\n"
      "A1,Alpha North,0,AP\nAP,Alpha,1,\nA2,Alpha South,,AP\n"
      "E,Alpha Entrance,2,AP\nN,Node,3,AP\nBA,Boarding,4,A1\n"
      "B,Beta,,\nC,Gamma,0,\nU,Unused,,\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,A1,1\n"
                             "T1,08:02:00,08:02:30,B,2\n"
                             "T1,08:05:00,08:05:00,C,3\n"
                             "T1,08:06:00,08:06:00,E,4\n";  // not a stop
  const GtfsImport imported = Import(tables);
  EXPECT_EQ(imported.network.nodeNames,
            (std::vector<std::string>{"Alpha (Red)", "Beta (Red)", "Gamma (Red)"}));
  EXPECT_EQ(imported.summary.stations, 3);
  EXPECT_EQ(imported.summary.skipped,
            (std::vector<std::pair<std::string, int64_t>>{{"unknown stop", 1}}));
}

TEST(GtfsStations, NamesAreTrimmedInTheCodePageWithBrackets) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] = "stop_id,stop_name\nA,\"  Café (Nord)  \"\nB,Łódź\nC,\"Gamma\n(x)\"\n";
  EXPECT_EQ(Import(tables).network.nodeNames, (std::vector<std::string>{"Caf\xE9 [Nord] (Red)",
                                                                        "?\xF3"
                                                                        "d? (Red)",
                                                                        "Gamma [x] (Red)"}));
}

// Two lines that both stop at two "Hub" stations, one of which is a complex of two stations.
FeedTables Hubs(const std::string& transfers) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] =
      "stop_id,stop_name,location_type,parent_station\n"
      "H1,Hub,1,\nH1a,Hub,,H1\nH2,hub,,\nH3,Hub,,\nX,Ex,,\nY,Why,,\n";
  tables["routes.txt"] = "route_id,route_short_name,route_type\nR,Red,1\nB,Blue,1\nG,Green,1\n";
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,S,T1\nB,S,T2\nG,S,T3\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,H1a,1\nT1,08:01:00,08:01:00,X,2\n"
                             "T2,08:00:00,08:00:00,H2,1\nT2,08:01:00,08:01:00,Y,2\n"
                             "T3,08:00:00,08:00:00,H3,1\nT3,08:01:00,08:01:00,Y,2\n";
  if (!transfers.empty()) tables["transfers.txt"] = transfers;
  return tables;
}

TEST(GtfsStations, StationsOfOneNameMergeThroughTransfersOrAreToldApart) {
  struct {
    const char* what;
    std::string transfers;
    std::vector<std::string> hubNodes;
  } cases[] = {
      {"no transfers: told apart by their routes",
       "",
       {"Hub [Red] (Red)", "hub [Blue] (Blue)", "Hub [Green] (Green)"}},
      {"a platform joined to a station",
       "from_stop_id,to_stop_id\nH1a,H2\n",
       {"Hub [Red Blue] (Red)", "Hub [Red Blue] (Blue)", "Hub [Green] (Green)"}},
      {"a chain of rows joins all three",
       "from_stop_id,to_stop_id\nH2,H3\nH1,H3\n",
       {"Hub (Red)", "Hub (Blue)", "Hub (Green)"}},
      {"rows naming a trip or route join nothing",
       "from_stop_id,to_stop_id,from_trip_id,to_route_id\nH1,H2,T1,\nH2,H3,,G\n",
       {"Hub [Red] (Red)", "hub [Blue] (Blue)", "Hub [Green] (Green)"}},
      {"a row from a station to itself joins nothing",
       "from_stop_id,to_stop_id\nH2,H2\n",
       {"Hub [Red] (Red)", "hub [Blue] (Blue)", "Hub [Green] (Green)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Network network = Import(Hubs(c.transfers)).network;
    for (const std::string& name : c.hubNodes) EXPECT_GE(Node(network, name), 0) << name;
  }
}

TEST(GtfsStations, StationsThatShareEvenTheirRoutesGetTheirStopId) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] = "stop_id,stop_name\nA,Alpha\nB,Main\nC,Main\nD,Main\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,A,1\nT1,08:01:00,08:01:00,B,2\n"
                             "T1,08:02:00,08:02:00,C,3\nT1,08:03:00,08:03:00,D,4\n";
  EXPECT_EQ(Import(tables).network.nodeNames,
            (std::vector<std::string>{"Alpha (Red)", "Main [Red] [B] (Red)", "Main [Red] [C] (Red)",
                                      "Main [Red] [D] (Red)"}));
}

// --- 5. Nodes ------------------------------------------------------------------------------

TEST(GtfsNodes, OrderOfRoutesThenFirstStopsOfTheirTripsInSequence) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] = "stop_id,stop_name\nA,Alpha\nB,Beta\nC,Gamma\nD,Delta\n";
  tables["routes.txt"] = "route_id,route_short_name,route_type\nB,Blue,1\nR,Red,1\n";
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,S,T2\nB,S,T3\nR,S,T1\n";
  // Rows out of order, sequence numbers with gaps; a stop passed through is no stop.
  tables["stop_times.txt"] =
      "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type\n"
      "T1,08:00:00,08:00:00,D,1,,\n"
      "T2,09:10:00,09:10:00,B,20,0,0\n"
      "T2,09:00:00,09:00:00,C,10,,\n"
      "T2,09:05:00,09:05:00,A,15,1,1\n"
      "T3,10:00:00,10:00:00,C,1,,\n"
      "T3,10:02:00,10:02:00,A,2,1,0\n";
  const Network network = Import(tables).network;
  EXPECT_EQ(network.nodeNames,
            (std::vector<std::string>{"Gamma (Blue)", "Alpha (Blue)", "Gamma (Red)", "Beta (Red)",
                                      "Delta (Red)"}));
  EXPECT_EQ(Time(network, "Gamma (Red)", "Beta (Red)"), 600);
}

TEST(GtfsNodes, LongStationNamesAreCutAlikeForEveryNodeOfTheStation) {
  FeedTables tables = ThreeRoutes();
  const std::string longName(120, 'N');
  tables["stops.txt"] = "stop_id,stop_name\nA,Alpha\nB," + longName + "\nC,Gamma\nD,Delta\n";
  tables["routes.txt"] =
      "route_id,route_short_name,route_type\nR,Red,1\nB," + std::string(40, 'B') + ",1\n";
  const Network network = Import(tables).network;
  const std::string station(99 - 3 - 40, 'N');
  EXPECT_GE(Node(network, station + " (Red)"), 0);
  EXPECT_GE(Node(network, station + " (" + std::string(40, 'B') + ")"), 0);
  for (const std::string& name : network.nodeNames) EXPECT_LE(name.size(), 99u);
}

// --- 6. Ride links -------------------------------------------------------------------------

TEST(GtfsRideLinks, TimesOfOneTrip) {
  struct {
    const char* what;
    std::string rows;  // of trip T1 over A, B, C
    int ab;
    int bc;
  } cases[] = {
      {"past midnight", "T1,23:59:00,23:59:30,A,1\nT1,24:01:30,24:02:00,B,2\nT1,25:00:00,,C,3\n",
       120, 3480},
      {"an empty departure is the arrival",
       "T1,08:00:00,,A,1\nT1,08:01:00,,B,2\nT1,,08:03:00,C,3\n", 60, 120},
      {"untimed stops interpolated, rounded down",
       "T1,08:00:00,08:00:10,A,1\nT1,,,B,2\nT1,08:01:51,08:02:00,C,3\n", 50, 51},
      {"times going back give 0",
       "T1,08:00:00,08:00:00,A,1\nT1,07:00:00,07:00:00,B,2\n"
       "T1,20:00:00,20:00:00,C,3\n",
       0, 32767},
      {"an untimed first stop gives no link",
       "T1,,,A,1\nT1,08:00:00,08:00:00,B,2\n"
       "T1,08:01:00,08:01:00,C,3\n",
       -1, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FeedTables tables = BaseFeed();
    tables["stop_times.txt"] = kStopTimesHeader + c.rows;
    const Network network = Import(tables).network;
    EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), c.ab);
    EXPECT_EQ(Time(network, "Beta (Red)", "Gamma (Red)"), c.bc);
  }
}

TEST(GtfsRideLinks, TheMedianOverTheTripsTheLowerMiddleForAnEvenCount) {
  const auto feedOf = [](const std::vector<int>& minutes) {
    FeedTables tables = BaseFeed();
    tables["trips.txt"] = "route_id,service_id,trip_id\n";
    tables["stop_times.txt"] = kStopTimesHeader;
    for (size_t k = 0; k < minutes.size(); ++k) {
      const std::string trip = "T" + std::to_string(k);
      tables["trips.txt"] += "R,S," + trip + "\n";
      tables["stop_times.txt"] += trip + ",08:00:00,08:00:00,A,1\n" + trip + ",08:0" +
                                  std::to_string(minutes[k]) + ":00,08:09:00,B,2\n";
    }
    return tables;
  };
  struct {
    std::vector<int> minutes;
    int median;
  } cases[] = {{{5}, 300}, {{9, 1, 5}, 300}, {{4, 2, 8, 6}, 240}, {{3, 3, 1, 7, 7}, 180}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.median);
    const Network network = Import(feedOf(c.minutes)).network;
    EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), c.median);
    EXPECT_EQ(TypeOf(network, "Alpha (Red)", "Beta (Red)"), "Red");
  }
}

TEST(GtfsRideLinks, ConsecutiveStopsAtOneStationGiveNoLink) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] =
      "stop_id,stop_name,location_type,parent_station\nA,Alpha,,\nP,Beta,1,\nB1,Beta,,P\n"
      "B2,Beta,,P\nC,Gamma,,\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,A,1\nT1,08:01:00,08:01:00,B1,2\n"
                             "T1,08:03:00,08:04:00,B2,3\nT1,08:06:00,08:06:00,C,4\n";
  const Network network = Import(tables).network;
  EXPECT_EQ(network.nodeCount, 3);
  EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), 60);
  EXPECT_EQ(Time(network, "Beta (Red)", "Beta (Red)"), -1);
  EXPECT_EQ(Time(network, "Beta (Red)", "Gamma (Red)"), 120);  // from the second stop's departure
}

// --- 7. Change links -----------------------------------------------------------------------

// Two GTFS stations named Hub, merged by the rows given: Red stops at the stop H1, Blue first at
// H2p (a platform of the station H2) and later at H1 too.
FeedTables Interchange(const std::string& transfers) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] =
      "stop_id,stop_name,location_type,parent_station\n"
      "H1,Hub,,\nH2,Hub,1,\nH2p,Hub 2,,H2\nX,Ex,,\nY,Why,,\n";
  tables["routes.txt"] = "route_id,route_short_name,route_type\nR,Red,1\nB,Blue,1\n";
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,S,T1\nB,S,T2\nB,S,T3\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,X,1\nT1,08:01:00,08:01:00,H1,2\n"
                             "T2,08:00:00,08:00:00,Y,1\nT2,08:01:00,08:01:00,H2p,2\n"
                             "T3,09:00:00,09:00:00,H1,1\nT3,09:01:00,09:01:00,Y,2\n";
  tables["transfers.txt"] = transfers;
  return tables;
}

GtfsOptions Times(int16_t changeTime, int16_t minChange) {
  GtfsOptions options;
  options.changeTime = changeTime;
  options.minChange = minChange;
  return options;
}

TEST(GtfsChangeLinks, TimesBetweenTheNodesOfAStation) {
  struct {
    const char* what;
    std::string transfers;
    GtfsOptions options;
    int redToBlue;
    int blueToRed;
  } cases[] = {
      {"a row gives its time one way; the other way the change time",
       kTransfersHeader + "H1,H2,2,240\n",
       {},
       240,
       180},
      {"rows to the station and to its stop: the smallest",
       kTransfersHeader + "H1,H2,2,300\nH1,H2p,2,90\n",
       {},
       90,
       180},
      {"never below the least change", kTransfersHeader + "H1,H2,0,0\nH2p,H1,2,30\n", {}, 60, 60},
      {"a row without a time is the change time", kTransfersHeader + "H1,H2,1,\n", Times(100, 60),
       100, 100},
      {"transfer_type 3 forbids the change",
       kTransfersHeader + "H1,H2,3,\nH1,H2p,2,500\nH2,H1,2,500\nH2,H1,2,400\n",
       {},
       -1,
       400},
      {"rows naming a trip are ignored",
       "from_stop_id,to_stop_id,from_trip_id,min_transfer_time\nH1,H2,T1,999\nH2,H1,,450\n",
       {},
       180,
       450},
      {"a change time below the least change", kTransfersHeader + "H2,H1,2,500\n", Times(10, 20),
       20, 500},
      {"a node's station is where its route stops first",
       kTransfersHeader + "H2,H1,,400\nH1,H1,2,999\n",
       {},
       180,
       400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Network network = Import(Interchange(c.transfers), c.options).network;
    ASSERT_EQ(network.nodeCount, 4);
    EXPECT_EQ(Time(network, "Hub (Red)", "Hub (Blue)"), c.redToBlue);
    EXPECT_EQ(Time(network, "Hub (Blue)", "Hub (Red)"), c.blueToRed);
    EXPECT_EQ(TypeOf(network, "Hub (Blue)", "Hub (Red)"), "<Intersection>");
  }
}

TEST(GtfsChangeLinks, WithoutTransfersEveryPairOfNodesOfAStationChanges) {
  FeedTables tables = Interchange("");
  tables.erase("transfers.txt");
  tables["stops.txt"] = "stop_id,stop_name\nH1,Hub\nH2p,Hub\nX,Ex\nY,Why\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,X,1\nT1,08:01:00,08:01:00,H1,2\n"
                             "T2,08:00:00,08:00:00,Y,1\nT2,08:01:00,08:01:00,H1,2\n";
  const Network network = Import(tables).network;
  EXPECT_EQ(Time(network, "Hub (Red)", "Hub (Blue)"), 180);
  EXPECT_EQ(Time(network, "Hub (Blue)", "Hub (Red)"), 180);
  EXPECT_EQ(Time(network, "Hub (Red)", "Hub (Red)"), -1);
}

// --- 8. Walking links ----------------------------------------------------------------------

// Red and Blue stop at the station Hub (platforms H1 and H2), Green at the station Walk.
FeedTables Walks(const std::string& transfers) {
  FeedTables tables = BaseFeed();
  tables["stops.txt"] =
      "stop_id,stop_name,location_type,parent_station\n"
      "HP,Hub,1,\nH1,Hub 1,,HP\nH2,Hub 2,,HP\nX,Ex,,\nY,Why,,\nW,Walk,,\nZ,Zed,,\n";
  tables["routes.txt"] = "route_id,route_short_name,route_type\nR,Red,1\nB,Blue,1\nG,Green,1\n";
  tables["trips.txt"] = "route_id,service_id,trip_id\nR,S,T1\nB,S,T2\nG,S,T3\n";
  tables["stop_times.txt"] = kStopTimesHeader +
                             "T1,08:00:00,08:00:00,X,1\nT1,08:01:00,08:01:00,H1,2\n"
                             "T2,08:00:00,08:00:00,H2,1\nT2,08:01:00,08:01:00,Y,2\n"
                             "T3,08:00:00,08:00:00,W,1\nT3,08:01:00,08:01:00,Z,2\n";
  tables["transfers.txt"] = transfers;
  return tables;
}

TEST(GtfsWalkingLinks, TransfersBetweenStationsLinkEveryNodeOfTheOneToEveryNodeOfTheOther) {
  struct {
    const char* what;
    std::string transfers;
    int hubToWalk;  // from both Hub nodes to Walk (Green)
    int walkToHub;  // to both Hub nodes
  } cases[] = {
      {"one way, the smallest", kTransfersHeader + "H1,W,2,200\nH2,W,2,150\n", 150, -1},
      {"without a time the change time", kTransfersHeader + "W,HP,,\n", -1, 180},
      {"transfer_type 3 gives none", kTransfersHeader + "HP,W,3,10\n", -1, -1},
      {"never below the least change", kTransfersHeader + "HP,W,0,5\n", 60, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Network network = Import(Walks(c.transfers)).network;
    for (const char* hub : {"Hub (Red)", "Hub (Blue)"}) {
      EXPECT_EQ(Time(network, hub, "Walk (Green)"), c.hubToWalk) << hub;
      EXPECT_EQ(Time(network, "Walk (Green)", hub), c.walkToHub) << hub;
      if (c.hubToWalk >= 0) {
        EXPECT_EQ(TypeOf(network, hub, "Walk (Green)"), "<Intersection>");
      }
    }
    EXPECT_EQ(Time(network, "Hub (Red)", "Zed (Green)"), -1);
  }
}

TEST(GtfsWalkingLinks, AgainstARideLinkTheSmallerTimeWinsAndOnEqualTimesTheRide) {
  struct {
    int walk;
    int time;
    const char* type;
  } cases[] = {{30, 30, "<Intersection>"}, {60, 60, "Red"}, {100, 60, "Red"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.walk);
    FeedTables tables = BaseFeed();
    // The ride from Alpha to Beta takes 60 seconds.
    tables["transfers.txt"] =
        "from_stop_id,to_stop_id,min_transfer_time\nA,B," + std::to_string(c.walk) + "\n";
    GtfsOptions options;
    options.minChange = 0;
    tables["stop_times.txt"] = kStopTimesHeader +
                               "T1,08:00:00,08:00:00,A,1\nT1,08:01:00,08:02:30,B,2\n"
                               "T1,08:05:00,08:05:00,C,3\n";
    const Network network = Import(tables, options).network;
    EXPECT_EQ(Time(network, "Alpha (Red)", "Beta (Red)"), c.time);
    EXPECT_EQ(TypeOf(network, "Alpha (Red)", "Beta (Red)"), c.type);
  }
}

// --- 9. Limits -----------------------------------------------------------------------------

// The import states the fact; how to take less is for the program that called it to say.
TEST(GtfsLimits, MoreNodesThanANetworkHoldsAreRefusedWithTheCount) {
  try {
    Import(OneTripFeed(Network::maxNodes + 1));
    ADD_FAILURE() << "the feed was not refused";
  } catch (const GtfsTooManyNodes& error) {
    EXPECT_EQ(error.message(), "the feed gives 32766 nodes, more than a network holds (32765)");
    EXPECT_EQ(error.where(), "");
  }
  EXPECT_EQ(Import(OneTripFeed(Network::maxNodes)).network.nodeCount, Network::maxNodes);
}

TEST(GtfsLimits, MoreRoutesThanANetworkHoldsTypesForAreRefusedWithTheCount) {
  FeedTables tables = BaseFeed();
  std::string routes = "route_id,route_type\nR,1\n";
  for (int r = 0; r < 32766; ++r) routes += "X" + std::to_string(r) + ",2\n";
  tables["routes.txt"] = routes;
  try {
    Import(tables);
    ADD_FAILURE() << "the feed was not refused";
  } catch (const GtfsTooManyTypes& error) {
    EXPECT_EQ(error.where(), "routes.txt");
    EXPECT_EQ(error.message(),
              "the feed gives 32767 routes to take, more than a network holds types for (32766)");
  }
  // One fewer fits, with "<Intersection>" as the last type.
  tables["routes.txt"] = routes.substr(0, routes.rfind("X32765"));
  EXPECT_EQ(Import(tables).network.typeCount, 32767);
}

// A stop_times.txt of endless rows (as a small zip that inflates to gigabytes gives) is refused
// at its line once the rows would need more memory than the process may take, not when the
// system refuses an allocation.
TEST(GtfsLimits, EndlessStopTimesAreRefusedEarlyAtTheirLine) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  const TempDir dir;
  FeedTables tables = BaseFeed();
  tables.erase("stop_times.txt");
  WriteFeedFolder(dir.File("feed"), tables);
  constexpr int kRows = 4'000'000;
  {
    std::ofstream times(dir.File("feed/stop_times.txt"));
    times << kStopTimesHeader;
    const std::string row = "T1,08:00:00,08:00:00,A,1\n";
    for (int k = 0; k < kRows; ++k) times << row;
  }
  const std::string failure = RunUnderMemoryLimit(size_t{64} << 20, [&]() -> std::string {
    try {
      ImportGtfs(dir.File("feed"), GtfsOptions());
      return "accepted";
    } catch (const InputError& error) {
      const std::regex where("stop_times.txt line ([0-9]+)");
      std::smatch line;
      if (!std::regex_match(error.where(), line, where)) return "refused at " + error.where();
      if (std::stoll(line[1]) < 100'000 || std::stoll(line[1]) > kRows / 2) {
        return "refused at " + error.where();
      }
      const std::regex message(R"(not enough memory for more rows \(about [0-9]+ MB so far\))");
      return std::regex_match(error.message(), message) ? "" : error.message();
    }
  });
  EXPECT_EQ(failure, "");
}

// A hub where many routes meet links every two of its nodes: the links count in the memory the
// network needs, and the feed is refused with them before the network is built.
TEST(GtfsLimits, AHubOfManyRoutesCountsItsChangeLinksInTheMemoryItNeeds) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  constexpr int kRoutes = 6000;
  FeedTables tables;
  std::string stops = "stop_id,stop_name\nH,Hub\n";
  std::string routes = "route_id,route_type\n";
  std::string trips = "route_id,service_id,trip_id\n";
  std::string times = kStopTimesHeader;
  for (int r = 0; r < kRoutes; ++r) {
    const std::string id = std::to_string(r);
    stops += "S" + id + ",Stop " + id + "\n";
    routes += "R" + id + ",1\n";
    trips += "R" + id + ",S,T" + id + "\n";
    times += "T" + id + ",08:00:00,08:00:00,H,1\nT" + id + ",08:05:00,08:05:00,S" + id + ",2\n";
  }
  tables = {{"stops.txt", stops},
            {"routes.txt", routes},
            {"trips.txt", trips},
            {"stop_times.txt", times}};
  const std::string zip = FeedZipBytes(tables);
  // 12000 nodes with their rides take little; the 36 million changes at the hub do not fit.
  const std::string failure = RunUnderMemoryLimit(size_t{200} << 20, [&]() -> std::string {
    try {
      const auto feed = OpenGtfsZipBytes(zip);
      ImportGtfs(*feed, GtfsOptions());
      return "accepted";
    } catch (const NotEnoughMemory& error) {
      return error.message().starts_with("not enough memory for 12000 nodes (needs about ")
                 ? ""
                 : error.message();
    }
  });
  EXPECT_EQ(failure, "");
}

}  // namespace
