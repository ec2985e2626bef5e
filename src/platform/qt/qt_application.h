// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/indexed_image.h"

// The desktop program's set-up on Qt, for the entry point, which includes no Qt itself: the
// application object with the program's icon, and the Qt backend installed as the dialog layer's
// backend, both for the lifetime of this object. The program's windows are all modal dialogs
// that it runs itself, so closing one of them, even the last, does not end the application.
class QtApplication {
 public:
  // `argc` and `argv` must outlive the object, as Qt keeps them.
  QtApplication(int& argc, char** argv, const IndexedImage& icon);
  ~QtApplication();
  QtApplication(const QtApplication&) = delete;
  QtApplication& operator=(const QtApplication&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
