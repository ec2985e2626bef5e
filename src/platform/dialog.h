// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/messages.h"

class Dialog;

// The state of one control, kept here for every backend alike.
struct ControlState {
  const ControlTemplate* source = nullptr;  // kind, id, text, geometry and styles
  std::string text;                         // edit, static, button and group box text
  bool enabled = true;
  bool checked = false;            // check box mark
  std::vector<std::string> items;  // list and combo entries
  int selection = -1;              // list and combo; -1 when none

  ControlKind kind() const { return source->kind; }
  int id() const { return source->id; }
  bool Has(ControlStyle style) const { return (source->styles & style) != 0; }
};

// The name assistive technology gives the control: the template's name for it, else its text
// without the '&' that marks a mnemonic ("&&" stands for one '&').
std::string AccessibleName(const ControlState& control);

// What a backend implements to mirror the program's changes on screen.
class DialogView {
 public:
  virtual ~DialogView() = default;
  // The program changed the control's text, items, selection, mark or enabled state.
  virtual void ControlChanged(const ControlState& control) = 0;
  // The dialog's own enabled state changed (a modal child opened or closed).
  virtual void EnabledChanged(bool enabled) = 0;
  // EndDialog was called; the modal loop ends once the procedure has returned.
  virtual void Ended() = 0;
  // The keyboard focus moved to `control` (null: no control has it).
  virtual void FocusChanged(const ControlState* control) { (void)control; }
};

// Tab and BackTab move the focus; Enter and Escape are the dialog manager's keys; the arrow
// keys move the focus within a group unless the focused control takes them itself.
enum class DialogKey { Enter, Escape, Tab, BackTab, Left, Right, Up, Down };

// How long a pause between two characters typed into a list may be before the next character
// starts a new search.
inline constexpr uint64_t kTypeAheadPauseMs = 1000;

// One running modal dialog: its template, procedure and control states, and the rules the
// program relies on. Backends and test scripts deliver the user's actions through the User*
// calls; the dialog services (services.h) make the program's changes through the Set* calls.
//
// The rules, kept here once for every backend:
//  - list and combo selection changes notify only when the user makes them;
//  - an edit control sends EN_UPDATE for every change of its text, the program's own writes
//    included, before the write returns;
//  - a disabled control, or a control of a disabled dialog, takes no input and sends nothing;
//  - a sorted list inserts in CompareNames order; resetting a list clears its selection;
//  - Enter presses the focused push button; with the focus on any other control (or none) it
//    sends the default push button's id (else IDOK). Escape sends IDCANCEL;
//  - the dialog keeps its keyboard focus while a window it owns is open, so the focus is
//    where it was when that window closes.
//
// Details the program may rely on:
//  - a program write to an edit (SetControlText) always sends EN_UPDATE, also when the text
//    stays the same and when the edit is disabled; a user edit that leaves the text as it was
//    sends nothing;
//  - the user choosing the entry that is already selected notifies again;
//  - a sorted list puts a new entry after every entry that compares equal to it;
//  - an insertion before the selected entry keeps that entry selected;
//  - the focus goes to the first enabled control with a tab stop as the dialog opens; Tab and
//    BackTab go round the enabled tab stops in template order; a click, a choice or typing
//    puts the focus on the control first; a control the program disables hands the focus on
//    to the next tab stop;
//  - a group runs from a control that starts one (the first control always does) to the
//    control before the next that starts one. From a push button or a check box, Right and
//    Down move the focus to the next control of its group that takes the focus, Left and Up to
//    the previous one, going round inside the group, tab stop or not. Edits, lists and combo
//    boxes keep the arrow keys for themselves;
//  - a character typed into a list or a drop-down list selects the first entry from the
//    selected one on that begins with the characters typed so far, without regard to case,
//    spaces included; a pause longer than kTypeAheadPauseMs starts a new search, which begins
//    after the selected entry, so typing one letter again goes on to the next entry with it.
//    The choice notifies when it changes the selection; no entry matching changes nothing;
//  - the user's close reaches only a window with a system menu; when the procedure leaves
//    WM_CLOSE unhandled it is followed by IDCANCEL;
//  - the user's actions name controls that exist (and entries that exist); anything else is a
//    fault of the backend or test script and throws std::logic_error.
class Dialog {
 public:
  Dialog(const DialogTemplate& dialogTemplate, DialogProc procedure, Dialog* owner);
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  const DialogTemplate& dialogTemplate() const { return *template_; }
  Dialog* owner() const { return owner_; }

  ControlState* Find(int id);
  const ControlState* Find(int id) const;
  std::vector<ControlState>& controls() { return controls_; }
  const std::vector<ControlState>& controls() const { return controls_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool ended() const { return ended_; }
  int result() const { return result_; }

  void SetView(DialogView* view) { view_ = view; }

  // The control with the keyboard focus, or nullptr.
  const ControlState* focus() const;
  // The push button Enter presses now: the focused one, else the default button; nullptr when
  // Enter sends IDOK.
  const ControlState* EnterButton() const;
  // As the dialog opens, after WM_INITDIALOG.
  void FocusFirstTabStop();

  // Sends a message to the procedure and returns its result.
  bool Send(const DialogMessage& message);

  // The user's actions. Each does nothing when the control or the dialog is disabled.
  void UserClick(int id);                       // push button or check box
  void UserSelect(int id, int index);           // list or combo entry
  void UserEditText(int id, std::string text);  // edit text as it stands after the keystroke
  // Whether the dialog manager used the key; false leaves it to the focused control (an arrow
  // key in an edit or a list).
  bool UserKey(DialogKey key);
  // A character typed into list or combo `id` at `timeMs` (any clock that counts milliseconds).
  void UserTypeCharacter(int id, char character, uint64_t timeMs);
  void UserFocus(int id);  // the user put the focus on a control (a click, the window system)
  void UserClose();        // the window manager's close
  void Paint();            // the window needs repainting

  // The program's changes, as the dialog services make them.
  void SetControlText(int id, std::string text);  // edits send EN_UPDATE before returning
  void SetChecked(int id, bool checked);
  void SetControlEnabled(int id, bool enabled);
  void ResetContent(int id);
  int AddString(int id, std::string_view text);  // the index where it went
  void SetSelection(int id, int index);          // -1 or out of range clears it
  void End(int result);

  // For edits without horizontal scrolling: whether `text` fits the control. Backends set
  // this from their font; the default takes every text.
  using FitsFunction = bool (*)(const Dialog& dialog, const ControlState& control,
                                std::string_view text, void* context);
  void SetFits(FitsFunction fits, void* context) {
    fits_ = fits;
    fitsContext_ = context;
  }

 private:
  // The control a user action goes to, or nullptr when it takes no input.
  ControlState* UserTarget(int id, const char* action);
  ControlState* ProgramTarget(int id);
  void Changed(const ControlState& control);
  void Command(int id, Notification notification);
  void MoveFocus(int index);
  // The enabled tab stop after (or before) control `from`, going round; -1 when there is none.
  int NextTabStop(int from, int step) const;
  // The next (or previous) control of `from`'s group that takes the focus, going round; `from`
  // when there is no other.
  int NextInGroup(int from, int step) const;
  bool MoveInGroup(DialogKey key);
  // The entry of `control` that the characters typed so far select, or -1.
  int FindTypedEntry(const ControlState& control, bool newSearch) const;
  void PressEnter();

  const DialogTemplate* template_;
  DialogProc procedure_;
  Dialog* owner_;
  std::vector<ControlState> controls_;
  DialogView* view_ = nullptr;
  int focus_ = -1;  // index into controls_
  bool enabled_ = true;
  bool ended_ = false;
  int result_ = 0;
  FitsFunction fits_ = nullptr;
  void* fitsContext_ = nullptr;
  // What has been typed into a list: the control, the characters, when the last one came.
  int typedInto_ = -1;
  std::string typed_;
  uint64_t typedAt_ = 0;
};
