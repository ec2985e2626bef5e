// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <vector>

#include "platform/backend.h"

class QDialog;
class QtDialogWindow;

// The desktop backend: every dialog a real modal window with real widgets, message boxes and
// file dialogs from Qt, the progress bar drawn over the window it belongs to. Needs a
// QApplication.
class QtBackend final : public Backend {
 public:
  QtBackend() = default;
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  void RunModal(Dialog& dialog) override;
  int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                     unsigned style) override;
  void Beep(unsigned type) override;
  void ShowCursor(CursorId cursor) override;
  bool ChooseFile(FileDialogKind kind, OpenFileName& request) override;
  std::unique_ptr<DeviceContext> CreateDeviceContext(Dialog& window) override;
  Rect ClientRect(Dialog& window) override;
  void Repaint(Dialog& window) override;
  [[noreturn]] void Fatal(std::string_view message) override;

  // The window of a running dialog, or null.
  QDialog* WindowOf(const Dialog* dialog) const;

 private:
  QtDialogWindow* Find(const Dialog* dialog) const;
  [[noreturn]] void EndWithFault(const std::exception_ptr& fault);

  std::vector<QtDialogWindow*> running_;  // innermost last
  bool waitCursorShown_ = false;
  bool ending_ = false;  // a fatal exit is under way
  QString fileFolder_;   // where the file dialogs open: the folder of the last file chosen
};
