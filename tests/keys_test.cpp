// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the program's four dialogs, headless: where the focus starts, where Tab and
// the arrow keys take it, what Enter presses from each kind of control, what typing into a list
// selects, and where the focus is after a nested dialog has closed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/dialog_keys.h"
#include "support/editor_fixture.h"
#include "support/test_dialog.h"
#include "ui/add_node.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace {

using test_dialog::recorder;
using test_dialog::RecordingProc;
using Commands = std::vector<std::pair<int, Notification>>;
using Ids = std::vector<int>;

int FocusId(const Dialog& dialog) {
  return dialog.focus() == nullptr ? 0 : dialog.focus()->id();
}

// --- The rules on the program's templates, with a procedure that only records --------------

TEST(DialogKeys, FocusStartsAtTheFirstTabStopAndTabGoesRoundTheTabStopsInTemplateOrder) {
  for (const TabOrder& c : kTabOrders) {
    SCOPED_TRACE(c.dialogTemplate->name);
    test_dialog::Reset();
    Dialog dialog(*c.dialogTemplate, RecordingProc, nullptr);
    EXPECT_EQ(dialog.focus(), nullptr) << "nothing has the focus before the dialog opens";
    dialog.FocusFirstTabStop();
    Ids forward{FocusId(dialog)};
    for (size_t i = 0; i < c.tabStops.size(); ++i) {
      dialog.UserKey(DialogKey::Tab);
      forward.push_back(FocusId(dialog));
    }
    Ids expected = c.tabStops;
    expected.push_back(c.tabStops.front());  // round to the first again
    EXPECT_EQ(forward, expected);

    dialog.UserKey(DialogKey::BackTab);
    EXPECT_EQ(FocusId(dialog), c.tabStops.back()) << "BackTab from the first goes to the last";
    EXPECT_TRUE(recorder().received.empty()) << "moving the focus sends nothing";
  }
}

TEST(DialogKeys, EnterPressesTheFocusedPushButtonElseTheDefaultButton) {
  for (const EnterCase& c : kEnterCases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) + " focus on " + std::to_string(c.focus));
    test_dialog::Reset();
    recorder().onMessage = [](Dialog&, const DialogMessage&) { return true; };
    Dialog dialog(*c.dialogTemplate, RecordingProc, nullptr);
    dialog.FocusFirstTabStop();
    dialog.UserFocus(c.focus);
    ASSERT_EQ(FocusId(dialog), c.focus);
    dialog.UserKey(DialogKey::Enter);
    EXPECT_EQ(recorder().Commands(), (Commands{{c.pressed, BN_CLICKED}}));
  }
}

TEST(DialogKeys, TheUsersClickChoiceOrTypingPutsTheFocusOnTheControl) {
  test_dialog::Reset();
  recorder().onMessage = [](Dialog&, const DialogMessage&) { return true; };
  Dialog dialog(kNetworkEditTemplate, RecordingProc, nullptr);
  dialog.FocusFirstTabStop();
  dialog.AddString(kNodeCombo, "Ash (Red)");
  dialog.UserSelect(kNodeCombo, 0);
  EXPECT_EQ(FocusId(dialog), kNodeCombo);
  dialog.UserEditText(kTimeField, "12");
  EXPECT_EQ(FocusId(dialog), kTimeField);
  dialog.UserClick(kLinkBox);
  EXPECT_EQ(FocusId(dialog), kLinkBox);
  dialog.UserClick(kSaveNetworkButton);
  EXPECT_EQ(FocusId(dialog), kSaveNetworkButton);
  dialog.UserFocus(-1);  // a static takes no focus
  EXPECT_EQ(FocusId(dialog), kSaveNetworkButton);
}

TEST(DialogKeys, ArrowKeysMoveTheFocusRoundTheGroupFromButtonsOnly) {
  for (const ArrowCase& c : kArrowCases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) + " " + KeyName(c.key) + " from " +
                 std::to_string(c.from));
    test_dialog::Reset();
    Dialog dialog(*c.dialogTemplate, RecordingProc, nullptr);
    dialog.FocusFirstTabStop();
    dialog.UserFocus(c.from);
    ASSERT_EQ(FocusId(dialog), c.from);
    EXPECT_EQ(dialog.UserKey(c.key), c.used);
    EXPECT_EQ(FocusId(dialog), c.to);
    EXPECT_TRUE(recorder().received.empty()) << "moving the focus sends nothing";
  }
}

// With no link shown the editor disables the Time field and the Type combo.
TEST(DialogKeys, ArrowKeysSkipDisabledControls) {
  test_dialog::Reset();
  Dialog dialog(kNetworkEditTemplate, RecordingProc, nullptr);
  dialog.FocusFirstTabStop();
  EnableWindow(dialog, kTimeField, false);
  EnableWindow(dialog, kTypeCombo, false);
  dialog.UserFocus(kNewNetworkButton);
  dialog.UserKey(DialogKey::Down);
  EXPECT_EQ(FocusId(dialog), kEditTypesButton) << "past the Type combo and the Time field";
  dialog.UserKey(DialogKey::Up);
  EXPECT_EQ(FocusId(dialog), kNewNetworkButton);
}

// Typing into the route planner's sorted start list, which the recording procedure only
// records. Each character comes `gap` milliseconds after the one before.
TEST(DialogKeys, TypingIntoAListSelectsByTheTypedPrefix) {
  const std::vector<std::string> stations = {"Oak", "Penn", "Penn Station", "Pine", "Post"};
  const struct {
    const char* typed;
    uint64_t gap;
    int selected;  // -1: none
    size_t notified;
  } cases[] = {
      {"Penn S", 100, 2, 2},  // P selects Penn, the space goes on to Penn Station
      {"penn s", 100, 2, 2},  // without regard to case
      {"Pi", 100, 3, 2},      // from Penn on to Pine
      {"Po", 100, 4, 2},      // and to Post
      {"PP", 2000, 2, 2},     // after a pause P again goes on to the next entry with P
      {"PPP", 2000, 3, 3},    // and again
      {"PPPPP", 2000, 1, 5},  // round the list, back past Oak to the first P
      {"Px", 100, 1, 1},      // nothing begins with Px: Penn stays
      {"x", 100, -1, 0},      // no entry matches: nothing selected, nothing sent
      {"P o", 100, 1, 1},     // nor with "P o"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test_dialog::Reset();
    Dialog dialog(kMainWindowTemplate, RecordingProc, nullptr);
    for (const std::string& station : stations) dialog.AddString(kStartStationList, station);
    uint64_t time = 5000;
    for (const char* typed = c.typed; *typed != '\0'; ++typed, time += c.gap) {
      dialog.UserTypeCharacter(kStartStationList, *typed, time);
    }
    EXPECT_EQ(dialog.Find(kStartStationList)->selection, c.selected);
    EXPECT_EQ(recorder().Commands(), Commands(c.notified, {kStartStationList, CBN_SELCHANGE}));
    EXPECT_EQ(FocusId(dialog), kStartStationList);
  }
}

TEST(DialogKeys, TypingIntoAnotherListStartsANewSearch) {
  test_dialog::Reset();
  Dialog dialog(kMainWindowTemplate, RecordingProc, nullptr);
  for (int list : {kStartStationList, kDestinationStationList}) {
    dialog.AddString(list, "Penn");
    dialog.AddString(list, "Ely");
  }
  dialog.UserTypeCharacter(kStartStationList, 'P', 0);
  dialog.UserTypeCharacter(kDestinationStationList, 'E', 10);
  EXPECT_EQ(dialog.Find(kDestinationStationList)->selection, 0) << "Ely, not a search for PE";
}

// The editor disables the Time field and the Type combo when a link is absent.
TEST(DialogKeys, DisablingTheFocusedControlHandsTheFocusToTheNextTabStop) {
  test_dialog::Reset();
  Dialog dialog(kNetworkEditTemplate, RecordingProc, nullptr);
  dialog.FocusFirstTabStop();
  dialog.UserFocus(kTimeField);
  EnableWindow(dialog, kTimeField, false);
  EXPECT_EQ(FocusId(dialog), kEditTypesButton);
  EnableWindow(dialog, kSaveNetworkButton, false);  // not focused: the focus stays
  EXPECT_EQ(FocusId(dialog), kEditTypesButton);
  dialog.UserKey(DialogKey::Tab);
  EXPECT_EQ(FocusId(dialog), kLoadNetworkButton) << "Tab skips disabled controls";
  dialog.UserFocus(kTimeField);
  EXPECT_EQ(FocusId(dialog), kLoadNetworkButton) << "a disabled control takes no focus";
}

// --- The dialogs with their own procedures --------------------------------------------------

class KeysTest : public EditorTest {};

// Found by a user: Tab to "Cancel", Enter added the node as "OK" does.
TEST_F(KeysTest, EnterOnCancelOfTheNewNodeDialogAddsNothing) {
  program.currentNetwork = MakeNetwork({"Ash (Red)"});
  Run(kAddNodeTemplate, AddNodeProc, [](Dialog& d) {
    EXPECT_EQ(FocusId(d), kNodeNameField);
    d.UserEditText(kNodeNameField, "Elm (Red)");
    d.UserKey(DialogKey::Tab);
    d.UserKey(DialogKey::Tab);
    ASSERT_EQ(FocusId(d), kAddNodeCancel);
    d.UserKey(DialogKey::Enter);
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(network().nodeCount, 1);
}

// Found by a user: Enter on "New network" closed the editor as "OK" does.
TEST_F(KeysTest, EnterOnNewNetworkReplacesTheNetworkAndTheEditorStaysOpen) {
  program.currentNetwork = MakeNetwork({"Ash (Red)", "Elm (Red)"}, {"Red"});
  RunEditor([](Dialog& d) {
    d.UserFocus(kNewNetworkButton);
    d.UserKey(DialogKey::Enter);
    EXPECT_FALSE(d.ended());
    EXPECT_TRUE(ItemsOf(d, kNodeCombo).empty());
    d.UserFocus(kTimeField);
    d.UserKey(DialogKey::Enter);  // the default button: OK
    EXPECT_TRUE(d.ended());
  });
  EXPECT_EQ(network().nodeCount, 0);
}

// Found by a user: the Node and Type combos have no tab stop, so a keyboard user could neither
// choose the node a link starts from nor set its type. The arrow keys reach both.
TEST_F(KeysTest, TheKeyboardAloneChoosesANodeAPartnerAndALinksType) {
  program.currentNetwork = MakeNetwork({"Ash (Red)", "Elm (Red)", "Oak (Blue)"}, {"Red", "Blue"});
  SetLink(network(), 2, 0, 90, 0);
  RunEditor([](Dialog& d) {
    uint64_t time = 0;
    const auto type = [&](int id, const char* text) {
      time += 5000;  // a new search
      for (; *text != '\0'; ++text) d.UserTypeCharacter(id, *text, time += 100);
    };
    ASSERT_EQ(FocusId(d), kNetworkEditOk);
    d.UserKey(DialogKey::Right);
    d.UserKey(DialogKey::Right);
    ASSERT_EQ(FocusId(d), kNodeCombo);
    type(kNodeCombo, "Oak");
    d.UserKey(DialogKey::Tab);
    ASSERT_EQ(FocusId(d), kPartnerList);
    type(kPartnerList, "Ash");
    EXPECT_TRUE(IsDlgButtonChecked(d, kLinkBox)) << "the link from Oak to Ash is shown";
    while (FocusId(d) != kNewNetworkButton) d.UserKey(DialogKey::Tab);
    d.UserKey(DialogKey::Down);
    ASSERT_EQ(FocusId(d), kTypeCombo);
    type(kTypeCombo, "B");
    d.UserKey(DialogKey::Enter);  // OK
  });
  EXPECT_EQ(network().linkType[2][0], 1) << "the link from Oak to Ash is of type Blue";
}

// Found by a user: Enter on the focused "&Edit network" did nothing.
TEST_F(KeysTest, EnterOnEditNetworkOfTheRoutePlannerOpensTheEditor) {
  bool editorOpened = false;
  Run(kMainWindowTemplate, MainWindowProc, [&](Dialog& window) {
    ASSERT_EQ(FocusId(window), kEditNetworkButton);
    backend.ExpectDialog("NetworkEdit", [&](Dialog& editor) {
      editorOpened = true;
      editor.UserKey(DialogKey::Enter);  // OK has the focus
    });
    window.UserKey(DialogKey::Enter);
    EXPECT_EQ(FocusId(window), kEditNetworkButton);
    window.UserClose();
  });
  EXPECT_TRUE(editorOpened);
}

// Found by a user: after a nested dialog the focus was on "OK", so the next Enter closed the
// editor. It returns to the button that opened the nested dialog, and Enter opens it again.
TEST_F(KeysTest, FocusReturnsToTheButtonThatOpenedANestedDialog) {
  const TempDir folder;
  const std::string file = (folder.path() / "net.ntw").string();
  const struct {
    int button;
    const char* nested;  // the template of the nested dialog, or "" for a file dialog
  } cases[] = {
      {kEditTypesButton, "EditType"},
      {kCreateNodeButton, "AddNode"},
      {kSaveNetworkButton, ""},
      {kLoadNetworkButton, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    program.currentNetwork = MakeNetwork({"Ash (Red)"}, {"Red"});
    const auto openNested = [&] {
      if (*c.nested == '\0') {
        backend.AnswerFileDialog(file);
        return;
      }
      backend.ExpectDialog(c.nested, [](Dialog& nested) {
        nested.UserKey(DialogKey::Enter);  // OK in both
        EXPECT_TRUE(nested.ended());
      });
    };
    RunEditor([&](Dialog& d) {
      // Keyboard only: Tab to the button, Enter.
      while (FocusId(d) != c.button) d.UserKey(DialogKey::Tab);
      openNested();
      d.UserKey(DialogKey::Enter);
      EXPECT_EQ(FocusId(d), c.button);
      openNested();
      d.UserKey(DialogKey::Enter);
      EXPECT_FALSE(d.ended()) << "Enter after the nested dialog must not close the editor";
      EXPECT_EQ(FocusId(d), c.button);
      d.UserClick(kNetworkEditOk);
    });
  }
}

}  // namespace
