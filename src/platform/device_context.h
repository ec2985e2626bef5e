// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

enum class StockObject { NullPen, BlackBrush, LightGrayBrush };
inline constexpr StockObject NULL_PEN = StockObject::NullPen;
inline constexpr StockObject BLACK_BRUSH = StockObject::BlackBrush;
inline constexpr StockObject LTGRAY_BRUSH = StockObject::LightGrayBrush;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A drawing surface on a window's client area, as the progress bar uses it.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
  virtual void SelectObject(StockObject object) = 0;
  // Fills the rectangle from (left, top) up to but excluding (right, bottom) with the selected
  // brush; the null pen draws no outline.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
};

inline StockObject GetStockObject(StockObject object) {
  return object;
}
inline void SelectObject(DeviceContext& dc, StockObject object) {
  dc.SelectObject(object);
}
inline void Rectangle(DeviceContext& dc, int left, int top, int right, int bottom) {
  dc.Rectangle(left, top, right, bottom);
}
