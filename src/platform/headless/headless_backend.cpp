// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

#include "platform/dialog_units.h"

// Sections: scripts and the modal loop; message boxes, beeps and cursors; file dialogs;
// drawing; fatal exit.

namespace {

// A null window, such as a message box without an owner, is recorded under an empty name.
std::string NameOf(const Dialog* window) {
  return window == nullptr ? std::string() : std::string(window->dialogTemplate().name);
}

// A bordered edit loses its border and a small margin on each side.
constexpr int kEditFramePixels = 4;

bool FitsInHeadlessFont(const Dialog&, const ControlState& control, std::string_view text, void*) {
  return HeadlessTextFits(control, text);
}

// A name without an extension gets the default one, as a file dialog adds it.
std::string WithDefaultExtension(std::string path, std::string_view defExt) {
  if (defExt.empty()) return path;
  // Only the part after the last slash is searched, so a dot in a directory name does not count as
  // an extension: "/a.b/net" with "NTW" becomes "/a.b/net.ntw".
  const size_t nameStart =
      path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  if (path.find('.', nameStart) != std::string::npos) return path;
  path += '.';
  for (char c : defExt) path += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return path;
}

// Draws nothing: each call becomes a DrawCall in the backend, which must outlive this object. The
// destructor counts the release, and copying is deleted because a copy would count a second one.
class RecordingDeviceContext final : public DeviceContext {
 public:
  RecordingDeviceContext(HeadlessBackend& backend, std::string window)
      : backend_(backend), window_(std::move(window)) {}
  ~RecordingDeviceContext() override { backend_.RecordRelease(); }
  RecordingDeviceContext(const RecordingDeviceContext&) = delete;
  RecordingDeviceContext& operator=(const RecordingDeviceContext&) = delete;

  void SelectObject(StockObject object) override {
    backend_.Record({window_, HeadlessBackend::DrawKind::Select, object, {}});
  }
  void Rectangle(int left, int top, int right, int bottom) override {
    backend_.Record({window_,
                     HeadlessBackend::DrawKind::Rectangle,
                     StockObject::NullPen,
                     {left, top, right, bottom}});
  }

 private:
  HeadlessBackend& backend_;
  std::string window_;
};

}  // namespace

bool HeadlessTextFits(const ControlState& control, std::string_view text) {
  // A bordered control 40 units wide is 80 pixels, less 4 on each side leaves 72, so 9 characters
  // fit and 10 do not. Each byte of the text counts as one character.
  int width = DialogUnitsToPixelsX(control.source->cx, HeadlessBackend::kAverageCharWidth);
  if (control.Has(kBorder)) width -= 2 * kEditFramePixels;
  return static_cast<int>(text.size()) * HeadlessBackend::kAverageCharWidth <= width;
}

// --- Scripts and the modal loop ------------------------------------------------------------

void HeadlessBackend::ExpectDialog(std::string templateName, Script script) {
  scripts_.push_back({std::move(templateName), std::move(script)});
}

void HeadlessBackend::RunModal(Dialog& dialog) {
  const std::string name = NameOf(&dialog);
  if (scripts_.empty()) throw std::logic_error("dialog \"" + name + "\" opened with no script");
  // Taken off the queue before it runs, so that a nested dialog opened by this script finds its
  // own script at the front.
  ExpectedDialog expected = std::move(scripts_.front());
  scripts_.pop_front();
  if (expected.templateName != name) {
    throw std::logic_error("expected dialog \"" + expected.templateName + "\" but \"" + name +
                           "\" opened");
  }
  // Installed before the script starts, so the fixed font metrics are in place for whatever the
  // script does.
  dialog.SetFits(&FitsInHeadlessFont, nullptr);
  expected.script(dialog);
  // Nothing more would act on the dialog once its script has returned, so the script itself has to
  // bring it to an end.
  if (!dialog.ended()) {
    throw std::logic_error("dialog \"" + name + "\" still open after its script");
  }
  // Added only after the script returns, so a nested dialog is listed before the one that opened
  // it.
  closedDialogs_.push_back({name, dialog.result(), dialog.controls()});
}

// The reference points into this record's own controls and is valid only as long as they are.
const ControlState& HeadlessBackend::ClosedDialog::Control(int id) const {
  auto found = std::find_if(controls.begin(), controls.end(),
                            [id](const ControlState& control) { return control.id() == id; });
  if (found == controls.end()) {
    throw std::logic_error("dialog \"" + name + "\" had no control " + std::to_string(id));
  }
  return *found;
}

// --- Message boxes, beeps and cursors ------------------------------------------------------

int HeadlessBackend::ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                                    unsigned style) {
  // Answers IDOK at once, whatever buttons the style asks for; the style is kept for the test to
  // check.
  messageBoxes_.push_back({NameOf(owner), std::string(text), std::string(caption), style});
  return IDOK;
}

void HeadlessBackend::Beep(unsigned type) {
  beeps_.push_back(type);
}

void HeadlessBackend::ShowCursor(CursorId cursor) {
  cursors_.push_back(cursor);
}

// --- File dialogs --------------------------------------------------------------------------

void HeadlessBackend::AnswerFileDialog(std::optional<std::string> path) {
  fileAnswers_.push_back(std::move(path));
}

bool HeadlessBackend::ChooseFile(FileDialogKind kind, OpenFileName& request) {
  // Recorded before an answer is looked for, so the request can be read back even when the call
  // throws, and the initial file name is kept before the answer replaces it.
  fileDialogs_.push_back({kind, NameOf(request.owner), request.title, request.filters,
                          request.filterIndex, request.flags, request.defExt, request.file});
  if (fileAnswers_.empty()) {
    throw std::logic_error("file dialog \"" + request.title + "\" opened with no answer");
  }
  std::optional<std::string> answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  // A cancelled dialog uses up its answer but leaves the request's file as it was.
  if (!answer) return false;
  request.file = WithDefaultExtension(std::move(*answer), request.defExt);
  return true;
}

// --- Drawing -------------------------------------------------------------------------------

std::unique_ptr<DeviceContext> HeadlessBackend::CreateDeviceContext(Dialog& window) {
  // Counted here and matched by RecordRelease when the context is destroyed, so a test can compare
  // the two totals to find a context still held.
  ++contextsTaken_;
  return std::make_unique<RecordingDeviceContext>(*this, NameOf(&window));
}

Rect HeadlessBackend::ClientRect(Dialog& window) {
  // A rectangle set by the test applies to every window. Otherwise a template of 100 x 50 units
  // gives 200 x 100 pixels with its origin at (0, 0).
  if (clientRect_) return *clientRect_;
  const DialogTemplate& dialogTemplate = window.dialogTemplate();
  return DialogLayoutToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy, kAverageCharWidth,
                              kCharHeight);
}

void HeadlessBackend::Repaint(Dialog& window) {
  // Only notes the request; no paint message is sent from here.
  drawCalls_.push_back({NameOf(&window), DrawKind::Repaint, StockObject::NullPen, {}});
}

// Returns copies in the order drawn, so the result stays usable after ForgetDrawCalls. Windows
// with the same template name are not told apart.
std::vector<HeadlessBackend::DrawCall> HeadlessBackend::DrawCallsFor(
    std::string_view window) const {
  std::vector<DrawCall> calls;
  std::copy_if(drawCalls_.begin(), drawCalls_.end(), std::back_inserter(calls),
               [window](const DrawCall& call) { return call.window == window; });
  return calls;
}

// --- Fatal exit ----------------------------------------------------------------------------

void HeadlessBackend::Fatal(std::string_view message) {
  // Stored before the throw, so the message can still be read from the backend after the exception
  // has been caught.
  fatalMessage_ = std::string(message);
  throw FatalExit{std::string(message)};
}
