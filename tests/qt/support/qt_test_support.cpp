// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <vector>

namespace {

// Drives real Qt widgets with synthetic key and mouse events, and gets past modal dialogs, which
// hold up the test's own code, through timers that fire inside the dialog's loop. OpenDialogs
// lists the visible top-level dialogs as guarded pointers, which turn null when a dialog is
// destroyed. WhenDialogOpens takes that list as its picture of what was open before, and the
// watchdog of QtBackendTest uses it to find what to close.
std::vector<QPointer<QDialog>> OpenDialogs() {
  std::vector<QPointer<QDialog>> open;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible()) {
      open.emplace_back(dialog);
    }
  }
  return open;
}

bool Contains(const std::vector<QPointer<QDialog>>& dialogs, const QDialog* dialog) {
  for (const QPointer<QDialog>& known : dialogs) {
    if (known == dialog) return true;
  }
  return false;
}

constexpr int kPollMs = 5;
constexpr int kWatchdogMs = 60000;

}  // namespace

void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

void WhenDialogOpens(std::function<void(QDialog*)> action) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(kPollMs);
  // The list of open dialogs is taken now, not at the first timeout, so a dialog that opens within
  // the first 5 ms still counts as new.
  QObject::connect(
      poll, &QTimer::timeout, poll, [poll, before = OpenDialogs(), action = std::move(action)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || Contains(before, dialog)) {
          return;
        }
        // Drawn on screen once, so that a test can look at it.
        if (dialog->windowHandle() == nullptr || !dialog->windowHandle()->isExposed()) {
          // The timer keeps running, so the same dialog is looked at again 5 ms later.
          return;
        }
        // Stopped before the action, which may run an event loop of its own where a further
        // timeout would start it again. The timer owns this lambda and the action in it, so it may
        // not be deleted until the call has returned.
        poll->stop();
        poll->deleteLater();
        action(dialog);
      });
  poll->start();
}

void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

void ChooseFromPopup(QComboBox* combo, int index) {
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  // A long list shows only part of its entries; the entry is scrolled into view to be clicked.
  const QModelIndex entry = view->model()->index(index, 0);
  view->scrollTo(entry, QAbstractItemView::PositionAtCenter);
  // The rectangle is read after the scroll and is in the viewport's coordinates, hence the click
  // on the viewport and not on the view.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
}

void ClickListEntry(QListWidget* list, int row) {
  // Nothing is scrolled here, so the row must exist and already be in view.
  const QRect entry = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
}

QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int row = 0; row < list->count(); ++row) entries.append(list->item(row)->text());
  return entries;
}

QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int index = 0; index < combo->count(); ++index) entries.append(combo->itemText(index));
  return entries;
}

void TypeFileName(QDialog* fileDialog, const QString& name) {
  auto* field = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(field, nullptr) << "no file name field in the file dialog";
  field->clear();
  QTest::keyClicks(field, name);
  QTest::keyClick(field, Qt::Key_Return);
}

QImage ScreenImage(QWidget* window) {
  QScreen* screen = window->screen();
  return screen->grabWindow(window->winId()).toImage();
}

bool SaveScreenshot(QWidget* window, const std::string& path) {
  return window->grab().save(QString::fromStdString(path), "PNG");
}

ClosesOnExit::~ClosesOnExit() {
  // The pointer is null if the action has already destroyed the dialog.
  if (window_ && window_->isVisible()) {
    ADD_FAILURE() << "the dialog was left open; closing it";
    window_->done(-1);
  }
}

QtBackendTest::QtBackendTest() : watchdog_(std::make_unique<QTimer>()) {
  watchdog_->setInterval(kWatchdogMs);
  QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
    const auto open = OpenDialogs();
    // The timer repeats, so a minute without an open dialog just starts the next one.
    if (open.empty()) return;
    ADD_FAILURE() << "a dialog was still open after " << kWatchdogMs / 1000 << " s; closing it";
    for (const QPointer<QDialog>& dialog : open) {
      if (dialog) dialog->done(-1);
    }
    // Closing a dialog lets the blocked test go on, and it may open another; from here on that one
    // is closed within half a second instead of a minute.
    watchdog_->setInterval(500);
  });
  watchdog_->start();
}

QtBackendTest::~QtBackendTest() = default;
