// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli's timetable-like times run as a program: gtfs with --window and --legs,
// timetable-check and matrix --timetable on a small feed worked out by hand and on the real
// feeds; gtfs without the new options writes the same bytes as before them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/gtfs_feeds.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Every stop_times row below follows this column order. Arrival and departure are written as the
// same moment, so trains have no dwell and a ride's length is simply the difference between two
// stops' times.
const std::string kStopTimesHeader = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";

// Red from Alpha to Beta to Gamma every 10 minutes from 08:00 to 09:00, 2 minutes a hop, every
// day of 2026; on 15 March one more trip of another service.
FeedTables LineFeed() {
  // The fixed rows hold what the loop does not generate. X belongs to EXTRA, which has no calendar
  // row and runs solely through its exception on 20260315. That day therefore has eight trips
  // against seven on other days, which makes it the busiest date that the tests expect to be
  // named.
  FeedTables feed = {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,Beta\nC,Gamma\n"},
      {"routes.txt", "route_id,route_short_name,route_type\nR,Red,1\n"},
      {"calendar.txt",
       "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
       "end_date\nALL,1,1,1,1,1,1,1,20260101,20261231\n"},
      {"calendar_dates.txt", "service_id,date,exception_type\nEXTRA,20260315,1\n"},
      {"trips.txt", "route_id,service_id,trip_id\nR,EXTRA,X\n"},
      {"stop_times.txt", kStopTimesHeader + "X,12:00:00,12:00:00,A,1\nX,12:02:00,12:02:00,B,2\n"},
  };
  // Seven trips, k = 0 to 6, leave Alpha from 08:00 to 09:00 inclusive. The last one matters for
  // windows that end earlier: a traveller who comes late in the window still finds a later
  // departure.
  for (int k = 0; k <= 6; ++k) {
    const std::string trip = "T" + std::to_string(k);
    const std::string minute = std::to_string(10 * k);
    // Gives the clock time `plus` minutes after the trip's start. For k = 6 and plus = 4, m is 64,
    // so the hour is 8 + 1 and the minute 4, padded to "09:04:00". The fixed leading "0" holds as
    // long as the hour stays below 10.
    const auto at = [&](int plus) {
      const int m = 10 * k + plus;
      return "0" + std::to_string(8 + m / 60) + ":" + (m % 60 < 10 ? "0" : "") +
             std::to_string(m % 60) + ":00";
    };
    feed["trips.txt"] += "R,ALL," + trip + "\n";
    feed["stop_times.txt"] += trip + "," + at(0) + "," + at(0) + ",A,1\n" + trip + "," + at(2) +
                              "," + at(2) + ",B,2\n" + trip + "," + at(4) + "," + at(4) + ",C,3\n";
  }
  return feed;
}

// Each test gets its own fixture, hence its own folder and a freshly written feed, so the output
// names can repeat between tests. `zip_` keeps the full path that Write returns, ready to be
// passed as a program argument.
class CliTimetableTest : public ::testing::Test {
 protected:
  CliTimetableTest() { zip_ = dir_.Write("feed.zip", FeedZipBytes(LineFeed())); }

  ProgramResult Run(std::vector<std::string> args) { return RunProgram(CliPath(), args); }

  // gtfs FEED legs.ntw with the options; the test fails where it does not succeed.
  std::string Import(const std::vector<std::string>& options, const std::string& name) {
    std::vector<std::string> args = {"gtfs", zip_, dir_.File(name)};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramResult result = Run(args);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed import the path is still returned and the caller goes on.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return dir_.File(name);
  }

  TempDir dir_;
  std::string zip_;
};

TEST_F(CliTimetableTest, AWindowNeedsADateAndIsReadAsHoursAndMinutes) {
  // A missing companion option is a usage error, so the exit code is 2, not 1. The message must
  // offer a date the user can take: 20260315, where ALL and EXTRA both run.
  const ProgramResult noDate = Run({"gtfs", zip_, dir_.File("x.ntw"), "--window", "08:00-09:00"});
  EXPECT_EQ(noDate.exitCode, 2);
  EXPECT_NE(noDate.err.find("--window needs --date; the feed's busiest service date is 20260315"),
            std::string::npos)
      << noDate.err;
  const ProgramResult noWindow =
      Run({"gtfs", zip_, dir_.File("x.ntw"), "--date", "20260316", "--legs"});
  EXPECT_EQ(noWindow.exitCode, 2);
  EXPECT_NE(noWindow.err.find("--legs needs --window"), std::string::npos) << noWindow.err;
  // Each of these is passed with a valid date, so the window is the sole reason for the refusal.
  const char* bad[] = {
      "09:00-08:00",  // the end before the start
      "08:00-08:00",  // an empty window
      "47:00-48:00",  // hours up to 47
      "0800-0900",    // no colons
      "08:60-09:00",  // no such minute
      "08:00",        // no end
      "08:00-09:00x",
  };
  for (const char* window : bad) {
    SCOPED_TRACE(window);
    const ProgramResult result =
        Run({"gtfs", zip_, dir_.File("x.ntw"), "--date", "20260316", "--window", window});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--window takes HH:MM-HH:MM"), std::string::npos) << result.err;
  }
  // The accepted edge: an hour of one digit, and 47:59 as the latest end. Hours past 23 are needed
  // because GTFS counts trips after midnight on from the service day.
  EXPECT_EQ(Run({"gtfs", zip_, dir_.File("x.ntw"), "--date", "20260316", "--window", "8:00-47:59"})
                .exitCode,
            0);
}

TEST_F(CliTimetableTest, TheSummarySaysWhichModelItWrote) {
  // The three option sets go from no date to a full leg network. The expected line is searched for
  // within the output, since the summary may say more than this.
  struct Case {
    std::vector<std::string> options;
    std::string line;
  } cases[] = {
      {{},
       "times count no waiting; for timetable-like times: --date \u2026 --window \u2026 --legs, "
       "and timetable-check to measure them\n"},
      {{"--date", "20260316", "--window", "08:00-08:30"},
       "times are medians of the rides that leave within 08:00-08:30, no waiting counted; for "
       "timetable-like times add --legs\n"},
      {{"--date", "20260316", "--window", "08:00-08:30", "--legs"},
       "times are mean journeys on direct trips for a traveller coming at any moment of "
       "08:00-08:30, waiting included\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"gtfs", zip_, dir_.File("x.ntw")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(c.line), std::string::npos) << result.out;
  }
}

TEST_F(CliTimetableTest, RouteMatrixAndCheckOnALegNetwork) {
  const std::string legs =
      Import({"--date", "20260316", "--window", "08:00-08:30", "--legs"}, "legs.ntw");
  // 5 minutes' wait on average, then 4 minutes' ride.
  const ProgramResult route = Run({"route", legs, "Alpha", "Gamma"});
  EXPECT_EQ(route.out, "route: 2\nAlpha (board)\nGamma (arrive)\ntime: 540\n");
  const ProgramResult matrix = Run({"matrix", legs, "--csv"});
  // Alpha to Beta is 300 s of waiting plus 120 s of riding, 420 s, and Beta to Gamma is the same.
  // The trains run one way, so the pairs against the direction have no route and their cells are
  // empty, while a station to itself is 0.
  EXPECT_EQ(matrix.out, "from,Alpha,Beta,Gamma\nAlpha,0,420,540\nBeta,,0,420\nGamma,,,0\n");
  // Departures every minute from 08:00 wait 0 to 9 minutes, 4.5 on average: the timetable's
  // means are 390 and 510 s, so every pair is 30 s slower in the network, within 10 %.
  const ProgramResult check = Run({"timetable-check", legs, zip_, "--date", "20260316", "--window",
                                   "08:00-08:30", "--json", "--require", "90"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  const auto report = nlohmann::json::parse(check.out);
  // The three pairs are those with a route: Alpha-Beta, Alpha-Gamma and Beta-Gamma. An error of 30
  // s is 7.7 % of 390 s and 5.9 % of 510 s, so all of them fall within 10 %.
  EXPECT_EQ(report["pairs"], 3);
  EXPECT_EQ(report["median_error_seconds"], 30.0);
  EXPECT_EQ(report["within_10_percent"], 100.0);
  EXPECT_EQ(report["within_5_minutes"], 100.0);
  EXPECT_EQ(report["p90_abs_error_seconds"], 30.0);
  EXPECT_EQ(report["faster_than_best_percent"], 0.0);
  EXPECT_EQ(report["reach_30_min_network"], 1);
  EXPECT_EQ(report["worst"].size(), 3u);
  EXPECT_EQ(report["verdict"], "within \u00b110 % for 100.0 % of station pairs");
  const ProgramResult timetable = Run(
      {"matrix", "--timetable", zip_, "--date", "20260316", "--window", "08:00-08:30", "--csv"});
  // The mean wait of 270 s plus rides of 120 and 240 s gives 390 and 510 s. Beta's trains leave at
  // 08:02, 08:12 and so on, but the 30 minutes of the window cover three whole cycles, so the mean
  // wait there is also 270 s.
  EXPECT_EQ(timetable.out, "from,Alpha,Beta,Gamma\nAlpha,0,390,510\nBeta,,0,390\nGamma,,,0\n");
  // The 8 minutes' wait plus 4 minutes' ride make the 720 s expected below. "alpha" in lower case
  // also checks that station names match in any case and are printed as the feed spells them.
  const ProgramResult least =
      Run({"matrix", "--timetable", zip_, "--date", "20260316", "--window", "08:00-08:30",
           "--statistic", "p90", "--from", "alpha", "--to", "Gamma"});
  // The waits are 0 to 9 minutes, three times each: the 27th of 30 is 8 minutes.
  EXPECT_EQ(least.out, "       Gamma\nAlpha    720\n");
}

TEST_F(CliTimetableTest, ANetworkWithoutWaitingFailsTheCheck) {
  const std::string plain = Import({"--date", "20260316"}, "plain.ntw");
  const ProgramResult check = Run({"timetable-check", plain, zip_, "--date", "20260316", "--window",
                                   "08:00-08:30", "--require", "50"});
  // The check itself works here; the exit code is 1 because the share within 10 %, 0.0, is below
  // the required 50.
  EXPECT_EQ(check.exitCode, 1);
  // Without waiting the network takes the best departure's time, 270 s below the mean.
  EXPECT_NE(check.out.find("median error: -270 s (-69.2 %)\n"), std::string::npos) << check.out;
  // Equal to the best departure does not count as faster: the network's 120 and 240 s are exactly
  // the ride times, so the share stays 0.0 although every pair is far below the mean.
  EXPECT_NE(check.out.find("faster than the best departure: 0.0 %\n"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("within \u00b110 % for 0.0 % of station pairs\n"
                           "the timetable's own times: linwerk-cli matrix --timetable " +
                           zip_ + " --date 20260316 --window 08:00-08:30\n"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.err.find("below 50.0 %"), std::string::npos) << check.err;
}

TEST_F(CliTimetableTest, ANetworkWithAStationTheFeedLacksIsRefused) {
  // T0 is extended by a fourth stop at 08:09, after Gamma at 08:04, so Nowhere is served and gets
  // into the network. The network is then checked against the fixture's feed, which has no such
  // station.
  FeedTables other = LineFeed();
  other["stops.txt"] += "N,Nowhere\n";
  other["stop_times.txt"] += "T0,08:09:00,08:09:00,N,4\n";
  const std::string otherZip = dir_.Write("other.zip", FeedZipBytes(other));
  const std::string network = dir_.File("other.ntw");
  ASSERT_EQ(Run({"gtfs", otherZip, network}).exitCode, 0);
  const ProgramResult check =
      Run({"timetable-check", network, zip_, "--date", "20260316", "--window", "08:00-08:30"});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_NE(check.err.find("\"Nowhere\" is not a station of the feed"), std::string::npos)
      << check.err;
  // The station mismatch would give 1. Getting 2 shows that the missing window is reported ahead
  // of it.
  const ProgramResult noWindow = Run({"timetable-check", network, zip_, "--date", "20260316"});
  EXPECT_EQ(noWindow.exitCode, 2);
}

// --- The real feeds ------------------------------------------------------------------------

// FNV-1a of a file's bytes.
uint64_t Fingerprint(const std::string& bytes) {
  uint64_t hash = 0xcbf29ce484222325u;
  // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
  // change the upper bits of the hash too. The multiplication wraps modulo 2^64, as FNV-1a
  // expects.
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

TEST(CliTimetableRealFeeds, WithoutTheNewOptionsTheBytesAreThoseOfBefore) {
  const TempDir dir;
  // The fingerprints pin the output byte for byte, so a deliberate change to what a plain import
  // writes, or to the feed files, needs new values here.
  struct Case {
    const char* feed;
    std::vector<std::string> options;
    uint64_t fingerprint;  // of the file the import wrote before --window and --legs
  } cases[] = {
      {"tests/data/gtfs/mta-lirr.zip", {}, 0xe5baa18473921b90u},
      {"tests/data/gtfs/mta-lirr.zip", {"--date", "20261006"}, 0x556d86413bebbd11u},
      {"tests/data/gtfs/mta-subway-weekday.zip", {}, 0x0a6fa9b22c5a28aau},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    std::vector<std::string> args = {"gtfs", SourcePath(c.feed), dir.File("out.ntw")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // ASSERT, since all cases write to one out.ntw: after a failed import the fingerprint could be
    // taken from the file of the case before.
    ASSERT_EQ(RunProgram(CliPath(), args).exitCode, 0);
    EXPECT_EQ(Fingerprint(dir.Read("out.ntw")), c.fingerprint);
  }
}

TEST(CliTimetableRealFeeds, LegNetworksMatchTheSubwayAndTheCheckSaysWhereTheyDoNot) {
  const TempDir dir;
  struct Case {
    const char* feed;
    const char* nodes;
    bool trusted;  // within ±10 % for 97 % of the pairs or more
  } cases[] = {
      {"tests/data/gtfs/mta-subway-weekday.zip", "nodes: 928\n", true},
      {"tests/data/gtfs/mta-lirr.zip", "nodes: 250\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    const ProgramResult imported =
        RunProgram(CliPath(), {"gtfs", SourcePath(c.feed), dir.File("legs.ntw"), "--date",
                               "20261006", "--window", "07:00-09:00", "--legs"});
    // Stops the test here, as legs.ntw is shared by the cases and the check below would otherwise
    // run on a missing or older network.
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find(c.nodes), std::string::npos) << imported.out;
    const ProgramResult check = RunProgram(
        CliPath(), {"timetable-check", dir.File("legs.ntw"), SourcePath(c.feed), "--date",
                    "20261006", "--window", "07:00-09:00", "--sample", "30", "--require", "97"});
    // `trusted` decides both expectations: at 97 % or more the check ends with 0 and gives no
    // hint, below that it ends with 1 and points to the timetable's own matrix.
    EXPECT_EQ(check.exitCode, c.trusted ? 0 : 1) << check.out << check.err;
    EXPECT_EQ(check.out.find("linwerk-cli matrix --timetable") != std::string::npos, !c.trusted)
        << check.out;
  }
}

}  // namespace
