// SPDX-License-Identifier: GPL-3.0-or-later
// Timetable-like times from small hand-made feeds whose times are worked out by hand: the
// window's ride links, frequencies.txt, the direct-leg network, and the timetable's own
// journeys (the profile scan against the plain scan and against the hand).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/gtfs_feed.h"
#include "files/gtfs_import.h"
#include "files/gtfs_timetable.h"
#include "network/input_error.h"
#include "support/gtfs_feeds.h"
#include "support/network_lookup.h"
#include "support/paths.h"
#include "timetable/direct_legs.h"
#include "timetable/earliest_arrival_scan.h"
#include "timetable/journey_model.h"
#include "timetable/journey_table.h"
#include "timetable/profile_scan.h"

namespace {

const std::string kStopTimesHeader =
    "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type,drop_off_type\n";

constexpr int32_t Clock(int hours, int minutes, int seconds = 0) {
  return hours * 3600 + minutes * 60 + seconds;
}

// A trip's rows: stop, arrival, departure ("HH:MM:SS"); pickup and drop-off allowed.
struct Stop {
  std::string stop;
  std::string arrival;
  std::string departure;
  std::string access = "0,0";
};

std::string TripRows(const std::string& trip, const std::vector<Stop>& stops) {
  std::string rows;
  for (size_t k = 0; k < stops.size(); ++k) {
    rows += trip + "," + stops[k].arrival + "," + stops[k].departure + "," + stops[k].stop + "," +
            std::to_string(k + 1) + "," + stops[k].access + "\n";
  }
  return rows;
}

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string ClockText(int32_t seconds) {
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

// Stations A, B, C, D; routes Red (local) and Blue (express); no trips yet.
FeedTables Stations() {
  return {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,Beta\nC,Gamma\nD,Delta\n"},
      {"routes.txt", "route_id,route_short_name,route_type\nR,Red,1\nX,Blue,1\n"},
      {"calendar.txt",
       "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
       "end_date\nS,1,1,1,1,1,1,1,20260101,20261231\n"},
      {"trips.txt", "route_id,service_id,trip_id\n"},
      {"stop_times.txt", kStopTimesHeader},
  };
}

// Adds a trip of `route` that leaves its first stop at `start` and then takes `hops[k]`
// seconds to each next stop, dwelling `dwell` seconds at the stops between.
void AddTrip(FeedTables& feed, const std::string& route, const std::string& trip,
             const std::vector<std::string>& stops, int32_t start, const std::vector<int32_t>& hops,
             int32_t dwell = 0) {
  feed["trips.txt"] += route + ",S," + trip + "\n";
  std::vector<Stop> rows;
  int32_t time = start;
  for (size_t k = 0; k < stops.size(); ++k) {
    const int32_t arrival = time;
    const int32_t departure = (k == 0 || k + 1 == stops.size()) ? arrival : arrival + dwell;
    rows.push_back({stops[k], ClockText(arrival), ClockText(departure)});
    if (k < hops.size()) time = departure + hops[k];
  }
  feed["stop_times.txt"] += TripRows(trip, rows);
}

GtfsOptions Windowed(int32_t start, int32_t end, bool legs) {
  GtfsOptions options;
  options.date = 20260602;
  options.window = TimeWindow{start, end};
  options.legs = legs;
  return options;
}

GtfsImport Import(const FeedTables& tables, const GtfsOptions& options) {
  const auto feed = OpenGtfsZipBytes(FeedZipBytes(tables));
  return ImportGtfs(*feed, options);
}

Timetable Read(const FeedTables& tables, const GtfsOptions& options) {
  const auto feed = OpenGtfsZipBytes(FeedZipBytes(tables));
  GtfsSummary summary;
  return ReadGtfsTimetable(*feed, options, summary);
}

// --- The window's ride links ---------------------------------------------------------------

// Red leaves Alpha at 07:00, 08:00 and 09:30: 2 minutes to Beta, 30 s there, 3.5 minutes on.
FeedTables HourlyRed() {
  FeedTables feed = Stations();
  for (const int32_t start : {Clock(7, 0), Clock(8, 0), Clock(9, 30)}) {
    AddTrip(feed, "R", "R" + std::to_string(start), {"A", "B", "C"}, start, {120, 210}, 30);
  }
  return feed;
}

TEST(GtfsWindow, RidesRunFromMidpointToMidpointOverTheTripsOfTheWindow) {
  // Without a window a ride is arrival less departure: 120 and 210 s.
  const Network plain = Import(HourlyRed(), {}).network;
  EXPECT_EQ(Time(plain, "Alpha (Red)", "Beta (Red)"), 120);
  EXPECT_EQ(Time(plain, "Beta (Red)", "Gamma (Red)"), 210);
  // With one: from Alpha's 08:00 to Beta's midpoint 08:02:15, on to Gamma at 08:06; the dwell
  // is shared between the two rides.
  const Network windowed = Import(HourlyRed(), Windowed(Clock(7, 30), Clock(9, 0), false)).network;
  EXPECT_EQ(Time(windowed, "Alpha (Red)", "Beta (Red)"), 135);
  EXPECT_EQ(Time(windowed, "Beta (Red)", "Gamma (Red)"), 225);
  // The nodes are those of the date; a ride that no trip of the window makes is left out.
  EXPECT_EQ(windowed.nodeNames, plain.nodeNames);
  const Network late = Import(HourlyRed(), Windowed(Clock(10, 0), Clock(11, 0), false)).network;
  EXPECT_EQ(late.nodeCount, 3);
  EXPECT_EQ(Time(late, "Alpha (Red)", "Beta (Red)"), -1);
}

TEST(GtfsWindow, TripsOfOtherDaysDoNotCount) {
  FeedTables feed = HourlyRed();
  feed["calendar_dates.txt"] = "service_id,date,exception_type\nS,20260602,2\n";
  // No trip runs that day: the feed gives no nodes and is refused.
  EXPECT_THROW(Import(feed, Windowed(Clock(7, 0), Clock(9, 0), false)), InputError);
}

// --- Frequencies ---------------------------------------------------------------------------

TEST(GtfsFrequencies, ATripRunsEveryHeadwayUntilBeforeTheEnd) {
  FeedTables feed = Stations();
  // The template's own times (10:00) do not run; its runs leave at 07:00, 07:10 ... 07:50.
  AddTrip(feed, "R", "F", {"A", "B"}, Clock(10, 0), {240});
  feed["frequencies.txt"] =
      "trip_id,start_time,end_time,headway_secs,exact_times\n"
      "F,07:00:00,08:00:00,600,0\n"
      "NOPE,07:00:00,08:00:00,600,1\n";
  const GtfsOptions options = Windowed(Clock(7, 0), Clock(7, 50), true);
  const Timetable timetable = Read(feed, options);
  ASSERT_EQ(timetable.times.tripCount(), 6u);
  EXPECT_EQ(timetable.times.departure[timetable.times.tripStart[5]], Clock(7, 50));
  EXPECT_EQ(timetable.times.arrival[timetable.times.tripStart[5] + 1], Clock(7, 54));
  const GtfsImport imported = Import(feed, options);
  // Waiting 5 minutes on average, riding 4.
  EXPECT_EQ(Time(imported.network, "Alpha (board)", "Beta (arrive)"), 540);
  ASSERT_EQ(imported.summary.skipped.size(), 1u);
  EXPECT_EQ(imported.summary.skipped[0], (std::pair<std::string, int64_t>{"unknown trip", 1}));
}

// --- The direct-leg network ----------------------------------------------------------------

// Red stops everywhere every 10 minutes from 08:00 (2 minutes a hop); Blue runs Alpha to Delta
// in 4 minutes at 08:05 and 08:35.
FeedTables LocalAndExpress() {
  FeedTables feed = Stations();
  for (int k = 0; k <= 4; ++k) {
    AddTrip(feed, "R", "L" + std::to_string(k), {"A", "B", "C", "D"}, Clock(8, 10 * k),
            {120, 120, 120});
  }
  for (const int32_t start : {Clock(8, 5), Clock(8, 35)}) {
    AddTrip(feed, "X", "E" + std::to_string(start), {"A", "D"}, start, {240});
  }
  return feed;
}

TEST(GtfsLegs, NodesAreBoardAndArrivePerStationInStopsOrder) {
  const Network network =
      Import(LocalAndExpress(), Windowed(Clock(8, 0), Clock(8, 30), true)).network;
  EXPECT_EQ(network.nodeNames,
            (std::vector<std::string>{"Alpha (board)", "Alpha (arrive)", "Beta (board)",
                                      "Beta (arrive)", "Gamma (board)", "Gamma (arrive)",
                                      "Delta (board)", "Delta (arrive)"}));
  EXPECT_EQ(network.typeNames, (std::vector<std::string>{"Red", "Blue", "<Intersection>"}));
}

TEST(GtfsLegs, ALegIsTheMeanJourneyOnTheSoonestDirectTrip) {
  const Network network =
      Import(LocalAndExpress(), Windowed(Clock(8, 0), Clock(8, 30), true)).network;
  // Alpha to Delta, τ in 08:00-08:30: until 08:05 the express (at 08:09), then the locals of
  // 08:10, 08:20 and 08:30 (at 08:16, 08:26, 08:36). The mean of arrival less τ:
  // (5 x 6.5 + 5 x 8.5 + 10 x 11 + 10 x 11) / 30 minutes = 590 s; three of the four soonest
  // trips are Red.
  EXPECT_EQ(Time(network, "Alpha (board)", "Delta (arrive)"), 590);
  EXPECT_EQ(TypeOf(network, "Alpha (board)", "Delta (arrive)"), "Red");
  // Alpha to Beta only on Red: 5 minutes' wait and 2 minutes' ride.
  EXPECT_EQ(Time(network, "Alpha (board)", "Beta (arrive)"), 420);
  EXPECT_EQ(Time(network, "Beta (board)", "Delta (arrive)"), 540);
  // Changes inside a station (the default 180 s), nothing back the way no trip goes.
  EXPECT_EQ(Time(network, "Beta (arrive)", "Beta (board)"), 180);
  EXPECT_EQ(TypeOf(network, "Beta (arrive)", "Beta (board)"), "<Intersection>");
  EXPECT_EQ(Time(network, "Delta (board)", "Alpha (arrive)"), -1);
  EXPECT_EQ(Time(network, "Alpha (arrive)", "Delta (arrive)"), -1);
}

TEST(GtfsLegs, NoLegWhereSomeMomentOfTheWindowHasNoTripLeft) {
  // The last local leaves Alpha at 08:40: a window to 08:45 leaves its end without a trip, and
  // one that ends over 3 hours before the trip does not count it.
  FeedTables feed = LocalAndExpress();
  const Network late = Import(feed, Windowed(Clock(8, 0), Clock(8, 45), true)).network;
  EXPECT_EQ(Time(late, "Alpha (board)", "Beta (arrive)"), -1);
  AddTrip(feed, "R", "LATE", {"A", "B"}, Clock(12, 0), {120});
  const Network early = Import(feed, Windowed(Clock(8, 0), Clock(8, 45), true)).network;
  EXPECT_EQ(Time(early, "Alpha (board)", "Beta (arrive)"), -1);
  const Network within = Import(feed, Windowed(Clock(8, 45), Clock(9, 0), true)).network;
  EXPECT_EQ(Time(within, "Alpha (board)", "Beta (arrive)"), Clock(12, 2) - Clock(8, 52, 30));
}

TEST(GtfsLegs, PickupAndDropOffRulesAndTheFirstStopAfter) {
  FeedTables feed = Stations();
  // A loop A B C B D: Beta's first stop after Alpha counts; no boarding at Gamma, no leaving
  // at Delta.
  feed["trips.txt"] += "R,S,LOOP\n";
  feed["stop_times.txt"] += TripRows("LOOP", {{"A", "08:00:00", "08:00:00"},
                                              {"B", "08:02:00", "08:02:00"},
                                              {"C", "08:04:00", "08:04:00", "1,0"},
                                              {"B", "08:06:00", "08:06:00"},
                                              {"D", "08:08:00", "08:08:00", "0,1"}});
  const Network network = Import(feed, Windowed(Clock(7, 50), Clock(8, 0), true)).network;
  EXPECT_EQ(Time(network, "Alpha (board)", "Beta (arrive)"), 420);  // 5 min wait, 2 ride
  EXPECT_EQ(Time(network, "Alpha (board)", "Gamma (arrive)"), 540);
  EXPECT_EQ(Time(network, "Gamma (board)", "Beta (arrive)"), -1);
  EXPECT_EQ(Time(network, "Alpha (board)", "Delta (arrive)"), -1);
}

TEST(GtfsLegs, WalksAndForbiddenChanges) {
  FeedTables feed = LocalAndExpress();
  feed["stops.txt"] += "P,Pi\n";
  AddTrip(feed, "R", "PI", {"P", "D"}, Clock(6, 0), {60});
  feed["transfers.txt"] =
      "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n"
      "B,P,2,150\n"
      "C,C,3,\n";
  const Network network = Import(feed, Windowed(Clock(8, 0), Clock(8, 30), true)).network;
  EXPECT_EQ(Time(network, "Beta (arrive)", "Pi (arrive)"), 150);
  EXPECT_EQ(Time(network, "Beta (arrive)", "Pi (board)"), 150);
  EXPECT_EQ(Time(network, "Pi (arrive)", "Beta (arrive)"), -1);
  EXPECT_EQ(Time(network, "Gamma (arrive)", "Gamma (board)"), -1);
}

TEST(GtfsLegs, ATripPastMidnightCountsForItsServiceDay) {
  FeedTables feed = Stations();
  for (int k = 0; k <= 3; ++k) {
    AddTrip(feed, "R", "N" + std::to_string(k), {"A", "B"}, Clock(24, 10 * k), {600});
  }
  const Network network = Import(feed, Windowed(Clock(24, 0), Clock(24, 30), true)).network;
  EXPECT_EQ(Time(network, "Alpha (board)", "Beta (arrive)"), 900);
}

// --- The timetable's own journeys ----------------------------------------------------------

// Red: Alpha 08:00 to Beta 08:05. Blue: Beta to Gamma at 08:08 (08:12) and 08:20 (08:25).
FeedTables TwoLines() {
  FeedTables feed = Stations();
  AddTrip(feed, "R", "R1", {"A", "B"}, Clock(8, 0), {300});
  AddTrip(feed, "X", "B1", {"B", "C"}, Clock(8, 8), {240});
  AddTrip(feed, "X", "B2", {"B", "C"}, Clock(8, 20), {300});
  return feed;
}

// The journey from one station to another at each departure, by both scans; the test fails
// where they differ.
std::vector<int32_t> Journeys(const Timetable& timetable, int32_t from, int32_t to,
                              const std::vector<int32_t>& departures) {
  const JourneyModel model = BuildJourneyModel(timetable);
  ProfileScan profile;
  profile.Run(model, to, departures);
  EarliestArrivalScan plain;
  std::vector<int32_t> journeys;
  for (size_t k = 0; k < departures.size(); ++k) {
    plain.Run(model, from, departures[k]);
    const int32_t arrival = plain.arrival(to);
    const int32_t byPlain = arrival == JourneyModel::kNever ? -1 : arrival - departures[k];
    EXPECT_EQ(profile.journey(from, k), byPlain) << "departure " << departures[k];
    journeys.push_back(byPlain);
  }
  return journeys;
}

int32_t StationNamed(const Timetable& timetable, const std::string& name) {
  const auto& names = timetable.stations.names;
  return static_cast<int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(TimetableJourneys, AChangeTakesItsTimeAndTheNextTripThatItAllows) {
  struct Case {
    int16_t changeTime;
    std::vector<int32_t> journeys;  // from Alpha to Gamma at 07:58, 08:00, 08:01
  } cases[] = {
      {180, {840, 720, -1}},    // at Beta 08:05, ready 08:08: the first Blue
      {240, {1620, 1500, -1}},  // ready 08:09: the second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changeTime);
    GtfsOptions options = Windowed(Clock(7, 58), Clock(8, 2), false);
    options.changeTime = c.changeTime;
    const Timetable timetable = Read(TwoLines(), options);
    EXPECT_EQ(Journeys(timetable, StationNamed(timetable, "Alpha"),
                       StationNamed(timetable, "Gamma"), {Clock(7, 58), Clock(8, 0), Clock(8, 1)}),
              c.journeys);
  }
}

TEST(TimetableJourneys, AWalkLeadsOnAndAForbiddenChangeIsNoChange) {
  struct Case {
    std::string transfers;
    int32_t alphaToGamma;  // at 08:00
    int32_t piToGamma;     // at 08:00
  } cases[] = {
      // Pi walks to Beta in 2 minutes and takes the 08:08 Blue.
      {"P,B,2,120\n", 720, 720},
      // A walk too long for the first Blue.
      {"P,B,2,600\n", 720, 1500},
      // No change at Beta: Alpha's traveller may not board there at all.
      {"P,B,2,120\nB,B,3,\n", -1, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transfers);
    FeedTables feed = TwoLines();
    feed["stops.txt"] += "P,Pi\n";
    AddTrip(feed, "R", "PI", {"P", "D"}, Clock(6, 0), {60});
    feed["transfers.txt"] =
        "from_stop_id,to_stop_id,transfer_type,min_transfer_time\n" + c.transfers;
    const Timetable timetable = Read(feed, Windowed(Clock(8, 0), Clock(8, 1), false));
    const int32_t gamma = StationNamed(timetable, "Gamma");
    EXPECT_EQ(Journeys(timetable, StationNamed(timetable, "Alpha"), gamma, {Clock(8, 0)})[0],
              c.alphaToGamma);
    EXPECT_EQ(Journeys(timetable, StationNamed(timetable, "Pi"), gamma, {Clock(8, 0)})[0],
              c.piToGamma);
  }
}

TEST(TimetableJourneys, StatisticsOverTheDepartures) {
  // Alpha to Beta on Red every 10 minutes from 08:00 (2 minutes a hop), departures every 4
  // minutes from 08:00 to 08:20: at 08:00, 08:04, 08:08, 08:12, 08:16 the journeys are
  // 2, 8, 4, 10 and 6 minutes.
  const Timetable timetable = Read(LocalAndExpress(), Windowed(Clock(8, 0), Clock(8, 20), false));
  const JourneyModel model = BuildJourneyModel(timetable);
  const std::vector<int32_t> departures = DepartureTimes({Clock(8, 0), Clock(8, 20)}, 240);
  ASSERT_EQ(departures.size(), 5u);
  const JourneyTable table = TimetableJourneys(model, departures, 2);
  const PairJourneys& pair =
      table.at(StationNamed(timetable, "Alpha"), StationNamed(timetable, "Beta"));
  EXPECT_EQ(pair.reached, 5);
  EXPECT_DOUBLE_EQ(pair.mean, 360);
  EXPECT_EQ(pair.median, 360);
  EXPECT_EQ(pair.min, 120);
  EXPECT_EQ(pair.p90, 600);
  // Nothing goes back from Beta to Alpha.
  EXPECT_EQ(table.at(StationNamed(timetable, "Beta"), StationNamed(timetable, "Alpha")).reached, 0);
}

}  // namespace

// --- On the real feeds ---------------------------------------------------------------------

namespace real {

struct RealFeed {
  const char* path;
  int32_t date;
};

constexpr RealFeed kFeeds[] = {{"tests/data/gtfs/mta-lirr.zip", 20261006},
                               {"tests/data/gtfs/mta-subway-weekday.zip", 20261006}};

Timetable ReadReal(const RealFeed& feed, const TimeWindow& window) {
  GtfsOptions options;
  options.date = feed.date;
  options.window = window;
  GtfsSummary summary;
  return ReadGtfsTimetable(SourcePath(feed.path), options, summary);
}

// The soonest arrival at every station on one trip boarded at `origin` at `time` or later.
std::vector<int32_t> DirectArrivals(const Timetable& timetable, int32_t origin, int32_t time) {
  const StopTimes& times = timetable.times;
  std::vector<int32_t> soonest(timetable.stations.names.size(), JourneyModel::kNever);
  for (size_t t = 0; t < times.tripCount(); ++t) {
    bool aboard = false;
    for (uint32_t row = times.tripStart[t]; row < times.tripStart[t + 1]; ++row) {
      const int32_t station = timetable.StationOfRow(row);
      if (aboard && (times.access[row] & StopTimes::noDropOff) == 0 &&
          times.arrival[row] != StopTimes::noTime) {
        auto& best = soonest[static_cast<size_t>(station)];
        best = std::min(best, times.arrival[row]);
      }
      if (station == origin && (times.access[row] & StopTimes::noPickup) == 0 &&
          times.departure[row] != StopTimes::noTime && times.departure[row] >= time) {
        aboard = true;
      }
    }
  }
  return soonest;
}

TEST(TimetableJourneysOnRealFeeds, NeverWorseThanOneDirectTripAndBothScansAgree) {
  const TimeWindow window{Clock(7, 0), Clock(9, 0)};
  for (const RealFeed& feed : kFeeds) {
    SCOPED_TRACE(feed.path);
    const Timetable timetable = ReadReal(feed, window);
    const JourneyModel model = BuildJourneyModel(timetable);
    const std::vector<int32_t> departures = DepartureTimes(window, 900);
    const int32_t n = model.stationCount;
    // The profiles of every 17th station as target, against the plain scan from every 23rd
    // origin; each plain scan also against the soonest direct trip to every station.
    std::vector<std::vector<int32_t>> profiles;
    std::vector<int32_t> targets;
    ProfileScan profile;
    for (int32_t target = 3; target < n; target += 17) {
      profile.Run(model, target, departures);
      targets.push_back(target);
      profiles.emplace_back();
      for (int32_t origin = 0; origin < n; ++origin) {
        for (size_t k = 0; k < departures.size(); ++k) {
          profiles.back().push_back(profile.journey(origin, k));
        }
      }
    }
    EarliestArrivalScan plain;
    int direct = 0;
    for (int32_t origin = 0; origin < n; origin += 23) {
      for (size_t k = 0; k < departures.size(); ++k) {
        plain.Run(model, origin, departures[k]);
        const std::vector<int32_t> soonest = DirectArrivals(timetable, origin, departures[k]);
        for (int32_t target = 0; target < n; ++target) {
          if (target == origin || soonest[static_cast<size_t>(target)] == JourneyModel::kNever) {
            continue;
          }
          ASSERT_LE(plain.arrival(target), soonest[static_cast<size_t>(target)]);
          ++direct;
        }
        for (size_t j = 0; j < targets.size(); ++j) {
          const int32_t arrival = plain.arrival(targets[j]);
          const int32_t expected = arrival == JourneyModel::kNever ? -1 : arrival - departures[k];
          ASSERT_EQ(profiles[j][static_cast<size_t>(origin) * departures.size() + k], expected)
              << origin << " to " << targets[j] << " at " << departures[k];
        }
      }
    }
    EXPECT_GT(direct, 500);
  }
}

}  // namespace real
