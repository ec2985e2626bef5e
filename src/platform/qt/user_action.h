// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <utility>

// The window whose modal loop delivers the user's actions to the program. Nothing may unwind
// through Qt's event loop: a fault that escapes an action is kept, the loop is ended, and the
// backend deals with the fault once the loop has returned.
class UserActionLoop {
 public:
  // Runs one user action through the program; a fault that escapes it is kept (the first one
  // only) and ends the loop.
  template <class Action>
  void DeliverUserAction(Action&& action) {
    try {
      std::forward<Action>(action)();
    } catch (...) {
      if (!escaped_) escaped_ = std::current_exception();
      EndLoop();
    }
  }

  // The fault that escaped an action, or null.
  std::exception_ptr escaped() const { return escaped_; }

 protected:
  UserActionLoop() = default;
  ~UserActionLoop() = default;
  UserActionLoop(const UserActionLoop&) = delete;
  UserActionLoop& operator=(const UserActionLoop&) = delete;

 private:
  // Leaves the modal loop once the action has returned to it.
  virtual void EndLoop() = 0;

  std::exception_ptr escaped_;
};
