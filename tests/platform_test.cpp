// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "platform/services.h"
#include "support/test_dialog.h"

// The rules of the dialog layer, on a Dialog driven directly (no backend, no modal loop).

using namespace test_dialog;

namespace {

using Commands = std::vector<std::pair<int, Notification>>;

// Gives each test its own dialog, built from kTemplate with RecordingProc as its procedure. Tests
// act on the dialog either as the user, through the User... methods, or as the program, through
// calls such as SetDlgItemText, and then compare what reached the procedure. The recorder lives
// outside the fixture and is shared by all tests, so SetUp has to clear it, or messages from an
// earlier test would be counted in the next.
class DialogRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }

  // Carries only control ids and notifications. Tests that care about the kind of message, or
  // about the edit text at its arrival, read recorder().received instead.
  Commands Sent() const { return recorder().Commands(); }
  // Adds entries the way the program does, so filling a list sends nothing. In a sorted list the
  // names go to their sorted places, not necessarily to the end.
  void Fill(int id, std::vector<std::string> names) {
    for (const std::string& name : names) dialog.AddString(id, name);
  }

  Dialog dialog{kTemplate, RecordingProc, nullptr};
};

// --- Controls as the template makes them ---------------------------------------------------

TEST_F(DialogRulesTest, ControlsStartAsTheTemplateMakesThem) {
  ASSERT_EQ(dialog.controls().size(), kTemplate.controls.size());
  EXPECT_EQ(dialog.Find(kOk)->text, "OK");
  EXPECT_EQ(dialog.Find(kLabel)->text, "Label");
  EXPECT_EQ(dialog.Find(kCheck)->text, "Link");
  for (int id : {kList, kQuietList, kSortedCombo, kCombo}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(dialog.Find(id)->items.empty());
    // A selection of -1 means that no entry is selected.
    EXPECT_EQ(dialog.Find(id)->selection, -1);
  }
  for (const ControlState& control : dialog.controls()) {
    SCOPED_TRACE(control.id());
    EXPECT_TRUE(control.enabled);
    EXPECT_FALSE(control.checked);
  }
  // An unknown id gives null, so the tests may dereference Find directly only for ids that the
  // template contains.
  EXPECT_EQ(dialog.Find(999), nullptr);
  EXPECT_TRUE(recorder().received.empty()) << "creating a dialog sends nothing";
}

// --- Notifications: the user's changes, not the program's ----------------------------------

TEST_F(DialogRulesTest, SelectionNotifiesOnlyForTheUser) {
  struct {
    int id;
    bool notifies;
  } cases[] = {
      {kList, true},         // list box with notify
      {kQuietList, false},   // list box without it
      {kSortedCombo, true},  // combo boxes always notify
      {kCombo, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Reset();
    Fill(c.id, {"a", "b", "c"});
    // List boxes and combo boxes have separate messages for the same operation, so the message has
    // to be picked by the kind of control.
    SendDlgItemMessage(dialog, c.id,
                       c.id == kList || c.id == kQuietList ? LB_SETCURSEL : CB_SETCURSEL, 1);
    EXPECT_TRUE(Sent().empty()) << "the program's selection must not notify";
    EXPECT_EQ(dialog.Find(c.id)->selection, 1);

    // Moves from entry 1 to entry 2, so that this is a real change after the program's own
    // selection.
    dialog.UserSelect(c.id, 2);
    EXPECT_EQ(dialog.Find(c.id)->selection, 2);
    // The list box code is compared for combo boxes too. That works because LBN_SELCHANGE and
    // CBN_SELCHANGE have the same value.
    EXPECT_EQ(Sent(), (c.notifies ? Commands{{c.id, LBN_SELCHANGE}} : Commands{}));
  }
}

TEST_F(DialogRulesTest, ChoosingTheSelectedEntryAgainNotifiesAgain) {
  Fill(kCombo, {"a", "b"});
  dialog.UserSelect(kCombo, 0);
  dialog.UserSelect(kCombo, 0);
  EXPECT_EQ(Sent(), (Commands{{kCombo, CBN_SELCHANGE}, {kCombo, CBN_SELCHANGE}}));
}

TEST_F(DialogRulesTest, EditSendsUpdateForUserAndProgramChangesWithTheNewText) {
  dialog.UserEditText(kEdit, "12");
  SetDlgItemText(dialog, kEdit, "34");
  SetDlgItemText(dialog, kEdit, "34");  // an unchanged write still counts
  dialog.UserEditText(kEdit, "34");     // a keystroke that changed nothing does not
  const std::vector<Received>& log = recorder().received;
  // Four writes give three messages: the user's 12, and the program's 34 twice. The user's final
  // 34 equals the text already there and is dropped. The count is asserted first because the
  // entries are indexed afterwards.
  ASSERT_EQ(log.size(), 3u);
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].message, WM_COMMAND);
    EXPECT_EQ(log[i].id, kEdit);
    EXPECT_EQ(log[i].notification, EN_UPDATE);
  }
  EXPECT_EQ(log[0].editText, "12") << "the handler must read the text after the change";
  EXPECT_EQ(log[1].editText, "34");
}

TEST_F(DialogRulesTest, ProgramWritesToStaticsAndButtonsSendNothing) {
  SetDlgItemText(dialog, kLabel, "120");
  SetDlgItemInt(dialog, kLabel, 7, Signedness::Unsigned);
  SetDlgItemText(dialog, kOk, "Fine");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(dialog.Find(kLabel)->text, "7");
  EXPECT_EQ(dialog.Find(kOk)->text, "Fine");
}

// The handler of an edit that writes the field itself must see its own write come back
// before the write returns, with its guard still set.
TEST_F(DialogRulesTest, SetDlgItemIntSendsUpdateBeforeItReturns) {
  recorder().onMessage = [](Dialog& d, const DialogMessage& message) {
    if (message.id != kEdit || message.notification != EN_UPDATE) return true;
    // Even an unchanged program write sends EN_UPDATE, so without this guard the write below would
    // call the handler again and again without end.
    if (recorder().guard) return true;  // our own write: nothing to do
    const unsigned value = GetDlgItemInt(d, kEdit, Signedness::Unsigned);
    recorder().guard = true;
    SetDlgItemInt(d, kEdit, value, Signedness::Unsigned);
    recorder().guard = false;
    return true;
  };

  dialog.UserEditText(kEdit, "007");
  dialog.UserEditText(kEdit, "");  // emptying the field stores 0 and shows 0
  const std::vector<Received>& log = recorder().received;
  // The user's 007 arrives with the guard off, is read as 7 and written back, which sends a second
  // message with the guard on. Emptying the field goes the same way: it reads as 0, and the write
  // brings back the text 0. Two user edits thus make four entries, and a message delivered only
  // after the write had returned would show the guard off.
  struct {
    const char* text;
    bool guard;
  } expected[] = {{"007", false}, {"7", true}, {"", false}, {"0", true}};
  ASSERT_EQ(log.size(), std::size(expected));
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].editText, expected[i].text);
    EXPECT_EQ(log[i].guard, expected[i].guard) << "EN_UPDATE must arrive inside the write";
  }
  EXPECT_EQ(dialog.Find(kEdit)->text, "0");
  EXPECT_FALSE(recorder().guard);
}

TEST_F(DialogRulesTest, CheckBoxTogglesItsMarkBeforeReportingTheClick) {
  std::vector<bool> markWhenClicked;
  // Reads the mark while the click is being handled. The box starts unmarked, so the first click
  // must already see true and the second false.
  recorder().onMessage = [&](Dialog& d, const DialogMessage& message) {
    if (message.id == kCheck) markWhenClicked.push_back(IsDlgButtonChecked(d, kCheck));
    return true;
  };
  dialog.UserClick(kCheck);
  dialog.UserClick(kCheck);
  EXPECT_EQ(markWhenClicked, (std::vector<bool>{true, false}));
  EXPECT_EQ(Sent(), (Commands{{kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}}));

  CheckDlgButton(dialog, kCheck, 1);
  EXPECT_TRUE(IsDlgButtonChecked(dialog, kCheck));
  EXPECT_EQ(Sent().size(), 2u) << "the program's mark must not notify";
}

TEST_F(DialogRulesTest, ClickingAStaticOrAListIsNoCommand) {
  Fill(kList, {"a"});
  dialog.UserClick(kLabel);
  // This list does report selections, but a bare click chooses no entry; choosing goes through
  // UserSelect.
  dialog.UserClick(kList);
  EXPECT_TRUE(Sent().empty());
}

// --- Disabled controls and dialogs ---------------------------------------------------------

struct UserAction {
  const char* name;
  // Takes the dialog as an argument, so that one table serves each test's own dialog.
  std::function<void(Dialog&)> act;
};

// One action for each kind of control that takes input. Selecting entry 0 needs an entry to exist,
// because UserSelect throws for an index outside the list, so the tests using this table fill both
// lists first.
const UserAction kControlActions[] = {
    {"click button", [](Dialog& d) { d.UserClick(kCancel); }},
    {"click check box", [](Dialog& d) { d.UserClick(kCheck); }},
    {"select list entry", [](Dialog& d) { d.UserSelect(kList, 0); }},
    {"select combo entry", [](Dialog& d) { d.UserSelect(kCombo, 0); }},
    {"type into edit", [](Dialog& d) { d.UserEditText(kEdit, "5"); }},
};

TEST_F(DialogRulesTest, DisabledControlTakesNoInputAndSendsNothing) {
  Fill(kList, {"a"});
  Fill(kCombo, {"a"});
  // Here the dialog itself stays enabled and each control refuses input on its own account; the
  // next test turns this round.
  for (int id : {kCancel, kCheck, kList, kCombo, kEdit}) EnableWindow(dialog, id, false);
  for (const UserAction& action : kControlActions) {
    SCOPED_TRACE(action.name);
    action.act(dialog);
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(dialog.Find(kCheck)->checked);
  EXPECT_EQ(dialog.Find(kList)->selection, -1);
  EXPECT_EQ(dialog.Find(kCombo)->selection, -1);
  EXPECT_EQ(dialog.Find(kEdit)->text, "");
  EXPECT_FALSE(dialog.ended());

  EnableWindow(dialog, kCheck, true);
  dialog.UserClick(kCheck);
  EXPECT_EQ(Sent(), (Commands{{kCheck, BN_CLICKED}})) << "enabling again restores input";
}

TEST_F(DialogRulesTest, DisabledDialogTakesNoInputAndSendsNothing) {
  Fill(kList, {"a"});
  Fill(kCombo, {"a"});
  dialog.SetEnabled(false);
  for (const UserAction& action : kControlActions) {
    SCOPED_TRACE(action.name);
    action.act(dialog);
  }
  // Keys and closing are aimed at the dialog and not at one control, so they are tried only here.
  // The check below reads the full log, because a WM_CLOSE is not a command.
  dialog.UserKey(DialogKey::Enter);
  dialog.UserKey(DialogKey::Escape);
  dialog.UserClose();
  EXPECT_TRUE(recorder().received.empty());
  EXPECT_FALSE(dialog.Find(kCheck)->checked);
  EXPECT_FALSE(dialog.ended());
}

TEST_F(DialogRulesTest, ProgramWriteToDisabledEditStillSendsUpdate) {
  EnableWindow(dialog, kEdit, false);
  // Disabling shuts out the user, not the program: the write goes through and notifies as it would
  // on an enabled field.
  SetDlgItemInt(dialog, kEdit, 1, Signedness::Unsigned);
  EXPECT_EQ(Sent(), (Commands{{kEdit, EN_UPDATE}}));
  EXPECT_EQ(dialog.Find(kEdit)->text, "1");
}

// --- Lists ---------------------------------------------------------------------------------

TEST_F(DialogRulesTest, SortedListInsertsInNameOrderIgnoringCase) {
  // Windows-1252: "\xFC" is u-umlaut, "\xC9"/"\xE9" are capital and small e-acute, which fold
  // together and sort after every ASCII letter.
  struct {
    const char* name;
    int index;  // where it goes
  } additions[] = {
      {"Z\xFCrich", 0},  {"bern", 0},  {"Basel", 0},
      {"\xC9tampes", 3}, {"aarau", 0}, {"\xE9tampes", 5},  // equal names keep their order
  };
  // Each index is the place at the moment of insertion. After the first four additions the list is
  // Basel, bern, Zürich, Étampes. Then aarau goes to 0 and moves the capital form to 4, so the
  // equal small form lands behind it at 5.
  for (const auto& addition : additions) {
    SCOPED_TRACE(addition.name);
    EXPECT_EQ(SendDlgItemMessage(dialog, kSortedCombo, CB_ADDSTRING, addition.name),
              addition.index);
  }
  EXPECT_EQ(dialog.Find(kSortedCombo)->items,
            (std::vector<std::string>{"aarau", "Basel", "bern", "Z\xFCrich", "\xC9tampes",
                                      "\xE9tampes"}));
}

TEST_F(DialogRulesTest, UnsortedListAppends) {
  // The names arrive as c, b, a, so a list that sorted them would return other indices and another
  // order.
  for (int i = 0; i < 3; ++i) {
    const std::string name(1, static_cast<char>('c' - i));
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, name), i);
  }
  EXPECT_EQ(dialog.Find(kCombo)->items, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(DialogRulesTest, SortedInsertionBeforeTheSelectionKeepsTheSelectedEntry) {
  Fill(kSortedCombo, {"m", "x"});
  SendDlgItemMessage(dialog, kSortedCombo, CB_SETCURSEL, 0);
  // The a goes in front of the selected m and moves it from 0 to 1, so the selection index has to
  // move along. The z goes behind it and changes nothing.
  Fill(kSortedCombo, {"a", "z"});
  EXPECT_EQ(SendDlgItemMessage(dialog, kSortedCombo, CB_GETCURSEL), 1);
  EXPECT_EQ(SendDlgItemMessage(dialog, kSortedCombo, CB_GETLBTEXT, 1), "m");
}

TEST_F(DialogRulesTest, ResetContentClearsEntriesAndSelection) {
  Fill(kList, {"a", "b"});
  dialog.UserSelect(kList, 1);
  SendDlgItemMessage(dialog, kList, LB_RESETCONTENT);
  EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCOUNT), 0);
  EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL), -1);
  Fill(kList, {"c"});
  EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL), -1)
      << "a refilled list must not inherit the old selection";
}

TEST_F(DialogRulesTest, SelectionAndTextReadsStayInsideTheList) {
  Fill(kCombo, {"a", "b"});
  struct {
    int set;
    int expected;
  } cases[] = {{1, 1}, {-1, -1}, {2, -1}, {0, 0}, {99, -1}};
  // The order of the cases matters. The 99 follows a valid selection of 0, so reading -1 shows
  // that an index outside the list clears the selection and does not merely leave it alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, c.set);
    EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETCURSEL), c.expected);
  }
  EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETLBTEXT, 1), "b");
  EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETLBTEXT, 2), "");
  EXPECT_EQ(SendDlgItemMessage(dialog, kCombo, CB_GETLBTEXT, -1), "");
}

// --- Keys, close and paint -----------------------------------------------------------------

TEST(DialogKeysTest, EnterAndEscapeSendTheirIds) {
  struct {
    const DialogTemplate* dialogTemplate;
    DialogKey key;
    int id;
  } cases[] = {
      {&kTemplate, DialogKey::Enter, kOk},  // the default push button
      {&kTemplate, DialogKey::Escape, IDCANCEL},
      {&kPlainTemplate, DialogKey::Enter, IDOK},  // no default push button
      {&kPlainTemplate, DialogKey::Escape, IDCANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dialogTemplate->name) +
                 (c.key == DialogKey::Enter ? " Enter" : " Esc"));
    Reset();
    // Returning true marks each message as handled, so no fallback message can follow and blur the
    // count.
    recorder().onMessage = [](Dialog&, const DialogMessage&) { return true; };
    Dialog dialog(*c.dialogTemplate, RecordingProc, nullptr);
    dialog.UserKey(c.key);
    EXPECT_EQ(recorder().Commands(), (Commands{{c.id, BN_CLICKED}}));
    EXPECT_FALSE(dialog.ended()) << "the layer itself closes nothing";
  }
}

TEST_F(DialogRulesTest, EnterWithADisabledDefaultButtonSendsNothing) {
  // The fallback to IDOK is for templates without a default button. One that exists but is
  // disabled blocks the key.
  EnableWindow(dialog, kOk, false);
  dialog.UserKey(DialogKey::Enter);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DialogRulesTest, CloseReachesTheProcedureAndFallsBackToCancel) {
  // Returning false leaves the close unhandled, which makes the dialog follow WM_CLOSE with a
  // Cancel command.
  recorder().onMessage = [](Dialog&, const DialogMessage&) { return false; };
  dialog.UserClose();
  const std::vector<Received>& log = recorder().received;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, WM_CLOSE);
  EXPECT_EQ(log[1].message, WM_COMMAND);
  EXPECT_EQ(log[1].id, IDCANCEL);

  Reset();
  recorder().onMessage = [](Dialog& d, const DialogMessage& message) {
    // Ends the dialog from within the handler and reports the close as handled, so the Cancel
    // command must not follow.
    if (message.message == WM_CLOSE) EndDialog(d, 0);
    return true;
  };
  Dialog handled(kTemplate, RecordingProc, nullptr);
  handled.UserClose();
  EXPECT_EQ(recorder().received.size(), 1u) << "a handled close is not followed by Cancel";
  EXPECT_TRUE(handled.ended());
}

TEST(DialogCloseTest, WindowWithoutSystemMenuCannotBeClosedFromOutside) {
  Reset();
  Dialog dialog(kPlainTemplate, RecordingProc, nullptr);
  // The procedure is not even asked: no WM_CLOSE arrives, and so no Cancel either.
  dialog.UserClose();
  EXPECT_TRUE(recorder().received.empty());
}

TEST_F(DialogRulesTest, PaintSendsPaint) {
  dialog.Paint();
  ASSERT_EQ(recorder().received.size(), 1u);
  EXPECT_EQ(recorder().received[0].message, WM_PAINT);
}

// --- The view, ending, and faults of the caller --------------------------------------------

struct RecordingView : DialogView {
  // Holds one id for each callback, in order, so repeated changes to a control remain countable.
  std::vector<int> changed;
  std::vector<bool> enabled;
  // A count and not a flag, so that being told twice about the end would show.
  int ended = 0;
  void ControlChanged(const ControlState& control) override { changed.push_back(control.id()); }
  void EnabledChanged(bool value) override { enabled.push_back(value); }
  void Ended() override { ++ended; }
};

TEST_F(DialogRulesTest, ViewHearsOfEveryChange) {
  RecordingView view;
  dialog.SetView(&view);
  SetDlgItemText(dialog, kLabel, "x");
  SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, "a");
  SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0);
  SendDlgItemMessage(dialog, kCombo, CB_RESETCONTENT);
  CheckDlgButton(dialog, kCheck, 1);
  EnableWindow(dialog, kEdit, false);
  dialog.UserClick(kCheck);
  // Seven calls give seven entries. The combo box appears three times, for the added entry, the
  // selection and the reset, and the check box twice, once for the program's mark and once for the
  // user's click. Disabling the edit counts as a change as well.
  EXPECT_EQ(view.changed,
            (std::vector<int>{kLabel, kCombo, kCombo, kCombo, kCheck, kEdit, kCheck}));

  dialog.SetEnabled(false);
  dialog.SetEnabled(true);
  EXPECT_EQ(view.enabled, (std::vector<bool>{false, true}));

  EXPECT_EQ(view.ended, 0);
  EndDialog(dialog, 42);
  EXPECT_EQ(view.ended, 1);
  EXPECT_TRUE(dialog.ended());
  EXPECT_EQ(dialog.result(), 42);
}

TEST_F(DialogRulesTest, EndedDialogTakesNoInput) {
  EndDialog(dialog, 0);
  // Drops whatever ending the dialog may have sent, so that only the user actions below are
  // measured.
  Reset();
  dialog.UserClick(kCheck);
  dialog.UserKey(DialogKey::Escape);
  dialog.UserEditText(kEdit, "1");
  EXPECT_TRUE(recorder().received.empty());
}

TEST_F(DialogRulesTest, UserActionOnSomethingThatIsNotThereIsAScriptFault) {
  Fill(kList, {"a"});
  EXPECT_THROW(dialog.UserClick(999), std::logic_error);
  EXPECT_THROW(dialog.UserSelect(kList, 1), std::logic_error);
  // The program may set -1 to clear a selection, but a user can only choose an entry that exists.
  EXPECT_THROW(dialog.UserSelect(kList, -1), std::logic_error);
  EXPECT_THROW(dialog.UserSelect(kCheck, 0), std::logic_error);
  EXPECT_THROW(dialog.UserEditText(kLabel, "x"), std::logic_error);
  EXPECT_TRUE(recorder().received.empty());
}

// --- Narrow edits --------------------------------------------------------------------------

TEST_F(DialogRulesTest, EditWithoutScrollingRefusesTextThatDoesNotFit) {
  // Stands in for measuring text in a font: here up to five characters fit. The last argument is
  // the pointer handed to the callback, which has no use for it.
  dialog.SetFits([](const Dialog&, const ControlState&, std::string_view text,
                    void*) { return text.size() <= 5; },
                 nullptr);
  dialog.UserEditText(kNarrowEdit, "12345");
  dialog.UserEditText(kNarrowEdit, "123456");  // refused: text stays, nothing is sent
  EXPECT_EQ(dialog.Find(kNarrowEdit)->text, "12345");
  dialog.UserEditText(kEdit, "123456789");  // a scrolling edit takes any length
  EXPECT_EQ(dialog.Find(kEdit)->text, "123456789");
  // Of three edits only the two accepted ones are reported.
  EXPECT_EQ(Sent(), (Commands{{kNarrowEdit, EN_UPDATE}, {kEdit, EN_UPDATE}}));
}

// --- Dialog-item text and numbers ----------------------------------------------------------

TEST_F(DialogRulesTest, GetDlgItemIntReadsUnsignedDecimalsElseZero) {
  struct {
    const char* text;
    unsigned expected;
  } cases[] = {
      {"0", 0},           {"120", 120}, {"65535", 65535}, {"00042", 42},
      {"  17", 17},       {"17  ", 17}, {" 17 ", 17},     {"", 0},  // no number
      {"   ", 0},                                                   // blanks only
      {"65536", 0},                                                 // beyond 16 bits
      {"99999999999", 0}, {"-1", 0},                                // no sign when unsigned
      {"+1", 0},          {"12a", 0},                               // trailing garbage
      {"1 2", 0},                                                   // two numbers
      {"a12", 0},         {"\t5", 0},                               // only spaces count as blanks
  };
  // A result of 0 can mean either the number 0 or text that is no number. The case 99999999999
  // tells refusal from wrapping: its low 16 bits would give 59391, whereas 65536 would wrap to 0
  // anyway.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    SetDlgItemText(dialog, kEdit, c.text);
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, Signedness::Unsigned), c.expected);
  }
}

TEST_F(DialogRulesTest, GetDlgItemIntSignedGivesTheSixteenBitPattern) {
  struct {
    const char* text;
    unsigned expected;
  } cases[] = {
      {"5", 5},     {"-1", 0xFFFF}, {"-32768", 0x8000}, {"32767", 32767}, {"-0", 0},
      {"32768", 0}, {"-32769", 0},  {"- 1", 0},         {"--1", 0},
  };
  // Negative numbers come back as their 16-bit pattern in an unsigned result, so -1 reads as 65535
  // and -32768 as 32768. Text outside -32768 to 32767 gives 0, and the minus must stand directly
  // before the digits.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    SetDlgItemText(dialog, kEdit, c.text);
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, Signedness::Signed), c.expected);
  }
}

TEST_F(DialogRulesTest, SetDlgItemIntShowsTheSixteenBitValue) {
  struct {
    unsigned value;
    Signedness signedness;
    const char* shown;
  } cases[] = {
      {0, Signedness::Unsigned, "0"},
      {65535, Signedness::Unsigned, "65535"},
      {65536, Signedness::Unsigned, "0"},
      {static_cast<unsigned>(-1), Signedness::Unsigned, "65535"},  // a time of -1
      {static_cast<unsigned>(-120), Signedness::Unsigned, "65416"},
      {65535, Signedness::Signed, "-1"},
      {32768, Signedness::Signed, "-32768"},
      {32767, Signedness::Signed, "32767"},
  };
  // The value is first cut to its low 16 bits, then shown according to the signedness. So 65536
  // shows as 0 and -120 as 65536 - 120 = 65416, while 65535 shows as -1 when signed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SetDlgItemInt(dialog, kEdit, c.value, c.signedness);
    EXPECT_EQ(dialog.Find(kEdit)->text, c.shown);
    // Reading back with the same signedness gives the low 16 bits, including for values shown with
    // a minus.
    EXPECT_EQ(GetDlgItemInt(dialog, kEdit, c.signedness), c.value & 0xFFFF);
  }
}

TEST_F(DialogRulesTest, GetDlgItemTextTakesAtMostLimitMinusOneCharacters) {
  SetDlgItemText(dialog, kEdit, "abcdef");
  struct {
    int limit;
    const char* expected;
  } cases[] = {{100, "abcdef"}, {7, "abcdef"}, {6, "abcde"}, {2, "a"}, {1, ""}, {0, ""}};
  // The limit includes room for a terminator, as with a C buffer: 6 yields five characters. With 1
  // or 0 no room is left for text, and 0 must not turn into a negative length.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    EXPECT_EQ(GetDlgItemText(dialog, kEdit, c.limit), c.expected);
  }
  const std::string long_name(150, 'x');
  SetDlgItemText(dialog, kEdit, long_name);
  EXPECT_EQ(GetDlgItemText(dialog, kEdit, 99).size(), 98u);
}

// --- Dialog units --------------------------------------------------------------------------

TEST(DialogUnitsTest, ConvertWithMulDivRounding) {
  struct {
    int units;
    int fontSize;
    bool horizontal;
    int pixels;
  } cases[] = {
      {316, 8, true, 632}, {200, 16, false, 400}, {3, 7, true, 5},  // 5.25 rounds down
      {2, 7, true, 4},                                              // 3.5 rounds up
      {13, 15, false, 24},                                          // 24.375
      {1, 12, false, 2},                                            // 1.5 rounds up
      {-2, 7, true, -4},                                            // -3.5 rounds away from zero
      {0, 8, true, 0},
  };
  // Across, the result is units * fontSize / 4, and down it is units * fontSize / 8. So 3 units at
  // 7 are 21 / 4 = 5.25, which gives 5, and 13 units at 15 are 195 / 8 = 24.375, which gives 24.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(c.horizontal ? DialogUnitsToPixelsX(c.units, c.fontSize)
                           : DialogUnitsToPixelsY(c.units, c.fontSize),
              c.pixels);
  }
}

TEST(DialogUnitsTest, RectanglesConvertEdgesLayoutsConvertPositionAndSize) {
  // Each edge is converted by itself: across 1 * 6 / 4 = 1.5 becomes 2 and 2 * 6 / 4 is exactly 3,
  // so the rectangle is one pixel wide. Converted as position and size it is two wide, so the two
  // functions cannot replace each other.
  const Rect edges = DialogUnitsToPixels({1, 1, 2, 3}, 6, 12);
  EXPECT_EQ(edges.left, 2);    // 1.5
  EXPECT_EQ(edges.top, 2);     // 1.5
  EXPECT_EQ(edges.right, 3);   // 3
  EXPECT_EQ(edges.bottom, 5);  // 4.5
  // The same window as position 1 and size 1 horizontally: both halves round up.
  const Rect layout = DialogLayoutToPixels(1, 1, 1, 2, 6, 12);
  EXPECT_EQ(layout.left, 2);
  EXPECT_EQ(layout.right, 4);
  EXPECT_EQ(layout.top, 2);
  EXPECT_EQ(layout.bottom, 5);

  // Position and size are converted first and then added: 6 + 632 = 638 across and 26 + 400 = 426
  // down.
  const Rect mainWindow = DialogLayoutToPixels(3, 13, 316, 200, 8, 16);
  EXPECT_EQ(mainWindow.left, 6);
  EXPECT_EQ(mainWindow.top, 26);
  EXPECT_EQ(mainWindow.right, 638);
  EXPECT_EQ(mainWindow.bottom, 426);
}

}  // namespace

namespace {

// The command-line program runs the core without any backend.
TEST(NoBackendTest, ServicesWithoutABackendStayHarmless) {
  // The expectations below hold only while no backend is installed, so the test stops here if
  // there is one.
  ASSERT_FALSE(HasBackend());
  EXPECT_THROW(DialogBox({}, kTemplate, nullptr, RecordingProc), std::logic_error);
  EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK), IDOK);
  OpenFileName request;
  // With nobody to ask, the call must report failure and leave the caller's file name untouched.
  request.file = "kept";
  EXPECT_FALSE(GetOpenFileName(request));
  EXPECT_EQ(request.file, "kept");
  // There is no result to check; the call only has to return.
  MessageBeep(0xFFFF);
  Dialog window(kTemplate, RecordingProc, nullptr);
  const Rect client = GetClientRect(&window);
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
  // Even without a backend the caller gets a context it can draw on. The pointer is asserted
  // before the drawing call dereferences it.
  std::unique_ptr<DeviceContext> dc = GetDC(&window);
  ASSERT_NE(dc, nullptr);
  Rectangle(*dc, 0, 0, 1, 1);
}

TEST(NoBackendDeathTest, FatalExitEndsTheProgramWithItsMessage) {
  // The exit happens in a child process, so the test run itself goes on. The pattern need only
  // match part of what the child writes to its error output, and it stops before the punctuation
  // that could have a meaning in a regular expression.
  EXPECT_EXIT(FatalAppExit(0, "No LF after CR!!!! (well, this is better than a GP fault)"),
              ::testing::ExitedWithCode(1), "No LF after CR");
}

}  // namespace
