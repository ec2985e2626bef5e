// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the program's four dialogs, headless: where the focus starts, where Tab takes
// it, what Enter presses from each kind of control, and where the focus is after a nested
// dialog has closed.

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
  currentNetwork = MakeNetwork({"Ash (Red)"});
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
  currentNetwork = MakeNetwork({"Ash (Red)", "Elm (Red)"}, {"Red"});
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
    currentNetwork = MakeNetwork({"Ash (Red)"}, {"Red"});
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
