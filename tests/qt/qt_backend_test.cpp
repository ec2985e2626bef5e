// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QExposeEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/device_context.h"
#include "platform/services.h"
#include "support/qt_test_support.h"
#include "support/temp_dir.h"
#include "ui/progress_bar.h"

// The dialog rules behind real widgets: a small dialog with every kind of control, driven with
// real mouse and key events while its modal loop runs.

namespace {

// --- The test dialog -----------------------------------------------------------------------

enum : int {
  kOk = 500,      // default push button
  kCancel = 501,  // push button
  kOpenChild = 502,
  kCheck = 102,
  kEdit = 103,        // scrolls horizontally
  kNarrowEdit = 104,  // does not scroll
  kLeft = 110,
  kRight = 111,
  kCentre = 112,
  kList = 120,   // sorted, notifies
  kCombo = 121,  // sorted
};

constexpr ControlTemplate kControls[] = {
    {ControlKind::DefPushButton, kOk, "OK", 160, 100, 35, 14, kTabStop},
    {ControlKind::PushButton, kCancel, "Cancel", 120, 100, 35, 14, kTabStop},
    {ControlKind::PushButton, kOpenChild, "Child", 80, 100, 35, 14, kTabStop},
    {ControlKind::FrameRect, -1, "", 150, 30, 45, 30},
    {ControlKind::GroupBox, -1, "Group", 4, 58, 100, 38, kGroup},
    {ControlKind::AutoCheckBox, kCheck, "Mark", 10, 68, 40, 12, kTabStop},
    {ControlKind::Edit, kEdit, "", 10, 82, 60, 12, kBorder | kTabStop | kAutoHScroll},
    {ControlKind::Edit, kNarrowEdit, "", 74, 82, 24, 12, kBorder | kTabStop},
    {ControlKind::Static, kLeft, "Left", 106, 30, 40, 10},
    {ControlKind::Static, kRight, "Right", 106, 42, 40, 10, kNoStyle, TextAlign::Right},
    {ControlKind::Static, kCentre, "Centre", 106, 54, 40, 10, kNoStyle, TextAlign::Center},
    {ControlKind::ListBox, kList, "", 4, 4, 70, 50,
     kNotify | kSorted | kHasStrings | kVScrollAlways | kBorder | kTabStop},
    {ControlKind::ComboBox, kCombo, "", 80, 4, 60, 60,
     kDropDownList | kHasStrings | kSorted | kVScroll | kTabStop},
};
const DialogTemplate kTemplate = {
    "QtTest", "Qt test", 10, 10, 200, 120, kCaption | kSysMenu | kModalFrame, kControls};

// No default button and no system menu.
constexpr ControlTemplate kPlainControls[] = {
    {ControlKind::PushButton, kOk, "Done", 4, 4, 30, 14, kTabStop},
    {ControlKind::Edit, kEdit, "", 4, 20, 50, 12, kBorder | kTabStop | kAutoHScroll},
};
const DialogTemplate kPlainTemplate = {
    "Plain", "Plain", 20, 20, 60, 36, kCaption | kModalFrame, kPlainControls};

struct Received {
  MessageId message;
  int id;
  Notification notification;
};

// What the procedure saw and does; reset for every test.
struct Script {
  std::vector<Received> received;
  Dialog* dialog = nullptr;  // the test dialog while it runs
  std::function<void(Dialog&)> onInit;
  // Runs after recording; returns whether the message was handled. Without it 500 and 501
  // end the dialog with their id and WM_CLOSE ends it with 0.
  std::function<bool(Dialog&, const DialogMessage&)> onMessage;

  std::vector<std::pair<int, Notification>> Commands() const {
    std::vector<std::pair<int, Notification>> commands;
    for (const Received& entry : received) {
      if (entry.message == WM_COMMAND) commands.emplace_back(entry.id, entry.notification);
    }
    return commands;
  }
  size_t Count(MessageId message) const {
    return static_cast<size_t>(
        std::count_if(received.begin(), received.end(),
                      [message](const Received& r) { return r.message == message; }));
  }
};

Script script;

bool TestProc(Dialog& dialog, const DialogMessage& message) {
  script.received.push_back({message.message, message.id, message.notification});
  if (message.message == WM_INITDIALOG) {
    script.dialog = &dialog;
    if (script.onInit) script.onInit(dialog);
  }
  if (script.onMessage) return script.onMessage(dialog, message);
  if (message.message == WM_COMMAND && (message.id == kOk || message.id == kCancel)) {
    EndDialog(dialog, message.id);
  }
  if (message.message == WM_CLOSE) EndDialog(dialog, 0);
  // As the route planner window paints: the window drawn afresh, nothing of its own.
  if (message.message == WM_PAINT) {
    BeginPaint(dialog);
    EndPaint(dialog);
    return false;
  }
  return true;
}

bool PlainProc(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_COMMAND && message.id == kOk) EndDialog(dialog, kOk);
  return true;
}

void FillNames(Dialog& dialog) {
  for (const char* name : {"charlie", "Alpha", "bravo", "Z\xFCrich"}) {
    SendDlgItemMessage(dialog, kList, LB_ADDSTRING, name);
    SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, name);
  }
}

QStringList Entries(const ControlState& control) {
  QStringList entries;
  for (const std::string& item : control.items) entries.append(QString::fromLatin1(item));
  return entries;
}

void Click(QDialog* window, int id) {
  QTest::mouseClick(FindControl<QPushButton>(window, id), Qt::LeftButton);
}

class QtDialogTest : public QtBackendTest {
 protected:
  QtDialogTest() { script = Script{}; }

  int Run(const DialogTemplate& dialogTemplate = kTemplate, Dialog* owner = nullptr) {
    return DialogBox({}, dialogTemplate, owner, TestProc);
  }
  const ControlState& State(int id) const { return *script.dialog->Find(id); }
};

// --- What the widgets show -----------------------------------------------------------------

TEST_F(QtDialogTest, WidgetsShowTheTemplateAndTheProgramsWrites) {
  script.onInit = [](Dialog& dialog) {
    FillNames(dialog);
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1);
    SetDlgItemText(dialog, kRight, "Gr\xFC\xDF");
  };
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    EXPECT_EQ(window->windowTitle(), "Qt test");
    auto* ok = FindControl<QPushButton>(window, kOk);
    auto* cancel = FindControl<QPushButton>(window, kCancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_FALSE(cancel->autoDefault());
    EXPECT_EQ(cancel->text(), "Cancel");

    const struct {
      int id;
      QString text;
      Qt::Alignment alignment;
    } labels[] = {
        {kLeft, "Left", Qt::AlignLeft},
        {kRight, "Gr\u00FC\u00DF", Qt::AlignRight},
        {kCentre, "Centre", Qt::AlignHCenter},
    };
    for (const auto& label : labels) {
      SCOPED_TRACE(label.id);
      auto* widget = FindControl<QLabel>(window, label.id);
      ASSERT_NE(widget, nullptr);
      EXPECT_EQ(widget->text(), label.text);
      EXPECT_EQ(widget->alignment() & Qt::AlignHorizontal_Mask, label.alignment);
    }

    // Sorted lists show their entries in the order of the name comparison, decoded from
    // Windows-1252.
    const QStringList sorted = {"Alpha", "bravo", "charlie", "Z\u00FCrich"};
    auto* list = FindControl<QListWidget>(window, kList);
    EXPECT_EQ(Entries(list), sorted);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // No entry shows cut off: the list is as high as a whole number of entries.
    EXPECT_EQ(list->viewport()->height() % list->sizeHintForRow(0), 0);
    EXPECT_LE(list->height(), window->height() * 50 / 120);  // 50 of the dialog's 120 units
    auto* combo = FindControl<QComboBox>(window, kCombo);
    EXPECT_EQ(Entries(combo), sorted);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_FALSE(combo->isEditable());

    auto* group = window->findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Group");
    // The group box is drawn behind the check box inside it, not as its container.
    EXPECT_EQ(FindControl<QCheckBox>(window, kCheck)->parentWidget(), window);
    EXPECT_TRUE(group->geometry().contains(FindControl(window, kCheck)->geometry()));

    // The program's own writes notified nothing.
    EXPECT_TRUE(script.Commands().empty());
    Click(window, kOk);
  });
  EXPECT_EQ(Run(), kOk);
}

TEST_F(QtDialogTest, StaticTextALittleTooWideIsShownWhole) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    auto* label = FindControl<QLabel>(window, kLeft);
    EXPECT_EQ(label->font(), window->font());  // "Left" fits as it is
    // A text some 10% wider than the label in the dialog font.
    std::string text = "Time";
    while (QFontMetrics(window->font()).horizontalAdvance(QString::fromStdString(text)) <
           label->width() * 11 / 10) {
      text += 's';
    }
    SetDlgItemText(*script.dialog, kLeft, text);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, ListsFollowEveryInsertionAndReset) {
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog& dialog = *script.dialog;
    auto* list = FindControl<QListWidget>(window, kList);
    auto* combo = FindControl<QComboBox>(window, kCombo);
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      SendDlgItemMessage(dialog, kList, LB_RESETCONTENT);
      SendDlgItemMessage(dialog, kCombo, CB_RESETCONTENT);
      for (int i = 0; i < 150; ++i) {
        std::string name(1 + random() % 4, 'a');
        for (char& c : name) c = static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 5);
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, name);
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, name);
      }
      EXPECT_EQ(Entries(list), Entries(State(kList)));
      EXPECT_EQ(Entries(combo), Entries(State(kCombo)));
    }
    Click(window, kOk);
  });
  Run();
}

// Counts the paint events a widget receives.
class PaintCount final : public QObject {
 public:
  explicit PaintCount(QObject* watched) { watched->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// A list filled anew, as the route list is on every "Go": its scroll bar on screen is what the
// bar draws for the new entries, and is not painted again where that is what it showed.
TEST_F(QtDialogTest, ListScrollBarShowsItsEntriesAndRepaintsOnlyWhenItsLookChanges) {
  script.onInit = FillNames;
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog& dialog = *script.dialog;
    auto* list = FindControl<QListWidget>(window, kList);
    QScrollBar* bar = list->verticalScrollBar();
    const int fit = list->viewport()->height() / list->sizeHintForRow(0);
    ASSERT_GT(fit, 2);
    const struct {
      int entries;
      bool repainted;
    } fillings[] = {
        {1, false},  // from the four names of the start: the page step alone changes
        {2, false},       {fit, false},    {fit + 1, true},  // a handle appears
        {fit * 3, true},                                     // and shrinks
        {fit * 3, false}, {fit - 1, true},                   // the handle fills the groove again
    };
    for (const auto& filling : fillings) {
      SCOPED_TRACE(filling.entries);
      PaintCount count(bar);
      SendDlgItemMessage(dialog, kList, LB_RESETCONTENT);
      for (int i = 0; i < filling.entries; ++i) {
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, "Station " + std::to_string(100 + i));
      }
      // The list lays its entries out when it paints, which may leave its scroll bar to the
      // next pass.
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_EQ(count.paints > 0, filling.repainted) << count.paints << " paints";
      const QRect onScreen(bar->mapTo(window, QPoint(0, 0)), bar->size());
      EXPECT_EQ(ScreenImage(window).copy(onScreen).convertToFormat(QImage::Format_RGB32),
                bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    Click(window, kOk);
  });
  Run();
}

// The template's height of a drop-down list is the height with its list dropped down.
TEST_F(QtDialogTest, DroppedDownListKeepsToItsTemplateHeight) {
  script.onInit = [](Dialog& dialog) {
    for (int i = 0; i < 100; ++i) {
      SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, "Station " + std::to_string(i));
    }
  };
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    auto* combo = FindControl<QComboBox>(window, kCombo);
    const int droppedHeight = window->height() * 60 / 120;  // 60 of the dialog's 120 units
    EXPECT_LT(combo->height(), droppedHeight);
    combo->showPopup();
    const QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(combo->height() + popup->height(), droppedHeight + 2);
    EXPECT_GT(popup->height(), droppedHeight / 2);
    combo->hidePopup();
    Click(window, kOk);
  });
  Run();
}

// --- The user's actions versus the program's ----------------------------------------------

TEST_F(QtDialogTest, ListAndComboNotifyTheUsersChoiceOnly) {
  script.onInit = FillNames;
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog& dialog = *script.dialog;
    auto* list = FindControl<QListWidget>(window, kList);
    using Commands = std::vector<std::pair<int, Notification>>;

    ClickListEntry(list, 2);
    EXPECT_EQ(script.Commands(), (Commands{{kList, LBN_SELCHANGE}}));
    EXPECT_EQ(State(kList).selection, 2);
    // Clicking the selected entry again is a choice too, and one click is one notification.
    ClickListEntry(list, 2);
    ClickListEntry(list, 0);
    EXPECT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(State(kList).selection, 0);

    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 3);
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_TRUE(list->item(3)->isSelected());

    auto* combo = FindControl<QComboBox>(window, kCombo);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(State(kCombo).selection, 0);
    ChooseFromPopup(combo, 3);
    EXPECT_EQ(State(kCombo).selection, 3);
    EXPECT_EQ(combo->currentIndex(), 3);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 1);
    EXPECT_EQ(combo->currentIndex(), 1);

    EXPECT_EQ(script.Commands(), (Commands{{kList, LBN_SELCHANGE},
                                           {kList, LBN_SELCHANGE},
                                           {kList, LBN_SELCHANGE},
                                           {kCombo, CBN_SELCHANGE},
                                           {kCombo, CBN_SELCHANGE}}));
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, EditReportsEveryChangeTheProgramsWriteBeforeItReturns) {
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    auto* edit = FindControl<QLineEdit>(window, kEdit);
    QTest::keyClicks(edit, "ab");
    EXPECT_EQ(State(kEdit).text, "ab");
    EXPECT_EQ(script.Commands().size(), 2u);

    SetDlgItemText(*script.dialog, kEdit, "xyz");
    ASSERT_EQ(script.Commands().size(), 3u);
    EXPECT_EQ(script.Commands().back(), std::make_pair(int{kEdit}, EN_UPDATE));
    EXPECT_EQ(edit->text(), "xyz");
    Click(window, kOk);
  });
  Run();
}

// The program writes the edit back on every keystroke, as a number field writes back what it
// read: here without leading zeros and upper-cased.
TEST_F(QtDialogTest, RewritingTheEditKeepsTheCursorWhereTheUserTypes) {
  bool writing = false;
  script.onMessage = [&writing](Dialog& dialog, const DialogMessage& message) {
    if (message.message == WM_COMMAND && message.id == kEdit && !writing) {
      QString text = QString::fromLatin1(GetDlgItemText(dialog, kEdit, 100));
      while (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
      writing = true;
      SetDlgItemText(dialog, kEdit, text.toUpper().toStdString());
      writing = false;
    }
    if (message.message == WM_COMMAND && message.id == kOk) EndDialog(dialog, kOk);
    return true;
  };
  // Keys: letters and digits are typed, '^' is Home, '>' Right.
  const struct {
    const char* keys;
    const char* shown;
    int cursor;
  } cases[] = {
      {"abcd", "ABCD", 4}, {"ab^>xy", "AXYB", 3},  // typed in the middle, rewritten whole
      {"45^0", "45", 0},                           // the zero vanishes before the cursor
      {"45^01", "145", 1}, {"4^>0", "40", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      auto* edit = FindControl<QLineEdit>(window, kEdit);
      edit->setFocus();
      for (const char* key = c.keys; *key != '\0'; ++key) {
        if (*key == '^') {
          QTest::keyClick(edit, Qt::Key_Home);
        } else if (*key == '>') {
          QTest::keyClick(edit, Qt::Key_Right);
        } else {
          TypeText(edit, QString(QLatin1Char(*key)));
        }
      }
      EXPECT_EQ(edit->text(), c.shown);
      EXPECT_EQ(edit->cursorPosition(), c.cursor);
      Click(window, kOk);
    });
    Run();
  }
}

TEST_F(QtDialogTest, EditWithoutScrollingTakesOnlyWhatItCanShow) {
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    auto* narrow = FindControl<QLineEdit>(window, kNarrowEdit);
    // A short number shows whole (the font's widest overhangs, of glyphs not typed, do not
    // count against it).
    QTest::keyClicks(narrow, "100");
    EXPECT_EQ(narrow->text(), "100");
    QTest::keyClick(narrow, Qt::Key_A, Qt::ControlModifier);
    script.received.clear();

    const QString typed(40, QLatin1Char('W'));
    QTest::keyClicks(narrow, typed);
    const QString shown = narrow->text();
    EXPECT_GT(shown.size(), 0);
    EXPECT_LT(shown.size(), typed.size());
    EXPECT_EQ(QString::fromLatin1(State(kNarrowEdit).text), shown);
    // Everything it took is on view: with the cursor at the end, the first character still
    // sits at the left edge.
    narrow->end(false);
    EXPECT_EQ(narrow->cursorPositionAt(narrow->contentsRect().topLeft() + QPoint(4, 4)), 0);
    // Only accepted keystrokes were reported.
    EXPECT_EQ(script.Commands().size(), static_cast<size_t>(shown.size()));

    auto* wide = FindControl<QLineEdit>(window, kEdit);
    QTest::keyClicks(wide, typed);
    EXPECT_EQ(wide->text(), typed);
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, TypedTextIsStoredInWindows1252) {
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    auto* edit = FindControl<QLineEdit>(window, kEdit);
    // The euro sign is byte 0x80; a-macron has no byte and becomes "?".
    TypeText(edit, QString::fromUtf8("Z\u00FCrich \u20AC \u0101"));
    EXPECT_EQ(State(kEdit).text, "Z\xFCrich \x80 ?");
    EXPECT_EQ(edit->text(), QString::fromUtf8("Z\u00FCrich \u20AC ?"));
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, CheckBoxMarkChangesOnlyThroughTheDialog) {
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    auto* check = FindControl<QCheckBox>(window, kCheck);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(State(kCheck).checked);
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(State(kCheck).checked);
    EXPECT_FALSE(check->isChecked());
    using Commands = std::vector<std::pair<int, Notification>>;
    EXPECT_EQ(script.Commands(), (Commands{{kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}}));

    CheckDlgButton(*script.dialog, kCheck, 1);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(script.Commands().size(), 2u);
    Click(window, kOk);
  });
  Run();
}

// A procedure that takes the mark away again as soon as the user sets it.
TEST_F(QtDialogTest, CheckBoxShowsTheMarkTheProgramLeft) {
  script.onMessage = [](Dialog& dialog, const DialogMessage& message) {
    if (message.message == WM_COMMAND && message.id == kCheck) CheckDlgButton(dialog, kCheck, 0);
    if (message.message == WM_COMMAND && message.id == kOk) EndDialog(dialog, kOk);
    return true;
  };
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    auto* check = FindControl<QCheckBox>(window, kCheck);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(check->isChecked());
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, DisabledControlsTakeNoInputAndSendNothing) {
  script.onInit = [](Dialog& dialog) {
    FillNames(dialog);
    for (int id : {kCancel, kList, kEdit, kCheck, kCombo}) EnableWindow(dialog, id, false);
  };
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    for (int id : {kCancel, kList, kEdit, kCheck, kCombo}) {
      EXPECT_FALSE(FindControl(window, id)->isEnabled()) << id;
    }
    Click(window, kCancel);
    ClickListEntry(FindControl<QListWidget>(window, kList), 1);
    QTest::keyClicks(FindControl<QLineEdit>(window, kEdit), "12");
    QTest::mouseClick(FindControl<QCheckBox>(window, kCheck), Qt::LeftButton);
    QTest::keyClick(FindControl<QComboBox>(window, kCombo), Qt::Key_Down);
    EXPECT_TRUE(script.Commands().empty());
    EXPECT_EQ(State(kList).selection, -1);
    EXPECT_EQ(State(kEdit).text, "");

    EnableWindow(*script.dialog, kCancel, true);
    EXPECT_TRUE(FindControl(window, kCancel)->isEnabled());
    Click(window, kCancel);
  });
  EXPECT_EQ(Run(), kCancel);
}

// --- Keys and closing ----------------------------------------------------------------------

// Enter presses the focused push button, the default one from any other control.
TEST_F(QtDialogTest, EscapeClosesNothingAndEnterPressesTheFocusedOrTheDefaultButton) {
  script.onInit = FillNames;
  const struct {
    int focus;
    int pressed;
  } cases[] = {
      {kEdit, kOk}, {kList, kOk}, {kCombo, kOk}, {kCheck, kOk}, {kCancel, kCancel}, {kOk, kOk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus);
    script.received.clear();
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      QWidget* widget = FindControl(window, c.focus);
      widget->setFocus();
      ASSERT_EQ(script.dialog->focus()->id(), c.focus);
      // The button Enter presses shows as the default.
      EXPECT_TRUE(FindControl<QPushButton>(window, c.pressed)->isDefault());
      QTest::keyClick(widget, Qt::Key_Escape);
      EXPECT_TRUE(window->isVisible());
      QTest::keyClick(widget, Qt::Key_Return);
    });
    EXPECT_EQ(Run(), c.pressed);
    using Commands = std::vector<std::pair<int, Notification>>;
    EXPECT_EQ(script.Commands(), (Commands{{IDCANCEL, BN_CLICKED}, {c.pressed, BN_CLICKED}}));
  }
}

TEST_F(QtDialogTest, EnterWithoutDefaultButtonSendsOk) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    QWidget* edit = FindControl(window, kEdit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_TRUE(window->isVisible());
    Click(window, kOk);
  });
  EXPECT_EQ(Run(kPlainTemplate), kOk);
  using Commands = std::vector<std::pair<int, Notification>>;
  EXPECT_EQ(script.Commands(), (Commands{{IDOK, BN_CLICKED}, {kOk, BN_CLICKED}}));
}

TEST_F(QtDialogTest, WindowManagerCloseReachesOnlyDialogsWithSystemMenu) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window->close();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(script.Count(WM_CLOSE), 1u);

  script.received.clear();
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window->close();
    EXPECT_TRUE(window->isVisible());
    Click(window, kOk);
  });
  EXPECT_EQ(Run(kPlainTemplate), kOk);
  EXPECT_EQ(script.Count(WM_CLOSE), 0u);
}

// --- The progress bar ----------------------------------------------------------------------

TEST_F(QtDialogTest, ProgressBarStaysUntilTheWindowIsDrawnAfresh) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog* dialog = script.dialog;
    const Rect client = GetClientRect(dialog);
    EXPECT_EQ(client.right, window->width());
    EXPECT_EQ(client.bottom, window->height());
    const int width = client.right, height = client.bottom;
    const QColor background = ScreenImage(window).pixelColor(12, height - 1);

    // The bar as the search draws it: black up to (W - 20) * 3 / 6, light grey to W - 8.
    std::unique_ptr<DeviceContext> dc = GetDC(dialog);
    DrawProgress(*dc, 3, 6, 10, static_cast<int16_t>(height - 4), static_cast<int16_t>(width - 20));
    ReleaseDC(dialog, std::move(dc));
    const int split = (width - 20) * 3 / 6;
    const QColor black(0, 0, 0), grey(192, 192, 192);
    const struct {
      int x, y;
      QColor colour;
    } expected[] = {
        {10, height - 1, black},
        {split - 1, height - 4, black},
        {split, height - 1, grey},
        {width - 9, height - 1, grey},
        {width - 8, height - 1, background},
        {9, height - 1, background},
        {12, height - 5, background},
    };
    QImage screen = ScreenImage(window);
    for (const auto& point : expected) {
      SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
      EXPECT_EQ(screen.pixelColor(point.x, point.y), point.colour);
    }

    // Controls repainting themselves leave the bar alone.
    SetDlgItemText(*dialog, kLeft, "Repainted");
    QCoreApplication::processEvents();
    EXPECT_EQ(ScreenImage(window).pixelColor(10, height - 1), black);

    // Found by a user: any repaint of the window wiped the bar, also when nothing covered
    // it. Coming on screen was the window's one WM_PAINT; repainting it whole, or the window
    // system exposing it while it stays on screen, loses nothing and is none.
    EXPECT_EQ(script.Count(WM_PAINT), 1u);
    window->repaint();
    QExposeEvent expose(QRegion(window->rect()));
    QCoreApplication::sendEvent(window->windowHandle(), &expose);
    QCoreApplication::processEvents();
    EXPECT_EQ(script.Count(WM_PAINT), 1u);
    EXPECT_EQ(ScreenImage(window).pixelColor(10, height - 1), black);

    // Painting the window afresh, as its WM_PAINT does, erases it.
    BeginPaint(*dialog);
    EndPaint(*dialog);
    QCoreApplication::processEvents();
    EXPECT_EQ(ScreenImage(window).pixelColor(10, height - 1), background);
    Click(window, kOk);
  });
  Run();
}

TEST_F(QtDialogTest, ProgressBarShowsTheLastStateOfAFastSearch) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog* dialog = script.dialog;
    const Rect client = GetClientRect(dialog);
    const int width = client.right, height = client.bottom;
    std::unique_ptr<DeviceContext> dc = GetDC(dialog);
    // Many more states than the screen is brought up to date for.
    constexpr int kStates = 3000;
    for (int done = 1; done <= kStates; ++done) {
      DrawProgress(*dc, done, kStates, 10, static_cast<int16_t>(height - 4),
                   static_cast<int16_t>(width - 20));
    }
    ReleaseDC(dialog, std::move(dc));
    const QImage screen = ScreenImage(window);
    EXPECT_EQ(screen.pixelColor(width - 21, height - 1), QColor(0, 0, 0));
    EXPECT_EQ(screen.pixelColor(width - 20, height - 1), QColor(192, 192, 192));
    Click(window, kOk);
  });
  Run();
}

// A search that runs longer than the repaint interval shows its bar moving while it runs.
TEST_F(QtDialogTest, ProgressBarOfALongSearchIsOnScreenBeforeItEnds) {
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog* dialog = script.dialog;
    const Rect client = GetClientRect(dialog);
    const int width = client.right, height = client.bottom;
    const auto top = static_cast<int16_t>(height - 4);
    const auto barWidth = static_cast<int16_t>(width - 20);
    std::unique_ptr<DeviceContext> dc = GetDC(dialog);
    DrawProgress(*dc, 1, 6, 10, top, barWidth);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    DrawProgress(*dc, 3, 6, 10, top, barWidth);
    const QImage screen = ScreenImage(window);
    const int split = barWidth * 3 / 6;
    EXPECT_EQ(screen.pixelColor(split - 1, height - 1), QColor(0, 0, 0));
    EXPECT_EQ(screen.pixelColor(split, height - 1), QColor(192, 192, 192));
    ReleaseDC(dialog, std::move(dc));
    Click(window, kOk);
  });
  Run();
}

// --- Message boxes and the cursor ----------------------------------------------------------

TEST_F(QtDialogTest, MessageBoxShowsCaptionTextAndIconOfItsStyle) {
  constexpr unsigned kOkCancel = 0x0001;
  const struct {
    unsigned style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int result;
  } cases[] = {
      {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Ok, IDOK},
      {MB_OK | MB_ICONSTOP, QMessageBox::Critical, QMessageBox::Ok, IDOK},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok, IDOK},
      {kOkCancel, QMessageBox::NoIcon, QMessageBox::Cancel, IDCANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      auto* box = qobject_cast<QMessageBox*>(window);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), "Gr\u00FC\u00DFe");
      EXPECT_EQ(box->text(), "Caf\u00E9 \u20AC");
      EXPECT_EQ(box->icon(), c.icon);
      EXPECT_EQ(box->parentWidget(), nullptr);
      QTest::mouseClick(box->button(c.press), Qt::LeftButton);
    });
    EXPECT_EQ(MessageBox(nullptr, "Caf\xE9 \x80",
                         "Gr\xFC\xDF"
                         "e",
                         c.style),
              c.result);
  }
}

TEST_F(QtDialogTest, WaitCursorShowsUntilTheArrowReturns) {
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Setting the same cursor twice does not take two arrows to undo.
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- File dialogs --------------------------------------------------------------------------

class QtFileDialogTest : public QtDialogTest {
 protected:
  QtFileDialogTest() : previous_(QDir::currentPath()) {
    for (const char* name : {"a.ntw", "B.NTW", "c.txt", "d.scr"}) folder_.Write(name, "x");
    QDir::setCurrent(QString::fromStdString(folder_.path().string()));
  }
  ~QtFileDialogTest() override { QDir::setCurrent(previous_); }

  static OpenFileName Request(std::string title, int filterIndex) {
    OpenFileName request;
    request.title = std::move(title);
    request.filters = {{"Network files(*.NTW)", "*.NTW"}, {"Script files(*.SCR)", "*.SCR"}};
    request.filterIndex = filterIndex;
    request.defExt = "NTW";
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    return request;
  }

  // The file names the dialog lists (as enabled entries), once it has read the folder.
  static QStringList Listed(QDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (view == nullptr) return {};
    QStringList names;
    for (int attempt = 0; attempt < 200; ++attempt) {
      const QModelIndex root = view->rootIndex();
      const QAbstractItemModel* model = view->model();
      names.clear();
      for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex entry = model->index(row, 0, root);
        if (model->flags(entry).testFlag(Qt::ItemIsEnabled)) names.append(entry.data().toString());
      }
      if (!names.isEmpty()) break;
      QTest::qWait(10);
    }
    names.sort();
    return names;
  }

  bool SameFile(const std::string& chosen, const char* name) const {
    const std::filesystem::path path(chosen);
    return path.filename() == name &&
           std::filesystem::equivalent(path.parent_path(), folder_.path());
  }

  TempDir folder_;

 private:
  QString previous_;
};

TEST_F(QtFileDialogTest, OpenListsMatchingFilesWhateverTheirCaseAndAddsTheExtension) {
  OpenFileName request = Request("Open Network", 1);
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    ASSERT_NE(qobject_cast<QFileDialog*>(window), nullptr);
    EXPECT_EQ(window->windowTitle(), "Open Network");
    EXPECT_EQ(Listed(window), (QStringList{"B.NTW", "a.ntw"}));
    TypeFileName(window, "a");
  });
  ASSERT_TRUE(GetOpenFileName(request));
  EXPECT_TRUE(SameFile(request.file, "a.ntw")) << request.file;
  EXPECT_EQ(request.filterIndex, 1);
}

TEST_F(QtFileDialogTest, OpenWithSecondFilterListsScripts) {
  OpenFileName request = Request("Open Network", 2);
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    EXPECT_EQ(Listed(window), (QStringList{"d.scr"}));
    TypeFileName(window, "d.scr");
  });
  ASSERT_TRUE(GetOpenFileName(request));
  EXPECT_TRUE(SameFile(request.file, "d.scr")) << request.file;
  EXPECT_EQ(request.filterIndex, 2);
}

TEST_F(QtFileDialogTest, OpenTakesOnlyExistingFilesAndCancelChangesNothing) {
  OpenFileName request = Request("Open Network", 1);
  request.file = "before";
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    // Qt says so in a box of its own; the file dialog stays open behind it.
    bool complained = false;
    WhenDialogOpens([&complained](QDialog* complaint) {
      complained = qobject_cast<QMessageBox*>(complaint) != nullptr;
      QTest::keyClick(complaint, Qt::Key_Return);
    });
    TypeFileName(window, "missing.ntw");
    EXPECT_TRUE(complained);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(GetOpenFileName(request));
  EXPECT_EQ(request.file, "before");
}

TEST_F(QtFileDialogTest, SaveKeepsTheCaseTypedAndReplacesWithoutAsking) {
  const struct {
    const char* typed;
    const char* chosen;
  } cases[] = {
      {"New", "New.ntw"}, {"Mixed.NTW", "Mixed.NTW"}, {"B.NTW", "B.NTW"},  // exists: no question
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenFileName request = Request("Save Network", 1);
    request.filters.pop_back();
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      EXPECT_EQ(window->windowTitle(), "Save Network");
      TypeFileName(window, c.typed);
    });
    ASSERT_TRUE(GetSaveFileName(request));
    EXPECT_TRUE(SameFile(request.file, c.chosen)) << request.file;
  }
}

TEST_F(QtFileDialogTest, NextFileDialogOpensWhereTheLastFileWasChosen) {
  OpenFileName first = Request("Open Network", 1);
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    TypeFileName(window, "a.ntw");
  });
  ASSERT_TRUE(GetOpenFileName(first));

  const TempDir elsewhere;
  QDir::setCurrent(QString::fromStdString(elsewhere.path().string()));
  OpenFileName second = Request("Save Network", 1);
  WhenDialogOpens([this](QDialog* window) {
    ClosesOnExit guard(window);
    auto* files = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(std::filesystem::equivalent(files->directory().absolutePath().toStdString(),
                                            folder_.path()));
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(GetSaveFileName(second));
}

// Found by a user: a folder browsed to and then cancelled was forgotten.
TEST_F(QtFileDialogTest, AFolderBrowsedToStaysAfterCancel) {
  const std::filesystem::path sub = folder_.path() / "maps";
  std::filesystem::create_directory(sub);
  OpenFileName first = Request("Open Network", 1);
  WhenDialogOpens([](QDialog* window) {
    ClosesOnExit guard(window);
    TypeFileName(window, "maps");  // a folder's name opens the folder
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(GetOpenFileName(first));

  OpenFileName second = Request("Save Network", 1);
  WhenDialogOpens([&sub](QDialog* window) {
    ClosesOnExit guard(window);
    auto* files = qobject_cast<QFileDialog*>(window);
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(std::filesystem::equivalent(files->directory().absolutePath().toStdString(), sub));
    QTest::keyClick(window, Qt::Key_Escape);
  });
  EXPECT_FALSE(GetSaveFileName(second));
}

// Found by a user: with "GTFS feeds(*.ZIP)" chosen, a name typed without extension got ".ntw".
TEST_F(QtFileDialogTest, ANameWithoutExtensionGetsThatOfTheFileTypeChosen) {
  for (const char* name : {"feed.zip", "feed.ntw", "feed.scr"}) folder_.Write(name, "x");
  const struct {
    int chosen;  // 0-based entry of the file type list
    const char* file;
  } cases[] = {{0, "feed.ntw"}, {1, "feed.scr"}, {2, "feed.zip"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    OpenFileName request = Request("Open Network", 1);
    request.filters.push_back({"GTFS feeds(*.ZIP)", "*.ZIP"});
    WhenDialogOpens([&c](QDialog* window) {
      ClosesOnExit guard(window);
      auto* types = window->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      if (c.chosen != 0) ChooseFromPopup(types, c.chosen);
      TypeFileName(window, "feed");
    });
    ASSERT_TRUE(GetOpenFileName(request));
    EXPECT_TRUE(SameFile(request.file, c.file)) << request.file;
    EXPECT_EQ(request.filterIndex, c.chosen + 1);
  }
}

// A dialog, a message box and a file dialog each belong to the window that opens them, which
// waits disabled while they are open and is enabled again once they close.
TEST_F(QtFileDialogTest, OwnerWaitsDisabledWhileWhatItOpenedIsOpen) {
  using Open = void (*)(Dialog&);
  using Close = void (*)(QDialog*);
  const struct {
    const char* what;
    Open open;
    QString title;
    Close close;
  } cases[] = {
      {"dialog", [](Dialog& owner) { DialogBox({}, kPlainTemplate, &owner, PlainProc); }, "Plain",
       [](QDialog* child) {
         EXPECT_TRUE(FindControl(child, kOk)->isEnabled());
         Click(child, kOk);
       }},
      {"message box", [](Dialog& owner) { MessageBox(&owner, "Saved.", "Linwerk", MB_OK); },
       "Linwerk", [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); }},
      {"file dialog",
       [](Dialog& owner) {
         OpenFileName request = Request("Save Network", 1);
         request.owner = &owner;
         GetSaveFileName(request);
       },
       "Save Network", [](QDialog* files) { QTest::keyClick(files, Qt::Key_Escape); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    script = Script{};
    script.onMessage = [&c](Dialog& dialog, const DialogMessage& message) {
      if (message.message != WM_COMMAND) return true;
      if (message.id == kOpenChild) c.open(dialog);
      if (message.id == kOk) EndDialog(dialog, kOk);
      return true;
    };
    WhenDialogOpens([&c](QDialog* owner) {
      ClosesOnExit guard(owner);
      WhenDialogOpens([&c, owner](QDialog* opened) {
        ClosesOnExit openedGuard(opened);
        EXPECT_EQ(opened->windowTitle(), c.title);
        EXPECT_EQ(opened->parentWidget(), owner);
        EXPECT_FALSE(owner->isEnabled());
        EXPECT_TRUE(opened->isEnabled());
        c.close(opened);
      });
      Click(owner, kOpenChild);
      EXPECT_TRUE(owner->isEnabled());
      Click(owner, kOk);
    });
    EXPECT_EQ(Run(), kOk);
  }
}

// --- Fatal exit ----------------------------------------------------------------------------

TEST_F(QtDialogTest, FatalExitShowsTheMessageAndEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WhenDialogOpens([](QDialog* window) {
          auto* box = qobject_cast<QMessageBox*>(window);
          if (box != nullptr && box->text() == "Out of heap memory!") {
            QTest::keyClick(box, Qt::Key_Return);
          }
        });
        FatalAppExit(0, "Out of heap memory!");
      },
      testing::ExitedWithCode(1), "Out of heap memory!");
}

// A fault that escapes the program while it handles a user action never unwinds through Qt's
// loop (that would abort): the loop that delivered the action ends, and the program ends with
// the fault's message and status 1, also when the action came from a dialog opened by another.
TEST_F(QtDialogTest, FaultEscapingAUserActionEndsTheProgramWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* where;
    bool nested;
  } cases[] = {{"the dialog", false}, {"a dialog it opened", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EXIT(
        {
          script.onMessage = [](Dialog& dialog, const DialogMessage& message) {
            if (message.message != WM_COMMAND) return true;
            if (message.id == kOpenChild) {
              DialogBox({}, kPlainTemplate, &dialog, [](Dialog&, const DialogMessage& inner) {
                if (inner.message == WM_COMMAND && inner.id == kOk) {
                  throw std::runtime_error("broken record");
                }
                return true;
              });
            }
            if (message.id == kOk) throw std::runtime_error("broken record");
            return true;
          };
          const auto answerTheMessage = [] {
            WhenDialogOpens([](QDialog* window) {
              auto* box = qobject_cast<QMessageBox*>(window);
              if (box == nullptr || box->text() != "broken record") std::_Exit(3);
              QTest::keyClick(box, Qt::Key_Return);
            });
          };
          const bool nested = c.nested;
          WhenDialogOpens([nested, answerTheMessage](QDialog* window) {
            if (!nested) {
              answerTheMessage();
              Click(window, kOk);
              return;
            }
            WhenDialogOpens([answerTheMessage](QDialog* child) {
              answerTheMessage();
              Click(child, kOk);
            });
            Click(window, kOpenChild);
          });
          Run();
          std::_Exit(4);  // the dialog must not return after the fault
        },
        testing::ExitedWithCode(1), "broken record");
  }
}

// Out of memory, the box of the first fatal exit may itself fail to allocate and call the
// handler again: that ends the program at once instead of recursing.
TEST_F(QtDialogTest, FatalExitDuringItsOwnMessageEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WhenDialogOpens([](QDialog*) {
          // A second box would end the program with another status.
          WhenDialogOpens([](QDialog*) { std::_Exit(3); });
          FatalAppExit(0, "again");
        });
        FatalAppExit(0, "first");
      },
      testing::ExitedWithCode(1), "first");
}

}  // namespace
