// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_dialog_units.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "platform/dialog_units.h"

QRect DialogFontUnits::Layout(int x, int y, int cx, int cy) const {
  const Rect pixels = DialogLayoutToPixels(x, y, cx, cy, averageCharWidth, charHeight);
  return QRect(QPoint(pixels.left, pixels.top), QPoint(pixels.right - 1, pixels.bottom - 1));
}

namespace {

// The templates size their number fields in the font they were laid out for, whose digits are
// no wider than its average letter: a 20-unit display shows five digits, a 24-unit field takes
// them. In a font with wider digits (DejaVu Sans: 8 pixels against an average of 7) those
// fields would cut the numbers, so the average counts as at least the widest digit.
int WidestDigit(const QFontMetrics& metrics) {
  int widest = 0;
  for (char digit = '0'; digit <= '9'; ++digit) {
    widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
  }
  return widest;
}

}  // namespace

DialogFontUnits MeasureDialogFont(const QFont& font) {
  const QFontMetrics metrics(font);
  // The width of the 52 letters halved twice over, rounded: (width / 26 + 1) / 2.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {std::max((letters / 26 + 1) / 2, WidestDigit(metrics)), metrics.height()};
}
