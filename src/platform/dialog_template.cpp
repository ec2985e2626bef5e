// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_template.h"

// The first match in table order wins, and the pointer refers into the template's own control
// array.
const ControlTemplate* FindDefaultButton(const DialogTemplate& dialogTemplate) {
  for (const ControlTemplate& control : dialogTemplate.controls) {
    if (control.kind == ControlKind::DefPushButton) return &control;
  }
  return nullptr;
}
