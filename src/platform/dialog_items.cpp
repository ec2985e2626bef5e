// SPDX-License-Identifier: GPL-3.0-or-later
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/services.h"
#include "text/digits.h"

// Sections: enabling and check boxes; text and numbers; list and combo messages.

namespace {

// The list or combo control that a typed list message may go to, or nullptr.
const ControlState* ListTarget(const Dialog& dialog, int id, ControlKind kind) {
  const ControlState* control = dialog.Find(id);
  assert(control != nullptr && "no control with that id");
  assert((control == nullptr || control->kind() == kind) && "list message to the wrong kind");
  if (control == nullptr || control->kind() != kind) return nullptr;
  return control;
}

ControlState* ListTarget(Dialog& dialog, int id, ControlKind kind) {
  return const_cast<ControlState*>(ListTarget(std::as_const(dialog), id, kind));
}

// Leading blanks, digits, then nothing but blanks; the value must fit `limit`.
std::optional<unsigned> ParseDecimal(std::string_view text, size_t& position, unsigned limit) {
  const size_t start = position;
  unsigned value = 0;
  while (position < text.size() && IsDigit(text[position])) {
    value = value * 10 + static_cast<unsigned>(text[position] - '0');
    if (value > limit) return std::nullopt;
    ++position;
  }
  if (position == start) return std::nullopt;
  return value;
}

std::optional<unsigned> ParseDialogNumber(std::string_view text, Signedness signedness) {
  size_t position = text.find_first_not_of(' ');
  if (position == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (signedness == Signedness::Signed && text[position] == '-') {
    negative = true;
    ++position;
  }
  const unsigned limit = signedness == Signedness::Unsigned ? 65535u : (negative ? 32768u : 32767u);
  std::optional<unsigned> value = ParseDecimal(text, position, limit);
  if (!value) return std::nullopt;
  if (text.find_first_not_of(' ', position) != std::string_view::npos) return std::nullopt;
  // A negative number comes back as its 16-bit pattern.
  if (negative) return static_cast<uint16_t>(0x10000u - *value);
  return value;
}

}  // namespace

// --- Enabling and check boxes --------------------------------------------------------------

ControlState* GetDlgItem(Dialog& dialog, int id) {
  return dialog.Find(id);
}

void EnableWindow(Dialog& dialog, int id, bool enable) {
  dialog.SetControlEnabled(id, enable);
}

void CheckDlgButton(Dialog& dialog, int id, int check) {
  dialog.SetChecked(id, check != 0);
}

bool IsDlgButtonChecked(const Dialog& dialog, int id) {
  const ControlState* control = dialog.Find(id);
  assert(control != nullptr && "no control with that id");
  return control != nullptr && control->checked;
}

// --- Text and numbers ----------------------------------------------------------------------

std::string GetDlgItemText(const Dialog& dialog, int id, int limit) {
  const ControlState* control = dialog.Find(id);
  assert(control != nullptr && "no control with that id");
  if (control == nullptr || limit <= 0) return {};
  return control->text.substr(0, static_cast<size_t>(limit - 1));
}

void SetDlgItemText(Dialog& dialog, int id, std::string_view text) {
  dialog.SetControlText(id, std::string(text));
}

// Only leading and trailing spaces are allowed around the digits (and, when signed, one minus
// sign before them); any other text, and a number beyond 16 bits, reads as 0.
unsigned GetDlgItemInt(const Dialog& dialog, int id, Signedness signedness) {
  const ControlState* control = dialog.Find(id);
  assert(control != nullptr && "no control with that id");
  if (control == nullptr) return 0;
  return ParseDialogNumber(control->text, signedness).value_or(0);
}

// The value is a 16-bit word: unsigned it shows 0 to 65535, signed -32768 to 32767.
void SetDlgItemInt(Dialog& dialog, int id, unsigned value, Signedness signedness) {
  const auto word = static_cast<uint16_t>(value);
  const std::string text = signedness == Signedness::Unsigned
                               ? std::to_string(word)
                               : std::to_string(static_cast<int16_t>(word));
  dialog.SetControlText(id, text);
}

// --- List and combo messages ---------------------------------------------------------------

void SendDlgItemMessage(Dialog& dialog, int id, ResetContentMessage message) {
  if (ListTarget(dialog, id, message.kind) == nullptr) return;
  dialog.ResetContent(id);
}

int SendDlgItemMessage(Dialog& dialog, int id, AddStringMessage message, std::string_view text) {
  if (ListTarget(dialog, id, message.kind) == nullptr) return -1;
  return dialog.AddString(id, text);
}

int SendDlgItemMessage(const Dialog& dialog, int id, GetCurSelMessage message) {
  const ControlState* control = ListTarget(dialog, id, message.kind);
  return control == nullptr ? -1 : control->selection;
}

void SendDlgItemMessage(Dialog& dialog, int id, SetCurSelMessage message, int index) {
  if (ListTarget(dialog, id, message.kind) == nullptr) return;
  dialog.SetSelection(id, index);
}

std::string SendDlgItemMessage(const Dialog& dialog, int id, GetTextMessage message, int index) {
  const ControlState* control = ListTarget(dialog, id, message.kind);
  if (control == nullptr || index < 0 || index >= static_cast<int>(control->items.size())) {
    return {};
  }
  return control->items[static_cast<size_t>(index)];
}

int SendDlgItemMessage(const Dialog& dialog, int id, GetCountMessage message) {
  const ControlState* control = ListTarget(dialog, id, message.kind);
  return control == nullptr ? 0 : static_cast<int>(control->items.size());
}
