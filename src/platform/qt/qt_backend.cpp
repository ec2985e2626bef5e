// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/qt/progress_overlay.h"
#include "platform/qt/qt_dialog_units.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_text.h"
#include "text/cp1252.h"

// Sections: modal dialogs; message boxes, beep and cursor; file dialogs; drawing; fatal exit.

QtBackend::~QtBackend() {
  if (waitCursorShown_) QGuiApplication::restoreOverrideCursor();
}

// --- Modal dialogs -------------------------------------------------------------------------

void QtBackend::RunModal(Dialog& dialog) {
  QtDialogWindow window(dialog, WindowOf(dialog.owner()));
  running_.push_back(&window);
  window.Run();
  running_.erase(std::find(running_.begin(), running_.end(), &window));
  if (window.escaped()) EndWithFault(window.escaped());
}

QtDialogWindow* QtBackend::Find(const Dialog* dialog) const {
  if (dialog == nullptr) return nullptr;
  auto found = std::find_if(running_.begin(), running_.end(), [dialog](QtDialogWindow* window) {
    return &window->dialog() == dialog;
  });
  return found == running_.end() ? nullptr : *found;
}

QDialog* QtBackend::WindowOf(const Dialog* dialog) const {
  return Find(dialog);
}

// --- Message boxes, beep and cursor --------------------------------------------------------

int QtBackend::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                              unsigned style) {
  return RunMessageBox(WindowOf(owner), ToQString(text), ToQString(caption), style);
}

void QtBackend::Beep(unsigned) {
  QApplication::beep();
}

// The wait cursor shows over every window of the program until the arrow is set again; the
// program processes no events meanwhile, so nothing else changes on screen.
void QtBackend::ShowCursor(CursorId cursor) {
  const bool wait = cursor == CursorId::Wait;
  if (wait == waitCursorShown_) return;
  if (wait) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
  waitCursorShown_ = wait;
}

// --- File dialogs --------------------------------------------------------------------------

bool QtBackend::ChooseFile(FileDialogKind kind, OpenFileName& request) {
  return RunFileDialog(kind, request, WindowOf(request.owner), fileFolder_);
}

// --- Drawing -------------------------------------------------------------------------------

std::unique_ptr<DeviceContext> QtBackend::CreateDeviceContext(Dialog& window) {
  QtDialogWindow* shown = Find(&window);
  return std::make_unique<OverlayDeviceContext>(shown != nullptr ? &shown->overlay() : nullptr);
}

Rect QtBackend::ClientRect(Dialog& window) {
  if (const QtDialogWindow* shown = Find(&window)) {
    return {0, 0, shown->width(), shown->height()};
  }
  // A dialog that is not on screen has the size its template gives in the application font.
  const DialogTemplate& dialogTemplate = window.dialogTemplate();
  const QRect area =
      MeasureDialogFont(QApplication::font()).Layout(0, 0, dialogTemplate.cx, dialogTemplate.cy);
  return {0, 0, area.width(), area.height()};
}

void QtBackend::Repaint(Dialog& window) {
  if (QtDialogWindow* shown = Find(&window)) shown->overlay().Erase();
}

// --- Fatal exit ----------------------------------------------------------------------------

// A fault that escaped a user action, rethrown now that the loop that delivered it has returned,
// ends the program with its message.
void QtBackend::EndWithFault(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& error) {
    Fatal(error.what());
  } catch (...) {
    Fatal("An unexpected fault ended the program.");
  }
}

void QtBackend::Fatal(std::string_view message) {
  // Out of memory, showing the box may itself run out: a second fatal exit ends at once.
  if (ending_) std::_Exit(1);
  ending_ = true;
  std::fprintf(stderr, "%s\n", Cp1252ToUtf8(message).c_str());
  if (QApplication::instance() != nullptr) {
    if (waitCursorShown_) QGuiApplication::restoreOverrideCursor();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Linwerk"), ToQString(message),
                    QMessageBox::Ok);
    box.exec();
  }
  std::exit(1);
}
