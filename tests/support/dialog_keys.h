// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_template.h"

// What the keyboard does in the program's four dialogs, for the tests of both backends.

struct TabOrder {
  const DialogTemplate* dialogTemplate;
  std::vector<int> tabStops;  // in the order Tab visits them, from where the focus starts
};
extern const std::vector<TabOrder> kTabOrders;

// With the focus on control `focus`, Enter sends the command `pressed`.
struct EnterCase {
  const DialogTemplate* dialogTemplate;
  int focus;
  int pressed;
};
extern const std::vector<EnterCase> kEnterCases;

// With the focus on control `from`, the arrow key `key` puts it on control `to`. Where the
// control keeps the key for itself (edits, lists, combo boxes), `used` is false and `to` is
// `from`.
struct ArrowCase {
  const DialogTemplate* dialogTemplate;
  int from;
  DialogKey key;
  int to;
  bool used = true;
};
extern const std::vector<ArrowCase> kArrowCases;

const char* KeyName(DialogKey key);
