// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/command_line.h"
#include "platform/qt/qt_application.h"
#include "resources/icon.h"
#include "ui/app.h"

int main(int argc, char** argv) {
  // --help and --version answer on the terminal without opening a window.
  const CommandLine commandLine = ParseCommandLine({argv, argv + argc});
  if (commandLine.answered) return PrintAnswer(commandLine);
  const QtApplication application(argc, argv, ApplicationIconImage());
  return LinwerkMain(commandLine.file);
}
