// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/session_support.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <cstdlib>

#include "network/network.h"
#include "resources/templates.h"
#include "support/program_state.h"
#include "ui/app.h"
#include "ui/edit_type.h"
#include "ui/main_window.h"
#include "ui/network_edit.h"
#include "ui/program_state.h"

namespace fs = std::filesystem;

// Plays the user in whole sessions of the program. RunProgram and RunEditor register their actions
// with WhenDialogOpens and then make a call that blocks in a modal dialog; the actions run inside
// that dialog's loop and use the clicking, typing and file dialog helpers. A failed ASSERT in a
// helper leaves just that helper, and its caller goes on. ProgramSessionTest frames each session:
// it resets the remembered state and enters a fresh folder, and afterwards goes back and clears
// the program's network and main window.
bool WaitUntil(const std::function<bool()>& ready, int timeoutMs) {
  return QTest::qWaitFor(ready, timeoutMs);
}

void ClickControl(QWidget* window, int id) {
  auto* button = FindControl<QAbstractButton>(window, id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

void ChooseEntry(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text, Qt::MatchExactly);
  ASSERT_GE(index, 0) << "no entry \"" << text.toStdString() << "\" in "
                      << combo->objectName().toStdString();
  ChooseFromPopup(combo, index);
}

// Ctrl+A selects the old contents, and the first character typed replaces them. An empty text
// sends no key and so leaves the old contents in place, selected.
void Retype(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  TypeText(field, text);
}

// --- Qt's file dialog ----------------------------------------------------------------------

namespace {

// Returns null after recording the failure, so callers must still check the result before using
// it.
QFileDialog* AsFileDialog(QDialog* dialog) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  EXPECT_NE(files, nullptr) << "not a file dialog";
  return files;
}

// Resolves symbolic links, so that two spellings of one folder compare equal. A folder that does
// not exist gives an empty string.
QString Canonical(const fs::path& folder) {
  return QDir(QString::fromStdString(folder.string())).canonicalPath();
}

}  // namespace

// The field completes names as they are typed; its list of completions would take the Enter
// key, so it is closed first.
void EnterFileName(QDialog* fileDialog, const QString& name) {
  auto* field = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr) << "no file name field in the file dialog";
  field->setFocus();
  field->clear();
  QTest::keyClicks(field, name);
  if (QCompleter* completer = field->completer(); completer && completer->popup()->isVisible()) {
    completer->popup()->hide();
  }
  QTest::keyClick(field, Qt::Key_Return);
}

void GoToFolder(QDialog* fileDialog, const fs::path& folder) {
  QFileDialog* files = AsFileDialog(fileDialog);
  ASSERT_NE(files, nullptr);
  const QString wanted = Canonical(folder);
  // Enter on the path of a folder moves the dialog into it instead of accepting it as the choice,
  // so the dialog stays open for the next step.
  EnterFileName(files, wanted);
  ASSERT_TRUE(WaitUntil([&] { return files->directory().canonicalPath() == wanted; }))
      << "the file dialog shows " << files->directory().path().toStdString();
}

void ChooseFileFilter(QDialog* fileDialog, const QString& filter) {
  auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr) << "no file type list in the file dialog";
  ChooseEntry(types, filter);
  QFileDialog* files = AsFileDialog(fileDialog);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->selectedNameFilter(), filter);
}

QStringList ListedFiles(QDialog* fileDialog) {
  auto* view = fileDialog->findChild<QListView*>(QStringLiteral("listView"));
  if (view == nullptr) {
    ADD_FAILURE() << "no file list in the file dialog";
    return {};
  }
  const auto read = [view] {
    const QModelIndex root = view->rootIndex();
    const QAbstractItemModel* model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex entry = model->index(row, 0, root);
      if (model->flags(entry).testFlag(Qt::ItemIsEnabled)) names.append(entry.data().toString());
    }
    // Sorted so that the result, and the comparison of two readings below, does not depend on the
    // order in which the model holds the entries.
    names.sort();
    return names;
  };
  // The folder is read in the background; the listing is complete once it stops changing.
  QStringList listed = read();
  // Five equal, non-empty readings in a row, 10 ms apart, count as settled; a change after three
  // of them sets the count back to 0. An empty listing never settles, as it may just not have been
  // read yet, so an empty folder takes all 500 attempts, about 5 s.
  for (int settled = 0, attempt = 0; settled < 5 && attempt < 500; ++attempt) {
    QTest::qWait(10);
    const QStringList now = read();
    settled = (now == listed && !now.isEmpty()) ? settled + 1 : 0;
    listed = now;
  }
  return listed;
}

// --- Screenshots ---------------------------------------------------------------------------

void SaveSessionScreenshot(QWidget* window, const std::string& name) {
  // Static, so that all screenshots of one run share the temporary folder and it lasts until the
  // program exits. It stays null when the variable names a folder.
  static const std::unique_ptr<TempDir> fallback =
      qEnvironmentVariableIsEmpty("LINWERK_SCREENSHOT_DIR") ? std::make_unique<TempDir>() : nullptr;
  const fs::path folder =
      fallback ? fallback->path()
               : fs::path(qEnvironmentVariable("LINWERK_SCREENSHOT_DIR").toStdString());
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  const fs::path file = folder / name;
  EXPECT_TRUE(SaveScreenshot(window, file.string())) << "cannot write " << file;
  EXPECT_GT(fs::file_size(file, ignored), 0u) << file;
}

// --- The program's state -------------------------------------------------------------------

ProgramSessionTest::ProgramSessionTest() : previousFolder_(QDir::currentPath()) {
  ResetRememberedState();
  QDir::setCurrent(QString::fromStdString(folder.path().string()));
}

ProgramSessionTest::~ProgramSessionTest() {
  // Done in the body because the member `folder` is destroyed right after it, and the process
  // should no longer be working in that folder by then.
  QDir::setCurrent(previousFolder_);
  program.currentNetwork.reset();
  program.mainWindow = nullptr;
}

void ProgramSessionTest::RunProgram(std::function<void(QDialog* planner)> inPlanner) {
  // Two dialogs follow each other, so the wait for the second is set up inside the action of the
  // first. The lambda is mutable because it moves `inPlanner` on into the inner one.
  WhenDialogOpens([this, inPlanner = std::move(inPlanner)](QDialog* notice) mutable {
    // If a check below fails and returns early, the guard still closes the notice, so that
    // LinwerkMain is not left blocked in it.
    ClosesOnExit guard(notice);
    auto* box = qobject_cast<QMessageBox*>(notice);
    ASSERT_NE(box, nullptr) << "the program did not start with its notice";
    EXPECT_EQ(box->windowTitle(), "Quorvane");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    noticeShown = true;
    // Registered while the notice is still open: the notice then counts as already open, and the
    // next dialog to match is the planner. After the click on OK it could be too late to register
    // before the planner opens.
    WhenDialogOpens([inPlanner = std::move(inPlanner)](QDialog* planner) {
      ClosesOnExit plannerGuard(planner);
      inPlanner(planner);
    });
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  // Blocks until the session is over; both actions run during this call.
  EXPECT_EQ(LinwerkMain(), 0);
  // Catches a program that returns 0 without having opened any dialog, in which case no check
  // above would have run.
  EXPECT_TRUE(noticeShown);
}

void ProgramSessionTest::RunEditor(std::function<void(QDialog* editor)> inEditor) {
  WhenDialogOpens([inEditor = std::move(inEditor)](QDialog* editor) {
    ClosesOnExit guard(editor);
    inEditor(editor);
  });
  // Returns once the editor is closed, so the checks in `inEditor` are done by then.
  DialogBox(program.appInstance, kNetworkEditTemplate, nullptr, NetworkEditProc);
}
