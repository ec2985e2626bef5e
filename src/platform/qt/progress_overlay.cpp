// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/progress_overlay.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The colours of the stock brushes.
const QColor kBlack(0, 0, 0);
const QColor kLightGray(192, 192, 192);

// What `cover` leaves of `area`: nothing when it hides it whole, what remains when that is one
// rectangle (cover spans the area's height or width from one side), else all of it, which is
// then painted under the cover.
QRect Uncovered(QRect area, const QRect& cover) {
  if (!area.intersects(cover)) return area;
  if (cover.contains(area)) return {};
  if (cover.top() <= area.top() && cover.bottom() >= area.bottom()) {
    if (cover.left() <= area.left())
      area.setLeft(cover.right() + 1);
    else if (cover.right() >= area.right())
      area.setRight(cover.left() - 1);
    return area;
  }
  if (cover.left() <= area.left() && cover.right() >= area.right()) {
    if (cover.top() <= area.top())
      area.setTop(cover.bottom() + 1);
    else if (cover.bottom() >= area.bottom())
      area.setBottom(cover.top() - 1);
  }
  return area;
}

}  // namespace

// --- ProgressOverlay -----------------------------------------------------------------------

ProgressOverlay::ProgressOverlay(QWidget* dialog) : QWidget(dialog) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(dialog->rect());
  raise();
}

void ProgressOverlay::Fill(const QRect& area, const QColor& colour) {
  const QRect clipped = area.intersected(rect());
  if (clipped.isEmpty()) return;
  for (FilledRect& earlier : filled_) earlier.area = Uncovered(earlier.area, clipped);
  std::erase_if(filled_, [](const FilledRect& earlier) { return earlier.area.isEmpty(); });
  filled_.push_back({clipped, colour});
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
  filled_.clear();
  update(drawnArea_);
  drawnArea_ = QRect();
  pending_ = QRect();
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
  if (filled_.empty()) return;
  QPainter painter(this);
  for (const FilledRect& filled : filled_) {
    const QRect area = filled.area.intersected(event->rect());
    if (!area.isEmpty()) painter.fillRect(area, filled.colour);
  }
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
