// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the program's four dialogs behind real widgets, offscreen: Tab, what Enter
// presses from each kind of control, and where the focus is after a nested dialog.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "network/network.h"
#include "platform/services.h"
#include "resources/add_node_template.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "support/dialog_keys.h"
#include "support/session_support.h"
#include "ui/current_network.h"

namespace {

using Commands = std::vector<std::pair<int, Notification>>;

// A procedure that records the commands and ends nothing: the test ends the dialog itself.
struct Recorded {
  Dialog* dialog = nullptr;
  Commands commands;
};
Recorded recorded;

bool RecordingProc(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_INITDIALOG) recorded.dialog = &dialog;
  if (message.message == WM_COMMAND)
    recorded.commands.emplace_back(message.id, message.notification);
  return true;
}

// Opens `dialogTemplate` with the recording procedure and runs `inDialog` in it; the dialog is
// ended afterwards.
void RunRecorded(const DialogTemplate& dialogTemplate, std::function<void(QDialog*)> inDialog) {
  recorded = Recorded{};
  WhenDialogOpens([inDialog = std::move(inDialog)](QDialog* window) {
    ClosesOnExit guard(window);
    inDialog(window);
    EndDialog(*recorded.dialog, 0);
  });
  DialogBox({}, dialogTemplate, nullptr, RecordingProc);
}

int DialogFocus() {
  const ControlState* focus = recorded.dialog->focus();
  return focus == nullptr ? 0 : focus->id();
}

// The control whose widget has Qt's focus, or 0.
int QtFocus(QDialog* window) {
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    if (widget->parentWidget() != window) continue;
    bool number = false;
    const int id = widget->objectName().section(QLatin1Char('-'), 1).toInt(&number);
    return number ? id : 0;
  }
  return 0;
}

class QtKeysTest : public QtBackendTest {};

TEST_F(QtKeysTest, TabGoesRoundTheTabStopsAndTheDialogKnowsWhereTheFocusIs) {
  for (const TabOrder& c : kTabOrders) {
    SCOPED_TRACE(c.dialogTemplate->name);
    RunRecorded(*c.dialogTemplate, [&c](QDialog* window) {
      std::vector<int> seen{QtFocus(window)};
      for (size_t i = 0; i < c.tabStops.size(); ++i) {
        EXPECT_EQ(DialogFocus(), seen.back()) << "the Dialog follows Qt's focus";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(QtFocus(window));
      }
      std::vector<int> expected = c.tabStops;
      expected.push_back(c.tabStops.front());
      EXPECT_EQ(seen, expected);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      EXPECT_EQ(QtFocus(window), c.tabStops.back());
      EXPECT_EQ(DialogFocus(), c.tabStops.back());
    });
    EXPECT_TRUE(recorded.commands.empty()) << "moving the focus sends nothing";
  }
}

TEST_F(QtKeysTest, EnterPressesTheFocusedPushButtonElseTheDefaultButton) {
  for (const EnterCase& c : kEnterCases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) + " focus on " + std::to_string(c.focus));
    RunRecorded(*c.dialogTemplate, [&c](QDialog* window) {
      QWidget* widget = FindControl(window, c.focus);
      ASSERT_NE(widget, nullptr);
      widget->setFocus(Qt::MouseFocusReason);
      ASSERT_EQ(DialogFocus(), c.focus);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(recorded.commands, (Commands{{c.pressed, BN_CLICKED}}));
  }
}

// --- Nested dialogs, with the program's own procedures ---------------------------------------

class QtNestedFocusTest : public ProgramSessionTest {};

// Found by a user: after a nested dialog the focus was on the editor's "OK", so the next Enter
// closed the editor. The focus returns to the button that opened it, and Enter opens it again.
TEST_F(QtNestedFocusTest, FocusReturnsToTheButtonThatOpenedANestedDialog) {
  const struct {
    int button;
    std::function<void(QDialog*)> close;  // what the user does in the nested dialog
  } cases[] = {
      {kEditTypesButton, [](QDialog* types) { ClickControl(types, kEditTypeCancel); }},
      // Keyboard only: Tab to "Cancel" and Enter, which adds no node.
      {kCreateNodeButton,
       [](QDialog* addNode) {
         TypeText(FindControl(addNode, kNodeNameField), "Elm (Red)");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      {kLoadNetworkButton, [](QDialog* files) { QTest::keyClick(files, Qt::Key_Escape); }},
      {kSaveNetworkButton, [](QDialog* files) { QTest::keyClick(files, Qt::Key_Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    currentNetwork = std::make_unique<Network>();
    currentNetwork->AppendNode("Ash (Red)");
    RunEditor([&c](QDialog* editor) {
      for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Keyboard only: Tab to the button, Enter.
        for (int tabs = 0; QtFocus(editor) != c.button && tabs < 20; ++tabs) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        ASSERT_EQ(QtFocus(editor), c.button);
        bool opened = false;
        WhenDialogOpens([&](QDialog* nested) {
          ClosesOnExit guard(nested);
          opened = true;
          c.close(nested);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(editor->isVisible()) << "Enter closed the editor";
        EXPECT_TRUE(WaitUntil([&] { return QtFocus(editor) == c.button; }))
            << "the focus is on " << QtFocus(editor);
      }
      ClickControl(editor, kNetworkEditOk);
    });
    EXPECT_EQ(currentNetwork->nodeCount, 1) << "Cancel in the new-node dialog adds nothing";
  }
}

// The route planner's "&Edit network" pressed with Enter, twice: the focus is back on it after
// the editor, so Enter opens the editor again.
TEST_F(QtNestedFocusTest, EnterOnEditNetworkOpensTheEditorAgainAfterItClosed) {
  RunProgram([](QDialog* planner) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(WaitUntil([&] { return QtFocus(planner) == kEditNetworkButton; }))
          << "the focus is on " << QtFocus(planner);
      bool opened = false;
      WhenDialogOpens([&opened](QDialog* editor) {
        ClosesOnExit guard(editor);
        opened = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // OK has the focus
      });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_TRUE(opened);
    }
    planner->close();
  });
}

}  // namespace
