// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/device_context.h"

class Dialog;

// One state of the progress bar: black from `left` to width*done/total, light grey after it.
void DrawProgress(DeviceContext& dc, int32_t done, int32_t total, int16_t left, int16_t top,
                  int16_t width);

// The route planner's progress bar along the bottom 4 pixel rows of a window's client area,
// 10 pixels in from the left and 8 from the right. Passed to the route search as its progress
// sink: a report draws the bar when its black part ends at another pixel than at the report
// drawn last, so a search of any length draws it at most about once per pixel of the bar's
// width. The device context and the client rectangle are taken at the first report and the
// context released when the bar goes away; the bar stays drawn until the window is repainted.
class ProgressBar {
 public:
  explicit ProgressBar(Dialog& window) : window_(window) {}
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Reports come in ascending `done` of one `total`; any other report is drawn. Returns the
  // lowest `done` whose black part ends at another pixel, the next report worth making.
  int32_t operator()(int32_t done, int32_t total);

 private:
  Dialog& window_;
  std::unique_ptr<DeviceContext> dc_;
  int16_t top_ = 0;
  int16_t width_ = 0;
  int32_t total_ = 0;
  int32_t drawnDone_ = 0;  // the `done` drawn last
  int32_t nextPixel_ = 0;  // the lowest `done` whose black part ends at another pixel
};
