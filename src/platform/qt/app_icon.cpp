#include "platform/qt/app_icon.h"

#include <QImage>
#include <QPixmap>

#include "resources/icon.h"

QIcon ApplicationIcon() {
  QImage image(kIconSize, kIconSize, QImage::Format_Indexed8);
  QList<QRgb> colours;
  for (const IconColor& colour : kIconPalette) {
    colours.append(qRgb(colour.red, colour.green, colour.blue));
  }
  image.setColorTable(colours);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      image.setPixel(x, y, kIconPixels[static_cast<size_t>(y * kIconSize + x)]);
    }
  }
  return QIcon(QPixmap::fromImage(image));
}
