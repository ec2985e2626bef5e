// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// While it lives, Qt's messages are held back; should the application object fail to open
// its window system (no display to reach), the program ends with status 1 and one plain line
// on standard error instead of Qt's abort. Once the application object exists, Release()
// passes the held messages on and restores Qt's handling. One at a time.
class DisplayCheck {
 public:
  DisplayCheck();
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  void Release();

  // A message and where it came from; the context's strings are Qt's own literals.
  struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
  };
  void Hold(HeldMessage message) { messages_.push_back(std::move(message)); }

 private:
  QtMessageHandler previous_ = nullptr;
  std::vector<HeldMessage> messages_;
  bool active_ = false;
};

inline constexpr const char* kNoDisplayMessage =
    "linwerk: cannot open a display: set DISPLAY, or QT_QPA_PLATFORM=offscreen for no window";
