// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "network/input_error.h"
#include "network/network.h"
#include "network/node_names.h"
#include "support/memory_limit.h"
#include "support/network_compare.h"
#include "support/temp_dir.h"
#include "text/name_compare.h"

// Sections: helpers, the worked example, grammar and interchange cases, section values, growth
// beyond the old capacities, broken scripts, block-wise reading, a differential test against the
// import done step by step.

#ifdef LINWERK_ADDRESS_SANITIZER
// No address-space limit works under AddressSanitizer. There a single allocation of more than
// this ends the test program instead, as a reader that keeps a whole endless line soon makes.
extern "C" const char* __asan_default_options() {
  // The limit lies well above the 1 MB fill block and the short scripts built here, so it is a
  // buffer growing with its input that reaches it.
  return "max_allocation_size_mb=512";
}
#endif

namespace {

using namespace std::string_literals;

// ---- Helpers

Network ImportText(std::string_view text) {
  // Declared before the file, so it is destroyed after it: the file is closed by the time the
  // folder object goes.
  const TempDir dir;
  const std::string path = dir.Write("test.scr", text);
  auto file = File::Open(path, File::Mode::Read);
  // ASSERT_TRUE can't be used in a function that returns a value, so a failed open is recorded
  // here and the guard below keeps the empty optional from being dereferenced. The caller then
  // gets an empty network.
  EXPECT_TRUE(file.has_value()) << path;
  Network network;
  if (file) ImportScript(*file, network);
  return network;
}

// The error that importing `text` gives; a failure when the import succeeds or when it leaves
// anything in the network.
InputError ImportError(std::string_view text) {
  const TempDir dir;
  auto file = File::Open(dir.Write("broken.scr", text), File::Mode::Read);
  EXPECT_TRUE(file.has_value());
  Network network;
  try {
    if (file) ImportScript(*file, network);
  } catch (const InputError& error) {
    // Checked here because the caller doesn't see the network. It matters most for errors found
    // late: a script that lacks just its closing end line fails after whole line blocks have been
    // read, and still the network must hold no node and no type.
    EXPECT_EQ(network.nodeCount, 0);
    EXPECT_EQ(network.typeCount, 0);
    return error;
  }
  ADD_FAILURE() << "the script was accepted";
  // The test has failed already; this value just satisfies the return type.
  return InputError("accepted");
}

// One directed cell of the matrices. Nodes are numbered in the order the script names them, and
// `type` is an index into the type names. The interchange type comes after the lines, so its index
// equals the number of line blocks: 2 for a script with Red and Blue.
struct Link {
  int from;
  int to;
  int16_t time;
  int16_t type;
};

// Every cell of both matrices: the listed links, and -1 / 0 everywhere else.
void ExpectLinks(const Network& network, const std::vector<Link>& links) {
  const int n = network.nodeCount;
  // Both expected matrices are flat, row by row: with n = 5 the link 1->3 is element 1 * 5 + 3 =
  // 8. The cast makes the product a size_t before the multiplication.
  std::vector<int16_t> time(static_cast<size_t>(n) * n, -1);
  std::vector<int16_t> type(static_cast<size_t>(n) * n, 0);
  for (const Link& link : links) {
    // A node number beyond the network would write outside the vectors. The assertion leaves this
    // helper and not the test that called it, so a table of cases goes on with its next case.
    ASSERT_LT(link.from, n);
    ASSERT_LT(link.to, n);
    time[static_cast<size_t>(link.from) * n + link.to] = link.time;
    type[static_cast<size_t>(link.from) * n + link.to] = link.type;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      EXPECT_EQ(network.linkTime[i][j], time[static_cast<size_t>(i) * n + j]) << i << "->" << j;
      EXPECT_EQ(network.linkType[i][j], type[static_cast<size_t>(i) * n + j]) << i << "->" << j;
    }
  }
}

void ExpectNames(const Network& network, const std::vector<std::string>& nodes,
                 const std::vector<std::string>& types) {
  EXPECT_EQ(network.nodeNames, nodes);
  EXPECT_EQ(network.typeNames, types);
  // The script format has no speeds: an imported type, the interchange type included, gets 100.
  EXPECT_EQ(network.typeSpeed, std::vector<uint16_t>(types.size(), 100));
  EXPECT_EQ(network.nodeCount, static_cast<int>(nodes.size()));
  EXPECT_EQ(network.typeCount, static_cast<int>(types.size()));
}

// ---- The worked example

constexpr std::string_view workedExample =
    "/ changes between lines\r\n"
    "R-B\r\n"
    "120\r\n"
    "B-R\r\n"
    "90\r\n"
    "*\r\n"
    "Red\r\n"
    "R\r\n"
    "Elm\r\n"
    "100\r\n"
    "Oak\r\n"
    "200\r\n"
    "Ash\r\n"
    "*\r\n"
    "Blue\r\n"
    "B\r\n"
    "Oak\r\n"
    "50\r\n"
    "Pine\r\n"
    "*\r\n"
    "*\r\n";

// Section values become link times in both directions: 100 gives 150 seconds, 200 gives 240 and 50
// gives 105. Oak is node 1 on Red and node 3 on Blue, so the entry R-B sets 1->3 to 120 and B-R
// sets 3->1 to 90. Ash and Pine get no interchange, as no other line stops there.
TEST(ScriptImportTest, BuildsTheWorkedExample) {
  const Network network = ImportText(workedExample);
  ExpectNames(network, {"Elm (Red)", "Oak (Red)", "Ash (Red)", "Oak (Blue)", "Pine (Blue)"},
              {"Red", "Blue", "<Intersection>"});
  ExpectLinks(network, {
                           {0, 1, 150, 0},
                           {1, 0, 150, 0},
                           {1, 2, 240, 0},
                           {2, 1, 240, 0},
                           {3, 4, 105, 1},
                           {4, 3, 105, 1},
                           {1, 3, 120, 2},  // R to B
                           {3, 1, 90, 2},   // B to R
                       });
}

// ---- Grammar and interchange cases

// Two blocks of one station each, Red (code R) and Blue (code B), both at Oak.
constexpr std::string_view redAndBlueAtOak =
    "Red\r\nR\r\nOak\r\n*\r\n"
    "Blue\r\nB\r\nOak\r\n*\r\n"
    "*\r\n";

// An entry's codes are the first and third characters of its pair line, so "R B and more" is a
// second entry for R to B. A pair of nodes at one station without an entry gets 1 second. A link
// with the time -1 still carries the interchange type, which sets it apart from an absent link
// with -1 and type 0.
TEST(ScriptImportTest, BuildsNodesTypesAndLinksOfEachCase) {
  const struct {
    const char* name;
    // A std::string, since some cases hold NUL bytes: the s suffix on their literals keeps the
    // bytes after the NUL, which a plain C string would lose.
    std::string script;
    std::vector<std::string> nodes;
    std::vector<std::string> types;
    std::vector<Link> links;
  } cases[] = {
      {"two end lines give only the interchange type", "*\r\n*\r\n", {}, {"<Intersection>"}, {}},
      {"an empty interchange table links every pair with 1 second",
       "*\r\n"s + std::string(redAndBlueAtOak),
       {"Oak (Red)", "Oak (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, 1, 2}, {1, 0, 1, 2}}},
      {"an interchange entry is one-way",
       "R-B\r\n120\r\n*\r\n"s + std::string(redAndBlueAtOak),
       {"Oak (Red)", "Oak (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, 120, 2}, {1, 0, 1, 2}}},
      {"the first of two entries for one pair applies",
       "R-B\r\n120\r\nR B and more\r\n30\r\n*\r\n"s + std::string(redAndBlueAtOak),
       {"Oak (Red)", "Oak (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, 120, 2}, {1, 0, 1, 2}}},
      {"an end line as time closes the table and keeps the entry with -1",
       "R-B\r\n*\r\n"s + std::string(redAndBlueAtOak),
       {"Oak (Red)", "Oak (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, -1, 2}, {1, 0, 1, 2}}},
      {"a blank time line gives the time -1",
       "R-B\r\n\r\n*\r\n"s + std::string(redAndBlueAtOak),
       {"Oak (Red)", "Oak (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, -1, 2}, {1, 0, 1, 2}}},
      {"three lines at one station give six interchange links",
       "R-B\r\n120\r\n*\r\nRed\r\nR\r\nOak\r\n*\r\nBlue\r\nB\r\nOak\r\n*\r\nGreen\r\nG\r\nOak\r\n*"
       "\r\n*\r\n",
       {"Oak (Red)", "Oak (Blue)", "Oak (Green)"},
       {"Red", "Blue", "Green", "<Intersection>"},
       {{0, 1, 120, 3}, {0, 2, 1, 3}, {1, 0, 1, 3}, {1, 2, 1, 3}, {2, 0, 1, 3}, {2, 1, 1, 3}}},
      {"station names ignore case, line codes do not",
       "r-b\r\n120\r\n*\r\nRed\r\nR\r\nOak\r\n100\r\n\xC4sh\r\n*\r\nBlue\r\nB\r\nOAK\r\n100\r\n"
       "\xE4SH\r\n*\r\n*\r\n",
       {"Oak (Red)", "\xC4sh (Red)", "OAK (Blue)", "\xE4SH (Blue)"},
       {"Red", "Blue", "<Intersection>"},
       {{0, 1, 150, 0},
        {1, 0, 150, 0},
        {2, 3, 150, 1},
        {3, 2, 150, 1},
        {0, 2, 1, 2},
        {2, 0, 1, 2},
        {1, 3, 1, 2},
        {3, 1, 1, 2}}},
      {"a station named twice in a row is an interchange that replaces the line link",
       "R-R\r\n5\r\n*\r\nRed\r\nR\r\nOak\r\n100\r\nOak\r\n200\r\nElm\r\n*\r\n*\r\n",
       {"Oak (Red)", "Oak (Red)", "Elm (Red)"},
       {"Red", "<Intersection>"},
       {{0, 1, 5, 1}, {1, 0, 5, 1}, {1, 2, 240, 0}, {2, 1, 240, 0}}},
      {"comment lines may stand anywhere",
       "/ a\r\n*\r\n/ b\r\nRed\r\n/ c\r\nR\r\n/ d\r\nElm\r\n/ e\r\n100\r\n/ f\r\nOak\r\n/ "
       "g\r\n*\r\n"
       "/ h\r\n*\r\n",
       {"Elm (Red)", "Oak (Red)"},
       {"Red", "<Intersection>"},
       {{0, 1, 150, 0}, {1, 0, 150, 0}}},
      {"two lines of one name are matched with the first line's code",
       "R-R\r\n7\r\nR-B\r\n120\r\nB-R\r\n90\r\n*\r\nRed\r\nR\r\nOak\r\n*\r\nRED\r\nB\r\nOak\r\n*"
       "\r\n*"
       "\r\n",
       {"Oak (Red)", "Oak (RED)"},
       {"Red", "RED", "<Intersection>"},
       {{0, 1, 7, 2}, {1, 0, 7, 2}}},
      {"a ( in a station name: the node is matched with its own line's code",
       // "Mill(N) (RED)" belongs to the station "Mil", as does "Mil (Blue)". Its line RED has
       // the code B; the first line of that name, Red, has the code R.
       "R-G\r\n5\r\nB-G\r\n120\r\nG-B\r\n90\r\n*\r\nRed\r\nR\r\nElm\r\n*\r\n"
       "RED\r\nB\r\nMill(N)\r\n*\r\nBlue\r\nG\r\nMil\r\n*\r\n*\r\n",
       {"Elm (Red)", "Mill(N) (RED)", "Mil (Blue)"},
       {"Red", "RED", "Blue", "<Intersection>"},
       {{1, 2, 120, 3}, {2, 1, 90, 3}}},
      {"blank, star and number lines in place of a station are stations",
       "*\r\nRed\r\nR\r\n\r\n100\r\n*\r\n100\r\n40000\r\n*\r\n*\r\n",
       {" (Red)", "* (Red)", "40000 (Red)"},
       {"Red", "<Intersection>"},
       {{0, 1, 150, 0}, {1, 0, 150, 0}, {1, 2, 150, 0}, {2, 1, 150, 0}}},
      {"an empty code line and an empty line name are kept",
       "*\r\n\r\n\r\nOak\r\n*\r\n*\r\n",
       {"Oak ()"},
       {"", "<Intersection>"},
       {}},
      {"a NUL byte ends the text of a line",
       "*\r\nRed\0xyz\r\nR\r\nOak\0 (Blue)\r\n*\r\n*\r\n"s,
       {"Oak (Red)"},
       {"Red", "<Intersection>"},
       {}},
      {"text after the closing end line is not read",
       "*\r\n*\r\nRed\rR\r\nOak\n" + std::string(300, 'x'),
       {},
       {"<Intersection>"},
       {}},
      {"a closing end line without CR LF completes the script",
       "*\r\nRed\r\nR\r\nOak\r\n*\r\n*",
       {"Oak (Red)"},
       {"Red", "<Intersection>"},
       {}},
      {"long comment lines, a 99-character line and a 99-character node name are accepted",
       "/" + std::string(500, 'c') + "\r\nR-B" + std::string(96, ' ') +
           "\r\n32767\r\n*\r\nRed\r\nR\r\n" + std::string(93, 'S') + "\r\n*\r\n" + "Tan\r\nB\r\n" +
           std::string(93, 'S') + "\r\n*\r\n*\r\n",
       {std::string(93, 'S') + " (Red)", std::string(93, 'S') + " (Tan)"},
       {"Red", "Tan", "<Intersection>"},
       {{0, 1, 32767, 2}, {1, 0, 1, 2}}},
  };
  // The cases share no state, because ImportText makes a new file and a new network for each
  // script. The trace adds the case name to failures reported inside the helpers.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Network network = ImportText(c.script);
    ExpectNames(network, c.nodes, c.types);
    ExpectLinks(network, c.links);
  }
}

// ---- Section values

TEST(ScriptImportTest, ConvertsSectionValueLinesIntoLinkTimes) {
  // Digits count from the start of the line up to the first other character: "1640 m" is 1640 and
  // "00200" is 200. A line that doesn't begin with a digit, even with a blank or a sign, counts as
  // -1 and gives 58 seconds, one less than the 59 of "0". The largest value, 32767, gives 29632,
  // which still fits the 16-bit link time.
  const struct {
    std::string line;
    int16_t seconds;
  } cases[] = {
      {"100", 150},
      {"1640 m", 1540},
      {"00200", 240},
      {"0", 59},
      {"32767", 29632},
      {" 100", 58},
      {"-5", 58},
      {"", 58},
      {"+100", 58},
      {"x100", 58},
      {"7\0"
       "99"s,
       66},  // the text ends at the NUL
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Network network =
        ImportText("*\r\nRed\r\nR\r\nElm\r\n" + c.line + "\r\nOak\r\n*\r\n*\r\n");
    // The checks below index nodes 0 and 1, so the test ends here if they don't exist.
    ASSERT_EQ(network.nodeCount, 2);
    EXPECT_EQ(network.linkTime[0][1], c.seconds);
    EXPECT_EQ(network.linkTime[1][0], c.seconds);
  }
}

// ---- Growth beyond the old capacities (10 entries, 50 line blocks, 1000 nodes)

TEST(ScriptImportTest, GrowsBeyondTenEntriesFiftyBlocksAndAThousandNodes) {
  // Twelve entries: from the code 'a' + k to 'b', 200 + k seconds. Sixty lines: line k has the
  // code 'a' + k % 26 and begins at Hub.
  constexpr int lines = 60;
  // 60 lines of 20 stations make 1200 nodes. Station s of line k is node k * 20 + s, which the
  // index arithmetic below relies on.
  constexpr int stationsPerLine = 20;
  std::string script;
  // Gives a-b 200 seconds, b-b 201 and so on up to l-b 211. All of them lead to the code b, so the
  // way back from b to another code has no entry.
  for (int k = 0; k < 12; ++k) {
    script += std::string{static_cast<char>('a' + k), '-', 'b'} + "\r\n";
    script += std::to_string(200 + k) + "\r\n";
  }
  script += "*\r\n";
  for (int k = 0; k < lines; ++k) {
    script += "Line " + std::to_string(k) + "\r\n" + static_cast<char>('a' + k % 26) + "\r\n";
    script += "Hub\r\n";
    // Starts at 1 because Hub is station 0. The other names contain the line number, so Hub is the
    // one station that different lines share.
    for (int s = 1; s < stationsPerLine; ++s) {
      // "L" is appended on its own: GCC 12 at -O3 warns falsely (-Wrestrict) on
      // "L" + std::to_string(k).
      script += "10\r\nL";
      script += std::to_string(k) + " S" + std::to_string(s) + "\r\n";
    }
    script += "*\r\n";
  }
  script += "*\r\n";

  const Network network = ImportText(script);
  ASSERT_EQ(network.nodeCount, lines * stationsPerLine);
  ASSERT_EQ(network.typeCount, lines + 1);
  EXPECT_EQ(network.typeNames[59], "Line 59");
  EXPECT_EQ(network.linkTime[1199][1198], 68);
  EXPECT_EQ(network.linkType[1199][1198], 59);
  // Hub of line 11 (code l, the twelfth entry l-b) to Hub of line 1 (code b).
  const int hub11 = 11 * stationsPerLine;
  const int hub1 = 1 * stationsPerLine;
  // Node 220 to node 20. The twelfth entry, k = 11, holds 200 + 11 = 211 seconds. The type is 60,
  // one past the last line's index 59.
  EXPECT_EQ(network.linkTime[hub11][hub1], 211);
  EXPECT_EQ(network.linkType[hub11][hub1], lines);
  // Hub of line 59 (code h, entry h-b) to Hub of line 27 (code b).
  EXPECT_EQ(network.linkTime[59 * stationsPerLine][27 * stationsPerLine], 207);
  // No entry from b to anything: 1 second.
  EXPECT_EQ(network.linkTime[hub1][hub11], 1);
}

// ---- Broken scripts

TEST(ScriptImportTest, RefusesBrokenScriptsNamingTheLine) {
  const std::string noLf = "No LF after CR!!!! (well, this is better than a GP fault)";
  const std::string lfOnly = "lines end in CR LF; this file seems to use LF only";
  const struct {
    const char* name;
    std::string script;
    std::string where;
    std::string message;
  } cases[] = {
      {"an empty file", "", "line 1",
       "the script ends before the end line of the interchange table"},
      {"only a comment", "/ nothing\r\n", "line 2",
       "the script ends before the end line of the interchange table"},
      {"an entry without its time line", "R-B\r\n", "line 2",
       "the script ends before the time line of an interchange entry"},
      {"no line blocks and no closing end line", "*\r\n", "line 2",
       "the script ends before the end line of the line blocks"},
      {"a block without its code line", "*\r\nRed\r\n", "line 3",
       "the script ends before the code line of the line \"Red\""},
      {"a block without a station", "*\r\nRed\r\nR\r\n", "line 4",
       "the script ends before a station line of the line \"Red\""},
      {"a block without its end line", "*\r\nRed\r\nR\r\nElm\r\n", "line 5",
       "the script ends before a section value line or the end line of the line \"Red\""},
      {"a section value without the station after it", "*\r\nRed\r\nR\r\nElm\r\n100\r\n", "line 6",
       "the script ends before a station line of the line \"Red\""},
      {"the closing end line missing after a last line without CR LF", "*\r\nRed\r\nR\r\nElm\r\n*",
       "line 6", "the script ends before the end line of the line blocks"},
      {"a CR followed by another character", "*\r\nRed\rR\r\n", "line 2", noLf},
      {"a CR at the end of the file", "*\r\n*\r", "line 2", noLf},
      {"a CR without LF in a comment line", "/ a\rb\r\n*\r\n*\r\n", "line 1", noLf},
      {"a line of 100 characters", "*\r\n" + std::string(100, 'x') + "\r\n*\r\n", "line 2",
       "line too long (more than 99 characters)"},
      {"a file of LF lines that begins with a comment",
       "/ a comment\n" + std::string(100, '*') + "\n", "line 2",
       "the script ends before the end line of the interchange table (" + lfOnly + ")"},
      {"LF line ends", "R-B\n120\n*\nRed\nR\nOak\n" + std::string(100, 'x') + "\n*\n*\n", "line 1",
       "line too long (" + lfOnly + ")"},
      {"a short file with LF line ends", "*\n*\n", "line 2",
       "the script ends before the end line of the line blocks (" + lfOnly + ")"},
      {"a node name of 100 characters",
       "*\r\nRed\r\nR\r\n" + std::string(94, 'S') + "\r\n*\r\n*\r\n", "line 4",
       "node name too long (100 characters; at most 99)"},
      {"a time above 32767", "R-B\r\n32768\r\n*\r\n*\r\n", "line 2",
       "number above 32767 on a time line"},
      {"a section value above 32767", "*\r\nRed\r\nR\r\nElm\r\n99999 m\r\nOak\r\n*\r\n*\r\n",
       "line 5", "number above 32767 on a section value line"},
      {"a section value of thirty digits",
       "*\r\nRed\r\nR\r\nElm\r\n123456789012345678901234567890\r\nOak\r\n*\r\n*\r\n", "line 5",
       "number above 32767 on a section value line"},
      {"a pair line of two characters after two comment lines",
       "/ a\r\n/ b\r\nRB\r\n120\r\n*\r\n*\r\n", "line 3",
       "pair line too short: it needs a from-code, a separator and a to-code"},
      {"a blank pair line", "\r\n120\r\n*\r\n*\r\n", "line 1",
       "pair line too short: it needs a from-code, a separator and a to-code"},
      {"a pair line cut short by a NUL", "R\0B\r\n120\r\n*\r\n*\r\n"s, "line 1",
       "pair line too short: it needs a from-code, a separator and a to-code"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ImportError also checks that the network stayed empty. For the node name limit, 94
    // characters plus the six of " (Red)" make 100 and are refused, while the 93 of the grammar
    // cases make 99 and pass.
    const InputError error = ImportError(c.script);
    EXPECT_EQ(error.where(), c.where);
    EXPECT_EQ(error.message(), c.message);
  }
}

// ---- Block-wise reading

constexpr size_t readBlockSize = 64 * 1024;

TEST(ScriptImportTest, ReadErrorIsReportedAsSuch) {
  // A folder opens for reading, but every read fails: the message must say so, not that the
  // script ends early.
  const TempDir dir;
  // On Linux a folder can be opened for reading, and the failure comes with the first read. That
  // gets past the open check and into the importer's own error handling.
  auto file = File::Open(dir.path().string(), File::Mode::Read);
  ASSERT_TRUE(file.has_value());
  Network network;
  try {
    ImportScript(*file, network);
    ADD_FAILURE() << "a file that cannot be read was imported";
  } catch (const InputError& error) {
    // Just these two words are compared, which leaves the rest of the message free to vary.
    EXPECT_NE(error.message().find("cannot read"), std::string::npos) << error.message();
    EXPECT_EQ(error.where(), "line 1");
  }
  EXPECT_EQ(network.nodeCount, 0);
}

TEST(ScriptImportTest, ReadsLineEndsThatStraddleTheReadBlocks) {
  // The first line's CR is the last byte of the first block, its LF the first of the second.
  const std::string comment = "/" + std::string(readBlockSize - 2, 'c');
  // The comment is 1 + 65534 = 65535 bytes long, so its CR is byte 65535 counted from 0, the last
  // of a 64 KB block. The worked example's own first line is 23 characters plus CR LF; substr(25)
  // drops it and starts at "R-B". If the reader's block had another size, the line end would no
  // longer straddle and this test would still pass.
  const Network network = ImportText(comment + "\r\n" + std::string(workedExample.substr(25)));
  EXPECT_EQ(network.nodeCount, 5);
  EXPECT_EQ(network.linkTime[1][3], 120);
  EXPECT_EQ(network.linkTime[3][1], 90);

  // Same place, but the byte after the CR is an x. Whether an LF follows can't be decided until
  // the second block has been read.
  const InputError error = ImportError(comment + "\rx\r\n*\r\n*\r\n");
  EXPECT_EQ(error.where(), "line 1");
  EXPECT_EQ(error.message(), "No LF after CR!!!! (well, this is better than a GP fault)");
}

// ---- Lines of any length, from files and endless streams

// A script that arrives through a pipe: `prefix`, then `fillBytes` copies of `fill` (for ever
// when kEndless), then `suffix`.
struct Stream {
  // The fill is given as a character and a count, so a stream of hundreds of megabytes is
  // described without being built in memory.
  std::string prefix;
  char fill;
  size_t fillBytes;
  std::string suffix;
};
// A marker, not a length: the writer doesn't count down from it, and the suffix after such a fill
// is not sent.
constexpr size_t kEndless = std::numeric_limits<size_t>::max();

// Imports the stream in the calling process; "" when it was accepted, else the error with its
// place. The writer stops when the reader is done.
std::string ImportStream(const Stream& stream, Network& network) {
  int ends[2];
  if (::pipe(ends) != 0) return "cannot make a pipe";
  // The reader may stop in the middle of the stream. By default the next write would then end the
  // process with SIGPIPE; ignored, the write fails with EPIPE and the writer thread returns.
  std::signal(SIGPIPE, SIG_IGN);
  // The stream is captured by reference, which holds because the thread is joined before this
  // function returns. The write end is copied in and belongs to the thread, which closes it.
  std::thread writer([&stream, out = ends[1]] {
    // A pipe takes as many bytes as it has room for, so the rest is written in further rounds.
    // False means that the reader is gone, and nothing more is sent after it.
    const auto put = [out](const char* bytes, size_t size) {
      while (size > 0) {
        const ssize_t done = ::write(out, bytes, size);
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<size_t>(done);
      }
      return true;
    };
    // One block of 1 MB is written again and again, so the writer's own memory stays far below the
    // limit the caller sets for the reader.
    const std::string block(size_t{1} << 20, stream.fill);
    bool open = put(stream.prefix.data(), stream.prefix.size());
    for (size_t left = stream.fillBytes; open && left > 0;) {
      const size_t size = std::min(left, block.size());
      open = put(block.data(), size);
      // For an endless stream `left` stays as it is, so the loop ends when a write fails and not
      // by count.
      if (stream.fillBytes != kEndless) left -= size;
    }
    // Closing the write end after this is what gives the reader its end of file; without it a
    // script that ends early would leave the reader waiting.
    if (open) put(stream.suffix.data(), stream.suffix.size());
    ::close(out);
  });
  std::string result;
  {
    // Opening the /dev/fd path gives a second descriptor for the read end, and the first is closed
    // at once. `in` is then the last reader, and leaving this block closes it. Were one still
    // open, a writer blocked on a full pipe would not wake and the join below would hang.
    auto in = File::Open("/dev/fd/" + std::to_string(ends[0]), File::Mode::Read);
    ::close(ends[0]);
    try {
      if (in) ImportScript(*in, network);
    } catch (const InputError& error) {
      // InputError has its own handler ahead of the general one, as it alone carries the place in
      // the script.
      result = error.where() + ": " + error.message();
    } catch (const std::exception& error) {
      result = error.what();  // std::bad_alloc from a reader that keeps too much
    }
  }
  // Must come after the block above, which closes the read end. A std::thread that is still
  // joinable when destroyed ends the program.
  writer.join();
  return result;
}

TEST(ScriptImportTest, LinesOfAnyLengthKeepMemoryFlat) {
  // A limit set from outside would distort the measurement, so the test is skipped with the reason
  // given.
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  // Well over the 64 MB allowed below, so a reader that stored the line would run out of memory.
  // It stands in for kEndless wherever something must follow the fill, such as the CR that cuts
  // the last case or the script after the long comment.
  constexpr size_t kHuge = size_t{300} << 20;
  const std::string tooLong = "line too long (more than 99 characters)";
  const struct {
    const char* what;
    Stream stream;
    std::string outcome;  // "" for a script that is imported
  } cases[] = {
      {"an endless stream of NUL bytes", {"", '\0', kEndless, ""}, "line 1: " + tooLong},
      {"an endless line after the table", {"*\r\n", 'A', kEndless, ""}, "line 2: " + tooLong},
      {"a line of 300 MB", {"*\r\n", 'A', kHuge, "\r\n*\r\n"}, "line 2: " + tooLong},
      {"a comment line of 300 MB", {"/", 'c', kHuge, "\r\n*\r\nRed\r\nR\r\nOak\r\n*\r\n*\r\n"}, ""},
      {"an endless comment line cut by a CR without LF",
       {"/", 'c', kHuge, "\rx"},
       "line 1: No LF after CR!!!! (well, this is better than a GP fault)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The body reports by returning a text, empty for success, and the check is made outside on
    // that text. The network lives inside too, so its memory counts against the limit.
    const std::string failure = RunUnderMemoryLimit(size_t{64} << 20, [&]() -> std::string {
      Network network;
      const std::string result = ImportStream(c.stream, network);
      if (result != c.outcome) return "got \"" + result + "\", not \"" + c.outcome + "\"";
      // Looked at for accepted scripts alone. It shows that the reader found its place again after
      // 300 MB of skipped comment.
      if (c.outcome.empty() && network.nodeNames != std::vector<std::string>{"Oak (Red)"}) {
        return "the network is not the one of the script";
      }
      return "";
    });
    EXPECT_EQ(failure, "");
  }
}

// ---- Differential test against the import done step by step

// The import as first written: one byte at a time, node names by concatenation, and the
// interchange links by comparing every ordered pair of nodes. For well-formed scripts only.
class LiteralImport {
 public:
  // Keeps a reference, so the text must outlive the object. The read position isn't reset, so an
  // object is good for one Run.
  explicit LiteralImport(const std::string& text) : text_(text) {}

  // Reads the table, then the line blocks, and adds the interchange links last, when all nodes and
  // codes are known. That order also lets an interchange replace a line link between two
  // neighbouring nodes of one station.
  Network Run() {
    struct Entry {
      char from, to;
      int16_t time;
    };
    std::vector<Entry> table;
    std::vector<char> lineCodes;
    std::vector<int> blockOfNode;
    Network network;
    std::string line;
    for (;;) {
      NextScriptLine(line);
      if (line[0] == '*') break;
      const char from = line[0], to = line[2];
      const int16_t time = NextScriptLine(line);
      // Stored before the test for the end line: a star in place of the time has no number, so the
      // entry stays in the table with -1 and the table closes.
      table.push_back({from, to, time});
      if (line[0] == '*') break;
    }
    for (;;) {
      NextScriptLine(line);
      if (!line.empty() && line[0] == '*') break;
      network.AppendType(line, 100);
      const std::string typeName = line;
      // Also the block's index in lineCodes, as each block adds one type and one code. Both lists
      // must grow together, even when a line name or code is empty or repeated.
      const auto typeIndex = static_cast<int16_t>(network.typeCount - 1);
      NextScriptLine(line);
      lineCodes.push_back(line.empty() ? '\0' : line[0]);
      // No section comes before the first station, so -1 means that there is nothing to link yet.
      int16_t pending = -1;
      for (;;) {
        NextScriptLine(line);
        // The station line is taken as it is, without a test for the end line: a star right after
        // the code line or a section value is a station named "*".
        network.AppendNode(line + " (" + typeName + ")");
        blockOfNode.push_back(typeIndex);
        if (pending >= 0) {
          const int b = network.nodeCount - 1, a = b - 1;
          network.SetLinkTime(a, b, pending);
          network.SetLinkTime(b, a, pending);
          network.SetLinkType(a, b, typeIndex);
          network.SetLinkType(b, a, typeIndex);
        }
        // The end line is looked for here, where a section value may stand. For a star the
        // computed time is dropped by the break, and the next block starts again with -1.
        pending = SectionTime(NextScriptLine(line));
        if (!line.empty() && line[0] == '*') break;
      }
    }
    // Taken before the type is appended, so the count is the index it will get: 2 after two line
    // blocks.
    const auto interchange = static_cast<int16_t>(network.typeCount);
    network.AppendType("<Intersection>", 100);
    for (int i = 0; i < network.nodeCount; ++i) {
      for (int j = 0; j < network.nodeCount; ++j) {
        if (i == j) continue;
        // Compares the station parts without regard to case, so "Oak (Red)" and "OAK (Blue)" are
        // one station. Both orders of a pair are visited, since an entry is one-way.
        if (!NamesEqual(SplitNodeName(network.nodeNames[i], NamePart::Station),
                        SplitNodeName(network.nodeNames[j], NamePart::Station))) {
          continue;
        }
        const char codeI = CodeOfNode(network, lineCodes, blockOfNode, i);
        const char codeJ = CodeOfNode(network, lineCodes, blockOfNode, j);
        // The default of 1 second, which the first matching entry replaces. The break makes later
        // entries for the same pair count for nothing, also when the first one holds -1.
        network.SetLinkTime(i, j, 1);
        for (const Entry& entry : table) {
          if (entry.from == codeI && entry.to == codeJ) {
            network.SetLinkTime(i, j, entry.time);
            break;
          }
        }
        network.SetLinkType(i, j, interchange);
      }
    }
    return network;
  }

 private:
  // A node whose type part names no type takes the code of the block that made it.
  static char CodeOfNode(const Network& network, const std::vector<char>& lineCodes,
                         const std::vector<int>& blockOfNode, int node) {
    // The lookup goes by name, so with lines Red and RED the nodes of both get the first one's
    // code. In "Mill(N) (RED)" the earlier bracket spoils the type part; no type is found and the
    // node takes the code of its own block, B in the grammar case.
    const int16_t type = network.FindType(SplitNodeName(network.nodeNames[node], NamePart::Type));
    return lineCodes[type >= 0 ? type : blockOfNode[node]];
  }

  void ReadTextLine(std::string& line) {
    line.clear();
    for (;;) {
      // at() throws when the text ends too early, so a malformed script fails the test instead of
      // being read past its end.
      const char c = text_.at(position_++);
      if (c == '\r') {
        EXPECT_EQ(text_.at(position_++), '\n');
        return;
      }
      line += c;
    }
  }

  // Returns the leading number of the next line that isn't a comment, or -1 if it doesn't begin
  // with a digit; the text goes to `line`. Callers that want a name or a code ignore the number.
  // There is no range check, so numbers must not exceed 32767.
  int16_t NextScriptLine(std::string& line) {
    do ReadTextLine(line);
    while (!line.empty() && line[0] == '/');
    if (line.empty() || line[0] < '0' || line[0] > '9') return -1;
    int value = 0;
    for (size_t k = 0; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k) {
      value = value * 10 + (line[k] - '0');
    }
    return static_cast<int16_t>(value);
  }

  const std::string& text_;
  size_t position_ = 0;
};

// A well-formed script with few station names in varying case, repeated line names, codes that
// differ in case, duplicate entries, unusual section lines and comment lines long enough to
// carry line ends across the read blocks.
std::string RandomScript(std::mt19937& random) {
  // Takes the array by reference so that std::size sees its real length, and returns a copy of the
  // chosen element.
  auto pick = [&random](const auto& options) {
    return options[std::uniform_int_distribution<size_t>(0, std::size(options) - 1)(random)];
  };
  auto chance = [&random](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  // Chosen to collide: names equal but for case, among them a pair of non-ASCII letters, names
  // with brackets that upset the split into station and line, and an empty and a star line where a
  // station is expected.
  const char* stations[] = {"Oak",     "oak", "OAK", "Elm", "Ash",   "\xC4sh", "\xE4SH",
                            "Mill(N)", "Mil", "",    "*",   "(Y) Z", "Pine",   "A (B)"};
  const char* lineNames[] = {"Red", "Blue", "red", "Green", "<Intersection>"};
  const char* codes[] = {"R", "B", "r", "G", ""};
  const char* sections[] = {"100", "0", "1640 m", "", " 5", "-5", "32767", "7"};
  const char* times[] = {"0", "120", "90", "", "x", "32767"};
  // The x is a code that no line has, so some entries match nothing.
  const char codeChars[] = {'R', 'B', 'r', 'G', 'x'};

  std::string script;
  auto add = [&](const std::string& line) {
    if (chance(10)) {
      // Three in ten of the comments run up to 40000 characters, so a script can grow past 64 KB
      // and have its line ends fall at varying places in the read blocks.
      const size_t length =
          chance(30) ? std::uniform_int_distribution<size_t>(1, 40000)(random) : 5;
      script += "/" + std::string(length, 'c') + "\r\n";
    }
    script += line + "\r\n";
  };
  const int entries = std::uniform_int_distribution<int>(0, 8)(random);
  bool tableClosed = false;
  for (int e = 0; e < entries && !tableClosed; ++e) {
    add(std::string{pick(codeChars), '-', pick(codeChars)});
    // In about one entry of twenty the time line is a star, which closes the table by itself. The
    // flag ends the loop and suppresses the usual end line; a second star would be read as the end
    // of the line blocks and leave the rest unread.
    tableClosed = chance(5);
    add(tableClosed ? "*" : pick(times));
  }
  if (!tableClosed) add("*");
  const int blocks = std::uniform_int_distribution<int>(0, 7)(random);
  for (int b = 0; b < blocks; ++b) {
    add(pick(lineNames));
    add(pick(codes));
    // At least one, because a block without a station is refused. Section lines go between
    // stations, so the end line follows a station, where it is recognised.
    const int count = std::uniform_int_distribution<int>(1, 12)(random);
    for (int s = 0; s < count; ++s) {
      if (s > 0) add(pick(sections));
      add(pick(stations));
    }
    add("*");
  }
  add("*");
  return script;
}

TEST(ScriptImportTest, AgreesWithTheStepByStepImportOnRandomScripts) {
  constexpr uint32_t seed = 20240611;
  // One generator serves all rounds, so a failing round can be reached again just by running those
  // before it. The distributions may draw other numbers with another standard library, and the
  // scripts then differ for the same seed.
  std::mt19937 random(seed);
  for (int round = 0; round < 300; ++round) {
    const std::string script = RandomScript(random);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round));
    const Network expected = LiteralImport(script).Run();
    const Network actual = ImportText(script);
    // Stops at the first script on which the two differ; the trace names its round.
    ASSERT_TRUE(SameNetwork(expected, actual));
  }
}

}  // namespace
