// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/device_context.h"
#include "platform/dialog.h"
#include "platform/requests.h"

// What a backend provides: the modal loop and everything the user sees or hears. The rules of
// the dialogs live in Dialog; a backend only shows state and delivers the user's actions.
class Backend {
 public:
  virtual ~Backend() = default;

  // Shows `dialog` modally and delivers the user's actions until dialog.ended().
  virtual void RunModal(Dialog& dialog) = 0;
  virtual int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                             unsigned style) = 0;
  virtual void Beep(unsigned type) = 0;
  virtual void ShowCursor(CursorId cursor) = 0;
  enum class FileDialogKind { Open, Save };
  virtual bool ChooseFile(FileDialogKind kind, OpenFileName& request) = 0;
  virtual std::unique_ptr<DeviceContext> CreateDeviceContext(Dialog& window) = 0;
  virtual Rect ClientRect(Dialog& window) = 0;
  // BeginPaint: the window is drawn afresh, without what was drawn outside a paint. Must not
  // send WM_PAINT itself.
  virtual void Repaint(Dialog& window) = 0;
  [[noreturn]] virtual void Fatal(std::string_view message) = 0;
};

// The backend in use; the program installs one at start-up and tests install the headless one.
void SetBackend(Backend* backend);
Backend& CurrentBackend();
bool HasBackend();

// Installs a backend for the lifetime of the guard and puts the previous one back after.
class ScopedBackend {
 public:
  explicit ScopedBackend(Backend& backend);
  ~ScopedBackend();
  ScopedBackend(const ScopedBackend&) = delete;
  ScopedBackend& operator=(const ScopedBackend&) = delete;

 private:
  Backend* previous_;
};
