// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/input_error.h"

namespace {

std::string Describe(const std::string& message, const std::string& where) {
  return where.empty() ? message : where + ": " + message;
}

}  // namespace

// The base is initialised before the members, so Describe reads both strings before they are moved
// from.
InputError::InputError(std::string message, std::string where)
    : std::runtime_error(Describe(message, where)),
      message_(std::move(message)),
      where_(std::move(where)) {}
