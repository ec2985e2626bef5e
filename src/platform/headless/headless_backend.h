// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

// A backend without a display, for tests: deterministic (fixed font metrics, no clocks). A test
// plays the user through one script per dialog and reads back what a user would have seen and
// heard.
//
//   HeadlessBackend backend;
//   ScopedBackend installed(backend);
//   backend.ExpectDialog("NetworkEdit", [&](Dialog& d) {
//     d.UserSelect(100, 3);
//     d.UserClick(102);
//     d.UserClick(500);
//   });
//
// Scripts are used in the order the dialogs open; a click that opens a nested dialog runs the
// next script inside it.

// What the program's fatal exit becomes here: thrown so that a test can see it. Not derived from
// std::exception, so the program's own handlers cannot swallow it.
struct FatalExit {
  std::string message;
};

class HeadlessBackend final : public Backend {
 public:
  // The dialog font: every character is 8 pixels wide and 16 high.
  static constexpr int kAverageCharWidth = 8;
  static constexpr int kCharHeight = 16;

  using Script = std::function<void(Dialog&)>;

  // --- What the user will do ---------------------------------------------------------------
  void ExpectDialog(std::string templateName, Script script);
  size_t pendingScripts() const { return scripts_.size(); }
  // The next file dialog returns `path`, or is cancelled with nullopt.
  void AnswerFileDialog(std::optional<std::string> path);
  size_t pendingFileAnswers() const { return fileAnswers_.size(); }
  // The client rectangle of every window; by default a window's template size in pixels.
  void SetClientRect(std::optional<Rect> rect) { clientRect_ = rect; }

  // --- What the user saw and heard ---------------------------------------------------------
  struct FileDialogRecord {
    FileDialogKind kind;
    std::string owner;  // template name of the owner; empty when none
    std::string title;
    std::vector<FileFilter> filters;
    int filterIndex;
    unsigned flags;
    std::string defExt;
    std::string initialFile;
  };
  struct MessageBoxRecord {
    std::string owner;  // template name of the owner; empty when none
    std::string text;
    std::string caption;
    unsigned style;
  };
  enum class DrawKind { Select, Rectangle, Repaint };
  struct DrawCall {
    std::string window;  // template name
    DrawKind kind;
    StockObject object = StockObject::NullPen;  // Select
    Rect rect;                                  // Rectangle
  };
  // A dialog as it stood when it closed.
  struct ClosedDialog {
    std::string name;
    int result;
    std::vector<ControlState> controls;
    const ControlState& Control(int id) const;
  };

  const std::vector<FileDialogRecord>& fileDialogs() const { return fileDialogs_; }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
  const std::vector<unsigned>& beeps() const { return beeps_; }
  const std::vector<CursorId>& cursors() const { return cursors_; }  // every cursor shown
  const std::vector<DrawCall>& drawCalls() const { return drawCalls_; }
  std::vector<DrawCall> DrawCallsFor(std::string_view window) const;
  // Device contexts handed out, and of those the ones released again.
  int contextsTaken() const { return contextsTaken_; }
  int contextsReleased() const { return contextsReleased_; }
  const std::vector<ClosedDialog>& closedDialogs() const { return closedDialogs_; }
  const std::optional<std::string>& fatalMessage() const { return fatalMessage_; }

  // --- Backend -----------------------------------------------------------------------------
  void RunModal(Dialog& dialog) override;
  int ShowMessageBox(Dialog* owner, std::string_view text, std::string_view caption,
                     unsigned style) override;
  void Beep(unsigned type) override;
  void ShowCursor(CursorId cursor) override;
  bool ChooseFile(FileDialogKind kind, OpenFileName& request) override;
  std::unique_ptr<DeviceContext> CreateDeviceContext(Dialog& window) override;
  Rect ClientRect(Dialog& window) override;
  void Repaint(Dialog& window) override;
  [[noreturn]] void Fatal(std::string_view message) override;

  void Record(DrawCall call) { drawCalls_.push_back(std::move(call)); }
  void RecordRelease() { ++contextsReleased_; }
  // Forgets the draw calls recorded so far and keeps their storage, for runs that draw a lot.
  void ForgetDrawCalls() { drawCalls_.clear(); }

 private:
  struct ExpectedDialog {
    std::string templateName;
    Script script;
  };

  std::deque<ExpectedDialog> scripts_;
  std::deque<std::optional<std::string>> fileAnswers_;
  std::optional<Rect> clientRect_;
  std::vector<FileDialogRecord> fileDialogs_;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<unsigned> beeps_;
  std::vector<CursorId> cursors_;
  std::vector<DrawCall> drawCalls_;
  int contextsTaken_ = 0;
  int contextsReleased_ = 0;
  std::vector<ClosedDialog> closedDialogs_;
  std::optional<std::string> fatalMessage_;
};

// Whether `text` fits an edit control in the headless font.
bool HeadlessTextFits(const ControlState& control, std::string_view text);
