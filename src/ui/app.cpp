// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "build_info.h"
#include "files/safe_save.h"
#include "resources/templates.h"
#include "ui/file_commands.h"
#include "ui/main_window.h"
#include "ui/program_state.h"

namespace {

constexpr std::string_view kStartupNoticeCaption = "Quorvane";

// Three paragraphs: the rights notice with the licence, where to read first, and that nothing
// may be passed on but under that licence.
std::string StartupNotice() {
  return std::string(
             "Linwerk is a program of the Quorvane suite. Copyright (C) the Linwerk authors. It "
             "is free software under the GNU General Public License, version 3 or (at your "
             "option) any later version, and comes with ABSOLUTELY NO WARRANTY.\n"
             "\n"
             "Before you use any of the programs, please read the user guide: "
             "docs/user-guide.md in the source tree, or ") +
         kInstalledGuidePath +
         " where the program is installed. Any text viewer will show it.\n"
         "\n"
         "The programs and their data files may not be distributed, in whole or in part, "
         "except under the terms of that licence.";
}

// A file named on the command line is loaded as "Load network" loads it, with its messages;
// the stations are marked as when the editor closes, so that the window lists them.
void OpenFromOutside(const std::string& path) {
  auto network = ReadNetworkFile(nullptr, path);
  if (!network) return;
  network->MarkFirstOfStation();
  program.currentNetwork = std::move(network);
}

}  // namespace

void OutOfMemory() {
  FatalAppExit(0, "AAARRGGGHHHH!!!!! Out of heap memory!");
}

int LinwerkMain(const std::string& fileToOpen) {
  // Every allocation goes through operator new, which calls the handler and does not return
  // empty-handed: the handler ends the program.
  std::set_new_handler(OutOfMemory);
  IgnoreWriteSignals();
  program.appInstance = Instance{};
  program.currentNetwork = std::make_unique<Network>();
  program.mainWindowInstance = MakeProcInstance(MainWindowProc, program.appInstance);

  MessageBox(nullptr, StartupNotice(), kStartupNoticeCaption, MB_OK | MB_ICONEXCLAMATION);
  if (!fileToOpen.empty()) OpenFromOutside(fileToOpen);
  DialogBox(program.appInstance, kMainWindowTemplate, nullptr, program.mainWindowInstance);
  // The window is gone: nothing may name it as the main window any more.
  program.mainWindow = nullptr;

  // The editor may have replaced the first network; whichever is current goes now.
  program.currentNetwork.reset();
  return 0;
}
