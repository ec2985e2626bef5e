// SPDX-License-Identifier: GPL-3.0-or-later
// One whole session from the program's entry routine to its end, through every dialog and
// every command a user reaches: types, nodes and links edited, routes found and not found,
// scripts imported, files saved, refused and loaded, a new network, and the window closed.
// Under the sanitizer build it must end with no leak and no invalid access; in every build it
// must give the results the user would see.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "network/network.h"
#include "network/node_names.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/readback.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/paths.h"
#include "support/program_state.h"
#include "support/temp_dir.h"
#include "support/user_actions.h"
#include "text/name_compare.h"
#include "ui/app.h"
#include "ui/edit_type.h"
#include "ui/main_window.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"

#if defined(__SANITIZE_ADDRESS__)
#define LINWERK_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINWERK_LEAK_CHECK 1
#endif
#endif
#if defined(LINWERK_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Names = std::vector<std::string>;

class SessionLeakTest : public ::testing::Test {
 protected:
  SessionLeakTest() : installed_(backend) {
    ResetRememberedState();
    // The entry routine makes the first network itself.
    program.currentNetwork.reset();
  }
  ~SessionLeakTest() override {
    // Start-up installs the program's out-of-memory handler.
    std::set_new_handler(nullptr);
    program.currentNetwork.reset();
    program.mainWindow = nullptr;
  }

  // Plays `script` in the next dialog, opened by clicking `button` of `owner`.
  void Open(Dialog& owner, int button, const char* templateName, HeadlessBackend::Script script) {
    backend.ExpectDialog(templateName, std::move(script));
    owner.UserClick(button);
  }

  void EditTypes(Dialog& editor) {
    Open(editor, kEditTypesButton, "EditType", [](Dialog& types) {
      for (const char* name : {"Red", "Blue", "Change"}) {
        types.UserEditText(kTypeNameField, name);
        types.UserEditText(kTypeSpeedField, "100");
        types.UserClick(kAddTypeButton);
      }
      // Moving the selection stores the fields into the type they stood for.
      types.UserSelect(kTypeList, 0);
      types.UserEditText(kTypeSpeedField, "80");
      types.UserSelect(kTypeList, 1);
      types.UserClick(kEditTypeCancel);
    });
  }

  void CreateNodes(Dialog& editor, const Names& names) {
    for (const std::string& name : names) {
      Open(editor, kCreateNodeButton, "AddNode", [name](Dialog& add) {
        add.UserEditText(kNodeNameField, name);
        add.UserClick(kAddNodeOk);
      });
    }
    Open(editor, kCreateNodeButton, "AddNode", [](Dialog& add) {
      add.UserEditText(kNodeNameField, "Never (Red)");
      add.UserClick(kAddNodeCancel);
    });
  }

  // Builds Ash (Red) - Elm (Red) - Elm (Blue) - Oak (Blue), both ways, and Fen (Red) alone;
  // one link is removed and restored on the way.
  void BuildNetwork(Dialog& editor) {
    EditTypes(editor);
    CreateNodes(editor, {"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)", "Fen (Red)"});
    MakeBothWays(editor, 0, 1, "100", 0);
    MakeBothWays(editor, 1, 2, "30", 2);
    MakeBothWays(editor, 2, 3, "200", 1);
    editor.UserSelect(kNodeCombo, 2);
    editor.UserSelect(kPartnerList, 3);
    editor.UserClick(kLinkBox);
    editor.UserClick(kLinkBox);
  }

  HeadlessBackend backend;
  TempDir dir;

 private:
  ScopedBackend installed_;
};

TEST_F(SessionLeakTest, WholeSessionThroughEveryDialogLeavesNothingBehind) {
  const std::string saved = dir.File("city.ntw");
  const std::string damaged = dir.Write("damaged.ntw", std::string("\x05\x00\x01", 3));
  const std::string smallScript = SourcePath("examples/small.scr");
  const std::string metroScript = SourcePath("examples/metro.scr");
  ASSERT_TRUE(std::filesystem::exists(smallScript) && std::filesystem::exists(metroScript));

  // The file dialogs in the order they open.
  backend.AnswerFileDialog(std::nullopt);                  // Save, cancelled: a beep
  backend.AnswerFileDialog(dir.File("missing/city.ntw"));  // Save, no such folder
  backend.AnswerFileDialog(saved);                         // Save
  backend.AnswerFileDialog(std::nullopt);                  // Load, cancelled
  backend.AnswerFileDialog(damaged);                       // Load, refused
  backend.AnswerFileDialog(smallScript);                   // Load a script
  backend.AnswerFileDialog(saved);                         // Load after "New network"
  backend.AnswerFileDialog(metroScript);                   // Load the large script

  Names smallNodes;
  Names metroRoute;
  std::string metroFrom, metroTo, metroTime;
  backend.ExpectDialog("MainWindow", [&](Dialog& planner) {
    // Nothing to search yet.
    planner.UserClick(kGoButton);
    EXPECT_TRUE(ItemsOf(planner, kRouteList).empty());

    Open(planner, kEditNetworkButton, "NetworkEdit", [&](Dialog& editor) {
      BuildNetwork(editor);
      for (int attempt = 0; attempt < 3; ++attempt) editor.UserClick(kSaveNetworkButton);
      for (int attempt = 0; attempt < 3; ++attempt) editor.UserClick(kLoadNetworkButton);
      smallNodes = ItemsOf(editor, kNodeCombo);
      editor.UserClick(kNewNetworkButton);
      EXPECT_TRUE(ItemsOf(editor, kNodeCombo).empty());
      editor.UserClick(kLoadNetworkButton);
      EXPECT_EQ(ItemsOf(editor, kTypeCombo), (Names{"Red", "Blue", "Change"}));
      editor.UserClick(kNetworkEditOk);
    });
    EXPECT_EQ(ItemsOf(planner, kStartStationList), (Names{"Ash", "Elm", "Fen", "Oak"}));
    Route(planner, 0, 3);
    EXPECT_EQ(ItemsOf(planner, kRouteList),
              (Names{"Ash (Red)", "Elm (Red)", "Elm (Blue)", "Oak (Blue)"}));
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "330");
    Route(planner, 0, 2);  // Fen is linked to nothing
    EXPECT_TRUE(ItemsOf(planner, kRouteList).empty());
    EXPECT_EQ(TextOf(planner, kTimeDisplay), "");

    Open(planner, kEditNetworkButton, "NetworkEdit", [&](Dialog& editor) {
      editor.UserClick(kLoadNetworkButton);
      editor.UserClick(kNetworkEditCancel);
    });
    const Names stations = ItemsOf(planner, kStartStationList);
    ASSERT_GT(stations.size(), 2u);
    Route(planner, 0, static_cast<int>(stations.size()) - 1);
    metroRoute = ItemsOf(planner, kRouteList);
    metroFrom = stations.front();
    metroTo = stations.back();
    metroTime = TextOf(planner, kTimeDisplay);

    Open(planner, kEditNetworkButton, "NetworkEdit", [&](Dialog& editor) {
      editor.UserClick(kNewNetworkButton);
      editor.UserClick(kNetworkEditOk);
    });
    EXPECT_TRUE(ItemsOf(planner, kStartStationList).empty());
    planner.UserClick(kGoButton);
    planner.UserClose();
  });

  EXPECT_EQ(LinwerkMain(), 0);
  EXPECT_EQ(program.currentNetwork, nullptr) << "the last network outlived the program";
  EXPECT_EQ(program.mainWindow, nullptr);
  EXPECT_EQ(backend.pendingScripts(), 0u);
  EXPECT_EQ(backend.pendingFileAnswers(), 0u);

  // The notice, the save into a missing folder, the refused file.
  ASSERT_EQ(backend.messageBoxes().size(), 3u);
  EXPECT_EQ(backend.messageBoxes()[1].caption, "Save Network");
  EXPECT_EQ(backend.messageBoxes()[2].caption, "Open Network");
  EXPECT_EQ(backend.beeps().size(), 2u) << "the cancelled and the failed save";
  EXPECT_FALSE(smallNodes.empty()) << "the script was not imported";
  ASSERT_FALSE(metroRoute.empty()) << "no route between the large script's first and last station";
  EXPECT_TRUE(NamesEqual(SplitNodeName(metroRoute.front(), NamePart::Station), metroFrom));
  EXPECT_TRUE(NamesEqual(SplitNodeName(metroRoute.back(), NamePart::Station), metroTo));
  EXPECT_NE(metroTime, "");

#if defined(LINWERK_LEAK_CHECK)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the session leaked memory";
#endif
}

}  // namespace
