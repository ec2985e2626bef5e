// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// Bad input from outside (a network file, a script, typed text): what is wrong and where.
// Inner readers throw with an empty `where`; the loop that knows the position adds it.
class InputError : public std::runtime_error {
 public:
  InputError(std::string message, std::string where = {});

  const std::string& message() const { return message_; }
  const std::string& where() const { return where_; }

  // The same error with its position filled in, e.g. "line 7" or "byte 1234".
  InputError At(std::string where) const { return InputError(message_, std::move(where)); }

 private:
  std::string message_;
  std::string where_;
};
