#include "platform/qt/qt_icon.h"

#include <QImage>
#include <QPixmap>
#include <cassert>

QIcon IconFromImage(const IndexedImage& image) {
  assert(image.pixels.size() == static_cast<size_t>(image.width * image.height) &&
         "pixels that do not fill the picture");
  QImage picture(image.width, image.height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  for (const PaletteColor& colour : image.palette) {
    colours.append(qRgb(colour.red, colour.green, colour.blue));
  }
  picture.setColorTable(colours);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      picture.setPixel(x, y, image.pixels[static_cast<size_t>(y * image.width + x)]);
    }
  }
  return QIcon(QPixmap::fromImage(picture));
}
