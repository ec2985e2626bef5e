#include <QApplication>

#include "platform/backend.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/command_line.h"
#include "platform/qt/qt_backend.h"
#include "ui/app.h"

int main(int argc, char** argv) {
  const CommandLine commandLine = ParseCommandLine({argv, argv + argc});
  if (commandLine.answered) return PrintAnswer(commandLine);
  QApplication application(argc, argv);
  // The program's windows are all modal dialogs that it runs itself; closing the start-up
  // notice, its first window, must not end the application.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(ApplicationIcon());

  QtBackend backend;
  ScopedBackend installed(backend);
  return LinwerkMain(commandLine.file);
}
