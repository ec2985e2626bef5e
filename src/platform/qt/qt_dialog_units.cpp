#include "platform/qt/qt_dialog_units.h"

#include <QFontMetrics>
#include <QString>

#include "platform/dialog_units.h"

QRect DialogFontUnits::Layout(int x, int y, int cx, int cy) const {
  const Rect pixels = DialogLayoutToPixels(x, y, cx, cy, averageCharWidth, charHeight);
  return QRect(QPoint(pixels.left, pixels.top), QPoint(pixels.right - 1, pixels.bottom - 1));
}

DialogFontUnits MeasureDialogFont(const QFont& font) {
  const QFontMetrics metrics(font);
  // The width of the 52 letters halved twice over, rounded: (width / 26 + 1) / 2.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}
