// The program's windows as they stand on screen in our font, offscreen: number fields that
// hold five digits, the buttons each frame offers, where dialogs and boxes open.

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>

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

}  // namespace
