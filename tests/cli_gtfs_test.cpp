// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli gtfs run as a program on small feeds written into a temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/network_file.h"
#include "network/network.h"
#include "support/gtfs_feeds.h"
#include "support/network_compare.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Checks the import from the outside, by exit code, by what goes to standard output and stderr,
// and by the files left in the folder. The fixture packs one small feed, runs the program on it
// and reads the written network back; other tests first write a variant of that feed or a
// generated one too big for a network. Exit code 0 stands for a finished import, 1 for a feed or
// output that cannot be used, and 2 for wrong arguments. Expected texts hold line numbers, counts
// and node positions of the small feed, so a change to its tables must be carried into them.
const std::string kStopTimesHeader = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";

// Red (a subway) from Alpha to Beta to Hub, Bus (a bus) from Hub to Gamma; one trip each, the
// bus only on Mondays of 2026.
FeedTables SmallFeed() {
  return {
      {"stops.txt", "stop_id,stop_name\nA,Alpha\nB,Beta\nH,Hub\nC,Gamma\n"},
      {"routes.txt", "route_id,agency_id,route_short_name,route_type\nR,X,Red,1\nU,Y,Bus,3\n"},
      {"trips.txt", "route_id,service_id,trip_id\nR,ALL,T1\nU,MON,T2\n"},
      {"calendar.txt",
       "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,"
       "end_date\nALL,1,1,1,1,1,1,1,20260101,20261231\nMON,1,0,0,0,0,0,0,20260101,20261231\n"},
      {"stop_times.txt", kStopTimesHeader + "T1,08:00:00,08:00:00,A,1\nT1,08:02:00,08:02:00,B,2\n"
                                            "T1,08:05:00,08:05:00,H,3\nT1,08:06:00,08:06:00,Q,4\n"
                                            "T2,09:00:00,09:00:00,H,1\nT2,09:10:00,09:10:00,C,2\n"},
  };
}

// GoogleTest builds a new fixture object for each test, so a file written by one test is not found
// by the next. Within a test the folder is shared by all its runs, and out.ntw stays there between
// them.
class CliGtfsTest : public ::testing::Test {
 protected:
  CliGtfsTest() { zip_ = dir_.Write("feed.zip", FeedZipBytes(SmallFeed())); }

  // The options follow the feed and the output, and zip_ is read at the time of the call, so a
  // test that assigns another feed to zip_ has that one imported.
  ProgramResult Gtfs(std::vector<std::string> options) {
    std::vector<std::string> args = {"gtfs", zip_, dir_.File("out.ntw")};
    args.insert(args.end(), options.begin(), options.end());
    return RunProgram(CliPath(), args);
  }

  // An ASSERT macro needs a function returning void, so a file that cannot be opened is recorded
  // with EXPECT and an empty network is returned, which then fails the caller's comparisons too.
  Network Written() {
    std::optional<File> file = File::Open(dir_.File("out.ntw"), File::Mode::Read);
    EXPECT_TRUE(file.has_value());
    return file ? ReadNetwork(*file) : Network();
  }

  TempDir dir_;
  std::string zip_;
};

// The command adds to the import's refusal the options that take fewer routes or trips.
TEST_F(CliGtfsTest, AFeedOfTooManyNodesIsRefusedWithTheOptionsThatTakeLess) {
  // One node more than the 32765 a network holds, so the test stands right at the limit.
  const std::string big = dir_.Write("big.zip", FeedZipBytes(OneTripFeed(32766)));
  const ProgramResult result = RunProgram(CliPath(), {"gtfs", big, dir_.File("big.ntw")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find(big + ": the feed gives 32766 nodes, more than a network holds "
                                  "(32765); take fewer routes or trips with --route-type, "
                                  "--route, --agency or --date"),
            std::string::npos)
      << result.err;
  // The refusal has to come before the output is created, so not even an empty file may be left.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("big.ntw")));
}

// So it adds the options that take fewer routes to the refusal of more routes than types.
TEST_F(CliGtfsTest, AFeedOfTooManyRoutesIsRefusedWithTheOptionsThatTakeFewer) {
  // Again one above the limit, 32767 routes against 32766 types.
  const std::string many = dir_.Write("many.zip", FeedZipBytes(ManyRoutesFeed(32767)));
  const ProgramResult result = RunProgram(CliPath(), {"gtfs", many, dir_.File("many.ntw")});
  EXPECT_EQ(result.exitCode, 1);
  // The whole of stderr is compared, so a further line or a changed list of options fails. --date
  // is not among the options here, unlike in the refusal for too many nodes.
  EXPECT_EQ(result.err, "linwerk-cli: " + many +
                            ": routes.txt: the feed gives 32767 routes to take, more than a "
                            "network holds types for (32766); take fewer with --route-type, "
                            "--route or --agency\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("many.ntw")));
}

TEST_F(CliGtfsTest, WritesTheNetworkAndPrintsTheSummary) {
  const ProgramResult result = Gtfs({});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  // Only Red is taken without --route-type: its three stops give three nodes and two links, and
  // the trip of Bus is not counted. The one skipped row is shown with its table, line and stop id.
  EXPECT_EQ(result.out,
            "stations: 3\nnodes: 3\nlinks: 2\ntypes: 2\ntrips used: 1\nrows skipped: 1\n"
            "  unknown stop: 1\n  stop_times.txt line 5: unknown stop \"Q\"\n"
            "times count no waiting; for timetable-like times: --date \u2026 --window \u2026 "
            "--legs, and timetable-check to measure them\n"
            "coordinates: " +
                dir_.File("out.geojson") + ", 0 of 3 stations located\n");
  const Network network = Written();
  // A node is named by its station with the route's short name in brackets, and the nodes stand in
  // the order of the trip's stops.
  EXPECT_EQ(network.nodeNames,
            (std::vector<std::string>{"Alpha (Red)", "Beta (Red)", "Hub (Red)"}));
  // T1 leaves Alpha at 08:00:00 and arrives at Beta at 08:02:00, which is 120 seconds.
  EXPECT_EQ(network.linkTime[0][1], 120);
}

// Red alone gives 3 nodes, Bus alone 2, both together 5. Hub is then two nodes, one for each
// route, and the link between them carries the change time. A change time of 30 comes out as 60
// unless --min-change 0 lifts the lower bound, and then it stays 30. On 20260707, a Tuesday, the
// service of Bus does not run, so only Red is left.
TEST_F(CliGtfsTest, OptionsChooseRoutesTripsAndChangeTimes) {
  struct {
    std::vector<std::string> options;
    int nodes;
    int hubChange;  // Hub (Red) to Hub (Bus), -1 for none
  } cases[] = {
      {{"--route-type", "all"}, 5, 180},
      {{"--route-type", "3,700"}, 2, -1},
      {{"--route-type", "all", "--date", "20260706"}, 5, 180},  // a Monday
      {{"--route-type", "all", "--date", "20260707"}, 3, -1},
      {{"--route-type", "all", "--route", "U"}, 2, -1},
      {{"--route-type", "all", "--agency", "X,Z"}, 3, -1},
      {{"--route-type", "all", "--change-time", "30"}, 5, 60},
      {{"--route-type", "all", "--change-time", "30", "--min-change", "0"}, 5, 30},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.options) shown += arg + " ";
    SCOPED_TRACE(shown);
    const ProgramResult result = Gtfs(c.options);
    // It has to be an ASSERT: after a failed run out.ntw would still hold the network of the case
    // before, and the checks below would read that.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Network network = Written();
    EXPECT_EQ(network.nodeCount, c.nodes);
    // With a single route taken there is no second Hub node, so the change is looked at only where
    // both are expected. The names are asserted first because the positions 2 and 3 rest on the
    // order of the nodes.
    if (c.hubChange >= 0) {
      ASSERT_EQ(network.nodeNames[2], "Hub (Red)");
      ASSERT_EQ(network.nodeNames[3], "Hub (Bus)");
      EXPECT_EQ(network.linkTime[2][3], c.hubChange);
    }
  }
}

TEST_F(CliGtfsTest, RefusedFeedsExitWithOneAndWriteNothing) {
  FeedTables broken = SmallFeed();
  broken["stop_times.txt"] = kStopTimesHeader + "T1,08:00:00,08:00:00,A,1\nT1,\"08:0\"2,,B,2\n";
  const std::string brokenZip = dir_.Write("broken.zip", FeedZipBytes(broken));
  FeedTables noStops = SmallFeed();
  noStops.erase("stops.txt");
  const std::string noStopsZip = dir_.Write("nostops.zip", FeedZipBytes(noStops));
  // Two feeds with bad contents, one that does not exist, and a good feed whose output lies in a
  // folder that does not exist. Only the last gets as far as the summary.
  struct {
    std::string feed;
    std::string output;
    std::string message;
  } cases[] = {
      {brokenZip, dir_.File("out.ntw"),
       "stop_times.txt line 3: text after the closing quote of a field"},
      {noStopsZip, dir_.File("out.ntw"), "stops.txt: the feed has no such table"},
      {dir_.File("missing.zip"), dir_.File("out.ntw"), "cannot open the feed"},
      {zip_, dir_.File("missing/out.ntw"), "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    const ProgramResult result = RunProgram(CliPath(), {"gtfs", c.feed, c.output});
    EXPECT_EQ(result.exitCode, 1);
    // A feed that was read has its summary printed before the file is written.
    EXPECT_EQ(result.out.empty(), c.feed != zip_);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(dir_.Exists("out.ntw"));
    EXPECT_FALSE(dir_.Exists("out.geojson"));
  }
}

TEST_F(CliGtfsTest, TheSideFileGoesBesideTheNetworkUnlessTurnedOff) {
  dir_.Write("out.geojson", "an older side file");
  // With - the network goes to standard output, so there is no file for a side file to lie beside.
  struct {
    std::vector<std::string> args;
    bool sideFile;
  } cases[] = {
      {{"gtfs", zip_, dir_.File("out.ntw")}, true},
      {{"gtfs", zip_, dir_.File("out.ntw"), "--no-coordinates"}, false},
      {{"gtfs", zip_, "-"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Without this, a side file left by the case before would count as written by this run.
    std::filesystem::remove(dir_.File("out.geojson"));
    const ProgramResult result = RunProgram(CliPath(), c.args, dir_.File("stdout"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dir_.Exists("out.geojson"), c.sideFile);
  }
  // Replaced, not appended to: one feature per station, in the network's order.
  ASSERT_EQ(Gtfs({}).exitCode, 0);
  const nlohmann::json side = nlohmann::json::parse(dir_.Read("out.geojson"));
  // None of the three stations has coordinates, yet each still gets its feature.
  ASSERT_EQ(side["features"].size(), 3u);
  EXPECT_EQ(side["features"][0]["properties"]["name"], "Alpha");
  EXPECT_EQ(side["features"][2]["properties"]["lines"], nlohmann::json::parse(R"(["Red"])"));
  EXPECT_EQ(side["types"][0]["name"], "Red");
}

// A feed that gives no nodes is refused with the option that helps; OUT stays as it was.
TEST_F(CliGtfsTest, AFeedThatGivesNoNodesLeavesOutAsItWas) {
  // Each reason follows from the feed. R is of type 1 and falls to --route-type 3, while U is of
  // type 3 and falls to --route R. 20270104 is a Monday, but both services end on 20261231. Type
  // 700 matches neither route, so both types present are offered.
  const struct {
    std::vector<std::string> options;
    std::string reason;
  } cases[] = {
      {{"--route-type", "3", "--route", "R"},
       "1 route is of route_type 1; take it with --route-type 1 or all; 1 route is left out by "
       "--route or --agency"},
      {{"--date", "20270104"},
       "none of the 1 trip of the 1 route taken runs on 20270104; take another --date, or leave "
       "it out"},
      {{"--route-type", "700"},
       "its 2 routes are of route_type 1,3; take them with --route-type "
       "1,3 or all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options[1]);
    // Written anew for each case, so that every run has an old file it could damage.
    dir_.Write("out.ntw", "the old file");
    const ProgramResult result = Gtfs(c.options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "linwerk-cli: " + zip_ + ": the feed gives no nodes: " + c.reason + "\n");
    EXPECT_EQ(dir_.Read("out.ntw"), "the old file");
  }
}

// Ids from the feed are shown with their control characters escaped: an escape sequence in a
// feed does not reach the terminal.
TEST_F(CliGtfsTest, ControlCharactersOfTheFeedAreShownEscaped) {
  FeedTables tables = SmallFeed();
  // The stop id is made of an escape sequence that sets a terminal's title, ended by the bell
  // character, and one that sets a colour. It is in no stops table, so the summary quotes it as an
  // unknown stop.
  tables["stop_times.txt"] += "T1,08:07:00,08:07:00,\x1b]0;owned\x07\x1b[31m,5\n";
  zip_ = dir_.Write("feed.zip", FeedZipBytes(tables));
  const ProgramResult result = Gtfs({});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.out.find('\x07'), std::string::npos);
  // The doubled backslashes stand for single ones in the output: the bytes must appear as the
  // visible text \x1b and \x07.
  EXPECT_NE(result.out.find("stop_times.txt line 8: unknown stop \"\\x1b]0;owned\\x07\\x1b[31m\""),
            std::string::npos)
      << result.out;
}

// The summary is written before OUT is replaced: when it cannot be, OUT stays as it was. Beside
// a network on standard output it goes to stderr.
TEST_F(CliGtfsTest, TheSummaryComesBeforeOutIsReplaced) {
  dir_.Write("out.ntw", "the old file");
  // On Linux each write to /dev/full fails as if the disk were full, which makes the summary fail
  // while the feed and the folder are in order.
  const ProgramResult full =
      RunProgram(CliPath(), {"gtfs", zip_, dir_.File("out.ntw")}, "/dev/full");
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_NE(full.err.find("cannot write the output"), std::string::npos) << full.err;
  EXPECT_EQ(dir_.Read("out.ntw"), "the old file");

  const ProgramResult piped = RunProgram(CliPath(), {"gtfs", zip_, "-"});
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  ASSERT_EQ(Gtfs({}).exitCode, 0);
  // The same feed gives the same bytes on both ways out, so one line of summary mixed into
  // standard output would show here.
  EXPECT_EQ(piped.out, dir_.Read("out.ntw")) << "standard output holds the network alone";
  // The first 12 characters are exactly the summary's first line with its newline.
  EXPECT_EQ(piped.err.substr(0, 12), "stations: 3\n");
}

// A table of a folder feed that is no regular file is refused at once, saying so.
TEST_F(CliGtfsTest, ATableThatIsNoRegularFileIsRefused) {
  FeedTables tables = SmallFeed();
  // The regular table has to go first, since mkfifo fails on a name that exists.
  tables.erase("stop_times.txt");
  const std::string folder = dir_.File("feed");
  WriteFeedFolder(folder, tables);
  // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
  // here, so a program that opened the table without looking at its kind could hang.
  ASSERT_EQ(::mkfifo((folder + "/stop_times.txt").c_str(), 0600), 0);
  const ProgramResult result = RunProgram(CliPath(), {"gtfs", folder, dir_.File("out.ntw")});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "linwerk-cli: " + folder +
                            ": stop_times.txt: not a regular file (a pipe or a device)\n");
  EXPECT_FALSE(dir_.Exists("out.ntw"));
}

TEST_F(CliGtfsTest, WrongArgumentsExitWithTwo) {
  // Each entry has a single fault. February 2026 has 28 days, so 20260230 has the right form but
  // is no date, and 40000 is above 32767, the largest signed 16-bit number.
  const std::vector<std::string> bad[] = {
      {"gtfs", zip_},                                    // no output
      {"gtfs", zip_, "a.ntw", "b.ntw"},                  // too many
      {"gtfs", zip_, "a.ntw", "--date"},                 // no value
      {"gtfs", zip_, "a.ntw", "--date", "20260230"},     // no such day
      {"gtfs", zip_, "a.ntw", "--date", "2026-07-06"},   // not YYYYMMDD
      {"gtfs", zip_, "a.ntw", "--route-type", "rail"},   // not a number
      {"gtfs", zip_, "a.ntw", "--route", "A,,B"},        // an empty item
      {"gtfs", zip_, "a.ntw", "--change-time", "-1"},    // below 0
      {"gtfs", zip_, "a.ntw", "--min-change", "40000"},  // beyond 16 bits
      {"gtfs", zip_, "a.ntw", "--fast", "1"},            // unknown option
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    const ProgramResult result = RunProgram(CliPath(), args);
    EXPECT_EQ(result.exitCode, 2);
    // The pointer to the help must be a line of its own after the message, hence the newline at
    // the front.
    EXPECT_NE(result.err.find("\nsee linwerk-cli gtfs --help\n"), std::string::npos) << result.err;
    EXPECT_FALSE(dir_.Exists("a.ntw"));
  }
}

// This test needs no small feed and makes its own folder. GoogleTest does not let TEST and TEST_F
// share a suite name, so the suite is CliGtfs and not CliGtfsTest.
TEST(CliGtfs, TheRealFeedsImportAndRoute) {
  const TempDir dir;
  const ProgramResult imported = RunProgram(
      CliPath(), {"gtfs", SourcePath("tests/data/gtfs/mta-lirr.zip"), dir.File("lirr.ntw")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_NE(imported.out.find("nodes: 225\n"), std::string::npos) << imported.out;
  // The network file written, and the feed read straight as a network, route alike.
  for (const std::string& network :
       {dir.File("lirr.ntw"), SourcePath("tests/data/gtfs/mta-lirr.zip")}) {
    SCOPED_TRACE(network);
    const ProgramResult route =
        RunProgram(CliPath(), {"route", network, "East Hampton", "Montauk"});
    // The stations are asked for without their line, and the route prints the full node names.
    // 1260 seconds are 21 minutes.
    EXPECT_EQ(route.out,
              "route: 2\nEast Hampton (Montauk Branch)\nMontauk (Montauk Branch)\ntime: 1260\n");
  }
  const ProgramResult help = RunProgram(CliPath(), {"--help"});
  EXPECT_NE(help.out.find("gtfs FEED OUT [--date YYYYMMDD [--window HH:MM-HH:MM [--legs]]]"),
            std::string::npos)
      << help.out;
}

}  // namespace
