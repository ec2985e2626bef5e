// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/dialog.h"

// What a user sees of a control, for tests. Each throws std::logic_error when the dialog has
// no control with that id.

const ControlState& ControlOf(const Dialog& dialog, int id);
std::vector<std::string> ItemsOf(const Dialog& dialog, int id);
int SelectionOf(const Dialog& dialog, int id);
// The selected entry's text; empty when nothing is selected.
std::string SelectedTextOf(const Dialog& dialog, int id);
std::string TextOf(const Dialog& dialog, int id);
bool IsEnabled(const Dialog& dialog, int id);
bool IsChecked(const Dialog& dialog, int id);
// The name a screen reader gives every control, in template order.
std::vector<std::string> AccessibleNamesOf(const Dialog& dialog);
