// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_dialog.h"

#include "platform/services.h"

namespace test_dialog {

namespace {

// Supplies two dialog templates and a dialog procedure that logs what it receives in one shared
// recorder. For each message the procedure first stores an entry and then passes control to the
// test's own handler, or to the default handling when none is set. As the recorder outlives each
// dialog, a test has to reset it before starting.
constexpr ControlTemplate kControls[] = {
    {ControlKind::DefPushButton, kOk, "OK", 99, 62, 31, 14, kTabStop},
    {ControlKind::PushButton, kCancel, "Cancel", 64, 62, 32, 14, kTabStop},
    {ControlKind::ListBox, kList, "", 4, 4, 60, 40, kNotify | kHasStrings | kBorder},
    {ControlKind::ListBox, kQuietList, "", 70, 4, 60, 40, kHasStrings | kBorder},
    {ControlKind::AutoCheckBox, kCheck, "Link", 4, 46, 30, 12, kTabStop},
    {ControlKind::Edit, kEdit, "", 40, 46, 28, 12, kBorder | kAutoHScroll},
    {ControlKind::Edit, kNarrowEdit, "", 70, 46, 24, 12, kBorder},
    {ControlKind::ComboBox, kSortedCombo, "", 4, 80, 60, 60, kDropDownList | kHasStrings | kSorted},
    {ControlKind::ComboBox, kCombo, "", 70, 80, 60, 60, kDropDownList | kHasStrings},
    {ControlKind::Static, kLabel, "Label", 100, 46, 30, 12, kNoStyle, TextAlign::Right},
};

constexpr ControlTemplate kPlainControls[] = {
    {ControlKind::PushButton, kOk, "Done", 4, 4, 30, 14, kTabStop},
};

Recorder theRecorder;

// Reports every message as handled, and closes the dialog only for a command from one of the two
// buttons, with that button's id as the result.
bool DefaultHandling(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_COMMAND && (message.id == kOk || message.id == kCancel)) {
    EndDialog(dialog, message.id);
  }
  return true;
}

}  // namespace

// A const at namespace scope is local to its file by default; extern makes it visible to the
// tests.
extern const DialogTemplate kTemplate = {
    "Test", "Test dialog", 10, 10, 140, 100, kCaption | kSysMenu | kModalFrame, kControls};
extern const DialogTemplate kPlainTemplate = {
    "Plain", "Plain dialog", 20, 20, 60, 30, kCaption | kModalFrame, kPlainControls};

std::vector<std::pair<int, Notification>> Recorder::Commands() const {
  std::vector<std::pair<int, Notification>> commands;
  for (const Received& entry : received) {
    if (entry.message == WM_COMMAND) commands.emplace_back(entry.id, entry.notification);
  }
  return commands;
}

Recorder& recorder() {
  return theRecorder;
}

void Reset() {
  // Also clears `guard` and drops the test's handler, so neither carries over into the next test.
  theRecorder = Recorder{};
}

bool RecordingProc(Dialog& dialog, const DialogMessage& message) {
  const ControlState* edit = dialog.Find(kEdit);
  // Recorded before any handler runs, so the text and the guard are those from before this message
  // had an effect. A dialog where kEdit is not found records an empty text.
  theRecorder.received.push_back({message.message, message.id, message.notification,
                                  edit == nullptr ? std::string() : edit->text, theRecorder.guard});
  // A test's handler replaces the default handling entirely, so it must end the dialog itself.
  if (theRecorder.onMessage) return theRecorder.onMessage(dialog, message);
  return DefaultHandling(dialog, message);
}

}  // namespace test_dialog
