// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown with a headless user, the out-of-memory handler and the icon.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "build_info.h"
#include "network/network.h"
#include "network/node_names.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/readback.h"
#include "platform/services.h"
#include "resources/icon.h"
#include "resources/main_window_template.h"
#include "support/memory_limit.h"
#include "support/paths.h"
#include "support/program_state.h"
#include "support/temp_dir.h"
#include "ui/app.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace {

using BackendMessageBox = HeadlessBackend::MessageBoxRecord;

// Runs the program's start-up against a headless backend. A test queues a script for the main
// window and then calls LinwerkMain, which returns once the script has closed that window. What
// the window showed must therefore be checked or copied inside the script, while message boxes can
// still be read from the backend afterwards.
class StartupTest : public ::testing::Test {
 protected:
  StartupTest() : installed_(backend) {
    ResetRememberedState();
    // Start-up makes the current network itself.
    program.currentNetwork.reset();
  }
  ~StartupTest() override {
    // Start-up installs the program's handler; later tests should see failed allocations as
    // the library reports them.
    std::set_new_handler(nullptr);
    // Signal dispositions belong to the whole process, like the new-handler, and would otherwise
    // carry over into later tests.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    program.currentNetwork.reset();
    program.mainWindow = nullptr;
  }

  // A script that never ran also never ran its expectations, so the test would pass without having
  // checked anything.
  void TearDown() override {
    EXPECT_EQ(backend.pendingScripts(), 0u) << "a scripted dialog never opened";
  }

  HeadlessBackend backend;

 private:
  // Declared after backend, so it is constructed after it and destroyed before it.
  ScopedBackend installed_;
};

// Splits at each blank line. The rest after the last one is added in any case, so a text without
// blank lines gives one paragraph and an empty text gives one empty paragraph. For "a\n\nb" the
// break is found at 1, "a" is taken, and the search goes on at 3 with "b".
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  size_t start = 0;
  for (size_t blank = text.find("\n\n"); blank != std::string::npos;
       blank = text.find("\n\n", start)) {
    paragraphs.push_back(text.substr(start, blank - start));
    start = blank + 2;
  }
  paragraphs.push_back(text.substr(start));
  return paragraphs;
}

TEST_F(StartupTest, NoticeWithoutOwnerComesBeforeWindowOnEmptyNetwork) {
  // Shows that the script ran, since the expectations inside it count only then.
  bool windowOpened = false;
  backend.ExpectDialog("MainWindow", [&](Dialog& window) {
    windowOpened = true;
    // The window is already open here, so a recorded box must have been shown before it.
    ASSERT_EQ(backend.messageBoxes().size(), 1u);
    const auto& notice = backend.messageBoxes()[0];
    EXPECT_EQ(notice.owner, "");
    EXPECT_EQ(notice.caption, "Quorvane");
    EXPECT_EQ(notice.style, MB_OK | MB_ICONEXCLAMATION);

    ASSERT_NE(program.currentNetwork, nullptr);
    EXPECT_EQ(program.currentNetwork->nodeCount, 0);
    EXPECT_EQ(window.owner(), nullptr);
    EXPECT_EQ(program.mainWindow, &window);
    EXPECT_TRUE(ItemsOf(window, kStartStationList).empty());
    EXPECT_TRUE(ItemsOf(window, kDestinationStationList).empty());
    window.UserClose();
  });
  EXPECT_EQ(LinwerkMain(), 0);
  EXPECT_TRUE(windowOpened);
  // Still one box: neither using the window nor shutting down added another.
  EXPECT_EQ(backend.messageBoxes().size(), 1u);
}

TEST_F(StartupTest, NoticeHasThreeParagraphsAndSaysWhereTheGuideIs) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  const std::vector<std::string> paragraphs = Paragraphs(backend.messageBoxes()[0].text);
  // Stops the test before the indexing below could go past the end.
  ASSERT_EQ(paragraphs.size(), 3u);
  for (const std::string& paragraph : paragraphs) {
    EXPECT_FALSE(paragraph.empty());
    EXPECT_EQ(paragraph.find('\n'), std::string::npos) << paragraph;
  }
  EXPECT_NE(paragraphs[0].find("GNU General Public License, version 3 or"), std::string::npos);
  EXPECT_NE(paragraphs[1].find("docs/user-guide.md"), std::string::npos);
  // The guide where this build installs it.
  EXPECT_NE(paragraphs[1].find(kInstalledGuidePath), std::string::npos);
  // Taking a substring instead of the first character also works for an empty path, which then
  // fails the comparison.
  EXPECT_EQ(std::string_view(kInstalledGuidePath).substr(0, 1), "/") << "not a full path";
  EXPECT_NE(paragraphs[2].find("not be distributed"), std::string::npos);
  EXPECT_NE(paragraphs[2].find("except under the terms of that licence"), std::string::npos);
}

// --- A file named from outside (linwerk FILE) ----------------------------------------------

struct OpenedAtStart {
  std::vector<BackendMessageBox> messages;  // after the notice
  std::vector<std::string> startStations;
  std::string startSelected;  // the selected entry; empty when none
  // Stays empty for a network without nodes, just as startSelected does without a selection.
  std::string stationOfNodeZero;
  // Remains -1 if the window script never ran, so that cannot pass for an empty network.
  int16_t nodeCount = -1;
};

// Start puts back the state it depends on before each run, so one test can go through several
// files in a loop.
class OpenFromOutsideTest : public StartupTest {
 protected:
  // Starts the program on `file` as a fresh process would: nothing remembered, no network, a
  // backend that has shown nothing yet.
  OpenedAtStart Start(const std::string& file) {
    ResetRememberedState();
    program.currentNetwork.reset();
    // Assigning to the existing object drops the records of the previous run while the
    // installation made by the fixture stays as it is.
    backend = HeadlessBackend();
    OpenedAtStart seen;
    backend.ExpectDialog("MainWindow", [&](Dialog& window) {
      // Skips the first box, the notice, which start-up shows before the window opens.
      seen.messages.assign(backend.messageBoxes().begin() + 1, backend.messageBoxes().end());
      seen.startStations = ItemsOf(window, kStartStationList);
      const int selected = SelectionOf(window, kStartStationList);
      // A negative selection means that nothing is selected.
      if (selected >= 0) seen.startSelected = seen.startStations.at(selected);
      EXPECT_EQ(ItemsOf(window, kDestinationStationList), seen.startStations);
      EXPECT_EQ(SelectionOf(window, kDestinationStationList), selected);
      // Read while the window is open, because shutdown destroys the current network.
      seen.nodeCount = program.currentNetwork->nodeCount;
      // An empty network has no node 0 whose name could be split.
      if (seen.nodeCount > 0) {
        seen.stationOfNodeZero =
            SplitNodeName(program.currentNetwork->nodeNames[0], NamePart::Station);
      }
      window.UserClose();
    });
    EXPECT_EQ(LinwerkMain(file), 0);
    EXPECT_EQ(backend.messageBoxes().at(0).caption, "Quorvane") << "the notice comes first";
    return seen;
  }
  TempDir dir;
};

TEST_F(OpenFromOutsideTest, NetworkFileAndScriptAreListedAtOnce) {
  // The same content under an upper-case extension must give the same result as small.scr.
  const std::string copy = dir.Write("City.SCR", ReadWholeFile(SourcePath("examples/small.scr")));
  const struct {
    std::string path;
    int16_t nodes;
    size_t stations;
  } cases[] = {
      {SourcePath("examples/metro.ntw"), 344, 0},
      {SourcePath("examples/small.scr"), 8, 6},
      {copy, 8, 6},  // a script whatever the case of its extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const OpenedAtStart seen = Start(c.path);
    EXPECT_TRUE(seen.messages.empty());
    EXPECT_EQ(seen.nodeCount, c.nodes);
    ASSERT_FALSE(seen.startStations.empty());
    // A station count of 0 in the table means that the number is not checked, only that the list
    // is not empty.
    if (c.stations > 0) {
      EXPECT_EQ(seen.startStations.size(), c.stations);
    }
    // As after the editor closes: the station of node 0 is chosen in both lists.
    EXPECT_EQ(seen.startSelected, seen.stationOfNodeZero);
  }
}

TEST_F(OpenFromOutsideTest, FileThatCannotBeReadIsReportedAndNetworkStaysEmpty) {
  const std::string missing = dir.File("missing.ntw");
  // The script breaks off after its first line, so the import fails with the file already open,
  // unlike the two cases before it.
  const std::string broken = dir.Write("broken.scr", "R-B\r\n");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {missing, "Cannot open " + missing + ": No such file or directory"},
      {dir.path().string(), "Cannot open " + dir.path().string() + ": Is a directory"},
      {broken, "Cannot load " + broken + ": line "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const OpenedAtStart seen = Start(c.path);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].caption, "Open Network");
    EXPECT_EQ(seen.messages[0].owner, "") << "shown before the window opens";
    // Only the beginning is compared, since the message for the broken script goes on after "line
    // ".
    EXPECT_EQ(seen.messages[0].text.substr(0, c.message.size()), c.message);
    EXPECT_EQ(seen.nodeCount, 0);
    EXPECT_TRUE(seen.startStations.empty());
  }
}

TEST_F(StartupTest, ShutdownDestroysWhicheverNetworkIsCurrent) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) {
    // As the editor's "New network" or Open would: the first network goes, another comes.
    program.currentNetwork = std::make_unique<Network>();
    program.currentNetwork->AppendNode("Ash (Red)");
    window.UserClose();
  });
  LinwerkMain();
  // The network put in place by the script must be released, not just the one that start-up made.
  EXPECT_EQ(program.currentNetwork, nullptr);
  EXPECT_EQ(program.mainWindow, nullptr) << "points at a window that no longer exists";
}

TEST_F(StartupTest, OutOfMemoryHandlerInstalledAndEndsProgram) {
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  const std::new_handler handler = std::get_new_handler();
  ASSERT_EQ(handler, &OutOfMemory);
  // Calls the handler directly, without using up memory. Under the headless backend the end of the
  // program arrives as a FatalExit exception, so returning normally is the failure.
  try {
    handler();
    ADD_FAILURE() << "the handler returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.message, "AAARRGGGHHHH!!!!! Out of heap memory!");
  }
}

// A save onto a pipe whose reader went away, or beyond the file-size limit, must fail with a
// message instead of ending the program and losing the network.
TEST_F(StartupTest, WriteSignalsAreIgnoredSoThatSavesCanFailWithAMessage) {
  // The process may have been started with these signals already ignored. Setting the default
  // first makes sure that the SIG_IGN found below was set by LinwerkMain.
  std::signal(SIGPIPE, SIG_DFL);
  std::signal(SIGXFSZ, SIG_DFL);
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  for (const int signal : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(signal);
    struct sigaction action {};
    // With a null new action, sigaction only reports the current disposition and changes nothing.
    ASSERT_EQ(::sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
  }
}

TEST_F(StartupTest, ImpossibleAllocationEndsProgramWithMessage) {
  if (kAddressSanitizerBuild) {
    GTEST_SKIP() << "AddressSanitizer ends the program itself on an impossible allocation";
  }
  backend.ExpectDialog("MainWindow", [](Dialog& window) { window.UserClose(); });
  LinwerkMain();
  // More than any address space holds; volatile so that the allocation is really made.
  volatile size_t huge = size_t{1} << 60;
  // A failing operator new calls the installed handler, and the FatalExit it throws passes out
  // through the allocation. Unlike the test that calls the handler itself, this one goes the whole
  // way from allocation to message.
  try {
    ::operator delete(::operator new(huge));
    ADD_FAILURE() << "the allocation succeeded";
  } catch (const FatalExit&) {
    EXPECT_EQ(backend.fatalMessage(), "AAARRGGGHHHH!!!!! Out of heap memory!");
  }
}

// --- The icon ---------------------------------------------------------------------------------

TEST(Icon, XpmHoldsPaletteAndEveryPixel) {
  std::istringstream xpm(IconToXpm());
  std::string line;
  std::getline(xpm, line);
  EXPECT_EQ(line, "/* XPM */");
  std::vector<std::string> strings;
  while (std::getline(xpm, line)) {
    const size_t open = line.find('"');
    if (open == std::string::npos) continue;
    // Keeps what lies between the first and the last quote of the line: for "ab", with the first
    // quote at 0 and the last at 3, two characters from position 1. Lines without a quote were
    // skipped above.
    strings.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
  }
  // One header, 16 palette entries and 32 pixel rows, 49 strings in all.
  ASSERT_EQ(strings.size(), 1u + 16u + 32u);
  // Width, height, number of colours and characters per pixel.
  EXPECT_EQ(strings[0], "32 32 16 1");

  std::string keys;
  for (size_t i = 0; i < kIconPalette.size(); ++i) {
    const std::string& entry = strings[1 + i];
    // One key character, the four characters " c #" and six hexadecimal digits make 11.
    ASSERT_EQ(entry.size(), 11u) << entry;
    // Reads two hexadecimal digits; red, green and blue start at positions 5, 7 and 9.
    const auto channel = [&](size_t at) { return std::stoi(entry.substr(at, 2), nullptr, 16); };
    EXPECT_EQ(entry.substr(1, 4), " c #");
    EXPECT_EQ(channel(5), kIconPalette[i].red);
    EXPECT_EQ(channel(7), kIconPalette[i].green);
    EXPECT_EQ(channel(9), kIconPalette[i].blue);
    keys += entry[0];
  }
  // Sorting brings equal keys together, so unique finds any repeat. It works on a copy because
  // keys must stay in palette order for the lookup below.
  std::string distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << keys;
  for (int y = 0; y < kIconSize; ++y) {
    // The rows follow the header and the 16 palette entries, so row 0 is string 17.
    const std::string& row = strings[17 + static_cast<size_t>(y)];
    ASSERT_EQ(row.size(), static_cast<size_t>(kIconSize));
    for (int x = 0; x < kIconSize; ++x) {
      // The position of a key in keys is its palette index, which is what kIconPixels holds, row
      // after row.
      const size_t index = keys.find(row[static_cast<size_t>(x)]);
      ASSERT_NE(index, std::string::npos);
      EXPECT_EQ(index, kIconPixels[static_cast<size_t>(y * kIconSize + x)]) << x << "," << y;
    }
  }
}

// The scalable icon paints every pixel once, in the pixel's palette colour.
TEST(Icon, SvgPaintsEveryPixelOnceInItsColour) {
  const std::string svg = IconToSvg();
  EXPECT_EQ(svg.find("<?xml"), 0u);
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  // -1 marks a pixel not yet painted; no colour of six hexadecimal digits can equal it.
  std::vector<int> painted(kIconSize * kIconSize, -1);
  std::istringstream lines(svg);
  std::string line;
  int rects = 0;
  while (std::getline(lines, line)) {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned colour = 0;
    // Lines on which fewer than five numbers are read are not pixel rectangles and are passed
    // over.
    if (std::sscanf(line.c_str(),
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%6X\"/>", &x, &y,
                    &width, &height, &colour) != 5) {
      continue;
    }
    ++rects;
    ASSERT_EQ(height, 1) << line;
    // Checked before painting, because the loop below uses these values as indices.
    ASSERT_TRUE(x >= 0 && width > 0 && x + width <= kIconSize && y >= 0 && y < kIconSize) << line;
    for (int i = x; i < x + width; ++i) {
      int& pixel = painted[static_cast<size_t>(y * kIconSize + i)];
      EXPECT_EQ(pixel, -1) << "painted twice: " << i << "," << y;
      pixel = static_cast<int>(colour);
    }
  }
  // The count must lie above 32, one rectangle per row, and below 32 * 32 / 2 = 512.
  EXPECT_GT(rects, kIconSize) << "not one rectangle per run";
  EXPECT_LT(rects, kIconSize * kIconSize / 2) << "runs of one colour are not joined";
  for (size_t i = 0; i < painted.size(); ++i) {
    const PaletteColor& expected = kIconPalette[kIconPixels[i]];
    // Packs the channels as the fill attribute writes them: 0x12, 0x34 and 0x56 become 0x123456. A
    // pixel that no rectangle covered is still -1 and fails here.
    EXPECT_EQ(painted[i], expected.red << 16 | expected.green << 8 | expected.blue)
        << "pixel " << i;
  }
}

}  // namespace
