// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_icon.h"

#include <QPixmap>
#include <cassert>

namespace {

// Turns a palette picture into Qt pictures. AtItsSize copies the palette and the row-by-row
// indexes into an indexed image and converts that to 32-bit colour, IconPicture scales the result,
// and IconFromImage collects one picture for each desktop size.
QImage AtItsSize(const IndexedImage& image) {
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
  return picture.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage IconPicture(const IndexedImage& image, int size) {
  const QImage picture = AtItsSize(image);
  if (size == image.width) return picture;
  // For a 32-pixel picture, 64 % 32 is 0, so each pixel becomes a sharp 2 x 2 block; 48 and 16
  // both leave 16 and are smoothed.
  const Qt::TransformationMode mode =
      size % image.width == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
  return picture.scaled(size, size, Qt::IgnoreAspectRatio, mode);
}

QIcon IconFromImage(const IndexedImage& image) {
  QIcon icon;
  for (const int size : kDesktopIconSizes)
    icon.addPixmap(QPixmap::fromImage(IconPicture(image, size)));
  return icon;
}
