// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/user_actions.h"

#include "platform/dialog.h"
#include "platform/headless/readback.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"

// Drives the dialogs through the same kinds of steps a user takes: selecting, clicking and typing.
// The order matters, as the node and partner are chosen before the link's fields are touched. A
// time of "120" arrives as "1", "12" and "120", and an empty one causes no edit.
void MakeLink(Dialog& editor, int from, int to, const std::string& time, int type) {
  editor.UserSelect(kNodeCombo, from);
  editor.UserSelect(kPartnerList, to);
  if (!IsChecked(editor, kLinkBox)) editor.UserClick(kLinkBox);
  for (size_t typed = 1; typed <= time.size(); ++typed) {
    editor.UserEditText(kTimeField, time.substr(0, typed));
  }
  editor.UserSelect(kTypeCombo, type);
}

void MakeBothWays(Dialog& editor, int a, int b, const std::string& time, int type) {
  MakeLink(editor, a, b, time, type);
  MakeLink(editor, b, a, time, type);
}

void Route(Dialog& planner, int fromEntry, int toEntry) {
  planner.UserSelect(kStartStationList, fromEntry);
  planner.UserSelect(kDestinationStationList, toEntry);
  planner.UserClick(kGoButton);
}
