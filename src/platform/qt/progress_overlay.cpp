// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/progress_overlay.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace {

// The colours of the stock brushes.
const QColor kBlack(0, 0, 0);
const QColor kLightGray(192, 192, 192);

// Right and bottom are exclusive, so boxes that only share an edge do not intersect: columns 0 to
// 10 and 10 to 20 are apart.
bool Intersect(const PixelBox& a, const PixelBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What `cover` leaves of `area`: nothing when it hides it whole, what remains when that is one
// rectangle (cover spans the area's height or width from one side), else all of it, which is
// then painted under the cover.
PixelBox Uncovered(PixelBox area, const PixelBox& cover) {
  if (!Intersect(area, cover)) return area;
  const bool spansHeight = cover.top <= area.top && cover.bottom >= area.bottom;
  const bool spansWidth = cover.left <= area.left && cover.right >= area.right;
  if (spansHeight && spansWidth) return {};
  // For an area of columns 0 to 100, a cover of full height over 0 to 40 leaves 40 to 100; one
  // over 40 to 60 would leave two pieces, so neither branch applies and the area stays whole.
  if (spansHeight) {
    if (cover.left <= area.left)
      area.left = cover.right;
    else if (cover.right >= area.right)
      area.right = cover.left;
  } else if (spansWidth) {
    if (cover.top <= area.top)
      area.top = cover.bottom;
    else if (cover.bottom >= area.bottom)
      area.bottom = cover.top;
  }
  return area;
}

// The smallest box holding both.
PixelBox Bounding(const PixelBox& a, const PixelBox& b) {
  // An empty box means nothing is recorded yet, and its coordinates must not stretch the result.
  // Only `a` is tested because Fill returns before passing an empty `b`.
  if (a.Empty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

QRect ToQRect(const PixelBox& box) {
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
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
  const PixelBox clipped{std::max(area.left(), 0), std::max(area.top(), 0),
                         std::min(area.right() + 1, width()),
                         std::min(area.bottom() + 1, height())};
  if (clipped.Empty()) return;
  // Earlier fills are trimmed before the new one joins the list, or it would cover itself.
  // Repeated fills of the same area thus replace each other instead of piling up until Erase.
  for (FilledRect& earlier : filled_) earlier.area = Uncovered(earlier.area, clipped);
  std::erase_if(filled_, [](const FilledRect& earlier) { return earlier.area.Empty(); });
  filled_.push_back({clipped, colour});
  drawnArea_ = Bounding(drawnArea_, clipped);
  pending_ = Bounding(pending_, clipped);
}

void ProgressOverlay::Flush(FlushWhen when) {
  if (pending_.Empty()) return;
  // A due flush that comes too soon leaves pending_ as it is, so a later one paints the combined
  // area. A timer that is not yet valid holds nothing back.
  if (when == FlushWhen::Due && sinceRepaint_.isValid() &&
      sinceRepaint_.elapsed() < kRepaintIntervalMs) {
    return;
  }
  // Painted at once: the program processes no events while it draws.
  repaint(ToQRect(pending_));
  pending_ = {};
  sinceRepaint_.start();
}

void ProgressOverlay::Erase() {
  if (drawnArea_.Empty()) return;
  // With the list emptied first, the queued paint event draws nothing here and the dialog beneath
  // shows again.
  filled_.clear();
  update(ToQRect(drawnArea_));
  drawnArea_ = {};
  pending_ = {};
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
  if (filled_.empty()) return;
  QPainter painter(this);
  // Oldest first, since a fill that Uncovered left whole must lie under the later one.
  for (const FilledRect& filled : filled_) {
    const QRect area = ToQRect(filled.area).intersected(event->rect());
    if (!area.isEmpty()) painter.fillRect(area, filled.colour);
  }
}

// --- OverlayDeviceContext ------------------------------------------------------------------

OverlayDeviceContext::OverlayDeviceContext(ProgressOverlay* overlay) : overlay_(overlay) {
  if (overlay_) overlay_->StartDrawing();
}

// Paints what the repaint interval held back; otherwise the last fills could stay pending.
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
  // The edges lie inside the area, over its outermost pixels, so they are filled after it. For
  // Rectangle(0, 0, 10, 5) they trim the interior to columns 1 to 8 and rows 1 to 3.
  if (outline_) {
    overlay_->Fill(QRect(area.topLeft(), QSize(area.width(), 1)), kBlack);
    overlay_->Fill(QRect(area.bottomLeft(), QSize(area.width(), 1)), kBlack);
    overlay_->Fill(QRect(area.topLeft(), QSize(1, area.height())), kBlack);
    overlay_->Fill(QRect(area.topRight(), QSize(1, area.height())), kBlack);
  }
  overlay_->Flush(ProgressOverlay::FlushWhen::Due);
}
