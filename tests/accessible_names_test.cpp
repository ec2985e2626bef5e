// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader calls each control of the program's dialogs, headless.

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/readback.h"
#include "platform/services.h"
#include "resources/main_window_template.h"
#include "resources/templates.h"
#include "support/accessible_names.h"
#include "support/test_dialog.h"

namespace {

TEST(AccessibleNames, EveryControlOfTheFourDialogsHasTheNameOfItsLabel) {
  for (const AccessibleNames& c : kAccessibleNames) {
    SCOPED_TRACE(c.dialogTemplate->name);
    const Dialog dialog(*c.dialogTemplate, test_dialog::RecordingProc, nullptr);
    EXPECT_EQ(AccessibleNamesOf(dialog), c.names);
  }
}

// The time display is named by what it shows.
TEST(AccessibleNames, AStaticIsNamedByTheTextItShowsNow) {
  test_dialog::Reset();
  Dialog window(kMainWindowTemplate, test_dialog::RecordingProc, nullptr);
  SetDlgItemInt(window, kTimeDisplay, 300, Signedness::Unsigned);
  EXPECT_EQ(AccessibleName(*window.Find(kTimeDisplay)), "300");
}

TEST(AccessibleNames, TheMnemonicMarkIsNoPartOfTheName) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"&Edit network", "Edit network"},
      {"R&&D", "R&D"},       // a doubled mark stands for itself
      {"Save &", "Save &"},  // a mark with nothing after it stays
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ControlTemplate source{ControlKind::PushButton, 1, c.text, 0, 0, 10, 10};
    ControlState control;
    control.source = &source;
    control.text = c.text;
    EXPECT_EQ(AccessibleName(control), c.name);
  }
}

}  // namespace
