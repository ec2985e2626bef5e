// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/progress_overlay.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The colours of the stock brushes.
const QColor kBlack(0, 0, 0);
const QColor kLightGray(192, 192, 192);

}  // namespace

// --- ProgressOverlay -----------------------------------------------------------------------

ProgressOverlay::ProgressOverlay(QWidget* dialog) : QWidget(dialog) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(dialog->rect());
  raise();
}

void ProgressOverlay::Fill(const QRect& area, const QColor& colour) {
  if (drawn_.size() != size()) {
    drawn_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    drawn_.fill(Qt::transparent);
    drawnArea_ = QRect();
  }
  const QRect clipped = area.intersected(drawn_.rect());
  if (clipped.isEmpty()) return;
  // Opaque colours only, whose premultiplied pixel is the colour itself.
  const QRgb pixel = colour.rgb();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(drawn_.scanLine(y));
    std::fill(line + clipped.left(), line + clipped.right() + 1, pixel);
  }
  drawnArea_ |= clipped;
  pending_ |= clipped;
}

void ProgressOverlay::Flush(FlushWhen when) {
  if (pending_.isEmpty()) return;
  if (when == FlushWhen::Due && sinceRepaint_.isValid() &&
      sinceRepaint_.elapsed() < kRepaintIntervalMs) {
    return;
  }
  // Painted at once: the program processes no events while it draws.
  repaint(pending_);
  pending_ = QRect();
  sinceRepaint_.start();
}

void ProgressOverlay::Erase() {
  if (drawnArea_.isEmpty()) return;
  for (int y = drawnArea_.top(); y <= drawnArea_.bottom(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(drawn_.scanLine(y));
    std::fill(line + drawnArea_.left(), line + drawnArea_.right() + 1, QRgb{0});
  }
  update(drawnArea_);
  drawnArea_ = QRect();
  pending_ = QRect();
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect().intersected(drawnArea_);
  if (area.isEmpty()) return;
  QPainter painter(this);
  painter.drawImage(area, drawn_, area);
}

// --- OverlayDeviceContext ------------------------------------------------------------------

OverlayDeviceContext::OverlayDeviceContext(ProgressOverlay* overlay) : overlay_(overlay) {
  if (overlay_) overlay_->StartDrawing();
}

OverlayDeviceContext::~OverlayDeviceContext() {
  if (overlay_) overlay_->Flush(ProgressOverlay::FlushWhen::Now);
}

void OverlayDeviceContext::SelectObject(StockObject object) {
  switch (object) {
    case StockObject::NullPen:
      outline_ = false;
      break;
    case StockObject::BlackBrush:
      brush_ = kBlack;
      break;
    case StockObject::LightGrayBrush:
      brush_ = kLightGray;
      break;
  }
}

void OverlayDeviceContext::Rectangle(int left, int top, int right, int bottom) {
  if (!overlay_ || right <= left || bottom <= top) return;
  const QRect area(QPoint(left, top), QPoint(right - 1, bottom - 1));
  overlay_->Fill(area, brush_);
  if (outline_) {
    overlay_->Fill(QRect(area.topLeft(), QSize(area.width(), 1)), kBlack);
    overlay_->Fill(QRect(area.bottomLeft(), QSize(area.width(), 1)), kBlack);
    overlay_->Fill(QRect(area.topLeft(), QSize(1, area.height())), kBlack);
    overlay_->Fill(QRect(area.topRight(), QSize(1, area.height())), kBlack);
  }
  overlay_->Flush(ProgressOverlay::FlushWhen::Due);
}
