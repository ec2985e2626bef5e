// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/qt/control_widget.h"
#include "platform/qt/qt_backend.h"

class QComboBox;
class QListWidget;

// Helpers for tests that drive the program's real windows offscreen. A modal dialog blocks in
// its own loop, so a test says beforehand what the user does once it is open:
//
//   WhenDialogOpens([](QDialog* window) {
//     QTest::mouseClick(FindControl<QPushButton>(window, 1005), Qt::LeftButton);
//     ...
//     window->close();
//   });
//   DialogBox({}, kMainWindowTemplate, nullptr, MainWindowProc);

// Shows QStrings readably in test failures.
void PrintTo(const QString& text, std::ostream* out);

// Runs `action` on the next modal dialog that opens (a program dialog, a message box or a file
// dialog), from inside its modal loop. A dialog that is already open when this is called does
// not count. Call it before whatever opens the dialog.
void WhenDialogOpens(std::function<void(QDialog*)> action);

// The widget of control `id` in a program dialog, or null. Statics share the id -1; this finds
// the first of them.
template <class Widget = QWidget>
Widget* FindControl(QWidget* window, int id) {
  return window->findChild<Widget*>(ControlObjectName(id), Qt::FindDirectChildrenOnly);
}

// Types `text` into `widget` one character at a time, as a keyboard does; unlike
// QTest::keyClicks, characters beyond Latin-1 arrive too.
void TypeText(QWidget* widget, const QString& text);
// Chooses entry `index` of a drop-down list as a user does: opens the list and clicks it.
void ChooseFromPopup(QComboBox* combo, int index);
// Clicks the entry `row` of a list box.
void ClickListEntry(QListWidget* list, int row);
// What a list box or a drop-down list shows, entry by entry.
QStringList Entries(const QListWidget* list);
QStringList Entries(const QComboBox* combo);
// Types `name` into the file name field of an open file dialog and presses Enter.
void TypeFileName(QDialog* fileDialog, const QString& name);

// What `window` shows on screen (the window system's copy of it, not a fresh rendering).
QImage ScreenImage(QWidget* window);
// Saves a picture of `window` as a PNG file; false when it cannot be written.
bool SaveScreenshot(QWidget* window, const std::string& path);

// Closes `window` when the scope ends if nothing else did, so that a check failing inside a
// dialog's action ends the test instead of leaving the dialog open.
class ClosesOnExit {
 public:
  explicit ClosesOnExit(QDialog* window) : window_(window) {}
  ~ClosesOnExit();
  ClosesOnExit(const ClosesOnExit&) = delete;
  ClosesOnExit& operator=(const ClosesOnExit&) = delete;

 private:
  QPointer<QDialog> window_;
};

// A test with the Qt backend installed. A watchdog closes every dialog still open after a
// minute and fails the test, so a broken test ends instead of hanging.
class QtBackendTest : public ::testing::Test {
 protected:
  QtBackendTest();
  ~QtBackendTest() override;

  QtBackend backend;

 private:
  ScopedBackend installed_{backend};
  std::unique_ptr<QTimer> watchdog_;
};
