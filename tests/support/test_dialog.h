// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

// A small dialog for the tests of the dialog layer, and a procedure that records every message
// it receives.

namespace test_dialog {

enum : int {
  kOk = 500,          // default push button
  kCancel = 501,      // push button
  kList = 100,        // list box that notifies
  kQuietList = 101,   // list box without notify
  kCheck = 102,       // automatic check box
  kEdit = 103,        // edit that scrolls horizontally
  kNarrowEdit = 104,  // edit without scrolling: five characters in the headless font
  kSortedCombo = 105,
  kCombo = 106,
  kLabel = 107,  // static
};

// "Test": every kind of control above, caption, system menu, default button 500.
extern const DialogTemplate kTemplate;
// "Plain": one push button 500 (not default), no system menu.
extern const DialogTemplate kPlainTemplate;

struct Received {
  MessageId message;
  int id;
  Notification notification;
  std::string editText;  // the text of kEdit (or "") when the message arrived
  bool guard;            // the value of `guard` when the message arrived

  bool operator==(const Received&) const = default;
};

// What the recording procedure saw, and what it does besides recording.
struct Recorder {
  std::vector<Received> received;
  bool guard = false;
  // Called after recording; its result is the procedure's. By default 500 and 501 end the
  // dialog with their id and everything is handled.
  std::function<bool(Dialog&, const DialogMessage&)> onMessage;

  // Only WM_COMMAND messages, as (id, notification) pairs.
  std::vector<std::pair<int, Notification>> Commands() const;
};

// The recorder the procedure writes to; Reset() before each test.
Recorder& recorder();
void Reset();

bool RecordingProc(Dialog& dialog, const DialogMessage& message);

}  // namespace test_dialog
