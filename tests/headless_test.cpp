// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/readback.h"
#include "platform/services.h"
#include "support/test_dialog.h"
#include "ui/main_window.h"

using namespace test_dialog;

namespace {

// Drives a headless backend that plays the user: a test queues scripts or file answers, makes the
// ordinary dialog calls, then checks what the backend recorded. A script has to be queued before
// the dialog opens, because it runs inside DialogBox and the call returns only once the dialog has
// ended. Closed dialogs stay readable as records afterwards. The procedure's recorder is shared
// between tests, so it is reset before each one. The backend is declared ahead of the object that
// installs it, so it is built first and destroyed last.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  int RunTest(Dialog* owner = nullptr) { return DialogBox({}, kTemplate, owner, RecordingProc); }

  HeadlessBackend backend;
  ScopedBackend installed{backend};
};

TEST_F(HeadlessTest, ScriptDrivesDialogAndResultComesBack) {
  backend.ExpectDialog("Test", [](Dialog& d) {
    d.UserEditText(kEdit, "120");
    d.UserClick(kCancel);
  });
  EXPECT_EQ(RunTest(), kCancel);
  EXPECT_EQ(backend.pendingScripts(), 0u);
  ASSERT_EQ(backend.closedDialogs().size(), 1u);
  EXPECT_EQ(backend.closedDialogs()[0].Control(kEdit).text, "120");
  EXPECT_EQ(backend.closedDialogs()[0].result, kCancel);
}

// A click on the check box opens the plain dialog, owned by the test dialog.
bool OpensNestedDialog(Dialog& dialog, const DialogMessage& message) {
  // DialogBox returns only when the nested dialog has ended, so the click that sent this command
  // also returns only then. The nested procedure ends with 7 instead of its button's id, and the
  // test looks for that value in the record.
  if (message.message == WM_COMMAND && message.id == kCheck) {
    DialogBox({}, kPlainTemplate, &dialog, [](Dialog& d, const DialogMessage& m) {
      if (m.message == WM_COMMAND && m.id == kOk) EndDialog(d, 7);
      return true;
    });
    return true;
  }
  if (message.message == WM_COMMAND && (message.id == kOk || message.id == kCancel)) {
    EndDialog(dialog, message.id);
  }
  return true;
}

// Scripts are taken in the order they were queued, which must match the order in which the dialogs
// open: "Test" first, then "Plain" from within the first script.
TEST_F(HeadlessTest, NestedDialogRunsTheNextScriptWhileItsOwnerIsDisabled) {
  recorder().onMessage = OpensNestedDialog;
  std::vector<std::string> steps;
  backend.ExpectDialog("Test", [&](Dialog& d) {
    steps.push_back("outer");
    d.UserClick(kCheck);
    steps.push_back("outer again");
    EXPECT_TRUE(d.enabled()) << "the owner is enabled again once the child has closed";
    d.UserClick(kOk);
  });
  backend.ExpectDialog("Plain", [&](Dialog& d) {
    steps.push_back("inner");
    // ASSERT leaves only this lambda, not the test, and works here because the script returns
    // void.
    ASSERT_NE(d.owner(), nullptr);
    Dialog& owner = *d.owner();
    EXPECT_FALSE(owner.enabled());
    owner.UserClick(kCancel);  // the disabled owner takes no clicks
    // The outer procedure ends its dialog on kCancel, so a click that got through would show here
    // as an ended owner.
    EXPECT_FALSE(owner.ended());
    d.UserClick(kOk);
  });
  EXPECT_EQ(RunTest(), kOk);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer", "inner", "outer again"}));
  ASSERT_EQ(backend.closedDialogs().size(), 2u);
  // Records are in closing order, so the nested dialog comes first although it opened second.
  EXPECT_EQ(backend.closedDialogs()[0].name, "Plain");
  EXPECT_EQ(backend.closedDialogs()[0].result, 7);
}

TEST_F(HeadlessTest, ScriptFaultsAreReported) {
  struct {
    const char* name;
    std::function<void()> queue;
    std::vector<std::string> messageParts;
  } cases[] = {
      {"no script", [] {}, {"\"Test\"", "no script"}},
      {"wrong dialog",
       [&] { backend.ExpectDialog("Plain", [](Dialog& d) { d.UserClick(kOk); }); },
       {"\"Plain\"", "\"Test\""}},
      {"left open",
       [&] { backend.ExpectDialog("Test", [](Dialog& d) { d.UserClick(kCheck); }); },
       {"\"Test\"", "still open"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one backend. A script that names the wrong dialog must therefore leave the
    // queue when it fails, or "left open" would meet the "Plain" script before its own.
    c.queue();
    // Built directly instead of through DialogBox, so this owner needs no script and is not run by
    // the backend.
    Dialog owner(kPlainTemplate, RecordingProc, nullptr);
    try {
      RunTest(&owner);
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
      for (const std::string& part : c.messageParts) {
        EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
      }
    }
    EXPECT_TRUE(owner.enabled()) << "a failed dialog must give its owner back";
  }
}

TEST_F(HeadlessTest, DialogEndedWhileOpeningIsNeverShown) {
  recorder().onMessage = [](Dialog& d, const DialogMessage& message) {
    // No script is queued, and opening a dialog without one is an error. The plain return of 3
    // thus shows that the backend was not asked to run the dialog, and it leaves no closed record
    // either.
    if (message.message == WM_INITDIALOG) EndDialog(d, 3);
    return true;
  };
  EXPECT_EQ(RunTest(), 3);
  EXPECT_TRUE(backend.closedDialogs().empty());
}

TEST_F(HeadlessTest, NarrowEditTakesWhatTheHeadlessFontCanShow) {
  // 24 dialog units are 48 pixels; less the border and margins, five 8-pixel characters.
  backend.ExpectDialog("Test", [](Dialog& d) {
    d.UserEditText(kNarrowEdit, "65535");
    // Six characters need 6 x 8 = 48 pixels, the whole width of the control with nothing left for
    // border and margins, so the sixth does not get in.
    d.UserEditText(kNarrowEdit, "655351");
    EXPECT_EQ(TextOf(d, kNarrowEdit), "65535");
    // 40 characters take 320 pixels, more than the 280 of the whole client area, so this edit is
    // not limited to the text that fits in view.
    const std::string long_text(40, '9');
    d.UserEditText(kEdit, long_text);
    EXPECT_EQ(TextOf(d, kEdit), long_text);
    d.UserClick(kOk);
  });
  RunTest();
}

TEST_F(HeadlessTest, ReadBackShowsWhatTheUserSees) {
  backend.ExpectDialog("Test", [](Dialog& d) {
    SendDlgItemMessage(d, kCombo, CB_ADDSTRING, "a");
    SendDlgItemMessage(d, kCombo, CB_ADDSTRING, "b");
    // Adding strings selects nothing; the selected text reads as empty until the user picks an
    // entry. Indexes start at 0, so selecting 1 gives "b".
    EXPECT_EQ(SelectedTextOf(d, kCombo), "");
    d.UserSelect(kCombo, 1);
    EXPECT_EQ(ItemsOf(d, kCombo), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SelectionOf(d, kCombo), 1);
    EXPECT_EQ(SelectedTextOf(d, kCombo), "b");
    EnableWindow(d, kEdit, false);
    EXPECT_FALSE(IsEnabled(d, kEdit));
    d.UserClick(kCheck);
    EXPECT_TRUE(IsChecked(d, kCheck));
    // An unknown id throws instead of yielding an empty result, so a mistyped id cannot pass as a
    // blank control. The closed record below keeps the same rule.
    EXPECT_THROW(ControlOf(d, 999), std::logic_error);
    d.UserClick(kOk);
  });
  RunTest();
  EXPECT_EQ(backend.closedDialogs().at(0).Control(kCombo).selection, 1);
  EXPECT_THROW(backend.closedDialogs().at(0).Control(999), std::logic_error);
}

// --- File dialogs --------------------------------------------------------------------------

OpenFileName SaveRequest(Dialog* owner) {
  // filterIndex and flags are left at their defaults; FileDialogRecordsTheRequest relies on this
  // when it expects a filterIndex of 1.
  OpenFileName request;
  request.owner = owner;
  request.filters = {{"Network files(*.NTW)", "*.NTW"}};
  request.title = "Save Network";
  request.defExt = "NTW";
  return request;
}

TEST_F(HeadlessTest, FileDialogAnswersGetTheDefaultExtensionWhenTheyHaveNone) {
  struct {
    std::optional<std::string> answer;
    bool chosen;
    std::string file;
  } cases[] = {
      {"/tmp/net", true, "/tmp/net.ntw"},
      {"/tmp/a.dir/net", true, "/tmp/a.dir/net.ntw"},  // a dot in a folder is no extension
      {"/tmp/net.scr", true, "/tmp/net.scr"},
      {"/tmp/NET.NTW", true, "/tmp/NET.NTW"},
      {std::nullopt, false, "before"},  // cancelled: the name stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The extension is added in lower case although defExt is "NTW", while one already in the
    // answer keeps its case. An empty optional is an answer too: it means cancel and is used up
    // like the others, so none is pending at the end.
    backend.AnswerFileDialog(c.answer);
    OpenFileName request = SaveRequest(nullptr);
    request.file = "before";
    EXPECT_EQ(GetSaveFileName(request), c.chosen);
    EXPECT_EQ(request.file, c.file);
  }
  EXPECT_EQ(backend.pendingFileAnswers(), 0u);
}

TEST_F(HeadlessTest, FileDialogRecordsTheRequest) {
  backend.ExpectDialog("Test", [&](Dialog& d) {
    backend.AnswerFileDialog("/tmp/x.ntw");
    OpenFileName request = SaveRequest(&d);
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    EXPECT_TRUE(GetOpenFileName(request));
    EXPECT_TRUE(d.enabled()) << "the owner is enabled again after the file dialog";
    d.UserClick(kOk);
  });
  RunTest();
  ASSERT_EQ(backend.fileDialogs().size(), 1u);
  const HeadlessBackend::FileDialogRecord& record = backend.fileDialogs()[0];
  // The kind follows from the function called; the title still says "Save Network" because the
  // request came from SaveRequest.
  EXPECT_EQ(record.kind, Backend::FileDialogKind::Open);
  EXPECT_EQ(record.owner, "Test");
  EXPECT_EQ(record.title, "Save Network");
  ASSERT_EQ(record.filters.size(), 1u);
  EXPECT_EQ(record.filters[0].description, "Network files(*.NTW)");
  EXPECT_EQ(record.filters[0].pattern, "*.NTW");
  EXPECT_EQ(record.filterIndex, 1);
  // OFN_HIDEREADONLY 0x4, OFN_PATHMUSTEXIST 0x800 and OFN_FILEMUSTEXIST 0x1000 add up to 0x1804.
  EXPECT_EQ(record.flags, 0x1804u);
  EXPECT_EQ(record.defExt, "NTW");
}

TEST_F(HeadlessTest, FileDialogWithoutAnAnswerIsAScriptFault) {
  OpenFileName request = SaveRequest(nullptr);
  // Having no answer queued differs from a queued cancel, which returns false without throwing.
  EXPECT_THROW(GetSaveFileName(request), std::logic_error);
}

// --- Message boxes, beeps, cursors ---------------------------------------------------------

TEST_F(HeadlessTest, MessageBoxesBeepsAndCursorsAreRecorded) {
  EXPECT_EQ(MessageBox(nullptr, "Hello", "Quorvane", MB_OK | MB_ICONINFORMATION), IDOK);
  MessageBeep(0xFFFF);
  MessageBeep(MB_ICONSTOP);
  // SetCursor returns the cursor it replaces: the arrow at the start, then the wait cursor. The
  // record lists the cursors that were set, hence the opposite order below.
  EXPECT_EQ(SetCursor(LoadCursor(nullptr, IDC_WAIT)), IDC_ARROW);
  EXPECT_EQ(SetCursor(IDC_ARROW), IDC_WAIT);

  ASSERT_EQ(backend.messageBoxes().size(), 1u);
  EXPECT_EQ(backend.messageBoxes()[0].owner, "");
  EXPECT_EQ(backend.messageBoxes()[0].text, "Hello");
  EXPECT_EQ(backend.messageBoxes()[0].caption, "Quorvane");
  EXPECT_EQ(backend.messageBoxes()[0].style, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(backend.beeps(), (std::vector<unsigned>{0xFFFF, MB_ICONSTOP}));
  EXPECT_EQ(backend.cursors(), (std::vector<CursorId>{IDC_WAIT, IDC_ARROW}));
}

// --- Drawing -------------------------------------------------------------------------------

TEST_F(HeadlessTest, DrawingIsRecordedPerWindow) {
  backend.ExpectDialog("Test", [&](Dialog& d) {
    // A dialog unit is 2 pixels in both directions here, giving 280 x 200.
    const Rect client = GetClientRect(&d);  // 140 x 100 dialog units
    EXPECT_EQ(client.right, 280);
    EXPECT_EQ(client.bottom, 200);
    std::unique_ptr<DeviceContext> dc = GetDC(&d);
    SelectObject(*dc, GetStockObject(NULL_PEN));
    SelectObject(*dc, GetStockObject(BLACK_BRUSH));
    Rectangle(*dc, 0, 196, 10, 200);
    // The context is moved into ReleaseDC, so dc must not be used after this.
    ReleaseDC(&d, std::move(dc));
    BeginPaint(d);
    EndPaint(d);

    std::unique_ptr<DeviceContext> nowhere = GetDC(nullptr);
    Rectangle(*nowhere, 0, 0, 5, 5);
    d.UserClick(kOk);
  });
  RunTest();

  using Kind = HeadlessBackend::DrawKind;
  const std::vector<HeadlessBackend::DrawCall> calls = backend.DrawCallsFor("Test");
  // Two selections, one rectangle and one repaint from the BeginPaint and EndPaint pair; getting
  // and releasing the context adds no entry.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(backend.drawCalls().size(), 4u) << "drawing without a window goes nowhere";
  EXPECT_EQ(calls[0].kind, Kind::Select);
  EXPECT_EQ(calls[0].object, NULL_PEN);
  EXPECT_EQ(calls[1].object, BLACK_BRUSH);
  EXPECT_EQ(calls[2].kind, Kind::Rectangle);
  EXPECT_EQ(calls[2].rect.top, 196);
  EXPECT_EQ(calls[2].rect.right, 10);
  EXPECT_EQ(calls[3].kind, Kind::Repaint);
  EXPECT_TRUE(backend.DrawCallsFor("MainWindow").empty());
}

TEST_F(HeadlessTest, ClientRectangleCanBeSetAndIsEmptyWithoutAWindow) {
  const Rect none = GetClientRect(nullptr);
  EXPECT_EQ(none.right - none.left, 0);
  EXPECT_EQ(none.bottom - none.top, 0);
  // The rectangle set here takes the place of the size that would come from the dialog's template.
  backend.SetClientRect(Rect{0, 0, 632, 400});
  Dialog window(kPlainTemplate, RecordingProc, nullptr);
  const Rect client = GetClientRect(&window);
  EXPECT_EQ(client.right, 632);
  EXPECT_EQ(client.bottom, 400);
}

// --- Fatal exit ----------------------------------------------------------------------------

TEST_F(HeadlessTest, FatalExitIsThrownWithItsMessage) {
  // Caught by hand instead of with EXPECT_THROW so that the message in the exception can be
  // compared. The backend keeps its own copy, which is checked after the catch.
  try {
    FatalAppExit(0, "AAARRGGGHHHH!!!!! Out of heap memory!");
    ADD_FAILURE() << "FatalAppExit returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.message, "AAARRGGGHHHH!!!!! Out of heap memory!");
  }
  EXPECT_EQ(backend.fatalMessage(), "AAARRGGGHHHH!!!!! Out of heap memory!");
}

}  // namespace
