// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears for each control of the program's dialogs behind real widgets,
// offscreen: the accessibility interface Qt gives assistive technology.

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "resources/templates.h"
#include "support/accessible_names.h"
#include "support/qt_test_support.h"

namespace {

bool IgnoreAll(Dialog&, const DialogMessage&) {
  return true;
}

std::string SpokenName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible == nullptr ? "(none)" : accessible->text(QAccessible::Name).toStdString();
}

class QtAccessibleNamesTest : public QtBackendTest {};

TEST_F(QtAccessibleNamesTest, EveryControlOfTheFourDialogsHasTheNameOfItsLabel) {
  for (const AccessibleNames& c : kAccessibleNames) {
    SCOPED_TRACE(c.dialogTemplate->name);
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      // Every control's widget is a child of the window (panels moved behind the others).
      std::vector<std::string> names;
      for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget->objectName().startsWith(QStringLiteral("control-"))) {
          names.push_back(SpokenName(widget));
        }
      }
      std::vector<std::string> expected = c.names;
      std::sort(names.begin(), names.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names, expected);
      // Each control with an id of its own, by its id.
      for (size_t i = 0; i < c.names.size(); ++i) {
        const int id = c.dialogTemplate->controls[i].id;
        if (id == -1) continue;
        EXPECT_EQ(SpokenName(FindControl(window, id)), c.names[i]) << "control " << id;
      }
      window->done(0);
    });
    DialogBox({}, *c.dialogTemplate, nullptr, IgnoreAll);
  }
}

Dialog* opened = nullptr;

bool RememberingProc(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_INITDIALOG) opened = &dialog;
  return true;
}

TEST_F(QtAccessibleNamesTest, TheTimeDisplayIsNamedByWhatItShows) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    SetDlgItemInt(*opened, kTimeDisplay, 30000, Signedness::Unsigned);
    EXPECT_EQ(SpokenName(FindControl(window, kTimeDisplay)), "30000");
    EndDialog(*opened, 0);
  });
  DialogBox({}, kMainWindowTemplate, nullptr, RememberingProc);
}

// Found by a user: Qt names a drop-down list after the entry it shows, so a screen reader said
// "Penn" instead of "From" once a station was chosen. The name stays; the entry is the value.
TEST_F(QtAccessibleNamesTest, TheDropDownListsKeepTheirNamesWhenAnEntryIsShown) {
  const struct {
    const DialogTemplate* dialogTemplate;
    int id;
    const char* name;
  } cases[] = {
      {&kMainWindowTemplate, kStartStationList, "From"},
      {&kMainWindowTemplate, kDestinationStationList, "To"},
      {&kNetworkEditTemplate, kNodeCombo, "Node"},
      {&kNetworkEditTemplate, kTypeCombo, "Type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      SendDlgItemMessage(*opened, c.id, CB_ADDSTRING, "Penn");
      SendDlgItemMessage(*opened, c.id, CB_SETCURSEL, 0);
      QAccessibleInterface* combo =
          QAccessible::queryAccessibleInterface(FindControl(window, c.id));
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->text(QAccessible::Name).toStdString(), c.name);
      EXPECT_EQ(combo->text(QAccessible::Value).toStdString(), "Penn");
      EXPECT_EQ(combo->role(), QAccessible::ComboBox);
      ASSERT_EQ(combo->childCount(), 1) << "the list that drops down";
      EXPECT_EQ(combo->child(0)->childCount(), 1) << "its one entry";
      EndDialog(*opened, 0);
    });
    DialogBox({}, *c.dialogTemplate, nullptr, RememberingProc);
  }
}

}  // namespace
