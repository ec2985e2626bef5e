// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress_bar.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/services.h"

namespace {

constexpr int16_t kLeft = 10;

// The lowest done' > done at which width * done' / total, truncated, differs from its value at
// `done`. With a negative width (a window narrower than the bar's margins) the end moves left,
// at the same steps as with the positive width; with 0 it never moves.
int32_t NextPixel(int32_t done, int32_t total, int16_t width) {
  const int64_t span = std::abs(int32_t{width});
  if (span == 0) return std::numeric_limits<int32_t>::max();
  const int64_t pixel = span * done / total;
  const int64_t next = ((pixel + 1) * total + span - 1) / span;
  return static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void DrawProgress(DeviceContext& dc, int32_t done, int32_t total, int16_t left, int16_t top,
                  int16_t width) {
  assert(total > 0 && "progress of nothing");
  SelectObject(dc, GetStockObject(NULL_PEN));
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const int32_t x = int32_t{width} * done / total;
  Rectangle(dc, left, top, x, top + 4);
  SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  Rectangle(dc, x, top, left + width + 2, top + 4);
}

ProgressBar::~ProgressBar() {
  if (dc_) ReleaseDC(&window_, std::move(dc_));
}

int32_t ProgressBar::operator()(int32_t done, int32_t total) {
  assert(done >= 0 && total > 0 && "progress outside 0 to total");
  if (!dc_) {
    dc_ = GetDC(&window_);
    const Rect client = GetClientRect(&window_);
    top_ = static_cast<int16_t>(client.bottom - 4);
    width_ = static_cast<int16_t>(client.right - 20);
  } else if (total == total_ && done >= drawnDone_ && done < nextPixel_) {
    return nextPixel_;  // the black part would end where it ends now
  }
  DrawProgress(*dc_, done, total, kLeft, top_, width_);
  total_ = total;
  drawnDone_ = done;
  nextPixel_ = NextPixel(done, total, width_);
  return nextPixel_;
}
