// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>

#include "platform/services.h"

// Runs one user action through the program. Nothing may unwind through Qt's event loop, so a
// fault that escapes the program ends it with its message instead.
template <class Action>
void DeliverUserAction(Action&& action) {
  try {
    action();
  } catch (const std::exception& fault) {
    FatalAppExit(0, fault.what());
  }
}
