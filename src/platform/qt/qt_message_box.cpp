// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_message_box.h"

#include <QMessageBox>
#include <array>
#include <utility>

#include "platform/qt/owner_centred.h"

namespace {

// The platform's button ids.
constexpr int kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdYes = 6,
              kIdNo = 7;

// By the low four bits of the style: OK, OK/Cancel, Abort/Retry/Ignore, Yes/No/Cancel, Yes/No,
// Retry/Cancel.
const std::array<QMessageBox::StandardButtons, 6> kButtonSets = {
    QMessageBox::Ok,
    QMessageBox::Ok | QMessageBox::Cancel,
    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
    QMessageBox::Yes | QMessageBox::No,
    QMessageBox::Retry | QMessageBox::Cancel,
};

constexpr std::pair<QMessageBox::StandardButton, int> kButtonIds[] = {
    {QMessageBox::Ok, kIdOk},         {QMessageBox::Cancel, kIdCancel},
    {QMessageBox::Abort, kIdAbort},   {QMessageBox::Retry, kIdRetry},
    {QMessageBox::Ignore, kIdIgnore}, {QMessageBox::Yes, kIdYes},
    {QMessageBox::No, kIdNo},
};

// By bits 4 to 7 of the style: none, stop, question, exclamation, information.
QMessageBox::Icon IconFor(unsigned style) {
  switch ((style >> 4) & 0xF) {
    case 1:
      return QMessageBox::Critical;
    case 2:
      return QMessageBox::Question;
    case 3:
      return QMessageBox::Warning;
    case 4:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int RunMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
  const unsigned set = style & 0xF;
  const QMessageBox::StandardButtons buttons =
      set < kButtonSets.size() ? kButtonSets[set] : QMessageBox::Ok;
  OwnerCentred<QMessageBox> box(IconFor(style), caption, text, buttons, owner);
  const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
  for (const auto& [button, id] : kButtonIds) {
    if (button == pressed) return id;
  }
  // Closed without a button: as the escape key, Cancel where there is one, else OK.
  return buttons.testFlag(QMessageBox::Cancel) ? kIdCancel : kIdOk;
}
