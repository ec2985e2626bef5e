// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_template.h"

// The names a screen reader gives the controls of the program's four dialogs, in template
// order, for the tests of both backends. A control without a text of its own is named after
// the label beside it; a frame has no name.
struct AccessibleNames {
  const DialogTemplate* dialogTemplate;
  std::vector<std::string> names;
};
extern const std::vector<AccessibleNames> kAccessibleNames;
