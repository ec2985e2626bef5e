// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/device_context.h"

#include "platform/backend.h"

namespace {

// Where there is no window to draw into, drawing goes nowhere.
class NullDeviceContext final : public DeviceContext {
 public:
  void SelectObject(StockObject) override {}
  void Rectangle(int, int, int, int) override {}
};

}  // namespace

std::unique_ptr<DeviceContext> GetDC(Dialog* window) {
  if (window == nullptr || !HasBackend()) return std::make_unique<NullDeviceContext>();
  return CurrentBackend().CreateDeviceContext(*window);
}

void ReleaseDC(Dialog*, std::unique_ptr<DeviceContext> dc) {
  dc.reset();
}

Rect GetClientRect(Dialog* window) {
  if (window == nullptr || !HasBackend()) return {};
  return CurrentBackend().ClientRect(*window);
}
