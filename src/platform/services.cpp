// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/backend.h"
#include "text/cp1252.h"

// Sections: modal dialogs; message boxes and beeps; cursor and painting; fatal exit; file
// dialogs.

namespace {

// Disables a window for as long as a window it owns is open, and restores its state after,
// also when the modal loop is left by an exception.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(Dialog* owner) : owner_(owner) {
    if (owner_ == nullptr) return;
    wasEnabled_ = owner_->enabled();
    owner_->SetEnabled(false);
  }
  ~OwnerDisabled() {
    if (owner_ != nullptr) owner_->SetEnabled(wasEnabled_);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  Dialog* owner_;
  bool wasEnabled_ = true;
};

// The cursor the program set last; the arrow until it sets another.
Cursor currentCursor = IDC_ARROW;

}  // namespace

// --- Modal dialogs -------------------------------------------------------------------------

DialogProc MakeProcInstance(DialogProc procedure, Instance) {
  return procedure;
}

int DialogBox(Instance, const DialogTemplate& dialogTemplate, Dialog* owner, DialogProc procedure) {
  Backend& backend = CurrentBackend();
  Dialog dialog(dialogTemplate, procedure, owner);
  OwnerDisabled ownerDisabled(owner);
  dialog.Send({WM_INITDIALOG});
  // A dialog that ends while it opens is never shown.
  if (dialog.ended()) return dialog.result();
  dialog.FocusFirstTabStop();
  backend.RunModal(dialog);
  return dialog.result();
}

void EndDialog(Dialog& dialog, int result) {
  dialog.End(result);
}

// --- Message boxes and beeps ---------------------------------------------------------------

int MessageBox(Dialog* owner, std::string_view text, std::string_view caption, unsigned style) {
  if (!HasBackend()) {
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
    return IDOK;
  }
  OwnerDisabled ownerDisabled(owner);
  return CurrentBackend().ShowMessageBox(owner, text, caption, style);
}

void MessageBeep(unsigned type) {
  if (HasBackend()) CurrentBackend().Beep(type);
}

// --- Cursor and painting -------------------------------------------------------------------

Cursor LoadCursor(std::nullptr_t, CursorId id) {
  return id;
}

Cursor SetCursor(Cursor cursor) {
  const Cursor previous = currentCursor;
  currentCursor = cursor;
  if (HasBackend()) CurrentBackend().ShowCursor(cursor);
  return previous;
}

// Painting starts by drawing the window afresh, which removes whatever was drawn into it
// outside a paint (the progress bar).
void BeginPaint(Dialog& dialog) {
  if (HasBackend()) CurrentBackend().Repaint(dialog);
}

void EndPaint(Dialog&) {}

namespace {

// Where there is no window to draw into, drawing goes nowhere.
class NullDeviceContext final : public DeviceContext {
 public:
  void SelectObject(StockObject) override {}
  void Rectangle(int, int, int, int) override {}
};

}  // namespace

std::unique_ptr<DeviceContext> GetDC(Dialog* window) {
  if (window == nullptr || !HasBackend()) return std::make_unique<NullDeviceContext>();
  return CurrentBackend().CreateDeviceContext(*window);
}

void ReleaseDC(Dialog*, std::unique_ptr<DeviceContext> dc) {
  dc.reset();
}

Rect GetClientRect(Dialog* window) {
  if (window == nullptr || !HasBackend()) return {};
  return CurrentBackend().ClientRect(*window);
}

// --- Fatal exit ----------------------------------------------------------------------------

void FatalAppExit(int, std::string_view message) {
  if (HasBackend()) CurrentBackend().Fatal(message);
  std::fprintf(stderr, "%s\n", Cp1252ToUtf8(message).c_str());
  std::exit(1);
}

// --- File dialogs --------------------------------------------------------------------------

namespace {

bool ChooseFile(Backend::FileDialogKind kind, OpenFileName& request) {
  if (!HasBackend()) return false;
  OwnerDisabled ownerDisabled(request.owner);
  return CurrentBackend().ChooseFile(kind, request);
}

}  // namespace

bool GetOpenFileName(OpenFileName& request) {
  return ChooseFile(Backend::FileDialogKind::Open, request);
}

bool GetSaveFileName(OpenFileName& request) {
  return ChooseFile(Backend::FileDialogKind::Save, request);
}
