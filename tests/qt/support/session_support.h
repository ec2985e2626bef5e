// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "support/qt_test_support.h"
#include "support/temp_dir.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class Network;

// Helpers for whole sessions on the program's real windows: the program's own dialogs, Qt's
// file dialogs and message boxes, driven with mouse and key events as a user drives them.

// Processes events until `ready` holds or `timeoutMs` has passed; whether it holds.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs = 10000);

// Clicks the push button or check box of control `id` with the mouse.
void ClickControl(QWidget* window, int id);
// Chooses the entry showing `text` from a drop-down list by opening it and clicking the entry.
// Fails the test when the list has no such entry.
void ChooseEntry(QComboBox* combo, const QString& text);
// Replaces what an edit field shows as a user does: Ctrl+A, then `text` key by key.
void Retype(QLineEdit* field, const QString& text);

// --- Qt's file dialog ----------------------------------------------------------------------

// Goes to `folder` in an open file dialog by typing it into the file name field, as a user
// may, and waits until the dialog shows it.
void GoToFolder(QDialog* fileDialog, const std::filesystem::path& folder);
// Types `name` into the file name field of an open file dialog and presses Enter.
void EnterFileName(QDialog* fileDialog, const QString& name);
// Chooses the file type filter whose text is `filter` from the dialog's drop-down list.
void ChooseFileFilter(QDialog* fileDialog, const QString& filter);
// The files the dialog lists under its current filter, sorted, once it has read the folder.
QStringList ListedFiles(QDialog* fileDialog);

// --- Screenshots ---------------------------------------------------------------------------

// Saves a picture of `window` as `name` (a PNG file) in the folder the environment variable
// LINWERK_SCREENSHOT_DIR names, or in a temporary folder when it is not set. Fails the test
// when it cannot be written.
void SaveSessionScreenshot(QWidget* window, const std::string& name);

// --- The program's state -------------------------------------------------------------------

// A session of the program with the Qt backend: the application-wide state back at its start
// values and an empty current network, a fresh folder as the working folder for files.
class ProgramSessionTest : public QtBackendTest {
 protected:
  ProgramSessionTest();
  ~ProgramSessionTest() override;

  // Runs the entry routine: dismisses the start-up notice and runs `inPlanner` in the route
  // planner window once it is open. `inPlanner` must close the window.
  void RunProgram(std::function<void(QDialog* planner)> inPlanner);
  // Runs the network editor on its own on the current network, with `inEditor` as the user.
  void RunEditor(std::function<void(QDialog* editor)> inEditor);

  TempDir folder;
  bool noticeShown = false;

 private:
  QString previousFolder_;
};
