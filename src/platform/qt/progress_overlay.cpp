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
  if (area.isEmpty()) return;
  for (FilledArea& earlier : filled_) earlier.area -= area;
  std::erase_if(filled_, [](const FilledArea& earlier) { return earlier.area.isEmpty(); });
  filled_.push_back({QRegion(area), colour});
  pending_ += area;
}

void ProgressOverlay::Flush(FlushWhen when) {
  if (pending_.isEmpty()) return;
  if (when == FlushWhen::Due && sinceRepaint_.isValid() &&
      sinceRepaint_.elapsed() < kRepaintIntervalMs) {
    return;
  }
  // Painted at once: the program processes no events while it draws.
  repaint(pending_);
  pending_ = QRegion();
  sinceRepaint_.start();
}

void ProgressOverlay::Erase() {
  if (filled_.empty()) return;
  QRegion drawn;
  for (const FilledArea& area : filled_) drawn += area.area;
  filled_.clear();
  pending_ = QRegion();
  update(drawn);
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
  if (filled_.empty()) return;
  QPainter painter(this);
  for (const FilledArea& filled : filled_) {
    for (const QRect& rect : filled.area.intersected(event->region())) {
      painter.fillRect(rect, filled.colour);
    }
  }
}

// --- OverlayDeviceContext ------------------------------------------------------------------

OverlayDeviceContext::OverlayDeviceContext(ProgressOverlay* overlay) : overlay_(overlay) {}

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
