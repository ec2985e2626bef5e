// SPDX-License-Identifier: GPL-3.0-or-later
// linwerk-cli map run as a program: on the example with its hand-made side file, on a network
// imported from a real timetable, and with the inputs it must refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/paths.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// Runs the map command and judges the picture by its exit code, its messages, whether it parses as
// XML and the texts found in it. This helper puts the command's name before the arguments, which
// it takes by value so that the caller's list stays unchanged. Pictures are drawn from the
// example, from coordinates written by the test, and from networks that the gtfs command imports
// first. Input that cannot be used must end with exit code 1 and wrong arguments with 2, and
// neither may leave a picture behind.
ProgramResult Map(std::vector<std::string> args) {
  args.insert(args.begin(), "map");
  return RunProgram(CliPath(), args);
}

// Whether the file parses as XML.
bool IsXml(const std::string& path) {
  // With --noout xmllint prints no document, only what it finds wrong. Asking for an empty stderr
  // as well makes a mere warning count as a failure.
  const ProgramResult result = RunProgram("/usr/bin/xmllint", {"--noout", path});
  return result.exitCode == 0 && result.err.empty();
}

TEST(CliMap, DrawsTheExampleFromItsSideFile) {
  const TempDir dir;
  const std::string small = SourcePath("examples/small.scr");
  // The texts run from the end of the opening tag to the closing one, so nothing may follow them
  // in their element. An ampersand in a title has to be written as &amp; to keep the file XML.
  // Times are given in seconds and shown in minutes: 600 becomes 10 min.
  struct {
    std::vector<std::string> options;
    std::string text;  // in the picture
  } cases[] = {
      {{}, ">small.scr</text>"},
      {{"--title", "Six & more"}, ">Six &amp; more</text>"},
      {{"--route", "Elm", "Cedar"}, ">From Elm to Cedar: 11 min 36 s, 1 change</text>"},
      {{"--route", "Pine", "Pine"}, ">From Pine to Pine: 0 min, 0 changes</text>"},
      {{"--reach", "Oak", "600"}, ">Quickest times from Oak, up to 10 min</text>"},
      {{"--compare", SourcePath("examples/small.scr")}, ">Mean change, minutes:</text>"},
      {{"--labels", "none"}, "<circle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> args = {small, dir.File("map.svg")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramResult result = Map(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(IsXml(dir.File("map.svg")));
    EXPECT_NE(dir.Read("map.svg").find(c.text), std::string::npos);
  }
  const ProgramResult none = Map({small, dir.File("none.svg"), "--labels", "none"});
  // The station name must be gone as a text of its own, while the case above makes sure that
  // circles are still drawn.
  EXPECT_EQ(dir.Read("none.svg").find(">Elm</text>"), std::string::npos);
  const ProgramResult out =
      Map({small, "-", "--coordinates", SourcePath("examples/small.geojson")});
  EXPECT_EQ(out.exitCode, 0) << out.err;
  // A search backwards from position 0 can match only at the start, so nothing may come before the
  // picture on standard output.
  EXPECT_EQ(out.out.rfind("<?xml", 0), 0u);
}

TEST(CliMap, StationsWithoutCoordinatesAreCountedAndStrangersRefused) {
  const TempDir dir;
  const std::string small = SourcePath("examples/small.scr");
  // ELM finds Elm despite its capitals, and Oak is found as written. Ash has no geometry, and
  // Nowhere is no station but does no harm beside names that match. Two of the example's six
  // stations are placed, so 4 are left out.
  const std::string four = dir.Write("four.geojson", R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.53, 47.37]},
     "properties": {"name": "ELM"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.38]},
     "properties": {"name": "Oak"}},
    {"type": "Feature", "geometry": null, "properties": {"name": "Ash"}},
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.55, 47.39]},
     "properties": {"name": "Nowhere"}}]})");
  const ProgramResult counted = Map({small, dir.File("map.svg"), "--coordinates", four});
  EXPECT_EQ(counted.exitCode, 0) << counted.err;
  EXPECT_EQ(counted.err, "linwerk-cli: 4 stations without coordinates left out\n");

  // Here no name matches at all, and that is refused, where a partial match is only counted.
  const std::string strangers = dir.Write("strangers.geojson", R"({"type": "FeatureCollection",
    "features": [{"type": "Feature", "geometry": null, "properties": {"name": "Nowhere"}}]})");
  // The third case hands the network script over as coordinates, which fails at its first byte.
  // The last has good input but names a folder that does not exist.
  struct {
    std::vector<std::string> args;
    std::string message;
  } refused[] = {
      {{small, dir.File("a.svg"), "--coordinates", strangers},
       "none of its 1 station names is a station of the network"},
      {{small, dir.File("a.svg"), "--coordinates", dir.File("missing.geojson")},
       "cannot open the coordinates"},
      {{small, dir.File("a.svg"), "--coordinates", small}, "byte 1: this is no JSON text"},
      {{small, dir.File("missing/a.svg")}, "cannot write"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    const ProgramResult result = Map(c.args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_FALSE(dir.Exists("a.svg"));
  }
}

TEST(CliMap, WrongArgumentsExitWithTwo) {
  const TempDir dir;
  const std::string small = SourcePath("examples/small.scr");
  const std::string out = dir.File("a.svg");
  // A station the network does not have counts as a wrong argument here, not as bad input. --reach
  // and --compare are both valid alone but both shade the map, so they exclude each other.
  const std::vector<std::string> bad[] = {
      {small},                                                   // no output
      {small, out, "--labels", "some"},                          // no such mode
      {small, out, "--width", "10"},                             // too narrow
      {small, out, "--reach", "Elm", "ten"},                     // not seconds
      {small, out, "--reach", "Elm", "-5"},                      // below 0
      {small, out, "--reach", "Nowhere", "60"},                  // no such station
      {small, out, "--route", "Elm"},                            // one station
      {small, out, "--reach", "Elm", "60", "--compare", small},  // two shadings
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    const ProgramResult result = Map(args);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_FALSE(dir.Exists("a.svg"));
  }
}

TEST(CliMap, DrawsTheRealFeedsFromTheirSideFiles) {
  const TempDir dir;
  struct {
    const char* feed;
    const char* from;
    const char* to;
  } cases[] = {
      {"mta-lirr.zip", "Penn Station", "Montauk"},
      {"mta-subway-weekday.zip", "Van Cortlandt Park-242 St", "Coney Island-Stillwell Av"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed);
    const std::string network = dir.File("net.ntw");
    // The import also writes net.geojson beside the network, and the maps below find it without
    // --coordinates. Both feeds use the same file name, so a failed import must stop the test
    // before the network of the feed before is drawn again.
    ASSERT_EQ(RunProgram(CliPath(),
                         {"gtfs", SourcePath(std::string("tests/data/gtfs/") + c.feed), network})
                  .exitCode,
              0);
    const std::vector<std::vector<std::string>> pictures = {
        {network, dir.File("plain.svg")},
        {network, dir.File("route.svg"), "--route", c.from, c.to},
        {network, dir.File("reach.svg"), "--reach", c.from, "1800"},
        {network, dir.File("compare.svg"), "--compare", network, "--threads", "2"},
    };
    for (const auto& args : pictures) {
      SCOPED_TRACE(args[1]);
      const ProgramResult result = Map(args);
      ASSERT_EQ(result.exitCode, 0) << result.err;
      // Stations without coordinates would be counted on stderr, so an empty one shows that every
      // station was placed.
      EXPECT_EQ(result.err, "");
      EXPECT_TRUE(IsXml(args[1]));
    }
    // The plural matters: a route with a single change is labelled "1 change" and would not match.
    EXPECT_NE(dir.Read("route.svg").find(" changes</text>"), std::string::npos);
  }
}

}  // namespace
