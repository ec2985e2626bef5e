// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The dialog services the program's procedures call, named after the services they stand for.
// Texts are Windows-1252 bytes throughout; backends convert them for display. Paths are the
// system's own (UTF-8) strings.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_context.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/messages.h"
#include "platform/requests.h"

// --- Modal dialogs -------------------------------------------------------------------------

struct Instance {};  // the program's instance handle; nothing to hold on this platform

DialogProc MakeProcInstance(DialogProc procedure, Instance instance);

// Runs a modal dialog: disables `owner`, sends WM_INITDIALOG, passes the user's actions to the
// procedure until EndDialog, re-enables the owner and returns the result of EndDialog. A dialog
// that ends while it handles WM_INITDIALOG is never shown.
int DialogBox(Instance instance, const DialogTemplate& dialogTemplate, Dialog* owner,
              DialogProc procedure);
void EndDialog(Dialog& dialog, int result);

// --- Dialog items --------------------------------------------------------------------------

enum class Signedness { Unsigned, Signed };

ControlState* GetDlgItem(Dialog& dialog, int id);
void EnableWindow(Dialog& dialog, int id, bool enable);
void CheckDlgButton(Dialog& dialog, int id, int check);  // 1 sets the mark, 0 clears it
bool IsDlgButtonChecked(const Dialog& dialog, int id);
// At most limit - 1 characters.
std::string GetDlgItemText(const Dialog& dialog, int id, int limit);
void SetDlgItemText(Dialog& dialog, int id, std::string_view text);
// The text as an unsigned decimal number below 65536; 0 when it is none. Spaces may stand
// before and after the digits; any other character, and a value beyond 65535, read as 0.
// Signed: one minus sign may precede the digits, the range is -32768 to 32767, and a negative
// number comes back as its 16-bit pattern.
unsigned GetDlgItemInt(const Dialog& dialog, int id, Signedness signedness);
// Shows the low 16 bits of `value`: unsigned as 0 to 65535, signed as -32768 to 32767.
void SetDlgItemInt(Dialog& dialog, int id, unsigned value, Signedness signedness);

// --- List and combo boxes: SendDlgItemMessage with typed messages ---------------------------

struct ResetContentMessage {
  ControlKind kind;
};
struct AddStringMessage {
  ControlKind kind;
};
struct GetCurSelMessage {
  ControlKind kind;
};
struct SetCurSelMessage {
  ControlKind kind;
};
struct GetTextMessage {
  ControlKind kind;
};
struct GetCountMessage {
  ControlKind kind;
};

inline constexpr ResetContentMessage LB_RESETCONTENT{ControlKind::ListBox};
inline constexpr ResetContentMessage CB_RESETCONTENT{ControlKind::ComboBox};
inline constexpr AddStringMessage LB_ADDSTRING{ControlKind::ListBox};
inline constexpr AddStringMessage CB_ADDSTRING{ControlKind::ComboBox};
inline constexpr GetCurSelMessage LB_GETCURSEL{ControlKind::ListBox};
inline constexpr GetCurSelMessage CB_GETCURSEL{ControlKind::ComboBox};
inline constexpr SetCurSelMessage LB_SETCURSEL{ControlKind::ListBox};
inline constexpr SetCurSelMessage CB_SETCURSEL{ControlKind::ComboBox};
inline constexpr GetTextMessage LB_GETTEXT{ControlKind::ListBox};
inline constexpr GetTextMessage CB_GETLBTEXT{ControlKind::ComboBox};
inline constexpr GetCountMessage LB_GETCOUNT{ControlKind::ListBox};
inline constexpr GetCountMessage CB_GETCOUNT{ControlKind::ComboBox};

void SendDlgItemMessage(Dialog& dialog, int id, ResetContentMessage message);
int SendDlgItemMessage(Dialog& dialog, int id, AddStringMessage message, std::string_view text);
int SendDlgItemMessage(const Dialog& dialog, int id, GetCurSelMessage message);
void SendDlgItemMessage(Dialog& dialog, int id, SetCurSelMessage message, int index);
std::string SendDlgItemMessage(const Dialog& dialog, int id, GetTextMessage message, int index);
int SendDlgItemMessage(const Dialog& dialog, int id, GetCountMessage message);

// --- Messages, beep, cursor, painting -------------------------------------------------------

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONSTOP = 0x0010;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr int IDOK_RESULT = IDOK;

// A modal message box; `owner` may be null and is disabled while the box shows. Returns the id
// of the button pressed. Without a backend the text goes to stderr and the result is IDOK.
int MessageBox(Dialog* owner, std::string_view text, std::string_view caption, unsigned style);
void MessageBeep(unsigned type);  // 0xFFFF: the simple beep

inline constexpr CursorId IDC_ARROW = CursorId::Arrow;
inline constexpr CursorId IDC_WAIT = CursorId::Wait;
using Cursor = CursorId;
Cursor LoadCursor(std::nullptr_t instance, CursorId id);
Cursor SetCursor(Cursor cursor);  // returns the cursor it replaces

// The wait cursor for the lifetime of the guard; the cursor it replaced comes back on every way
// out.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  Cursor previous_;
};

void BeginPaint(Dialog& dialog);
void EndPaint(Dialog& dialog);

// A context for the client area of `window`; with no window, one that draws nothing.
std::unique_ptr<DeviceContext> GetDC(Dialog* window);
void ReleaseDC(Dialog* window, std::unique_ptr<DeviceContext> dc);
// The client rectangle of `window` (left and top 0); all zero with no window.
Rect GetClientRect(Dialog* window);

// Ends the program at once after showing `message` (through the backend; without one, on
// stderr, with exit status 1).
[[noreturn]] void FatalAppExit(int action, std::string_view message);

// --- File dialogs ---------------------------------------------------------------------------

inline constexpr unsigned OFN_HIDEREADONLY = 0x0004;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x0800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;

// Return false when the user cancelled (or there is no backend); `request.file` is then
// unchanged. The owner is disabled while the dialog shows.
bool GetOpenFileName(OpenFileName& request);
bool GetSaveFileName(OpenFileName& request);
