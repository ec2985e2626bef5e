// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli's analyses (route --json, matrix, reach, compare, check) and its argument
// conventions, run as a program on small networks written into a temporary folder.
// Section index:
//   [SECTION] Small networks
//   [SECTION] route --json
//   [SECTION] matrix
//   [SECTION] reach
//   [SECTION] compare
//   [SECTION] Threads the system refuses
//   [SECTION] check
//   [SECTION] Arguments, help and the manual

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "network/network.h"
#include "support/network_builder.h"
#include "support/network_files.h"
#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::ordered_json;

// [SECTION] Small networks

struct SmallNetwork {
  // Build never looks at this name. SetUp writes the network under it, and the tests pass the same
  // name to Run.
  const char* file;
  std::vector<std::string> nodes;
  // Each link gives the positions of two entries of nodes, then seconds. It runs both ways unless
  // Direction::OneWay is set, and then from the first position to the second. The positions are
  // also the node indexes that the JSON output shows, so inserting a node in the middle changes
  // expected values.
  std::vector<Link> links;
};

// Takes nodes and links alone from the plan, so a network that is not in the table can be built
// from a temporary and written under a separate path. The line names that the tests expect, such
// as Red, come from the brackets in the node names and not from the list passed here.
Network Build(const SmallNetwork& plan) {
  return BuildNetwork(plan.nodes, plan.links, {"Line"});
}

// A name of 99 characters, the most a name may hold.
const std::string kLongName = std::string(95, 'L') + " (Z)";

// Several tests share these networks, and the times they expect are sums over these links: Ash to
// Oak in line.ntw is 100 + 30 + 200 = 330. Changing an entry therefore means recalculating the
// expected values wherever its file name occurs. kLongName must stay defined above the table,
// because objects of one source file are initialised in the order of their definitions.
const SmallNetwork kNetworks[] = {
    // A change of line at Elm: Ash (Red) - Elm (Red) - Elm (Blue) - Oak (Blue).
    {"line.ntw",
     {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
     {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}}},
    // The same with the change at Elm taking 90 seconds instead of 30.
    {"line-slow-change.ntw",
     {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
     {{0, 1, 100}, {1, 2, 90}, {2, 3, 200}}},
    // The same without the link from Elm (Blue) to Oak (Blue); the way back stays.
    {"line-no-way-to-oak.ntw",
     {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
     {{0, 1, 100}, {1, 2, 90}, {3, 2, 200, Direction::OneWay}}},
    // A faster Red line and a slower change: the changes differ in size.
    {"line-fast-red.ntw",
     {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
     {{0, 1, 40}, {1, 2, 40}, {2, 3, 200}}},
    // The line and one more station, Pine, that only this network has.
    {"line-and-pine.ntw",
     {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)", "Pine (Blue)"},
     {{0, 1, 100}, {1, 2, 30}, {2, 3, 200}, {3, 4, 50}}},
    // Two changes of line: Red, Green, Blue.
    {"three-lines.ntw",
     {"A (Red)", "B (Red)", "B (Green)", "C (Green)", "C (Blue)", "D (Blue)"},
     {{0, 1, 100}, {1, 2, 10}, {2, 3, 100}, {3, 4, 10}, {4, 5, 100}}},
    // Links are directed: Near can be reached from Far, not Far from Near.
    {"oneway.ntw", {"Near (X)", "Far (X)"}, {{1, 0, 10, Direction::OneWay}}},
    {"both-ways.ntw", {"Near (X)", "Far (X)"}, {{1, 0, 10}}},
    // One station served by two lines.
    {"one-station.ntw", {"Hub (A)", "Hub (B)"}, {{0, 1, 20}}},
    // Station names in mixed case, one with a comma and no link: the lists sort them without
    // regard to case, and "c (Y)" is a node of station C.
    {"order.ntw",
     {"b (X)", "C (X)", "a (X)", "c (Y)", "Hill, North (X)"},
     {{0, 1, 10}, {1, 2, 20}, {1, 3, 5}}},
    // Ties in reach: Alpha is as quick as Zed itself, Beta and Mid equally quick.
    {"ties.ntw",
     {"Zed (A)", "Alpha (A)", "Mid (A)", "Beta (A)"},
     {{0, 1, 0}, {0, 2, 5}, {0, 3, 5}}},
    // Two ways from Elm to Oak: the Red line straight on (300 s), or back to Ash and on
    // along the Blue line with a change at Ash and at Oak (230 s).
    {"two-ways.ntw",
     {"Ash (Red)", "Elm (Red)", "Oak (Red)", "Ash (Blue)", "Oak (Blue)"},
     {{0, 1, 100}, {1, 2, 300}, {0, 3, 10}, {3, 4, 120}, {4, 2, 10}}},
    // One of each finding of check.
    {"findings.ntw",
     {"Ash (Red)", "Elm (Red)", "elm (Blue)", "Lone (X)", "Far (Y)", "Gap (Y)", kLongName},
     {{0, 1, 100}, {1, 2, 0}, {0, 4, 50, Direction::OneWay}, {4, 5, 10}}},
};

// GoogleTest makes a new fixture object for each test, so a test starts with its own folder and
// freshly written networks. Files that a test adds there do not show up in another one.
class CliAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const SmallNetwork& plan : kNetworks) WriteNetworkFile(Build(plan), dir_.File(plan.file));
    // The tests use this zero-length file as a network without stations: matrix prints a bare
    // header for it and check counts 0 stations.
    dir_.Write("empty.ntw", "");
  }

  // Runs linwerk-cli; arguments that end in ".ntw" name files of the temporary folder.
  ProgramResult Run(std::vector<std::string> args) const {
    // The arguments are taken by value because they are rewritten here. Output files are covered
    // as well: "small.ntw" given to import lands in the temporary folder. Options, station names,
    // "-" and paths with another ending pass through unchanged.
    for (std::string& arg : args) {
      if (arg.ends_with(".ntw")) arg = dir_.File(arg);
    }
    return RunProgram(CliPath(), args);
  }

  // Runs a command that must succeed with nothing on stderr; returns its output.
  std::string Output(const std::vector<std::string>& args) const {
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns one. A failure is recorded and the caller goes on with whatever was
    // printed. Commands that report options or a summary on stderr have to be started through Run
    // instead, since any text there fails this check.
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  // Checks that the output is exactly one line ending in a newline, then parses it. Text that is
  // not JSON makes parse throw, which GoogleTest reports as a failure of the test.
  Json JsonOutput(const std::vector<std::string>& args) const {
    const std::string out = Output(args);
    EXPECT_TRUE(out.ends_with("\n")) << out;
    // The first newline must also be the last character. With empty output both sides are npos and
    // this check passes, so it is the check above that reports that case.
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
    return Json::parse(out);
  }

  TempDir dir_;
};

// Puts brackets around each argument so that empty ones and ones with spaces can be told apart in
// a failure message. It serves the tables whose cases carry no description of their own.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& arg : args) shown += "[" + arg + "] ";
  return shown;
}

// [SECTION] route --json

// A leg in short: "line from-to departure-arrival stops".
std::string LegText(const Json& leg) {
  // The names go through get<std::string>() because a JSON string written to a stream keeps its
  // quotation marks. The numbers print as plain digits either way.
  std::ostringstream text;
  text << leg["line"].get<std::string>() << " " << leg["from"].get<std::string>() << "-"
       << leg["to"].get<std::string>() << " " << leg["departure"] << "-" << leg["arrival"] << " "
       << leg["stops"];
  return text.str();
}

// A change of line lies between two legs and belongs to neither. In line.ntw the Red leg arrives
// at 100, the change takes 30, and the Blue leg departs at 130 and arrives at 130 + 200 = 330. In
// three-lines.ntw the sum is 100 + 10 + 100 + 10 + 100 = 320 with two changes.
TEST_F(CliAnalysisTest, RouteAsJsonGivesNodesLegsAndChanges) {
  struct {
    const char* what;
    std::vector<std::string> args;
    // A JSON value and not an int, so that nullptr can stand for the null that is printed when
    // there is no route. That case still exits with 0, since JsonOutput demands it.
    Json time;
    std::vector<std::string> nodes;
    std::vector<std::string> legs;
    int changes;
  } cases[] = {
      {"legs split where the line changes at a station",
       {"line.ntw", "Ash", "Oak"},
       330,
       {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
       {"Red Ash-Elm 0-100 1", "Blue Elm-Oak 130-330 1"},
       1},
      {"changes counted",
       {"three-lines.ntw", "A", "D"},
       320,
       {"A (Red)", "B (Red)", "B (Green)", "C (Green)", "C (Blue)", "D (Blue)"},
       {"Red A-B 0-100 1", "Green B-C 110-210 1", "Blue C-D 220-320 1"},
       2},
      {"same station, any case",
       {"line.ntw", "Elm", "elm"},
       0,
       {"Elm (Red)"},
       {"Red Elm-Elm 0-0 0"},
       0},
      {"one station", {"one-station.ntw", "Hub", "Hub"}, 0, {"Hub (A)"}, {"A Hub-Hub 0-0 0"}, 0},
      {"the direction of the link",
       {"oneway.ntw", "Far", "Near"},
       10,
       {"Far (X)", "Near (X)"},
       {"X Far-Near 0-10 1"},
       0},
      {"no route against the link", {"oneway.ntw", "Near", "Far"}, nullptr, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Here --json stands before the network and the stations; the test of the field order puts its
    // options after them, so both positions are covered.
    std::vector<std::string> args = {"route", "--json"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Json route = JsonOutput(args);
    EXPECT_EQ(route["time"], c.time);
    std::vector<std::string> nodes;
    // Only the names are collected here; indexes and arrival times are compared in the test of the
    // full object below.
    for (const Json& node : route["nodes"]) nodes.push_back(node["name"]);
    EXPECT_EQ(nodes, c.nodes);
    std::vector<std::string> legs;
    for (const Json& leg : route["legs"]) legs.push_back(LegText(leg));
    EXPECT_EQ(legs, c.legs);
    EXPECT_EQ(route["changes"], c.changes);
  }
}

TEST_F(CliAnalysisTest, RouteAsJsonHasEveryFieldInOrder) {
  // Json is ordered_json, which keeps its keys in the order they were read and compares them in
  // that order, so a moved field fails this test as well as a missing one. The argument "ash"
  // comes back as "Ash", the spelling of the network. Each arrival is the running sum of the
  // links: 0, 100, 130, 330.
  EXPECT_EQ(JsonOutput({"route", "line.ntw", "ash", "Oak", "--json", "--distances"}),
            Json::parse(R"j({"from": "Ash", "to": "Oak", "time": 330,
        "nodes": [{"index": 0, "name": "Ash (Red)", "station": "Ash", "line": "Red", "arrival": 0},
                  {"index": 1, "name": "Elm (Red)", "station": "Elm", "line": "Red", "arrival": 100},
                  {"index": 2, "name": "Elm (Blue)", "station": "Elm", "line": "Blue", "arrival": 130},
                  {"index": 3, "name": "Oak (Blue)", "station": "Oak", "line": "Blue", "arrival": 330}],
        "legs": [{"line": "Red", "from": "Ash", "to": "Elm", "departure": 0, "arrival": 100, "stops": 1},
                 {"line": "Blue", "from": "Elm", "to": "Oak", "departure": 130, "arrival": 330,
                  "stops": 1}],
        "changes": 1,
        "distances": [{"index": 0, "time": 0}, {"index": 1, "time": 100}, {"index": 2, "time": 130},
                      {"index": 3, "time": 330}]
})j"));
}

// [SECTION] matrix

TEST_F(CliAnalysisTest, MatrixAsCsv) {
  // Rows are starts and columns are destinations. A station counts as all its nodes at both ends,
  // so no change is paid there: Elm reaches Ash in 100 from its Red node and Oak in 200 from its
  // Blue node, without the 30 seconds between the two.
  struct {
    const char* what;
    std::vector<std::string> args;
    // A pair without a route leaves its cell empty, which differs from the 0 of a station to
    // itself: "Near,,0" means that Near cannot reach Far. In order.ntw, a to b takes 20 + 10 = 30
    // by way of C, and the unlinked "Hill, North" has empty cells except for its own.
    const char* csv;
  } cases[] = {
      {"a change of line on the way",
       {"line.ntw"},
       "from,Ash,Elm,Oak\nAsh,0,100,330\nElm,100,0,200\nOak,330,200,0\n"},
      {"directed links, no route against them",
       {"oneway.ntw"},
       "from,Far,Near\nFar,0,10\nNear,,0\n"},
      {"one station", {"one-station.ntw"}, "from,Hub\nHub,0\n"},
      {"the lists' order without regard to case; a comma quoted; an unlinked station",
       {"order.ntw"},
       "from,a,b,C,\"Hill, North\"\na,0,30,20,\nb,30,0,10,\nC,20,10,0,\n\"Hill, North\",,,,0\n"},
      {"chosen stations in list order, each once",
       {"line.ntw", "--from", "oak", "--from", "ASH", "--from", "Oak", "--to", "elm"},
       "from,Elm\nAsh,100\nOak,200\n"},
      {"on one thread",
       {"three-lines.ntw", "--to", "D", "--threads", "1"},
       "from,D\nA,320\nB,210\nC,100\nD,0\n"},
      {"on more threads than rows",
       {"three-lines.ntw", "--to", "D", "--threads", "16"},
       "from,D\nA,320\nB,210\nC,100\nD,0\n"},
      {"an empty network", {"empty.ntw"}, "from\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"matrix", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The cases with 1 and 16 threads expect the same text for the same four rows, so neither the
    // values nor the order of the rows may depend on the number of threads. There B needs 100 + 10
    // + 100 = 210 to D because it can start from its Green node.
    EXPECT_EQ(Output(args), c.csv);
  }
}

TEST_F(CliAnalysisTest, MatrixAsJsonAndAsTable) {
  // The same missing route from Near to Far appears as null in JSON and as "-" in the table, where
  // CSV has an empty cell.
  EXPECT_EQ(JsonOutput({"matrix", "oneway.ntw", "--json"}),
            Json::parse(R"j({"from": ["Far", "Near"], "to": ["Far", "Near"],
                            "times": [[0, 10], [null, 0]]})j"));
  EXPECT_EQ(JsonOutput({"matrix", "empty.ntw", "--json"}),
            Json::parse(R"j({"from": [], "to": [], "times": []})j"));
  EXPECT_EQ(Output({"matrix", "oneway.ntw"}),
            "        Far   Near\n"
            "Far       0     10\n"
            "Near      -      0\n");
}

// Names from a file are printed to a terminal with their control characters escaped; CSV keeps
// them as they are, and JSON escapes them its own way.
TEST_F(CliAnalysisTest, ControlCharactersInNamesAreEscapedInTables) {
  // In the C++ literal the hex escape ends before "[", which is no hex digit, so the name holds
  // the single control character 0x1b followed by "[2J". This network is not in the table above
  // and is written for this test alone.
  WriteNetworkFile(Build({"escape.ntw", {"A\x1b[2J (L)", "B (L)"}, {{0, 1, 10}}}),
                   dir_.File("escape.ntw"));
  // The doubled backslash stands for one printed backslash. Column widths follow the escaped text:
  // A\x1b[2J takes 8 characters on the screen, and the numbers line up under its last one.
  EXPECT_EQ(Output({"matrix", "escape.ntw"}),
            "          A\\x1b[2J      B\n"
            "A\\x1b[2J         0     10\n"
            "B               10      0\n");
  EXPECT_EQ(Output({"matrix", "escape.ntw", "--csv"}), "from,A\x1b[2J,B\nA\x1b[2J,0,10\nB,10,0\n");
  // The station is given with the raw control character, as the file holds it. Escaping affects
  // what is printed, not how names are matched.
  EXPECT_EQ(Output({"route", "escape.ntw", "A\x1b[2J", "B"}),
            "route: 2\nA\\x1b[2J (L)\nB (L)\ntime: 10\n");
}

// [SECTION] reach

TEST_F(CliAnalysisTest, ReachListsStationsWithinTheTimeQuickestFirst) {
  // The limit is inclusive: Oak lies 330 from Ash, so 329 leaves it out and 330 lets it in.
  // Stations that cannot be reached are missing however large the limit is. With ties.ntw the
  // start still comes before Alpha, although both have time 0 and Alpha sorts first by name.
  struct {
    const char* what;
    std::vector<std::string> args;
    const char* csv;
  } cases[] = {
      {"within the time", {"line.ntw", "Ash", "329"}, "Ash,0\nElm,100\n"},
      {"at the time exactly", {"line.ntw", "ash", "330"}, "Ash,0\nElm,100\nOak,330\n"},
      {"nothing but the start", {"line.ntw", "Oak", "0"}, "Oak,0\n"},
      {"directed links", {"oneway.ntw", "Near", "100000"}, "Near,0\n"},
      {"along the link", {"oneway.ntw", "Far", "100000"}, "Far,0\nNear,10\n"},
      {"the start first, equal times in list order",
       {"ties.ntw", "Zed", "5"},
       "Zed,0\nAlpha,0\nBeta,5\nMid,5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"reach", "--csv"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Output(args), std::string("station,time\n") + c.csv);
  }
  // Elm has a node on both lines, so Ash at 100 and Oak at 200 are both reached without the
  // change. Oak is exactly at the limit.
  EXPECT_EQ(JsonOutput({"reach", "line.ntw", "Elm", "200", "--json"}),
            Json::parse(R"j([{"station": "Elm", "time": 0}, {"station": "Ash", "time": 100},
                            {"station": "Oak", "time": 200}])j"));
  EXPECT_EQ(Output({"reach", "line.ntw", "Elm", "200"}), "    0  Elm\n  100  Ash\n  200  Oak\n");
}

// [SECTION] compare

TEST_F(CliAnalysisTest, CompareReportsThePairsWhoseTimeChanged) {
  // The pairs are ordered, from one station to another, so three common stations make 3 x 2 = 6. A
  // pair that has a route in just one of the networks counts as lost or gained and leaves the
  // columns it cannot fill empty.
  struct {
    const char* what;
    const char* before;
    const char* after;
    const char* csv;  // the rows under the header
    // The mean is taken over the pairs that have a route in both networks, unchanged ones
    // included. The slower change gives (60 + 60) / 6 = +20.00. With two pairs lost, four remain
    // and 60 / 4 = +15.00. The faster Red line gives (-60 - 60 - 50 - 50) / 6 = -36.67. Without a
    // single such pair there is nothing to divide by, and the text says "none".
    const char* summary;
  } cases[] = {
      {"nothing changed", "line.ntw", "line.ntw", "",
       "pairs compared: 6\nslower: 0\nfaster: 0\nlost: 0\ngained: 0\nmean change: +0.00 s\n"},
      {"a slower change of line: only the pairs that change there", "line.ntw",
       "line-slow-change.ntw", "Ash,Oak,330,390,60\nOak,Ash,330,390,60\n",
       "pairs compared: 6\nslower: 2\nfaster: 0\nlost: 0\ngained: 0\nmean change: +20.00 s\n"},
      {"lost pairs first, then by the size of the change", "line.ntw", "line-no-way-to-oak.ntw",
       "Ash,Oak,330,,\nElm,Oak,200,,\nOak,Ash,330,390,60\n",
       "pairs compared: 6\nslower: 1\nfaster: 0\nlost: 2\ngained: 0\nmean change: +15.00 s\n"},
      {"largest first, equal ones in list order", "line.ntw", "line-fast-red.ntw",
       "Ash,Elm,100,40,-60\nElm,Ash,100,40,-60\nAsh,Oak,330,280,-50\nOak,Ash,330,280,-50\n",
       "pairs compared: 6\nslower: 0\nfaster: 4\nlost: 0\ngained: 0\nmean change: -36.67 s\n"},
      {"a pair gained", "oneway.ntw", "both-ways.ntw", "Near,Far,,10,\n",
       "pairs compared: 2\nslower: 0\nfaster: 0\nlost: 0\ngained: 1\nmean change: +0.00 s\n"},
      {"stations of one network only are left out", "line.ntw", "line-and-pine.ntw", "",
       "pairs compared: 6\nslower: 0\nfaster: 0\nlost: 0\ngained: 0\nmean change: +0.00 s\n"},
      {"no pair with a route in both", "oneway.ntw", "one-station.ntw", "",
       "pairs compared: 0\nslower: 0\nfaster: 0\nlost: 0\ngained: 0\nmean change: none\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Run and not Output, because with --csv the summary goes to stderr and Output would reject
    // it. Standard output then holds nothing but the rows, ready for another program to read.
    const ProgramResult result = Run({"compare", c.before, c.after, "--csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, std::string("from,to,old,new,change\n") + c.csv);
    EXPECT_EQ(result.err, c.summary) << "the summary goes to stderr";
  }
}

TEST_F(CliAnalysisTest, CompareAsJsonAndAsTable) {
  // In JSON the summary is part of the object, so stderr stays empty and JsonOutput can be used. A
  // lost pair keeps its old time and has null for both the new time and the change.
  EXPECT_EQ(JsonOutput({"compare", "line.ntw", "line-no-way-to-oak.ntw", "--json"}),
            Json::parse(R"j({"changes": [
                {"from": "Ash", "to": "Oak", "old": 330, "new": null, "change": null},
                {"from": "Elm", "to": "Oak", "old": 200, "new": null, "change": null},
                {"from": "Oak", "to": "Ash", "old": 330, "new": 390, "change": 60}],
              "summary": {"compared": 6, "slower": 1, "faster": 0, "lost": 2, "gained": 0,
                          "mean_change": 15.0}})j"));
  // These two networks have no station in common, so there is no mean: null here, "none" in the
  // text form.
  EXPECT_EQ(
      JsonOutput({"compare", "oneway.ntw", "one-station.ntw", "--json"})["summary"]["mean_change"],
      nullptr);
  // In the table form the summary follows on standard output after a blank line. Changes carry a
  // sign, and a lost pair shows "-" for the new time and the word "lost" in place of a number.
  EXPECT_EQ(Output({"compare", "line.ntw", "line-no-way-to-oak.ntw"}),
            "from  to   old  new  change\n"
            "Ash   Oak  330    -    lost\n"
            "Elm   Oak  200    -    lost\n"
            "Oak   Ash  330  390     +60\n"
            "\n"
            "pairs compared: 6\nslower: 1\nfaster: 0\nlost: 2\ngained: 0\nmean change: +15.00 s\n");
  // Without a changed pair one sentence replaces the table, header included, and the summary still
  // follows.
  EXPECT_EQ(Output({"compare", "line.ntw", "line.ntw"}),
            "No quickest time changed.\n\n"
            "pairs compared: 6\nslower: 0\nfaster: 0\nlost: 0\ngained: 0\nmean change: +0.00 s\n");
}

// [SECTION] Route options

TEST_F(CliAnalysisTest, RouteOptionsChooseAmongTheRoutes) {
  // The quickest way is Elm, Ash (Red), Ash (Blue), Oak (Blue): 100 + 10 + 120 = 230 with one
  // change, at Ash. The direct Red link takes 300, so a penalty wins or loses against a gap of 70:
  // 230 + 60 = 290 stays below 300, while 230 + 100 = 330 does not. By way of Ash without a
  // change, the route returns through Elm: 100 + 100 + 300 = 500.
  struct {
    const char* what;
    std::vector<std::string> options;
    Json time;
    std::vector<int> nodes;
    // The options that the output repeats, with names as they were typed ("ash", "BLUE") and not
    // as the network spells them. A braced pair that begins with a string becomes an object field,
    // and {"ash"} becomes an array of one. nullptr stands for output without the "options" field.
    Json applied;
  } cases[] = {
      {"quickest", {}, 230, {1, 0, 3, 4}, nullptr},
      {"no change", {"--max-changes", "0"}, 300, {1, 2}, {{"max_changes", 0}}},
      {"a penalty that outweighs the time saved",
       {"--change-penalty", "100"},
       300,
       {1, 2},
       {{"change_penalty", 100}}},
      {"a penalty that does not",
       {"--change-penalty", "60"},
       230,
       {1, 0, 3, 4},
       {{"change_penalty", 60}}},
      {"a station avoided", {"--avoid-station", "ash"}, 300, {1, 2}, {{"avoid_stations", {"ash"}}}},
      {"a line avoided", {"--avoid-line", "BLUE"}, 300, {1, 2}, {{"avoid_lines", {"BLUE"}}}},
      {"via a station without a change: there and back",
       {"--via", "Ash", "--max-changes", "0"},
       500,
       {1, 0, 1, 2},
       {{"max_changes", 0}, {"via", {"Ash"}}}},
      {"no route within the options",
       {"--avoid-station", "Ash", "--avoid-line", "Red"},
       nullptr,
       {},
       {{"avoid_stations", {"Ash"}}, {"avoid_lines", {"Red"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"route", "--json", "two-ways.ntw", "Elm", "Oak"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Json route = JsonOutput(args);
    EXPECT_EQ(route["time"], c.time);
    std::vector<int> nodes;
    // Indexes are compared because they show a node that is passed twice, as in 1, 0, 1, 2, and
    // tell apart the two nodes of Oak, 2 and 4.
    for (const Json& node : route["nodes"]) nodes.push_back(node["index"]);
    EXPECT_EQ(nodes, c.nodes);
    // route is const, and its operator[] must not be used with a key that does not exist, so
    // contains is asked first.
    EXPECT_EQ(route.contains("options") ? route["options"] : Json(nullptr), c.applied);
  }
  const Json penalised =
      JsonOutput({"route", "--json", "two-ways.ntw", "Elm", "Oak", "--change-penalty", "60"});
  // The cost is 230 + 60 = 290, as the chosen route changes once and ends on the Blue node of Oak.
  // The penalty steers the choice and shows in the cost, while "time" remains the real 230.
  EXPECT_EQ(penalised["cost"], 290) << "the time and two changes of 60 s";
  EXPECT_EQ(Output({"route", "two-ways.ntw", "Elm", "Oak", "--max-changes", "0"}),
            "route: 2\nElm (Red)\nOak (Red)\ntime: 300\n");
}

TEST_F(CliAnalysisTest, RouteOptionsApplyToMatrixReachAndCompare) {
  // With --csv the line that names the options goes to stderr, hence Run. The avoided station
  // loses its row and its column, and Elm to Oak falls back to the Red link of 300.
  const ProgramResult matrix = Run({"matrix", "two-ways.ntw", "--csv", "--avoid-station", "Ash"});
  EXPECT_EQ(matrix.exitCode, 0) << matrix.err;
  EXPECT_EQ(matrix.out, "from,Elm,Oak\nElm,0,300\nOak,300,0\n") << "Ash left out";
  EXPECT_EQ(matrix.err, "options: avoiding station Ash\n");
  // JSON carries the options as its first field. Without changes Ash still reaches Oak in 120,
  // since it can start from its Blue node, while Elm is on Red alone and needs 300.
  EXPECT_EQ(JsonOutput({"matrix", "two-ways.ntw", "--json", "--max-changes", "0", "--to", "Oak"}),
            Json::parse(R"j({"options": {"max_changes": 0}, "from": ["Ash", "Elm", "Oak"],
                            "to": ["Oak"], "times": [[120], [300], [0]]})j"));
  // In the table form the options line is printed on standard output, above the table.
  EXPECT_EQ(
      Output({"matrix", "two-ways.ntw", "--from", "Elm", "--to", "Oak", "--avoid-line", "Blue"}),
      "options: avoiding line Blue\n       Oak\nElm    300\n");
  // Without a change Oak is reached by the Red link at exactly 300, the limit, and no longer at
  // 230. An avoided Oak, in the next call, is missing from the list altogether.
  EXPECT_EQ(Output({"reach", "--csv", "two-ways.ntw", "Elm", "300", "--max-changes", "0"}),
            "station,time\nElm,0\nAsh,100\nOak,300\n");
  EXPECT_EQ(Output({"reach", "--csv", "two-ways.ntw", "Elm", "300", "--avoid-station", "Oak"}),
            "station,time\nElm,0\nAsh,100\n");
  // Both sides are the same network under the same options, so nothing differs. The options line
  // comes ahead of the summary on stderr.
  const ProgramResult compare =
      Run({"compare", "two-ways.ntw", "two-ways.ntw", "--csv", "--max-changes", "0"});
  EXPECT_EQ(compare.exitCode, 0) << compare.err;
  EXPECT_EQ(compare.out, "from,to,old,new,change\n");
  EXPECT_EQ(compare.err,
            "options: at most 0 changes\npairs compared: 6\nslower: 0\nfaster: 0\nlost: 0\n"
            "gained: 0\nmean change: +0.00 s\n");
  // For compare the JSON puts the options inside the summary object, where matrix has them at the
  // top level.
  EXPECT_EQ(JsonOutput({"compare", "line.ntw", "line-slow-change.ntw", "--json", "--change-penalty",
                        "5"})["summary"]["options"],
            Json::parse(R"j({"change_penalty": 5})j"));
}

TEST_F(CliAnalysisTest, RouteOptionsThatCannotApplyExitWithTwo) {
  struct {
    std::vector<std::string> args;
    // Part of what stderr must contain. Stations that contradict an option are named in the
    // spelling of the network, so the argument "elm" is reported as "Elm".
    const char* message;
  } cases[] = {
      {{"route", "two-ways.ntw", "Elm", "Oak", "--via", "Birch"}, "unknown station: Birch"},
      {{"route", "two-ways.ntw", "Elm", "Oak", "--avoid-station", "elm"},
       "the start station is avoided: Elm"},
      {{"route", "two-ways.ntw", "Elm", "Oak", "--avoid-station", "Oak"},
       "the destination station is avoided: Oak"},
      {{"route", "two-ways.ntw", "Elm", "Oak", "--avoid-line", "Green"}, "no node of line: Green"},
      {{"route", "two-ways.ntw", "Elm", "Oak", "--via", "Ash", "--avoid-station", "Ash"},
       "a via station is avoided: Ash"},
      {{"route", "two-ways.ntw", "Elm", "Oak", "--distances", "--max-changes", "1"},
       "--distances cannot be combined with route options"},
      {{"matrix", "two-ways.ntw", "--from", "Ash", "--avoid-station", "ash"},
       "--from names a station to avoid: Ash"},
      {{"reach", "two-ways.ntw", "Ash", "100", "--avoid-station", "Ash"},
       "the start station is avoided: Ash"},
      {{"compare", "two-ways.ntw", "line.ntw", "--avoid-line", "Blue"}, ""},
      {{"compare", "two-ways.ntw", "oneway.ntw", "--avoid-line", "Blue"}, "no node of line: Blue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const ProgramResult result = Run(c.args);
    // A case without a message is one that must succeed: its options fit both networks. For
    // compare a line to avoid has to exist in each of them, and oneway.ntw, which has no Blue
    // node, is refused.
    if (std::string(c.message).empty()) {
      EXPECT_EQ(result.exitCode, 0) << result.err;
      continue;
    }
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

// [SECTION] Threads the system refuses

// matrix and compare under a limit that leaves room for a few threads only: the same output as
// without it, and a word on stderr about the threads they go on with.
TEST_F(CliAnalysisTest, AnalysesGoOnWithTheThreadsTheSystemGives) {
  // Changing to another user takes root, and the limit has to be tested under another user because
  // Linux does not hold root to its process limit.
  if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run the program as a user with a process limit";
  }
  // An ordinary user may have to reach the program and the networks: copies in a folder
  // everyone may read.
  std::filesystem::permissions(dir_.path(), std::filesystem::perms(0755));
  const std::string cli = dir_.File("linwerk-cli");
  std::filesystem::copy_file(CliPath(), cli);
  for (const char* name : {"metro.ntw", "metro.scr"}) {
    dir_.Write(name, ReadWholeFile(SourcePath(std::string("examples/") + name)));
    std::filesystem::permissions(dir_.File(name), std::filesystem::perms(0644));
  }
  // The paths are already complete, so this test calls RunProgram itself; Run would put the folder
  // in front of the .ntw names a second time.
  const std::vector<std::string> commands[] = {
      {"matrix", dir_.File("metro.ntw"), "--csv"},
      {"compare", dir_.File("metro.scr"), dir_.File("metro.ntw"), "--csv"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    // The reference for both streams, made without a limit. If this run fails there is nothing to
    // compare with, hence the ASSERT.
    const ProgramResult unlimited = RunProgram(cli, args);
    ASSERT_EQ(unlimited.exitCode, 0) << unlimited.err;
    // Three processes for the user: the program and two threads of the 64 asked for, which end
    // unused.
    std::string command = "ulimit -u 3; exec " + cli;
    // The arguments are joined with plain spaces and without quoting, so they must not contain
    // spaces or characters that mean something to the shell.
    for (const std::string& arg : args) command += " " + arg;
    command += " --threads 64";
    // The user is changed before bash starts, so the limit is set and counted for the unprivileged
    // user. setpriv requires a decision about the supplementary groups when it sets the group, and
    // --clear-groups drops them.
    const ProgramResult limited = RunProgram(
        "/usr/bin/setpriv",
        {"--reuid", "65534", "--regid", "65534", "--clear-groups", "/bin/bash", "-c", command});
    EXPECT_EQ(limited.exitCode, 0) << limited.err;
    EXPECT_EQ(limited.out, unlimited.out);
    // The notice comes first, followed by what the command writes to stderr anyway, which for
    // compare with --csv is the summary.
    EXPECT_EQ(limited.err,
              "linwerk-cli: cannot start 64 threads: Resource temporarily unavailable; going on "
              "with one\n" +
                  unlimited.err);
  }
}

// [SECTION] check

TEST_F(CliAnalysisTest, CheckNamesEveryFinding) {
  // kLongName is 95 letters and the four characters " (Z)"; cutting it after 95 leaves the name of
  // the station without its line.
  const std::string longStation = kLongName.substr(0, 95);
  // LONG STATION and LONG NAME hold the places of the 95 and 99 character names until they are
  // filled in after parsing. The stations are 6 for 7 nodes because "Elm" and "elm" are one
  // station. The one-way link from Ash to Far does not join their components: there is no way
  // back. A link of 0 seconds that runs both ways is listed once for each direction.
  const std::string json = R"j({"nodes": 7, "stations": 6,
      "components": {"count": 4, "largest": 2, "outside": ["Far", "Gap", "LONG STATION", "Lone"]},
      "unlinked_nodes": [{"index": 3, "name": "Lone (X)"}, {"index": 6, "name": "LONG NAME"}],
      "zero_links": [
          {"from": {"index": 1, "name": "Elm (Red)"}, "to": {"index": 2, "name": "elm (Blue)"}},
          {"from": {"index": 2, "name": "elm (Blue)"}, "to": {"index": 1, "name": "Elm (Red)"}}],
      "one_way_links": [
          {"from": {"index": 0, "name": "Ash (Red)"}, "to": {"index": 4, "name": "Far (Y)"}}],
      "case_variants": [{"station": "Elm", "spellings": ["Elm", "elm"],
          "nodes": [{"index": 1, "name": "Elm (Red)"}, {"index": 2, "name": "elm (Blue)"}]}],
      "long_names": [{"kind": "node", "index": 6, "name": "LONG NAME"}]})j";
  // {Ash, Elm} and {Far, Gap} are the largest components; Ash comes first in the list.
  Json expected = Json::parse(json);
  // Position 2 follows from sorting without regard to case: the long name begins with two Ls and
  // so comes after Gap and before Lone.
  expected["components"]["outside"][2] = longStation;
  expected["unlinked_nodes"][1]["name"] = kLongName;
  expected["long_names"][0]["name"] = kLongName;
  EXPECT_EQ(JsonOutput({"check", "findings.ntw", "--json"}), expected);

  const std::string text = Output({"check", "findings.ntw"});
  // Each fragment is searched for on its own, so their order in the report is not checked. Lone
  // stands apart from Far and Gap because the long station name is printed between them.
  for (const char* line :
       {"components of stations: 4, the largest holds 2 stations\n",
        "stations outside the largest component: 4\n  Far\n  Gap\n", "  Lone\n",
        "nodes without any link: 2\n  Lone (X)\n", "links of 0 seconds: 2\n",
        "  Elm (Red) -> elm (Blue)\n", "one-way links (no link back): 1\n  Ash (Red) -> Far (Y)\n",
        "station names spelled in different case: 1\n  Elm, elm\n",
        "names of 99 characters (probably cut): 1\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
  }
}

TEST_F(CliAnalysisTest, CheckOfSoundAndEmptyNetworksFindsNothing) {
  struct {
    const char* file;
    int stations;
    int components;
  } cases[] = {{"line.ntw", 3, 1}, {"empty.ntw", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Every kind of finding must be present as an empty array, so a reader of the JSON need not
    // test whether a field exists.
    const Json check = JsonOutput({"check", c.file, "--json"});
    EXPECT_EQ(check["stations"], c.stations);
    EXPECT_EQ(check["components"]["count"], c.components);
    // A connected network has one component that holds all its stations, 3 of 3 in line.ntw.
    // Without stations both numbers are 0.
    EXPECT_EQ(check["components"]["largest"], c.stations);
    for (const char* kind :
         {"unlinked_nodes", "zero_links", "one_way_links", "case_variants", "long_names"}) {
      EXPECT_EQ(check[kind], Json::array()) << kind;
    }
    EXPECT_EQ(check["components"]["outside"], Json::array());
  }
}

// [SECTION] Arguments, help and the manual

TEST_F(CliAnalysisTest, WrongArgumentsExitWithTwo) {
  const std::vector<std::string> bad[] = {
      {"matrix"},                                        // no network
      {"matrix", "line.ntw", "--threads", "0"},          // no thread
      {"matrix", "line.ntw", "--threads", "many"},       // not a number
      {"matrix", "line.ntw", "--csv", "--json"},         // two formats
      {"matrix", "line.ntw", "--from", "Nowhere"},       // unknown station
      {"matrix", "line.ntw", "--to"},                    // no station
      {"reach", "line.ntw", "Ash"},                      // no time
      {"reach", "line.ntw", "Ash", "-5"},                // negative time
      {"reach", "line.ntw", "Ash", "soon"},              // not a number
      {"reach", "line.ntw", "Nowhere", "60"},            // unknown station
      {"compare", "line.ntw"},                           // one network
      {"compare", "line.ntw", "line.ntw", "--threads"},  // no count
      {"check", "line.ntw", "line.ntw"},                 // two networks
      {"check", "line.ntw", "--csv"},                    // no CSV form
      {"route", "line.ntw", "-Ash", "Oak"},              // an option, not a station
  };
  // Wrong arguments must leave standard output empty, so that a script reading it never takes an
  // error for a result. The wording is left open here apart from the program's name.
  for (const auto& args : bad) {
    SCOPED_TRACE(Shown(args));
    const ProgramResult result = Run(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("linwerk-cli: "), std::string::npos) << result.err;
  }
}

// Wrong arguments that the parser alone would let through, or describe badly.
TEST_F(CliAnalysisTest, WrongArgumentsSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"reach", "line.ntw", "Ash", "--", "-5"}, "SECONDS: must be 0 or more"},
      {{"compare", "-", "-"}, "OLD and NEW cannot both be standard input (-)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    const ProgramResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // Compares the whole first line and ignores what may follow it. If there is no newline, find
    // returns npos and substr takes the entire text.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              std::string("linwerk-cli: ") + c.message);
  }
}

TEST_F(CliAnalysisTest, DoubleDashEndsTheOptions) {
  // A station whose name begins with a dash can be given only behind "--". Case is still ignored
  // there: "-dash" finds "-Dash".
  WriteNetworkFile(Build({"", {"-Dash (X)", "Q (X)"}, {{0, 1, 7}}}), dir_.File("dash.ntw"));
  EXPECT_EQ(Output({"route", "dash.ntw", "--", "-dash", "Q"}),
            "route: 2\n-Dash (X)\nQ (X)\ntime: 7\n");
  EXPECT_EQ(Output({"reach", "--csv", "dash.ntw", "--", "-Dash", "7"}),
            "station,time\n-Dash,0\nQ,7\n");
}

TEST_F(CliAnalysisTest, ImportToDashWritesTheFileToStandardOutput) {
  const std::string script = SourcePath("examples/small.scr");
  // The script's path does not end in .ntw and stays as it is, while small.ntw is placed in the
  // temporary folder, from where it is read back below. The ASSERT stops the test if that file was
  // not written.
  const ProgramResult file = Run({"import", script, "small.ntw"});
  ASSERT_EQ(file.exitCode, 0) << file.err;
  const ProgramResult piped = Run({"import", script, "-"});
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  // Both ways must produce the same bytes, so nothing else, such as a progress message, may be
  // mixed into standard output.
  EXPECT_EQ(piped.out, dir_.Read("small.ntw"));
  EXPECT_FALSE(dir_.Exists("-"));
}

// This list is kept by hand. A command that is not added here is not checked against the help and
// the manual by the test below.
const char* const kCommands[] = {"route", "matrix", "reach",        "compare", "check",
                                 "dump",  "import", "section-time", "gtfs",    "timetable-check"};

TEST_F(CliAnalysisTest, EveryCommandHasHelpAndTheManualDescribesIt) {
  const std::string help = Output({"--help"});
  std::ifstream manual(SourcePath("docs/linwerk-cli.1"));
  std::stringstream page;
  // If the manual cannot be opened, the page stays empty and the searches in it fail for every
  // command.
  page << manual.rdbuf();
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    // The trailing space ends the command's name, so a longer name that begins the same way does
    // not count as a match. In the manual the newline after the name does this for the synopsis
    // and the space for the COMMANDS section.
    EXPECT_NE(help.find(std::string("linwerk-cli ") + command + " "), std::string::npos);
    EXPECT_NE(page.str().find(std::string(".B linwerk-cli ") + command + "\n"), std::string::npos)
        << "in the synopsis";
    EXPECT_NE(page.str().find(std::string(".BI \"") + command + " "), std::string::npos)
        << "under COMMANDS";
    const std::string own = Output({command, "--help"});
    EXPECT_NE(own.find(std::string("Usage: linwerk-cli ") + command), std::string::npos) << own;
  }
  EXPECT_TRUE(Output({"--version"}).starts_with("linwerk-cli "));
}

}  // namespace
