// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/readback.h"

#include <stdexcept>

// The readers below that take an id go through this lookup, which turns a null from Find into an
// exception. It returns a reference to what Find points at, not a copy.
const ControlState& ControlOf(const Dialog& dialog, int id) {
  const ControlState* control = dialog.Find(id);
  if (control == nullptr) {
    throw std::logic_error("dialog \"" + std::string(dialog.dialogTemplate().name) +
                           "\" has no control " + std::to_string(id));
  }
  return *control;
}

std::vector<std::string> ItemsOf(const Dialog& dialog, int id) {
  return ControlOf(dialog, id).items;
}

int SelectionOf(const Dialog& dialog, int id) {
  return ControlOf(dialog, id).selection;
}

std::string SelectedTextOf(const Dialog& dialog, int id) {
  const ControlState& control = ControlOf(dialog, id);
  // Tested before the cast, since a negative selection would turn into a huge index; at() then
  // throws for an index past the last item.
  if (control.selection < 0) return {};
  return control.items.at(static_cast<size_t>(control.selection));
}

std::string TextOf(const Dialog& dialog, int id) {
  return ControlOf(dialog, id).text;
}

bool IsEnabled(const Dialog& dialog, int id) {
  return ControlOf(dialog, id).enabled;
}

bool IsChecked(const Dialog& dialog, int id) {
  return ControlOf(dialog, id).checked;
}

std::vector<std::string> AccessibleNamesOf(const Dialog& dialog) {
  std::vector<std::string> names;
  // Walks the controls rather than ids, so controls that share an id each get an entry.
  for (const ControlState& control : dialog.controls()) names.push_back(AccessibleName(control));
  return names;
}
