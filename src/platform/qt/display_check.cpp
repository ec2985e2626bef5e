// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/display_check.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's message handler is a plain function; this is the check it reports to while one lives.
DisplayCheck* activeCheck = nullptr;

// Qt ends the program with a fatal message when no platform plugin can start, after warnings
// about the display it could not reach; all of that becomes one line.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    std::fflush(stderr);
    std::_Exit(1);
  }
  activeCheck->Hold({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayCheck::DisplayCheck() : active_(true) {
  assert(activeCheck == nullptr && "one display check at a time");
  activeCheck = this;
  previous_ = qInstallMessageHandler(HoldMessage);
}

DisplayCheck::~DisplayCheck() {
  Release();
}

void DisplayCheck::Release() {
  if (!active_) return;
  active_ = false;
  qInstallMessageHandler(previous_);
  activeCheck = nullptr;
  for (const HeldMessage& message : messages_) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    qt_message_output(message.type, context, message.text);
  }
  messages_.clear();
}
