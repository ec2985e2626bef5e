// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does with damaged and unusual files, as the user meets them: the network
// editor's "Load network" on each input. A refused file shows one message naming the file, the
// place and the problem, and the current network stays the same object with the same content;
// an accepted file replaces the network. Network files first, then scripts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/headless/readback.h"
#include "resources/network_edit_template.h"
#include "support/editor_fixture.h"
#include "support/memory_limit.h"
#include "support/network_compare.h"
#include "support/network_files.h"
#include "ui/app.h"
#include "ui/program_state.h"

namespace {

using namespace std::string_literals;
using Bytes = std::string;
using Names = std::vector<std::string>;

// [SECTION] Building inputs

Bytes Word(int value) {
  const auto w = static_cast<uint16_t>(value);
  return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}

// A stored string: the length word counting the NUL, the characters, the NUL.
Bytes Stored(const std::string& text) {
  return Word(static_cast<int>(text.size()) + 1) + text + '\0';
}

Bytes Cell(int time, int type = 0) {
  return Word(time) + Word(type) + Word(0) + Word(0);
}

// One node record of a network of `cells.size()` nodes.
Bytes NodeRecord(const std::vector<int>& cells, const std::string& name) {
  Bytes record;
  for (int time : cells) record += Cell(time);
  return record + Stored(name) + Word(0) + Word(0);
}

// The two-node example: P (L) and Q (L), 120 s both ways, type L at speed 100 (66 bytes).
const Bytes kNetwork = Word(2) + NodeRecord({-1, 120}, "P (L)") + NodeRecord({120, -1}, "Q (L)") +
                       Word(1) + Stored("L") + Word(100);

// The same with names of 30 characters, so that it can be cut after the 48 bytes that the
// smallest two-node file takes. Node 0's cells begin at byte 2, its name at 18, node 1's cells
// at 55, its name at 71, its reserved words at 104; the type count at 108, the type's name at
// 110; 118 bytes in all.
const Bytes kLongNetwork = Word(2) + NodeRecord({-1, 120}, "Castle Street North Gate (Red)") +
                           NodeRecord({120, -1}, "Market Square Harbour Wy (Red)") + Word(1) +
                           Stored("Red") + Word(100);

// Lines joined with CR LF, the last one included.
Bytes Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  Bytes script;
  for (const std::string& line : lines) script += line + end;
  return script;
}

const std::vector<std::string> kScriptLines = {"/ changes between lines",
                                               "R-B",
                                               "120",
                                               "B-R",
                                               "90",
                                               "*",
                                               "Red",
                                               "R",
                                               "Elm",
                                               "100",
                                               "Oak",
                                               "200",
                                               "Ash",
                                               "*",
                                               "Blue",
                                               "B",
                                               "Oak",
                                               "50",
                                               "Pine",
                                               "*",
                                               "*"};

// The script with line `number` (1-based) replaced by `text`.
Bytes ScriptWithLine(int number, const std::string& text) {
  std::vector<std::string> lines = kScriptLines;
  lines[number - 1] = text;
  return Lines(lines);
}

// A script of one line block: the given stations, 100 between each two.
Bytes OneLineScript(const std::string& name, const std::vector<std::string>& stations) {
  std::vector<std::string> lines = {"*", name, "X"};
  for (size_t s = 0; s < stations.size(); ++s) {
    if (s > 0) lines.push_back("100");
    lines.push_back(stations[s]);
  }
  lines.push_back("*");
  lines.push_back("*");
  return Lines(lines);
}

// [SECTION] The user loading a file

struct Refused {
  const char* what;
  const char* file;
  Bytes bytes;
  std::string where;
  std::string message;  // a part of the message
};

struct Accepted {
  const char* what;
  const char* file;
  Bytes bytes;
  std::function<void(const Network&)> check;
};

class BadInputTest : public EditorTest {
 protected:
  BadInputTest() : reference_(StartingNetwork()) { program.currentNetwork = StartingNetwork(); }

  // What the user has before each load: two nodes, one link, one type.
  static std::unique_ptr<Network> StartingNetwork() {
    auto network = MakeNetwork({"Ash (Red)", "Elm (Red)"}, {"Red"});
    SetLink(*network, 0, 1, 77);
    return network;
  }

  // Writes `bytes` as `name`, opens the network editor, presses "Load network", chooses the
  // file, and closes the editor; returns what the editor's node list showed after the load.
  Names LoadInEditor(const std::string& name, const Bytes& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return LoadPathInEditor(dir.File(name));
  }

  Names LoadPathInEditor(const std::string& path) {
    path_ = path;
    backend = HeadlessBackend();
    backend.AnswerFileDialog(path_);
    Names shown;
    RunEditor([&](Dialog& editor) {
      editor.UserClick(kLoadNetworkButton);
      shown = ItemsOf(editor, kNodeCombo);
      editor.UserClick(kNetworkEditOk);
    });
    return shown;
  }

  // One message, from the editor, that names the file, then the place, then the problem.
  void ExpectRefusal(const std::string& where, const std::string& message) {
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& box = backend.messageBoxes().front();
    EXPECT_EQ(box.owner, "NetworkEdit");
    EXPECT_EQ(box.caption, "Open Network");
    const std::string start = "Cannot load " + path_ + ": " + where + ": ";
    EXPECT_EQ(box.text.substr(0, start.size()), start) << box.text;
    EXPECT_NE(box.text.find(message, start.size()), std::string::npos) << box.text;
  }

  void RunRefused(const Refused& c) {
    SCOPED_TRACE(c.what);
    const Network* before = program.currentNetwork.get();
    const Names shown = LoadInEditor(c.file, c.bytes);
    ExpectRefusal(c.where, c.message);
    EXPECT_EQ(program.currentNetwork.get(), before) << "the current network was replaced";
    EXPECT_TRUE(SameNetwork(*reference_, *program.currentNetwork));
    EXPECT_EQ(shown, (Names{"Ash (Red)", "Elm (Red)"})) << "the editor shows another network";
  }

  void RunAccepted(const Accepted& c) {
    SCOPED_TRACE(c.what);
    const Names shown = LoadInEditor(c.file, c.bytes);
    EXPECT_TRUE(backend.messageBoxes().empty()) << backend.messageBoxes().front().text;
    EXPECT_EQ(shown, program.currentNetwork->nodeNames) << "the editor shows the loaded network";
    c.check(*program.currentNetwork);
    program.currentNetwork = StartingNetwork();
  }

  std::unique_ptr<Network> reference_;
  std::string path_;
  TempDir dir;
};

// [SECTION] Network files

TEST_F(BadInputTest, DamagedNetworkFilesAreRefusedAndKeepTheNetwork) {
  ASSERT_EQ(kLongNetwork.size(), 118u) << "the offsets below assume this layout";
  const Refused bad[] = {
      {"cut before the records its node count needs", "short.ntw", kLongNetwork.substr(0, 40),
       "byte 0", "the file has 40 bytes, too few for 2 nodes (at least 48)"},
      {"cut inside a link cell", "cell.ntw", kLongNetwork.substr(0, 58), "byte 55",
       "the file ends inside the record of node 1"},
      {"cut inside a name", "name.ntw", kLongNetwork.substr(0, 80), "byte 71",
       "the file ends inside the name of node 1"},
      {"cut inside the reserved words of a node", "reserved.ntw", kLongNetwork.substr(0, 106),
       "byte 104", "the file ends inside the record of node 1"},
      {"cut inside a type name", "typename.ntw", kLongNetwork.substr(0, 113), "byte 110",
       "the file ends inside the name of type 0"},
      {"negative node count", "negative.ntw", Word(-2) + kNetwork.substr(2), "byte 0",
       "the node count -2 is negative"},
      {"negative type count", "negtypes.ntw", kNetwork.substr(0, 58) + Word(-1) + "\x02\x00L"s,
       "byte 58", "the type count -1 is negative"},
      {"the largest node count in a tiny file", "huge.ntw", Word(32765) + kNetwork.substr(2),
       "byte 0", "too few for 32765 nodes"},
      {"a node count beyond what a network holds", "beyond.ntw", Word(32766) + kNetwork.substr(2),
       "byte 0", "more than the 32765 a network may hold"},
      {"a large type count in a tiny file", "manytypes.ntw",
       kNetwork.substr(0, 58) + Word(32767) + Stored("L") + Word(100), "byte 66",
       "the file ends inside the name of type 1"},
      {"a name's length word 0", "length0.ntw", Word(1) + Cell(-1) + Word(0) + Bytes(10, '\0'),
       "byte 10", "the name of node 0 has the length 0"},
      {"a name's length word 101", "length101.ntw",
       Word(1) + Cell(-1) + Word(101) + Bytes(100, 'a') + '\0' + Word(0) + Word(0) + Word(0),
       "byte 10", "the name of node 0 has the length 101"},
      {"a name without its NUL at the end", "nonul.ntw",
       Word(1) + Cell(-1) + Word(3) + "Oak"s + Word(0) + Word(0) + Word(0), "byte 10",
       "the name of node 0 does not end in a NUL"},
      {"a type name without its NUL at the end", "typenonul.ntw",
       Word(0) + Word(1) + Word(2) + "LL"s + Word(100), "byte 4",
       "the name of type 0 does not end in a NUL"},
  };
  for (const Refused& c : bad) RunRefused(c);
}

// A count or a speed cut in half, or bytes after the last type record, come from a damaged or
// foreign file, never from Save: refused, so that the user's network is not replaced by a
// wrong one.
TEST_F(BadInputTest, CutCountsAndTrailingBytesAreRefused) {
  const Refused bad[] = {
      {"cut inside the node count", "count.ntw", kNetwork.substr(0, 1), "byte 0",
       "the file ends inside the node count"},
      {"cut inside the type count", "typecount.ntw", kNetwork.substr(0, 59), "byte 58",
       "the file ends inside the type count"},
      {"cut inside the speed", "speed.ntw", kNetwork.substr(0, 65), "byte 64",
       "the file ends inside the speed of type 0"},
      {"trailing bytes", "trailing.ntw", kNetwork + "\x01\x00\x05\x00junk"s, "byte 66",
       "the file goes on after the last type record"},
  };
  for (const Refused& c : bad) RunRefused(c);
}

TEST_F(BadInputTest, NetworkFilesTheFormatAllowsReplaceTheNetwork) {
  const auto isExample = [](const Network& network) {
    EXPECT_EQ(network.nodeNames, (Names{"P (L)", "Q (L)"}));
    EXPECT_EQ(network.linkTime[0][1], 120);
    EXPECT_EQ(network.linkTime[1][0], 120);
    EXPECT_EQ(network.typeNames, (Names{"L"}));
    EXPECT_EQ(network.typeSpeed[0], 100);
  };
  const auto isEmpty = [](const Network& network) {
    EXPECT_EQ(network.nodeCount, 0);
    EXPECT_EQ(network.typeCount, 0);
  };
  const Accepted accepted[] = {
      {"the worked example", "example.ntw", kNetwork, isExample},
      {"an empty file is an empty network", "empty.ntw", "", isEmpty},
      {"ending right after the node records: no types", "notypes.ntw", kNetwork.substr(0, 58),
       [](const Network& network) {
         EXPECT_EQ(network.nodeNames, (Names{"P (L)", "Q (L)"}));
         EXPECT_EQ(network.typeCount, 0);
       }},
  };
  for (const Accepted& c : accepted) RunAccepted(c);
}

// A file whose network needs more memory than the process may take is refused like a damaged
// one; the out-of-memory handler, which would end the program and lose the network, is not
// called, and is in place again afterwards.
TEST_F(BadInputTest, NetworkTooLargeForMemoryIsRefusedAndKeepsTheNetwork) {
  if (kAddressSanitizerBuild) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  if (const std::string outer = OuterAddressSpaceLimit(); !outer.empty()) GTEST_SKIP() << outer;
  // 32765 nodes, 8.6 GB long, nearly all of it a hole: every cell a link of 0 s.
  const std::string path = AllLinkedNetworkFile(dir, "huge.ntw", 32765);
  ASSERT_FALSE(path.empty());
  const std::string failure = RunUnderMemoryLimit(size_t{256} << 20, [&]() -> std::string {
    std::set_new_handler(OutOfMemory);
    const Network* before = program.currentNetwork.get();
    const Names shown = LoadPathInEditor(path);
    if (std::get_new_handler() != &OutOfMemory) return "the handler is not back";
    if (backend.messageBoxes().size() != 1) return "not one message";
    const std::string expected =
        "Cannot load " + path + ": not enough memory for 32765 nodes (needs about 6.5 GB)";
    if (backend.messageBoxes().front().text != expected) return backend.messageBoxes().front().text;
    if (program.currentNetwork.get() != before ||
        !SameNetwork(*reference_, *program.currentNetwork)) {
      return "the network was replaced";
    }
    if (shown != Names{"Ash (Red)", "Elm (Red)"}) return "the editor shows another network";
    return "";
  });
  EXPECT_EQ(failure, "");
}

// [SECTION] Scripts

TEST_F(BadInputTest, BrokenScriptsAreRefusedNamingTheLineAndKeepTheNetwork) {
  const std::string noLf = "No LF after CR!!!! (well, this is better than a GP fault)";
  const std::string lfOnly = "lines end in CR LF; this file seems to use LF only";
  const Refused bad[] = {
      {"a CR without LF", "cr.scr", ScriptWithLine(12, "200\rAsh"), "line 12", noLf},
      // As Linux editors write them: the whole file reads as one line, here a comment.
      {"LF line ends", "lf.scr", Lines(kScriptLines, "\n"), "line 2", lfOnly},
      {"LF line ends, a short file", "lf2.scr",
       Lines({kScriptLines.begin() + 1, kScriptLines.end()}, "\n"), "line 2", lfOnly},
      {"LF line ends, a file longer than a line", "lf4.scr",
       Lines({kScriptLines.begin() + 1, kScriptLines.end()}, "\n") + Lines(kScriptLines, "\n"),
       "line 1", "line too long (" + lfOnly + ")"},
      {"LF line ends in a file of two bytes", "lf3.scr", "\n1", "line 1", lfOnly},
      {"the closing end line missing", "noend.scr",
       Lines({kScriptLines.begin(), kScriptLines.end() - 1}), "line 21",
       "the script ends before the end line of the line blocks"},
      {"the end line of a block missing", "noblockend.scr",
       Lines({kScriptLines.begin(), kScriptLines.end() - 2}), "line 20",
       "the script ends before a section value line or the end line of the line \"Blue\""},
      {"a line of 100 characters", "long.scr", ScriptWithLine(13, Bytes(100, 'A')), "line 13",
       "line too long (more than 99 characters)"},
      {"a node name of 100 characters", "longname.scr", ScriptWithLine(13, Bytes(94, 'A')),
       "line 13", "node name too long (100 characters; at most 99)"},
      {"a section value above 32767", "section.scr", ScriptWithLine(12, "32768"), "line 12",
       "number above 32767 on a section value line"},
      {"an interchange time above 32767", "time.scr", ScriptWithLine(5, "99999"), "line 5",
       "number above 32767 on a time line"},
      {"a pair line of two characters", "pair.scr", ScriptWithLine(4, "BR"), "line 4",
       "pair line too short"},
      {"an empty file", "empty.scr", "", "line 1",
       "the script ends before the end line of the interchange table"},
  };
  for (const Refused& c : bad) RunRefused(c);
}

TEST_F(BadInputTest, ScriptsBeyondTheOldCapacitiesAreImported) {
  // Eleven entries; only the eleventh is for a change from R to B.
  std::vector<std::string> elevenEntries;
  for (char code = 'a'; code < 'k'; ++code) {
    elevenEntries.insert(elevenEntries.end(), {code + "-z"s, "5"});
  }
  elevenEntries.insert(elevenEntries.end(),
                       {"R-B", "321", "*", "Red", "R", "Oak", "*", "Blue", "B", "Oak", "*", "*"});
  // Fifty-one line blocks of one station each, all at one station.
  std::vector<std::string> manyBlocks = {"*"};
  for (int block = 0; block < 51; ++block) {
    manyBlocks.insert(manyBlocks.end(), {"L" + std::to_string(block), "C", "Oak", "*"});
  }
  manyBlocks.push_back("*");
  std::vector<std::string> stations;
  for (int s = 0; s < 1001; ++s) stations.push_back("S" + std::to_string(s));

  const Accepted accepted[] = {
      {"eleven interchange entries", "entries.scr", Lines(elevenEntries),
       [](const Network& network) {
         ASSERT_EQ(network.nodeNames, (Names{"Oak (Red)", "Oak (Blue)"}));
         EXPECT_EQ(network.linkTime[0][1], 321);
         EXPECT_EQ(network.linkTime[1][0], 1);
       }},
      {"fifty-one line blocks", "blocks.scr", Lines(manyBlocks),
       [](const Network& network) {
         ASSERT_EQ(network.typeCount, 52);
         EXPECT_EQ(network.typeNames[50], "L50");
         EXPECT_EQ(network.typeNames[51], "<Intersection>");
         ASSERT_EQ(network.nodeCount, 51);
         EXPECT_EQ(network.linkTime[50][0], 1);
         EXPECT_EQ(network.linkType[50][0], 51);
       }},
      {"more than a thousand nodes", "nodes.scr", OneLineScript("Long", stations),
       [](const Network& network) {
         ASSERT_EQ(network.nodeCount, 1001);
         EXPECT_EQ(network.nodeNames[1000], "S1000 (Long)");
         EXPECT_EQ(network.linkTime[999][1000], 150);
         EXPECT_EQ(network.linkTime[1000][999], 150);
       }},
      // Windows-1252 names, kept byte for byte; accented letters fold with their other case.
      {"bytes above 127 in names", "accents.scr",
       Lines({"*", "R\xF6t", "R", "\xD6hringen", "*", "Bl\xE5", "B", "\xF6HRINGEN", "*", "*"}),
       [](const Network& network) {
         EXPECT_EQ(network.nodeNames, (Names{"\xD6hringen (R\xF6t)", "\xF6HRINGEN (Bl\xE5)"}));
         EXPECT_EQ(network.typeNames, (Names{"R\xF6t", "Bl\xE5", "<Intersection>"}));
         EXPECT_EQ(network.linkTime[0][1], 1) << "one station: linked as an interchange";
         EXPECT_EQ(network.linkType[0][1], 2);
       }},
      // The last line may end with the file instead of CR LF.
      {"a last line without CR LF", "last.scr", Lines(kScriptLines).substr(0, 111),
       [](const Network& network) {
         EXPECT_EQ(network.nodeCount, 5);
         EXPECT_EQ(network.linkTime[1][3], 120);
         EXPECT_EQ(network.linkTime[3][1], 90);
       }},
  };
  for (const Accepted& c : accepted) RunAccepted(c);
}

}  // namespace
