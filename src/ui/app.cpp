#include "ui/app.h"

#include <memory>
#include <new>
#include <string_view>

#include "resources/templates.h"
#include "ui/current_network.h"
#include "ui/main_window.h"

namespace {

constexpr std::string_view kStartupNoticeCaption = "Quorvane";

// Three paragraphs: the rights notice, where to read first, and that nothing may be passed on.
constexpr std::string_view kStartupNotice =
    "Linwerk is a program of the Quorvane suite. Copyright (c) the Linwerk authors. All "
    "rights reserved.\n"
    "\n"
    "Before you use any of the programs, please read the user guide: docs/user-guide.md in "
    "the source tree, or /usr/share/doc/linwerk/user-guide.md where the program is "
    "installed. Any text viewer will show it.\n"
    "\n"
    "The programs and their data files may not be distributed, in whole or in part, in any "
    "form.";

}  // namespace

void OutOfMemory() {
  FatalAppExit(0, "AAARRGGGHHHH!!!!! Out of heap memory!");
}

int LinwerkMain() {
  // Every allocation goes through operator new, which calls the handler and does not return
  // empty-handed: the handler ends the program.
  std::set_new_handler(OutOfMemory);
  appInstance = Instance{};
  currentNetwork = std::make_unique<Network>();
  mainWindowInstance = MakeProcInstance(MainWindowProc, appInstance);

  MessageBox(nullptr, kStartupNotice, kStartupNoticeCaption, MB_OK | MB_ICONEXCLAMATION);
  DialogBox(appInstance, kMainWindowTemplate, nullptr, mainWindowInstance);
  // The window is gone: nothing may name it as the main window any more.
  mainWindow = nullptr;

  // The editor may have replaced the first network; whichever is current goes now.
  currentNetwork.reset();
  return 0;
}
