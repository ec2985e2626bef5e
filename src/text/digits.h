// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ASCII decimal digit, whatever the locale says.
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
