// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/device_context.h"

// A rectangle of the overlay's pixels, right and bottom exclusive: a drawing of the progress bar
// is a handful of compares on these, where QRect's operations are calls into the library.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
};

// What the program draws into a dialog outside a paint (the route planner's progress bar).
// Qt draws only when it paints, so the overlay, a transparent widget over the whole client
// area, keeps the filled rectangles and paints them over the controls, later ones over earlier
// ones. The drawing stays until the window system has the window drawn afresh (shown,
// uncovered, resized): its WM_PAINT calls BeginPaint, which erases it. Controls repainting
// themselves leave it alone.
//
// A long search draws a thousand bars in a row. Each new rectangle cuts away what it hides of
// the earlier ones where what is left is still a rectangle, and drops those it hides whole, so
// a bar drawn again and again stays the two or three rectangles it shows: a drawing costs the
// same however many came before, allocates nothing, and the screen is brought up to date at
// most once per repaint interval and when the drawing ends.
class ProgressOverlay final : public QWidget {
 public:
  static constexpr int kRepaintIntervalMs = 30;

  explicit ProgressOverlay(QWidget* dialog);

  // Fills `area` with `colour` over whatever was drawn there before; what lies outside the
  // overlay is left out.
  void Fill(const QRect& area, const QColor& colour);
  // A device context on the overlay was taken: drawings from now on wait for the repaint
  // interval, so a search quicker than that is painted once, when its context is released.
  void StartDrawing() { sinceRepaint_.start(); }
  enum class FlushWhen { Due, Now };
  // Paints what was drawn since the last flush: Due waits for the repaint interval.
  void Flush(FlushWhen when);
  // The window was drawn afresh: everything drawn outside a paint is gone.
  void Erase();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct FilledRect {
    PixelBox area;
    QColor colour;
  };
  std::vector<FilledRect> filled_;  // later rectangles lie over earlier ones
  PixelBox drawnArea_;              // holds every pixel drawn since the last erasing
  PixelBox pending_;                // holds every pixel drawn but not yet on screen
  QElapsedTimer sinceRepaint_;
};

// A device context on a dialog's overlay. The default brush is white and the default pen
// draws a one-pixel black outline; the stock objects replace them.
class OverlayDeviceContext final : public DeviceContext {
 public:
  explicit OverlayDeviceContext(ProgressOverlay* overlay);  // null: draws nothing
  ~OverlayDeviceContext() override;
  OverlayDeviceContext(const OverlayDeviceContext&) = delete;
  OverlayDeviceContext& operator=(const OverlayDeviceContext&) = delete;

  void SelectObject(StockObject object) override;
  void Rectangle(int left, int top, int right, int bottom) override;

 private:
  QPointer<ProgressOverlay> overlay_;
  QColor brush_ = Qt::white;
  bool outline_ = true;
};
