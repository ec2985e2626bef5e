/*
 * Builds the icon from its palette and pixel tables, scales that picture to each desktop size and
 * gathers the results in one QIcon.
 */
#include "platform/qt/app_icon.h"

#include <QPixmap>

#include "resources/icon.h"

namespace {

QImage IconAtItsSize() {
  QImage image(kIconSize, kIconSize, QImage::Format_Indexed8);
  QList<QRgb> colours;
  for (const IconColor& colour : kIconPalette) {
    colours.append(qRgb(colour.red, colour.green, colour.blue));
  }
  // Set before the pixels, because setPixel rejects an index outside the colour table.
  image.setColorTable(colours);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      image.setPixel(x, y, kIconPixels[static_cast<size_t>(y * kIconSize + x)]);
    }
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage ApplicationIconImage(int size) {
  const QImage icon = IconAtItsSize();
  if (size == kIconSize) return icon;
  // Whole multiples such as 64 repeat pixels exactly; 48 leaves a remainder of 16 and is smoothed,
  // as is 16.
  const Qt::TransformationMode mode =
      size % kIconSize == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
  return icon.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : kDesktopIconSizes) {
    icon.addPixmap(QPixmap::fromImage(ApplicationIconImage(size)));
  }
  return icon;
}
