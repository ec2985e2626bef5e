// SPDX-License-Identifier: GPL-3.0-or-later
// The program's windows as they stand on screen in our font, offscreen: number fields that
// hold five digits, the buttons each frame offers, where dialogs and boxes open.

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/qt/window_frame.h"
#include "platform/services.h"
#include "resources/edit_type_template.h"
#include "resources/main_window_template.h"
#include "resources/network_edit_template.h"
#include "resources/templates.h"
#include "support/qt_test_support.h"

namespace {

Dialog* opened = nullptr;

bool RememberingProc(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_INITDIALOG) opened = &dialog;
  return true;
}

// Opens `dialogTemplate` with a procedure that does nothing and runs `inDialog` in it.
void RunShown(const DialogTemplate& dialogTemplate, std::function<void(QDialog*)> inDialog,
              Dialog* owner = nullptr) {
  WhenDialogOpens([inDialog = std::move(inDialog)](QDialog* window) {
    ClosesOnExit guard(window);
    Dialog* dialog = opened;
    inDialog(window);
    EndDialog(*dialog, 0);
  });
  DialogBox({}, dialogTemplate, owner, RememberingProc);
}

class QtWindowsTest : public QtBackendTest {};

// --- Number fields ---------------------------------------------------------------------------

// Speeds go up to 65535; the field does not scroll, so it takes only what it shows.
TEST_F(QtWindowsTest, SpeedFieldTakesFiveDigits) {
  RunShown(kEditTypeTemplate, [](QDialog* window) {
    auto* speed = FindControl<QLineEdit>(window, kTypeSpeedField);
    speed->setFocus();
    TypeText(speed, QStringLiteral("65535"));
    EXPECT_EQ(speed->text(), "65535");
    EXPECT_EQ(opened->Find(kTypeSpeedField)->text, "65535");
  });
}

// Found by a user: "Time (s)30000", the number run into its label.
TEST_F(QtWindowsTest, FiveDigitTimeShowsWholeApartFromItsLabel) {
  RunShown(kMainWindowTemplate, [](QDialog* window) {
    SetDlgItemInt(*opened, kTimeDisplay, 30000, Signedness::Unsigned);
    auto* time = FindControl<QLabel>(window, kTimeDisplay);
    QLabel* label = nullptr;
    for (QLabel* candidate : window->findChildren<QLabel*>()) {
      if (candidate->text() == "Time (s)") label = candidate;
    }
    ASSERT_NE(label, nullptr);
    // Both in the dialog font, neither squeezed to fit.
    EXPECT_EQ(time->font(), window->font());
    EXPECT_EQ(label->font(), window->font());
    const QFontMetrics metrics(window->font());
    const int labelEnd = label->x() + metrics.horizontalAdvance(label->text());
    const int timeStart = time->x() + time->width() - metrics.horizontalAdvance(time->text());
    EXPECT_LE(labelEnd, label->x() + label->width());
    EXPECT_GE(timeStart, time->x());
    EXPECT_LT(labelEnd, timeStart) << "the number touches its label";
  });
}

// --- What the frames offer -------------------------------------------------------------------

// Found by a user: buttons on dialogs without a system menu that did nothing, and a maximize
// button on the route planner window. Only what the template gives, and what works, is offered.
TEST_F(QtWindowsTest, FramesOfferOnlyTheButtonsTheirTemplatesGive) {
  constexpr uint32_t kMove = 1u << 2, kMinimize = 1u << 3, kClose = 1u << 5;
  constexpr uint32_t kBorder = 1u << 1, kTitle = 1u << 3, kMenu = 1u << 4,
                     kMinimizeButton = 1u << 5;
  const struct {
    const DialogTemplate* dialogTemplate;
    bool close, minimize;
    uint32_t functions, decorations;
  } cases[] = {
      {&kMainWindowTemplate, true, true, kMove | kMinimize | kClose,
       kBorder | kTitle | kMenu | kMinimizeButton},
      {&kNetworkEditTemplate, false, false, kMove, kBorder | kTitle},
      {&kEditTypeTemplate, false, false, kMove, kBorder | kTitle},
      {&kAddNodeTemplate, false, false, kMove, kBorder | kTitle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialogTemplate->name);
    const MotifHints hints = MotifHintsFor(c.dialogTemplate->frame);
    EXPECT_EQ(hints.flags, 3u) << "functions and decorations both given";
    EXPECT_EQ(hints.functions, c.functions);
    EXPECT_EQ(hints.decorations, c.decorations);
    RunShown(*c.dialogTemplate, [&c](QDialog* window) {
      const Qt::WindowFlags flags = window->windowFlags();
      EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
      EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
      EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
      EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
      EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the size is fixed";
    });
  }
}

// --- Where Qt's dialogs open ------------------------------------------------------------------

constexpr int kOpensBox = kEditNetworkButton;
constexpr int kOpensFiles = kGoButton;

bool OpensQtDialogs(Dialog& dialog, const DialogMessage& message) {
  if (message.message == WM_INITDIALOG) opened = &dialog;
  if (message.message != WM_COMMAND) return true;
  if (message.id == kOpensBox) MessageBox(&dialog, "The network was saved.", "Linwerk", MB_OK);
  if (message.id == kOpensFiles) {
    OpenFileName request;
    request.owner = &dialog;
    request.title = "Open Network";
    request.filters = {{"Network files(*.NTW)", "*.NTW"}};
    GetOpenFileName(request);
  }
  return true;
}

// The horizontal and vertical distance between the middles of `a` and `b`.
QPoint Offset(const QRect& a, const QRect& b) {
  return a.center() - b.center();
}

// Found by a user: file dialogs and message boxes opened at the top left of the screen.
// Found by a user: under a window manager that ignores the frame hints, the editor showed a
// minimize button, and minimizing it hid the editor and the route planner together. Whatever
// the window manager minimizes while the editor is open comes back; the planner alone may be
// minimized (it has a minimize box, and stays in the task bar).
TEST_F(QtWindowsTest, MinimizingADialogNeverLeavesTheScreenEmpty) {
  const struct {
    const char* what;
    bool editor;        // the editor is minimized
    bool planner;       // the planner is minimized
    bool plannerFirst;  // the planner before the editor
  } cases[] = {
      {"the editor alone", true, false, false},
      {"the editor and then the planner", true, true, false},
      {"the planner and then the editor", true, true, true},
      {"the planner alone while the editor is open", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunShown(kMainWindowTemplate, [&c](QDialog* planner) {
      Dialog* plannerDialog = opened;
      RunShown(
          kNetworkEditTemplate,
          [&c, planner](QDialog* editor) {
            if (c.plannerFirst && c.planner) planner->setWindowState(Qt::WindowMinimized);
            if (c.editor) editor->setWindowState(Qt::WindowMinimized);
            if (!c.plannerFirst && c.planner) planner->setWindowState(Qt::WindowMinimized);
            QApplication::processEvents();
            EXPECT_FALSE(editor->isMinimized());
            EXPECT_FALSE(planner->isMinimized());
          },
          plannerDialog);
    });
  }
  RunShown(kMainWindowTemplate, [](QDialog* planner) {
    planner->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(planner->isMinimized()) << "the planner alone stays minimized";
    planner->setWindowState(Qt::WindowNoState);
  });
}

TEST_F(QtWindowsTest, MessageBoxesAndFileDialogsOpenCentredOnTheirOwner) {
  for (int opener : {kOpensBox, kOpensFiles}) {
    SCOPED_TRACE(opener);
    WhenDialogOpens([opener](QDialog* owner) {
      ClosesOnExit guard(owner);
      owner->move(100, 100);  // room on every side
      WhenDialogOpens([owner](QDialog* shown) {
        ClosesOnExit shownGuard(shown);
        const QRect screen = shown->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(shown->frameGeometry())) << "off the screen";
        const QPoint offset = Offset(shown->frameGeometry(), owner->frameGeometry());
        EXPECT_LE(std::abs(offset.x()), 1);
        EXPECT_LE(std::abs(offset.y()), 1);
        QTest::keyClick(shown, Qt::Key_Escape);
      });
      QTest::mouseClick(FindControl(owner, opener), Qt::LeftButton);
      EndDialog(*opened, 0);
    });
    DialogBox({}, kMainWindowTemplate, nullptr, OpensQtDialogs);
  }
}

TEST_F(QtWindowsTest, MessageBoxWithoutOwnerOpensCentredOnTheScreen) {
  WhenDialogOpens([](QDialog* box) {
    ClosesOnExit guard(box);
    const QPoint offset = Offset(box->frameGeometry(), box->screen()->availableGeometry());
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
    QTest::keyClick(box, Qt::Key_Return);
  });
  MessageBox(nullptr, "A notice of three paragraphs.", "Quorvane", MB_OK | MB_ICONEXCLAMATION);
}

// Found by a user: the Open dialog's Size and Date columns were cut.
TEST_F(QtWindowsTest, OpenDialogShowsItsColumnsWhole) {
  WhenDialogOpens([](QDialog* owner) {
    ClosesOnExit guard(owner);
    WhenDialogOpens([](QDialog* files) {
      ClosesOnExit filesGuard(files);
      auto* tree = files->findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(tree, nullptr);
      ASSERT_TRUE(tree->isVisible()) << "the detail view shows";
      QHeaderView* header = tree->header();
      ASSERT_EQ(header->count(), 4);
      const QFontMetrics metrics(tree->font());
      const QLocale locale;
      const struct {
        int column;
        QString longest;
      } columns[] = {
          {1, locale.formattedDataSize(qint64{999} * 1024 * 1024 * 1024)},
          {3, locale.toString(QDateTime(QDate(2028, 12, 28), QTime(20, 58)), QLocale::ShortFormat)},
      };
      for (const auto& c : columns) {
        SCOPED_TRACE(c.column);
        EXPECT_GE(header->sectionSize(c.column), header->sectionSizeHint(c.column));
        EXPECT_GT(header->sectionSize(c.column), metrics.horizontalAdvance(c.longest));
      }
      int total = 0;
      for (int column = 0; column < header->count(); ++column) total += header->sectionSize(column);
      EXPECT_LE(total, tree->viewport()->width()) << "the last column runs off the view";
      QTest::keyClick(files, Qt::Key_Escape);
    });
    QTest::mouseClick(FindControl(owner, kOpensFiles), Qt::LeftButton);
    EndDialog(*opened, 0);
  });
  DialogBox({}, kMainWindowTemplate, nullptr, OpensQtDialogs);
}

}  // namespace
