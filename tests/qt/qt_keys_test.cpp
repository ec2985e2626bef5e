// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the program's four dialogs behind real widgets, offscreen: Tab, the arrow
// keys, what Enter presses from each kind of control, typing into lists, and where the focus
// is after a nested dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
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
#include "resources/templates.h"
#include "support/dialog_keys.h"
#include "support/session_support.h"
#include "ui/program_state.h"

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

Qt::Key QtKey(DialogKey key) {
  switch (key) {
    case DialogKey::Left:
      return Qt::Key_Left;
    case DialogKey::Right:
      return Qt::Key_Right;
    case DialogKey::Up:
      return Qt::Key_Up;
    case DialogKey::Down:
      return Qt::Key_Down;
    default:
      return Qt::Key_unknown;
  }
}

TEST_F(QtKeysTest, ArrowKeysMoveTheFocusRoundTheGroupFromButtonsOnly) {
  for (const ArrowCase& c : kArrowCases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) + " " + KeyName(c.key) + " from " +
                 std::to_string(c.from));
    RunRecorded(*c.dialogTemplate, [&c](QDialog* window) {
      FindControl(window, c.from)->setFocus(Qt::MouseFocusReason);
      ASSERT_EQ(DialogFocus(), c.from);
      QTest::keyClick(QApplication::focusWidget(), QtKey(c.key));
      EXPECT_EQ(QtFocus(window), c.to);
      EXPECT_EQ(DialogFocus(), c.to);
    });
    EXPECT_TRUE(recorded.commands.empty()) << "moving the focus sends nothing";
  }
}

// Sends one typed character to the focused widget at `timestamp` milliseconds.
void TypeAt(QChar character, ulong timestamp) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
  press.setTimestamp(timestamp);
  QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// Found by a user: a space in a station list opened it, so typing "Penn S" found only "Penn".
TEST_F(QtKeysTest, TypingIntoADropDownListSelectsByPrefixAndASpaceOpensNothing) {
  RunRecorded(kMainWindowTemplate, [](QDialog* window) {
    for (const char* station : {"Oak", "Penn", "Penn Station", "Pine"}) {
      SendDlgItemMessage(*recorded.dialog, kStartStationList, CB_ADDSTRING, station);
    }
    auto* combo = FindControl<QComboBox>(window, kStartStationList);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(combo, QStringLiteral("Penn S"));
    EXPECT_FALSE(combo->view()->isVisible()) << "the space opened the list";
    EXPECT_EQ(combo->currentText(), QStringLiteral("Penn Station"));
    EXPECT_EQ(recorded.dialog->Find(kStartStationList)->selection, 2);
    // After a pause the next letter starts afresh, after the selected entry.
    TypeAt(QLatin1Char('p'), 10000);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Pine"));
    TypeAt(QLatin1Char('p'), 20000);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Penn"));
    EXPECT_EQ(recorded.commands, (Commands(4, {kStartStationList, CBN_SELCHANGE})));
  });
}

TEST_F(QtKeysTest, AltDownAndF4OpenADropDownList) {
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_Down, Qt::AltModifier}, std::pair{Qt::Key_F4, Qt::NoModifier}}) {
    SCOPED_TRACE(key);
    RunRecorded(kMainWindowTemplate, [key, modifiers](QDialog* window) {
      SendDlgItemMessage(*recorded.dialog, kStartStationList, CB_ADDSTRING, "Oak");
      auto* combo = FindControl<QComboBox>(window, kStartStationList);
      combo->setFocus(Qt::TabFocusReason);
      QTest::keyClick(combo, key, modifiers);
      EXPECT_TRUE(WaitUntil([combo] { return combo->view()->isVisible(); }));
      combo->hidePopup();
    });
  }
}

// Found by a user: the route list has no tab stop, and a long route could not be scrolled
// without a mouse. From "Go" the arrow keys reach it, and there they scroll it.
TEST_F(QtKeysTest, TheArrowKeysReachTheRouteListFromGoAndScrollIt) {
  RunRecorded(kMainWindowTemplate, [](QDialog* window) {
    for (int stop = 1; stop <= 38; ++stop) {
      const std::string name = "Stop " + std::to_string(stop) + " (Red)";
      SendDlgItemMessage(*recorded.dialog, kRouteList, LB_ADDSTRING, name);
    }
    auto* list = FindControl<QListWidget>(window, kRouteList);
    QWidget* go = FindControl(window, kGoButton);
    go->setFocus(Qt::TabFocusReason);
    QTest::keyClick(go, Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), list);
    const QRect shown = list->viewport()->rect();
    ASSERT_FALSE(shown.contains(list->visualItemRect(list->item(37)))) << "the route fits";
    for (int row = 0; row < 38; ++row) QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(shown.contains(list->visualItemRect(list->item(37))))
        << "the last stop is not in view";
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QtFocus(window), kGoButton) << "Tab goes on to the next tab stop";
  });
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
    program.currentNetwork = std::make_unique<Network>();
    program.currentNetwork->AppendNode("Ash (Red)");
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
    EXPECT_EQ(program.currentNetwork->nodeCount, 1) << "Cancel in the new-node dialog adds nothing";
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
