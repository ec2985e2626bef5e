// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/qt/user_action.h"

class ControlWidget;
class ProgressOverlay;

// A running dialog as a real modal window: one widget per control, placed from the template in
// the dialog font's units. The Dialog keeps the state and the rules; this window shows the
// state (DialogView) and hands the user's keys, clicks and closing to the Dialog.
//
// Enter and Escape go to the Dialog as keys, so Escape closes nothing by itself and Enter
// presses what the Dialog's rule says; the window manager's close goes to the Dialog too. The
// window closes only when the program ends the dialog.
//
// The keyboard focus is the Dialog's: Qt's focus changes (Tab, clicks) are reported to it, and
// the window shows the Dialog's focus again whenever it changes or the window is enabled again
// after a window it owned has closed. The push button Enter would press shows as the default.
//
// A fault that escapes the program while it handles a user action ends the window's loop; the
// backend ends the program with it once the loop has returned.
class QtDialogWindow final : public QDialog, public DialogView, public UserActionLoop {
 public:
  // `owner` is the window of the dialog's owner, or null.
  QtDialogWindow(Dialog& dialog, QWidget* owner);
  ~QtDialogWindow() override;
  QtDialogWindow(const QtDialogWindow&) = delete;
  QtDialogWindow& operator=(const QtDialogWindow&) = delete;

  Dialog& dialog() { return dialog_; }
  ProgressOverlay& overlay() { return *overlay_; }
  bool Fits(const ControlState& control, std::string_view text) const;

  // Shows the window and runs its modal loop until the dialog ends.
  void Run();

  void ControlChanged(const ControlState& control) override;
  void EnabledChanged(bool enabled) override;
  void Ended() override;
  void FocusChanged(const ControlState* control) override;

  // Nothing but the program's EndDialog closes the window.
  void accept() override {}
  void reject() override {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widget of `control`, which belongs to this dialog.
  ControlWidget* WidgetOf(const ControlState& control) const;
  void ShowFocus();
  void ReportFocus(QWidget* now);
  void EndLoop() override;

  Dialog& dialog_;
  std::vector<ControlWidget*> controls_;  // in template order, owned by Qt
  ProgressOverlay* overlay_ = nullptr;
  bool watchingExposure_ = false;
  bool onScreen_ = false;
  QMetaObject::Connection focusWatch_;  // exposed at the last exposure event
};
