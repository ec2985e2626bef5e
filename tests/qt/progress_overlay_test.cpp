// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay that keeps what the program draws outside a paint: however the rectangles it is
// given overlap, it paints what painting all of them in their order paints.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <random>

#include "platform/qt/progress_overlay.h"

namespace {

constexpr int kWidth = 40, kHeight = 24;
const QColor kUntouched(255, 0, 255);

QImage Blank() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(kUntouched);
  return image;
}

QImage Rendered(ProgressOverlay& overlay) {
  QImage image = Blank();
  overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  return image;
}

// Rectangles that hide earlier ones whole, cut them from a side or in the middle, lie partly
// or wholly outside the overlay, or hold no pixel; the colours of the progress bar and white.
TEST(ProgressOverlayTest, PaintsWhatTheRectanglesPaintInTheirOrder) {
  const QColor colours[] = {QColor(0, 0, 0), QColor(192, 192, 192), QColor(255, 255, 255)};
  std::mt19937 random(26);
  std::uniform_int_distribution<int> x(-6, kWidth + 6), y(-6, kHeight + 6), size(-1, 30);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    QWidget dialog;
    dialog.resize(kWidth, kHeight);
    ProgressOverlay overlay(&dialog);
    QImage expected = Blank();
    QPainter painter(&expected);
    const int count = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      const QRect area(x(random), y(random), size(random), size(random));
      const QColor& colour = colours[random() % 3];
      overlay.Fill(area, colour);
      if (area.isValid()) painter.fillRect(area, colour);
    }
    painter.end();
    ASSERT_EQ(Rendered(overlay), expected);
  }
}

}  // namespace
