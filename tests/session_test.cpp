// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sessions as a user plays them: the route planner window opens the network editor, the
// network is built node by node and link by link, routed, saved, loaded back and replaced by an
// imported script.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/file.h"
#include "files/script_import.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/editor_fixture.h"
#include "support/network_compare.h"
#include "support/paths.h"
#include "support/user_actions.h"
#include "text/name_compare.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Used when the source tree has no example script.
const std::string kFallbackScript =
    "R-B\r\n120\r\nB-R\r\n90\r\n*\r\n"
    "Red\r\nR\r\nElm\r\n100\r\nOak\r\n200\r\nAsh\r\n*\r\n"
    "Blue\r\nB\r\nOak\r\n50\r\nPine\r\n*\r\n*\r\n";

// Plays whole sessions through scripts that run while their dialog is open. RunPlanner opens the
// outer window, EditNetwork nests the editor inside it, and CreateNode and AddTypes nest a further
// dialog inside the editor. A click that opens a dialog returns after that dialog has closed, so
// its script must be queued before the click, and the outer script can check the result straight
// afterwards.
class SessionTest : public EditorTest {
 protected:
  // Opens the route planner window with `script` as the user.
  void RunPlanner(HeadlessBackend::Script script) {
    Run(kMainWindowTemplate, MainWindowProc, std::move(script));
  }
  // Clicks "&Edit network" and plays `script` inside the editor.
  void EditNetwork(Dialog& planner, HeadlessBackend::Script script) {
    // The script has to be waiting before the click, because the editor opens and runs within
    // UserClick.
    backend.ExpectDialog("NetworkEdit", std::move(script));
    planner.UserClick(kEditNetworkButton);
    // The editor must not leave itself behind as the main window once it has closed.
    EXPECT_EQ(program.mainWindow, &planner);
  }

  // Nodes are numbered in the order of these calls, and the tests address them by that number. The
  // queued script keeps its own copy of the name.
  void CreateNode(Dialog& editor, const std::string& name) {
    backend.ExpectDialog("AddNode", [name](Dialog& d) {
      d.UserEditText(kNodeNameField, name);
      d.UserClick(kAddNodeOk);
    });
    editor.UserClick(kCreateNodeButton);
  }

  // Adds all the types in one visit to the dialog: Add is clicked once for each name, OK once at
  // the end. The order of the names gives the type indices that links refer to.
  void AddTypes(Dialog& editor, const Names& names) {
    backend.ExpectDialog("EditType", [names](Dialog& d) {
      for (const std::string& name : names) {
        d.UserEditText(kTypeNameField, name);
        d.UserEditText(kTypeSpeedField, "100");
        d.UserClick(kAddTypeButton);
      }
      d.UserClick(kEditTypeOk);
    });
    editor.UserClick(kEditTypesButton);
  }

  // The worked example: Ash (Red) - Elm (Red) - Elm (Blue) - Oak (Blue), both ways.
  void BuildExample(Dialog& editor) {
    // Types come first because the links below name them by index: Red is 0, Blue is 1 and Change
    // is 2.
    AddTypes(editor, {"Red", "Blue", "Change"});
    for (const char* name : {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"}) {
      CreateNode(editor, name);
    }
    // The arguments are the two node indices, the time as typed and the type index. The change
    // between the two Elm nodes thus takes 30 and has type 2.
    MakeBothWays(editor, 0, 1, "100", 0);
    MakeBothWays(editor, 1, 2, "30", 2);
    MakeBothWays(editor, 2, 3, "200", 1);
  }

  // Builds directly what BuildExample enters through the dialogs, so the two must be kept in step.
  // It does not mark the first node of each station; a test that makes this the current network
  // calls MarkFirstOfStation itself.
  static std::unique_ptr<Network> ExampleNetwork() {
    auto network = MakeNetwork({"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"},
                               {"Red", "Blue", "Change"});
    const struct {
      int a, b;
      int16_t time, type;
    } links[] = {{0, 1, 100, 0}, {1, 2, 30, 2}, {2, 3, 200, 1}};
    // Links are directed, so each row is entered once for each direction.
    for (const auto& link : links) {
      SetLink(*network, link.a, link.b, link.time, link.type);
      SetLink(*network, link.b, link.a, link.time, link.type);
    }
    return network;
  }

  TempDir dir;
};

// The route from Ash to Oak passes the nodes in the order of their creation, so this list also
// serves as the expected content of the node combo.
const Names kExampleRoute = {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"};

TEST_F(SessionTest, BuildRouteSaveAndLoadTheWorkedExample) {
  RunPlanner([&](Dialog& planner) {
    EXPECT_EQ(program.mainWindow, &planner);
    EditNetwork(planner, [&](Dialog& editor) {
      BuildExample(editor);
      editor.UserClick(kNetworkEditOk);
    });
    EXPECT_TRUE(SameNetwork(*ExampleNetwork(), network()));
    // Four nodes give three entries, since both Elm nodes belong to one station. Route takes
    // positions in this list, not node indices: 0 to 2 is Ash to Oak.
    EXPECT_EQ(ItemsOf(planner, kStartStationList), (Names{"Ash", "Elm", "Oak"}));
    Route(planner, 0, 2);
    EXPECT_EQ(ItemsOf(planner, kRouteList), kExampleRoute);
    // The sum of the three links: 100 + 30 + 200.
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "330");

    // The answers are used in the order they are queued. Saving gets a name without an extension
    // and loading asks for the one with .ntw, so the save has to add it.
    backend.AnswerFileDialog(dir.File("example"));
    backend.AnswerFileDialog(dir.File("example.ntw"));
    EditNetwork(planner, [&](Dialog& editor) {
      editor.UserClick(kSaveNetworkButton);
      // Emptying the editor first ensures that what the combos show after loading comes from the
      // file.
      editor.UserClick(kNewNetworkButton);
      EXPECT_TRUE(ItemsOf(editor, kNodeCombo).empty());
      editor.UserClick(kLoadNetworkButton);
      EXPECT_EQ(ItemsOf(editor, kNodeCombo), kExampleRoute);
      EXPECT_EQ(ItemsOf(editor, kTypeCombo), (Names{"Red", "Blue", "Change"}));
      editor.UserClick(kNetworkEditCancel);
    });
    EXPECT_EQ(program.mainWindow, &planner);
    EXPECT_TRUE(SameNetwork(*ExampleNetwork(), network()));
    // The loaded network has no search behind it yet: the time display is cleared, the
    // remembered stations are selected again.
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "");
    EXPECT_EQ(SelectedTextOf(planner, kStartStationList), "Ash");
    EXPECT_EQ(SelectedTextOf(planner, kDestinationStationList), "Oak");
    // Go is clicked without choosing stations, so the search runs on the remembered selection.
    planner.UserClick(kGoButton);
    EXPECT_EQ(ItemsOf(planner, kRouteList), kExampleRoute);
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "330");
    planner.UserClose();
  });
  EXPECT_TRUE(backend.messageBoxes().empty());
  EXPECT_TRUE(backend.beeps().empty());
  EXPECT_TRUE(fs::exists(dir.File("example.ntw")));
}

TEST_F(SessionTest, RemovedLinkIsNotTravelledAndRestoredLinkIs) {
  program.currentNetwork = ExampleNetwork();
  network().MarkFirstOfStation();
  RunPlanner([&](Dialog& planner) {
    EditNetwork(planner, [&](Dialog& editor) {
      // Remove Elm (Red) -> Elm (Blue): the change in one direction only.
      editor.UserSelect(kNodeCombo, 1);
      // Positions in the partner list are node indices too: 2 is Elm (Blue).
      editor.UserSelect(kPartnerList, 2);
      editor.UserClick(kLinkBox);
      editor.UserClick(kNetworkEditOk);
    });
    Route(planner, 0, 2);
    EXPECT_TRUE(ItemsOf(planner, kRouteList).empty());
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "");
    // The way back still exists.
    Route(planner, 2, 0);
    EXPECT_EQ(ItemsOf(planner, kRouteList),
              (Names{"Oak (Blue)", "Elm (Blue)", "Elm (Red)", "Ash (Red)"}));
    EditNetwork(planner, [&](Dialog& editor) {
      editor.UserSelect(kNodeCombo, 1);
      editor.UserSelect(kPartnerList, 2);
      // Removing the link kept its time, so one more click on the box restores it with 30.
      EXPECT_EQ(TextOf(editor, kTimeField), "30");
      editor.UserClick(kLinkBox);
      editor.UserClick(kNetworkEditOk);
    });
    Route(planner, 0, 2);
    EXPECT_EQ(ItemsOf(planner, kRouteList), kExampleRoute);
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "330");
    planner.UserClose();
  });
}

// 40000 is above 32767, the largest signed 16-bit value, and reads as 40000 - 65536 = -25536 in
// that type. The editor still shows the link as present while the search finds no way over it.
TEST_F(SessionTest, TypedTimeAboveTheSignedRangeRemovesTheLinkForTheSearch) {
  program.currentNetwork = ExampleNetwork();
  network().MarkFirstOfStation();
  RunPlanner([&](Dialog& planner) {
    EditNetwork(planner, [&](Dialog& editor) {
      editor.UserSelect(kNodeCombo, 2);
      editor.UserSelect(kPartnerList, 3);
      editor.UserEditText(kTimeField, "40000");
      EXPECT_TRUE(IsChecked(editor, kLinkBox));
      editor.UserClick(kNetworkEditOk);
    });
    Route(planner, 0, 2);
    EXPECT_TRUE(ItemsOf(planner, kRouteList).empty());
    planner.UserClose();
  });
}

// The same script is read twice, once directly by ImportScript and once through the editor's load
// button, and both networks must agree.
TEST_F(SessionTest, ImportedScriptReplacesTheNetwork) {
  std::string script = SourcePath("examples/small.scr");
  if (!fs::exists(script)) {
    script = dir.File("small.scr");
    std::ofstream(script, std::ios::binary) << kFallbackScript;
  }
  Network expected;
  {
    // The block ends the life of the File before the editor opens the same path.
    std::optional<File> file = File::Open(script, File::Mode::Read);
    ASSERT_TRUE(file);
    ImportScript(*file, expected);
  }
  // With an empty network the comparisons below would prove nothing.
  ASSERT_GT(expected.nodeCount, 0);
  program.currentNetwork = ExampleNetwork();
  network().MarkFirstOfStation();
  program.toNode = 3;  // beyond the script's network if it is small; a node of it otherwise
  backend.AnswerFileDialog(script);
  RunPlanner([&](Dialog& planner) {
    EditNetwork(planner, [&](Dialog& editor) {
      editor.UserClick(kLoadNetworkButton);
      EXPECT_EQ(ItemsOf(editor, kNodeCombo), expected.nodeNames);
      EXPECT_EQ(ItemsOf(editor, kTypeCombo), expected.typeNames);
      editor.UserClick(kNetworkEditOk);
    });
    EXPECT_TRUE(SameNetwork(expected, network()));
    // One entry per station, sorted.
    expected.MarkFirstOfStation();
    EXPECT_EQ(network().firstOfStation, expected.firstOfStation);
    const auto stations = ItemsOf(planner, kStartStationList);
    // A flag of 1 marks the first node of a station, so the number of ones is the number of list
    // entries.
    EXPECT_EQ(static_cast<long>(stations.size()),
              std::count(expected.firstOfStation.begin(), expected.firstOfStation.end(), 1));
    EXPECT_TRUE(std::is_sorted(stations.begin(), stations.end(), [](const auto& a, const auto& b) {
      return CompareNames(a, b) < 0;
    }));
    planner.UserClose();
  });
  EXPECT_TRUE(backend.messageBoxes().empty());
}

TEST_F(SessionTest, RefusedFileLeavesTheEditedNetworkInPlace) {
  const std::string damaged = dir.File("damaged.ntw");
  // The length is given because the data holds a zero byte, at which a plain C string would end.
  std::ofstream(damaged, std::ios::binary) << std::string("\x05\x00\x01", 3);
  backend.AnswerFileDialog(damaged);
  RunPlanner([&](Dialog& planner) {
    EditNetwork(planner, [&](Dialog& editor) {
      BuildExample(editor);
      editor.UserClick(kLoadNetworkButton);
      ASSERT_EQ(backend.messageBoxes().size(), 1u);
      EXPECT_EQ(backend.messageBoxes()[0].owner, "NetworkEdit");
      // The failed load must not have cleared or partly replaced what was built in this editor
      // visit.
      EXPECT_EQ(ItemsOf(editor, kNodeCombo), kExampleRoute);
      editor.UserClick(kNetworkEditOk);
    });
    EXPECT_TRUE(SameNetwork(*ExampleNetwork(), network()));
    Route(planner, 0, 2);
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "330");
    planner.UserClose();
  });
}

}  // namespace
