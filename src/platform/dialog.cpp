// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "text/name_compare.h"

// Sections: construction and look-up; focus; the user's actions; the program's changes.

namespace {

bool IsList(ControlKind kind) {
  return kind == ControlKind::ListBox || kind == ControlKind::ComboBox;
}

bool IsButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton ||
         kind == ControlKind::AutoCheckBox;
}

bool IsPushButton(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
}

// Statics, frames and group boxes never take the focus; a disabled control neither.
bool TakesFocus(const ControlState& control) {
  switch (control.kind()) {
    case ControlKind::Static:
    case ControlKind::FrameRect:
    case ControlKind::GroupBox:
      return false;
    default:
      return control.enabled;
  }
}

// Edits, lists and combo boxes use the arrow keys themselves; from the other controls they
// move the focus within the group.
bool TakesArrowKeys(const ControlState& control) {
  return control.kind() == ControlKind::Edit || IsList(control.kind());
}

bool IsTabStop(const ControlState& control) {
  return control.Has(kTabStop) && TakesFocus(control);
}

// Combo boxes always report the user's choice; list boxes only when they were asked to.
bool NotifiesSelection(const ControlState& control) {
  return control.kind() == ControlKind::ComboBox || control.Has(kNotify);
}

[[noreturn]] void ScriptError(const std::string& what) {
  throw std::logic_error(what);
}

}  // namespace

std::string AccessibleName(const ControlState& control) {
  if (!control.source->name.empty()) return std::string(control.source->name);
  std::string name;
  const std::string& text = control.text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    name += text[i];
  }
  return name;
}

// --- Construction and look-up --------------------------------------------------------------

Dialog::Dialog(const DialogTemplate& dialogTemplate, DialogProc procedure, Dialog* owner)
    : template_(&dialogTemplate), procedure_(procedure), owner_(owner) {
  assert(procedure != nullptr && "a dialog needs a procedure");
  controls_.reserve(dialogTemplate.controls.size());
  for (const ControlTemplate& source : dialogTemplate.controls) {
    ControlState control;
    control.source = &source;
    // Lists start empty whatever the template says; every other kind shows its text.
    if (!IsList(source.kind)) control.text = std::string(source.text);
    controls_.push_back(std::move(control));
  }
}

ControlState* Dialog::Find(int id) {
  auto found = std::find_if(controls_.begin(), controls_.end(),
                            [id](const ControlState& control) { return control.id() == id; });
  return found == controls_.end() ? nullptr : &*found;
}

const ControlState* Dialog::Find(int id) const {
  return const_cast<Dialog*>(this)->Find(id);
}

void Dialog::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (view_ != nullptr) view_->EnabledChanged(enabled);
}

bool Dialog::Send(const DialogMessage& message) {
  return procedure_(*this, message);
}

void Dialog::Changed(const ControlState& control) {
  if (view_ != nullptr) view_->ControlChanged(control);
}

void Dialog::Command(int id, Notification notification) {
  Send({WM_COMMAND, id, notification});
}

// --- Focus ---------------------------------------------------------------------------------

const ControlState* Dialog::focus() const {
  return focus_ < 0 ? nullptr : &controls_[static_cast<size_t>(focus_)];
}

const ControlState* Dialog::EnterButton() const {
  const ControlState* focused = focus();
  if (focused != nullptr && IsPushButton(focused->kind())) return focused;
  const ControlTemplate* defaultButton = FindDefaultButton(*template_);
  return defaultButton == nullptr ? nullptr : Find(defaultButton->id);
}

void Dialog::FocusFirstTabStop() {
  MoveFocus(NextTabStop(-1, 1));
}

void Dialog::MoveFocus(int index) {
  if (index == focus_) return;
  focus_ = index;
  if (view_ != nullptr) view_->FocusChanged(focus());
}

int Dialog::NextTabStop(int from, int step) const {
  const auto count = static_cast<int>(controls_.size());
  // Without a focus, Tab starts at the first control and BackTab at the last.
  int index = from < 0 ? (step > 0 ? -1 : count) : from;
  for (int tried = 0; tried < count; ++tried) {
    index = (index + step + count) % count;
    if (IsTabStop(controls_[static_cast<size_t>(index)])) return index;
  }
  return -1;
}

// Groups never reach past the end of the template: the first control starts one whatever its
// styles.
int Dialog::NextInGroup(int from, int step) const {
  const auto count = static_cast<int>(controls_.size());
  int start = from;
  while (start > 0 && !controls_[static_cast<size_t>(start)].Has(kGroup)) --start;
  int end = from + 1;
  while (end < count && !controls_[static_cast<size_t>(end)].Has(kGroup)) ++end;
  const int size = end - start;
  for (int index = from, tried = 1; tried < size; ++tried) {
    index = start + (index - start + step + size) % size;
    if (TakesFocus(controls_[static_cast<size_t>(index)])) return index;
  }
  return from;
}

bool Dialog::MoveInGroup(DialogKey key) {
  const ControlState* focused = focus();
  if (focused == nullptr || TakesArrowKeys(*focused)) return false;
  const int step = key == DialogKey::Right || key == DialogKey::Down ? 1 : -1;
  MoveFocus(NextInGroup(focus_, step));
  return true;
}

// --- The user's actions --------------------------------------------------------------------
// A user can only act on controls that exist; asking for anything else is a fault of the
// caller (a backend or a test script) and throws. A disabled control, a disabled dialog and an
// ended dialog take the action without effect, as a real screen would.

ControlState* Dialog::UserTarget(int id, const char* action) {
  ControlState* control = Find(id);
  if (control == nullptr) {
    ScriptError(std::string(action) + ": dialog \"" + std::string(template_->name) +
                "\" has no control " + std::to_string(id));
  }
  if (ended_ || !enabled_ || !control->enabled) return nullptr;
  return control;
}

void Dialog::UserFocus(int id) {
  ControlState* control = UserTarget(id, "focus");
  if (control == nullptr || !TakesFocus(*control)) return;
  MoveFocus(static_cast<int>(control - controls_.data()));
}

void Dialog::UserClick(int id) {
  ControlState* control = UserTarget(id, "click");
  if (control == nullptr) return;
  UserFocus(id);
  if (!IsButton(control->kind())) return;  // clicking a static or a list is no command
  if (control->kind() == ControlKind::AutoCheckBox) {
    control->checked = !control->checked;
    Changed(*control);
  }
  Command(id, BN_CLICKED);
}

void Dialog::UserSelect(int id, int index) {
  ControlState* control = UserTarget(id, "select");
  if (control == nullptr) return;
  if (!IsList(control->kind()))
    ScriptError("select: control " + std::to_string(id) + " is no list");
  if (index < 0 || index >= static_cast<int>(control->items.size())) {
    ScriptError("select: control " + std::to_string(id) + " has no entry " + std::to_string(index));
  }
  UserFocus(id);
  // Choosing the entry that is already selected is still a choice and notifies again.
  control->selection = index;
  Changed(*control);
  if (NotifiesSelection(*control)) Command(id, LBN_SELCHANGE);
}

void Dialog::UserEditText(int id, std::string text) {
  ControlState* control = UserTarget(id, "type");
  if (control == nullptr) return;
  if (control->kind() != ControlKind::Edit)
    ScriptError("type: control " + std::to_string(id) + " is no edit");
  UserFocus(id);
  if (text == control->text) return;  // a keystroke that changed nothing
  // An edit that does not scroll refuses the keystroke that would make its text overflow.
  if (!control->Has(kAutoHScroll) && fits_ != nullptr &&
      !fits_(*this, *control, text, fitsContext_)) {
    return;
  }
  control->text = std::move(text);
  Changed(*control);
  Command(id, EN_UPDATE);
}

bool Dialog::UserKey(DialogKey key) {
  if (ended_ || !enabled_) return true;
  switch (key) {
    case DialogKey::Escape:
      Command(IDCANCEL, BN_CLICKED);
      return true;
    case DialogKey::Enter:
      PressEnter();
      return true;
    case DialogKey::Tab:
      MoveFocus(NextTabStop(focus_, 1));
      return true;
    case DialogKey::BackTab:
      MoveFocus(NextTabStop(focus_, -1));
      return true;
    case DialogKey::Left:
    case DialogKey::Right:
    case DialogKey::Up:
    case DialogKey::Down:
      return MoveInGroup(key);
  }
  return false;
}

void Dialog::UserTypeCharacter(int id, char character, uint64_t timeMs) {
  ControlState* control = UserTarget(id, "type into");
  if (control == nullptr) return;
  if (!IsList(control->kind()))
    ScriptError("type into: control " + std::to_string(id) + " is no list");
  UserFocus(id);
  const int index = static_cast<int>(control - controls_.data());
  const bool newSearch =
      index != typedInto_ || typed_.empty() || timeMs - typedAt_ > kTypeAheadPauseMs;
  if (newSearch) typed_.clear();
  typedInto_ = index;
  typed_ += character;
  typedAt_ = timeMs;
  const int entry = FindTypedEntry(*control, newSearch);
  if (entry < 0 || entry == control->selection) return;
  control->selection = entry;
  Changed(*control);
  if (NotifiesSelection(*control)) Command(id, LBN_SELCHANGE);
}

// A new search begins after the selected entry, one that goes on at the selected entry; both go
// round the list once.
int Dialog::FindTypedEntry(const ControlState& control, bool newSearch) const {
  const auto count = static_cast<int>(control.items.size());
  const int from = control.selection < 0 ? 0 : control.selection + (newSearch ? 1 : 0);
  for (int tried = 0; tried < count; ++tried) {
    const int index = (from + tried) % count;
    const std::string_view item = control.items[static_cast<size_t>(index)];
    if (item.size() >= typed_.size() && NamesEqual(item.substr(0, typed_.size()), typed_)) {
      return index;
    }
  }
  return -1;
}

// A push button with the focus is what Enter presses; from any other control Enter presses
// the default button, and without one sends IDOK.
void Dialog::PressEnter() {
  const ControlState* button = EnterButton();
  if (button == nullptr) {
    Command(IDOK, BN_CLICKED);
    return;
  }
  if (button->enabled) Command(button->id(), BN_CLICKED);
}

void Dialog::UserClose() {
  if (ended_ || !enabled_) return;
  // Only a window with a system menu can be closed from outside.
  if ((template_->frame & kSysMenu) == 0) return;
  // What the procedure leaves unhandled, the dialog manager treats as Cancel.
  if (!Send({WM_CLOSE})) Command(IDCANCEL, BN_CLICKED);
}

void Dialog::Paint() {
  if (ended_) return;
  Send({WM_PAINT});
}

// --- The program's changes -----------------------------------------------------------------
// A control id that is not in the template is a programmer error; without asserts the call
// does nothing, as the platform ignores messages to a missing control.

ControlState* Dialog::ProgramTarget(int id) {
  ControlState* control = Find(id);
  assert(control != nullptr && "no control with that id");
  return control;
}

void Dialog::SetControlText(int id, std::string text) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return;
  control->text = std::move(text);
  Changed(*control);
  // Every write reports an update, even one that leaves the text as it was and one to a
  // disabled field, before the write returns.
  if (control->kind() == ControlKind::Edit) Command(id, EN_UPDATE);
}

void Dialog::SetChecked(int id, bool checked) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return;
  control->checked = checked;
  Changed(*control);
}

void Dialog::SetControlEnabled(int id, bool enabled) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return;
  control->enabled = enabled;
  // A disabled control takes no keys: the focus moves on before the control shows disabled.
  const int index = static_cast<int>(control - controls_.data());
  if (!enabled && index == focus_) MoveFocus(NextTabStop(index, 1));
  Changed(*control);
}

void Dialog::ResetContent(int id) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return;
  assert(IsList(control->kind()) && "only lists have content");
  control->items.clear();
  control->selection = -1;
  Changed(*control);
}

int Dialog::AddString(int id, std::string_view text) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return -1;
  assert(IsList(control->kind()) && "only lists take strings");
  std::vector<std::string>& items = control->items;
  auto position = items.end();
  if (control->Has(kSorted)) {
    // After every entry that compares equal: names that differ only in case keep the order
    // in which they were added.
    position = std::upper_bound(items.begin(), items.end(), text,
                                [](std::string_view value, const std::string& item) {
                                  return CompareNames(value, item) < 0;
                                });
  }
  const int index = static_cast<int>(position - items.begin());
  items.insert(position, std::string(text));
  // An insertion before the selected entry keeps that entry selected.
  if (control->selection >= index) ++control->selection;
  Changed(*control);
  return index;
}

void Dialog::SetSelection(int id, int index) {
  ControlState* control = ProgramTarget(id);
  if (control == nullptr) return;
  assert(IsList(control->kind()) && "only lists have a selection");
  const bool inRange = index >= 0 && index < static_cast<int>(control->items.size());
  control->selection = inRange ? index : -1;
  Changed(*control);
}

void Dialog::End(int result) {
  ended_ = true;
  result_ = result;
  if (view_ != nullptr) view_->Ended();
}
